// The tender bid and subcontracting layouts: the figures each bidder sends
// (a table of bidders); on a small seeded database the three files of the
// immediate load of 15/05/2015 with their logs, the save order of the item
// bids, a bid whose item is missing from the item file, an item-group bid
// whose tender has no status and the subcontracting rows of nil value; on the
// demo municipality every file written with rows and without errors.

#include "generator/ProducerRegistry.h"
#include "layouts/TenderBidFigures.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>

using namespace layouttest;
namespace tender = gen::tender;

// ---------------------------------------------------------------- the figures

TEST(TenderBidFigures, WhatEachBidderSends)
{
    using tender::BidFile;
    const Value none;
    const auto d = [](const char* text) { return Value(Decimal::parse(QString::fromLatin1(text), QLatin1Char('.')).value()); };
    struct Case {
        const char* what;
        BidFile file;
        tender::BidQuery bid;
        tender::BidFigures expected;   // winner, qualified, quantity, value, original value, %, original %
    };
    const Case cases[] = {
        {"a winner by value", BidFile::Item,
         {"S", false, "S", "1", d("10"), d("95.5"), d("100"), d("0"), d("0"), d("95.5")},
         {"S", "S", "10.00", "95.50", "100.00", "", ""}},
        {"a losing, unqualified bidder sends nothing", BidFile::Item,
         {"N", false, "N", "1", d("10"), d("99"), d("120"), none, none, d("99")},
         {"N", "N", "", "", "", "", ""}},
        {"a losing, qualified bidder by value", BidFile::Item,
         {"N", false, "S", "1", d("10"), d("99"), d("120"), none, none, d("99")},
         {"N", "S", "10.00", "99.00", "120.00", "", ""}},
        {"a losing, qualified bidder whose original value is 0", BidFile::Item,
         {"N", false, "S", "1", d("10"), d("99"), d("0"), none, none, d("99")},
         {"N", "N", "10.00", "", "", "", ""}},
        {"a losing, qualified bidder without round value", BidFile::Item,
         {"N", false, "S", "1", d("4"), none, d("50"), none, none, d("50")},
         {"N", "N", "4.00", "", "", "", ""}},
        {"a public call bidder counts as winner", BidFile::Item,
         {"N", true, "N", "1", d("3"), d("12.345"), d("13"), none, none, d("12")},
         {"S", "N", "3.00", "12.35", "13.00", "", ""}},
        {"a public call without round value sends the final bids", BidFile::Item,
         {"N", true, "S", "1", d("3"), none, d("13"), none, none, d("12.5")},
         {"S", "S", "3.00", "12.50", "13.00", "", ""}},
        {"a percentage tender sends percentages", BidFile::Item,
         {"S", false, "S", "2", d("1"), d("0"), d("0"), d("12.5"), d("10"), d("0")},
         {"S", "S", "1.00", "", "", "12.50", "10.00"}},
        {"a percentage tender's losing qualified bidder keeps its standing", BidFile::Item,
         {"N", false, "S", "2", d("1"), none, none, d("8"), d("7.125"), none},
         {"N", "S", "1.00", "", "", "8.00", "7.13"}},
        {"a percentage tender's unqualified loser", BidFile::Item,
         {"N", false, "N", "2", d("1"), none, none, d("8"), d("7"), none},
         {"N", "N", "", "", "", "", ""}},
        {"item group: values, no quantity", BidFile::ItemGroup,
         {"S", false, "S", "1", none, d("1500"), d("1500"), d("0"), d("0"), none},
         {"S", "S", "", "1500.00", "1500.00", "", ""}},
        {"item group: no qualified override", BidFile::ItemGroup,
         {"N", false, "S", "1", none, d("0"), d("0"), d("0"), d("0"), none},
         {"N", "S", "", "0.00", "0.00", "", ""}},
        {"item group: no public call", BidFile::ItemGroup,
         {"N", true, "N", "1", none, d("5"), d("5"), none, none, d("9")},
         {"N", "N", "", "", "", "", ""}},
        {"item group: percentage", BidFile::ItemGroup,
         {"S", false, "N", "2", none, d("0"), d("0"), d("3.5"), d("3.5"), none},
         {"S", "N", "", "", "", "3.50", "3.50"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tender::bidFigures(c.bid, c.file), c.expected) << c.what;
}
