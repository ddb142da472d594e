/*
 * Covers the in-memory RecordSet: one-based navigation, how values are converted and refused, the
 * change log with revert and cancel, insert position, event handlers, required and read-only
 * rules, indexes, filters, searches, lookup columns, change signals, and a change log that
 * survives a Packet round trip. Each test builds its set from FieldDef lists and appended rows.
 * Row-indexed reads such as value(row, name) are zero-based, while recNo and setRecNo are
 * one-based.
 */
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace data;

namespace {

// Walks from first to eof, so it leaves the cursor at the end; tests that edit afterwards
// reposition first.
QStringList column(RecordSet& rs, const QString& name)
{
    QStringList out;
    for (rs.first(); !rs.eof(); rs.next()) out.append(rs.value(name).asText());
    return out;
}

} // namespace

TEST(RecordSet, NavigatesWithOneBasedRecordNumbers)
{
    RecordSet rs({FieldDef::integer("N")});
    // On an empty set, first leaves both bof and eof true, recNo 0 and every value null.
    rs.first();
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recNo(), 0);
    EXPECT_TRUE(rs.value("N").isNull());
    for (int i = 1; i <= 3; ++i) rs.appendRecord({i * 10});

    rs.first();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    int visited = 0;
    while (!rs.eof()) {
        ++visited;
        EXPECT_EQ(rs.recNo(), visited);
        // The lowercase "n" still finds field N, so field lookup ignores case.
        EXPECT_EQ(rs.value("n").asInt(), visited * 10);
        rs.next();
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(rs.recNo(), 3);   // eof stays on the last record
    rs.prior();
    EXPECT_EQ(rs.recNo(), 2);
    rs.last();
    // On this set, last also reports eof.
    EXPECT_TRUE(rs.eof());
    rs.setRecNo(2);
    // setRecNo(2) makes the second row current, so value(0) reads field 0 of that row (20).
    // value(0, "N") reads row index 0 (10).
    EXPECT_EQ(rs.value(0).asInt(), 20);
    EXPECT_EQ(rs.value(0, "N").asInt(), 10);
}

TEST(RecordSet, StoresValuesAsTheColumnKeepsThem)
{
    RecordSet rs({FieldDef::fixedText("STATUS", 11), FieldDef::text("T", 4), FieldDef::integer("I"),
                  FieldDef::integer("S", FieldKind::Int16), FieldDef::decimal("V", 15, 2), FieldDef::date("D"),
                  FieldDef::boolean("B"), FieldDef::float8("F"), FieldDef::memo("M")});
    // Each text is converted to its column's kind: "42" to 42, "12.345" rounded to 12.35, the
    // dd/MM/yyyy "05/03/2015" to a date, "T" to true, "2.5" to 2.5.
    rs.appendRecord({"ERRO", "ABCD", "42", 7, "12.345", "05/03/2015", "T", "2.5", QString(6000, 'x')});
    EXPECT_EQ(rs.value("STATUS"), Value("ERRO"));     // not padded
    EXPECT_EQ(rs.value("T"), Value("ABCD"));
    EXPECT_EQ(rs.value("I"), Value(42));
    EXPECT_EQ(rs.value("V").asDecimal().toString(), "12.35");   // half away from zero
    EXPECT_EQ(rs.value("D"), Value(QDate(2015, 3, 5)));
    EXPECT_EQ(rs.value("B"), Value(true));
    EXPECT_EQ(rs.value("F"), Value(2.5));
    EXPECT_EQ(rs.value("M").asText().size(), 6000);

    // A character that Windows-1252 lacks is kept as '?'; the euro sign is in it.
    rs.edit();
    rs.setValue("T", QStringLiteral("€中"));
    // The euro sign exists in Windows-1252 and is kept; 中 does not and becomes '?'.
    EXPECT_EQ(rs.value("T"), Value(QStringLiteral("€?")));
    // An empty text clears a number.
    rs.setValue("I", "");
    EXPECT_TRUE(rs.value("I").isNull());
    EXPECT_THROW(rs.setValue("I", "abc"), DataError);
    // 40000 is above the Int16 maximum of 32767.
    EXPECT_THROW(rs.setValue("S", 40000), DataError);
    EXPECT_THROW(rs.setValue("D", "31/02/2015"), DataError);
    EXPECT_THROW(rs.setValue("NOPE", 1), DataError);
    rs.post();
    EXPECT_TRUE(rs.value("I").isNull());

    // After post the set is back in browse state, so setValue is refused.
    EXPECT_THROW(rs.setValue("I", 1), DataError);   // not editing
}

// What a refused value says reaches the user's box as it is: in Portuguese,
// naming the column and what it takes.
TEST(RecordSet, ARefusedValueSaysInPortugueseWhichColumnRefusedIt)
{
    RecordSet rs({FieldDef::integer("I"), FieldDef::integer("S", FieldKind::Int16), FieldDef::date("D"),
                  FieldDef::float8("F"), FieldDef::time("H")});
    rs.appendRecord({1, 2, QDate(2015, 3, 5), 2.5, QTime(8, 0)});
    const struct {
        const char* column;
        Value value;
        QString message;
    } cases[] = {
        {"I", "abc", QStringLiteral("Número inválido favor redigitá-lo! O valor 'abc' não é aceito pela coluna I, "
                                    "que guarda números inteiros.")},
        {"F", "1,2,3", QStringLiteral("Número inválido favor redigitá-lo! O valor '1,2,3' não é aceito pela coluna F, "
                                      "que guarda números.")},
        {"S", 40000, QStringLiteral("O valor 40000 está fora da faixa aceita pela coluna S.")},
        {"D", "31/02/2015", QStringLiteral("Data inválida, favor redigitá-la. O valor '31/02/2015' não é aceito pela "
                                           "coluna D, que guarda datas.")},
        {"H", "25:00", QStringLiteral("Hora inválida, favor redigitá-la. O valor '25:00' não é aceito pela coluna H, "
                                      "que guarda horas.")},
        {"NOPE", 1, QStringLiteral("O Campo \"NOPE\" não foi encontrado no Arquivo.")},
    };
    // Returns the DataError text, or an empty string if the value was accepted.
    const auto refusal = [&](const char* column, const Value& value) {
        try {
            rs.setValue(QString::fromLatin1(column), value);
        } catch (const DataError& e) {
            return e.message();
        }
        return QString();
    };
    for (const auto& c : cases) {
        rs.edit();
        EXPECT_EQ(refusal(c.column, c.value), c.message) << c.column;
        // Cancel after each case so no refused value stays in an open edit.
        rs.cancel();
    }
    EXPECT_EQ(refusal("I", 1), QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));

    FieldDef code = FieldDef::integer("CODIGO");
    code.required = true;
    RecordSet required({code});
    required.append();
    try {
        // post must refuse the empty required CODIGO; reaching the next line means it did not.
        required.post();
        ADD_FAILURE() << "posted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O Campo CODIGO deve ser preenchido!!"));
    }
}

// A record appended whole is stored as value by value through setValue,
// whether or not a handler sees the record before it is stored; a value that
// does not fit is refused either way.
TEST(RecordSet, AppendedRecordsStoreAsSetValuesDo)
{
    const QList<FieldDef> fields{FieldDef::fixedText("STATUS", 11), FieldDef::text("T", 4), FieldDef::integer("I"),
                                 FieldDef::decimal("V", 15, 2), FieldDef::date("D"), FieldDef::float8("F")};
    RecordSet plain(fields);
    RecordSet handled(fields);
    // The empty handler only makes appendRecord go through the path that runs a handler before the
    // record is stored.
    handled.setBeforePost([](RecordSet&) {});
    const QList<QList<Value>> rows{
        {"ERRO", "ABCD", "42", "12.345", "05/03/2015", "2.5"},
        {"OK  ", QStringLiteral("€中"), "", Decimal(-5, 3), QDate(2015, 12, 31), 0.1},
        {Value(), Value(), 7, Value(), Value(), Value()},
    };
    for (const QList<Value>& row : rows) {
        plain.appendRecord(row);
        handled.appendRecord(row);
    }
    ASSERT_EQ(plain.recordCount(), handled.recordCount());
    for (int r = 0; r < plain.recordCount(); ++r)
        for (int f = 0; f < plain.fieldCount(); ++f)
            EXPECT_EQ(plain.value(r, f), handled.value(r, f)) << r << ' ' << f;
    // Both sets replaced 中 with '?' the same way setValue does.
    EXPECT_EQ(plain.value(1, 1), Value(QStringLiteral("€?")));

    for (RecordSet* rs : {&plain, &handled}) {
        // Each append fails on one column: "abc" in I, 31/02 in D, and five characters in T, which
        // is four wide. cancel drops the half-built record, so the count stays 3.
        EXPECT_THROW(rs->appendRecord({"X", "", "abc"}), DataError);
        rs->cancel();
        EXPECT_THROW(rs->appendRecord({"X", "", 1, Value(), "31/02/2015"}), DataError);
        rs->cancel();
        EXPECT_THROW(rs->appendRecord({"X", "ABCDE"}), DataError);
        rs->cancel();
        EXPECT_EQ(rs->recordCount(), 3);
    }
}

TEST(RecordSet, EditPostCancelAndDeleteKeepAChangeLog)
{
    RecordSet rs({FieldDef::integer("ID"), FieldDef::text("NOME", 20)});
    // Appends are logged too, so three changes are counted until mergeChangeLog folds them into
    // the data.
    rs.appendRecord({1, "a"});
    rs.appendRecord({2, "b"});
    rs.appendRecord({3, "c"});
    EXPECT_EQ(rs.changeCount(), 3);
    rs.mergeChangeLog();
    EXPECT_EQ(rs.changeCount(), 0);

    rs.first();
    rs.edit();
    rs.setValue("NOME", "x");
    EXPECT_EQ(rs.state(), EditState::Edit);
    rs.cancel();
    EXPECT_EQ(rs.value("NOME"), Value("a"));

    rs.edit();
    rs.setValue("NOME", "x");
    // Moving to another record posts the pending edit.
    rs.next();   // moving posts
    EXPECT_EQ(rs.value(0, "NOME"), Value("x"));
    EXPECT_EQ(rs.originalValue(0, 1), Value("a"));
    EXPECT_EQ(rs.updateStatus(0), UpdateStatus::Modified);
    // Removing "b" makes the next record, "c", current.
    rs.remove();   // "b"
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("NOME"), Value("c"));
    ASSERT_TRUE(rs.append());
    rs.setValue("ID", 4);
    rs.post();
    // The log holds a modification of row 1, the deletion of "b" and the insert of 4.
    EXPECT_EQ(rs.changeCount(), 3);

    rs.setRecNo(1);
    // revertRecord undoes only row 1's change, so two changes remain.
    rs.revertRecord();
    EXPECT_EQ(rs.value("NOME"), Value("a"));
    EXPECT_EQ(rs.changeCount(), 2);

    // cancelUpdates restores "b" in its old place and drops the inserted 4.
    rs.cancelUpdates();
    EXPECT_EQ(rs.changeCount(), 0);
    QStringList names;
    for (rs.first(); !rs.eof(); rs.next()) names.append(rs.value("NOME").asText());
    EXPECT_EQ(names, (QStringList{"a", "b", "c"}));

    // Without logging, changes go straight into the data.
    rs.setLogChanges(false);
    rs.appendRecord({5, "e"});
    rs.first();
    // The "a" row is deleted outright: "b", "c" and "e" remain and nothing is logged.
    rs.remove();
    EXPECT_EQ(rs.changeCount(), 0);
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST(RecordSet, InsertPutsTheRowBeforeTheCurrentOne)
{
    RecordSet rs({FieldDef::text("T", 5)});
    rs.appendRecord({"a"});
    rs.appendRecord({"c"});
    rs.setRecNo(2);
    // With record 2 ("c") current, insert places the new row at position 2 and moves "c" to 3.
    ASSERT_TRUE(rs.insert());
    rs.setValue("T", "b");
    rs.post();
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_EQ(column(rs, "T"), (QStringList{"a", "b", "c"}));
}

TEST(RecordSet, EventsSetDefaultsRefuseInsertsAndCheckPosts)
{
    RecordSet rs({FieldDef::integer("CODIGO"), FieldDef::text("NOME", 10)});
    rs.setOnNewRecord([](RecordSet& r) { r.setValue("CODIGO", 0); });
    rs.setBeforePost([](RecordSet& r) {
        if (r.value("NOME").asText().isEmpty()) throw DataError("Nome não informado");
    });
    ASSERT_TRUE(rs.append());
    EXPECT_EQ(rs.value("CODIGO"), Value(0));
    EXPECT_THROW(rs.post(), DataError);
    // A DataError from the beforePost handler keeps the record in Insert state so it can be
    // corrected.
    EXPECT_EQ(rs.state(), EditState::Insert);   // still inserting after a refused post
    rs.setValue("NOME", "x");
    rs.post();
    EXPECT_EQ(rs.recordCount(), 1);

    // A handler returning false refuses append and appendRecord without throwing; both return
    // false and nothing is added.
    rs.setBeforeInsert([](RecordSet&) { return false; });   // refused silently
    EXPECT_FALSE(rs.append());
    EXPECT_FALSE(rs.appendRecord({1, "y"}));
    EXPECT_EQ(rs.state(), EditState::Browse);
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST(RecordSet, RequiredAndReadOnlyColumnsAndReadOnlySets)
{
    FieldDef required = FieldDef::text("NOME", 10);
    required.required = true;
    FieldDef fixed = FieldDef::integer("ID");
    fixed.readOnly = true;
    RecordSet rs({required, fixed});
    rs.append();
    // The read-only column refuses setValue, and the empty required NOME refuses post.
    EXPECT_THROW(rs.setValue("ID", 1), DataError);
    EXPECT_THROW(rs.post(), DataError);
    rs.cancel();
    rs.setReadOnly(true);
    EXPECT_THROW(rs.append(), DataError);
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST(RecordSet, IndexesOrderAscendingDescendingAndWithoutCase)
{
    RecordSet rs({FieldDef::text("HASH", 100), FieldDef::integer("N")});
    for (const char* h : {"LEI_ALTERADA.XML;1", "b", "RPPS_TITULOS_PUBLICOS.XML;2", "LEI.XML;3", "RPPS_TITULOS_PUBL_CUSTODIANTE.XML;4",
                          "B", "a", "10", "9", "á"})
        rs.appendRecord({h, int(rs.recordCount())});
    rs.setIndexFieldNames("HASH");
    // The expected order compares character by character ("10" before "9"), puts punctuation
    // before letters ('.' and '_' ahead of letters), and uses case and accents only to break ties
    // ("a", "á", "b", "B").
    EXPECT_EQ(column(rs, "HASH"), (QStringList{"10", "9", "a", "á", "b", "B", "LEI.XML;3", "LEI_ALTERADA.XML;1",
                                               "RPPS_TITULOS_PUBL_CUSTODIANTE.XML;4", "RPPS_TITULOS_PUBLICOS.XML;2"}));
    // The idxHASHDec index starts its order at the greatest HASH.
    rs.addIndex({"idxHASHDec", "HASH", "HASH", {}, false, false});
    rs.setIndexName("idxHASHDec");
    EXPECT_EQ(column(rs, "HASH").first(), "RPPS_TITULOS_PUBLICOS.XML;2");
    EXPECT_EQ(rs.activeIndexFields(), "HASH");

    // Case-insensitive: "b" and "B" tie and keep record order.
    rs.addIndex({"ci", "HASH", {}, "HASH", false, false});
    rs.setIndexName("ci");
    const QStringList ci = column(rs, "HASH");
    EXPECT_LT(ci.indexOf("b"), ci.indexOf("B"));
    rs.setIndexFieldNames("N");
    rs.setIndexName({});
    EXPECT_EQ(column(rs, "N").first(), "0");
    // An index on a field that does not exist is refused with DataError.
    EXPECT_THROW(rs.setIndexFieldNames("NOPE"), DataError);
}

TEST(RecordSet, IndexedAndFilteredViewsFollowPostsAndDeletes)
{
    RecordSet rs({FieldDef::integer("CODIGO"), FieldDef::text("EMPRESA", 4)});
    // This index orders CODIGO from highest to lowest, as the first check shows.
    rs.addIndex({"desc", "CODIGO", {}, {}, true, false});
    rs.setIndexName("desc");
    for (int i = 1; i <= 5; ++i) rs.appendRecord({i, i % 2 ? "1" : "2"});
    EXPECT_EQ(column(rs, "CODIGO"), (QStringList{"5", "4", "3", "2", "1"}));
    // The new 0 is placed by the index at the end, not after the last appended row, so recNo is 6.
    rs.appendRecord({0, "1"});   // goes to its place in the order
    EXPECT_EQ(rs.recNo(), 6);

    rs.setFilter("EMPRESA = '1'");
    rs.setFiltered(true);
    EXPECT_EQ(column(rs, "CODIGO"), (QStringList{"5", "3", "1", "0"}));
    // Editing the key moves the row; a row that leaves the filter disappears.
    rs.first();
    rs.edit();
    // With 5 changed to 2, the order is 3, 2, 1, 0 and the row becomes record 2.
    rs.setValue("CODIGO", 2);
    rs.post();
    EXPECT_EQ(rs.value("CODIGO"), Value(2));
    EXPECT_EQ(rs.recNo(), 2);
    rs.edit();
    // EMPRESA "2" takes the row out of the filter, so it disappears from the view.
    rs.setValue("EMPRESA", "2");
    rs.post();
    EXPECT_EQ(column(rs, "CODIGO"), (QStringList{"3", "1", "0"}));
    rs.appendRecord({9, "2"});   // filtered out
    // recordCount counts only the rows the filter lets through, so the appended 9 is not counted.
    EXPECT_EQ(rs.recordCount(), 3);
    rs.setRecNo(2);
    // Record 2 in the filtered order 3, 1, 0 is 1.
    rs.remove();
    EXPECT_EQ(column(rs, "CODIGO"), (QStringList{"3", "0"}));
    rs.setFiltered(false);
    // Without the filter, both 2s show: the original one and the 5 changed to 2.
    EXPECT_EQ(column(rs, "CODIGO"), (QStringList{"9", "4", "3", "2", "2", "0"}));
}

TEST(RecordSet, LocateLookupAndFindKey)
{
    RecordSet rs({FieldDef::text("BCO_CODIGO", 3), FieldDef::text("NOME", 20), FieldDef::integer("N")});
    rs.appendRecord({"001", "Banco do Brasil", 1});
    rs.appendRecord({"104", "Caixa", 2});
    rs.appendRecord({"104", "Caixa 2", 3});
    rs.first();
    EXPECT_TRUE(rs.locate("BCO_CODIGO", {"104"}));
    EXPECT_EQ(rs.recNo(), 2);
    // A failed locate leaves the current record where it was.
    EXPECT_FALSE(rs.locate("BCO_CODIGO", {"1040"}));   // longer than the column: not cut to match
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_FALSE(rs.locate("NOME", {"caixa"}));
    // The first option makes the match ignore case; the second, used next, matches "Banco" as a
    // prefix of "Banco do Brasil".
    EXPECT_TRUE(rs.locate("NOME", {"caixa"}, {true, false}));
    EXPECT_TRUE(rs.locate("NOME", {"Banco"}, {false, true}));
    EXPECT_EQ(rs.recNo(), 1);
    // "3" is converted for the integer column N. An unconvertible "abc" simply fails to match and
    // raises no error.
    EXPECT_TRUE(rs.locate("BCO_CODIGO;N", {"104", "3"}));   // text for an integer column
    EXPECT_EQ(rs.recNo(), 3);
    EXPECT_FALSE(rs.locate("N", {"abc"}));
    EXPECT_EQ(rs.lookup("N", {2}, "NOME"), Value("Caixa"));
    // lookup gives NULL when no row matches.
    EXPECT_TRUE(rs.lookup("N", {7}, "NOME").isNull());

    // The search follows rows appended after it was first used, and the current order.
    rs.appendRecord({"237", "Bradesco", 4});
    // findRow returns a zero-based row index: the appended 237 is row 3.
    EXPECT_EQ(rs.findRow("BCO_CODIGO", {"237"}), 3);
    rs.addIndex({"d", "N", {}, {}, true, false});
    rs.setIndexName("d");
    // In descending N order (4, 3, 2, 1), "Caixa 2" (N 3) comes at row 1, ahead of "Caixa" (N 2).
    EXPECT_EQ(rs.findRow("BCO_CODIGO", {"104"}), 1);   // "Caixa 2" comes first now
    // findKey searches the active index's field, N, and makes the row with N 2 current.
    EXPECT_TRUE(rs.findKey({2}));
    EXPECT_EQ(rs.value("NOME"), Value("Caixa"));
    rs.setFilter("N <> 3");
    rs.setFiltered(true);
    // The filter hides N 3, so row 1 is now "Caixa".
    EXPECT_EQ(rs.findRow("BCO_CODIGO", {"104"}), 1);
    EXPECT_EQ(rs.value(1, "NOME"), Value("Caixa"));
}

TEST(RecordSet, LocateStaysLinearWhileAppending)
{
    RecordSet rs({FieldDef::text("KEY", 20), FieldDef::integer("N")});
    for (int i = 0; i < 50000; ++i) {
        // Keys repeat from i = 40000, so the last 10000 searches find an existing row, leaving
        // 40000 appended rows.
        const QString key = QString::number(i % 40000);
        if (!rs.locate("KEY", {key})) rs.appendRecord({key, i});
    }
    EXPECT_EQ(rs.recordCount(), 40000);
}

TEST(RecordSet, LookupColumnsReadAnotherRecordSet)
{
    RecordSet balances({FieldDef::text("BALCO", 10), FieldDef::decimal("DEBITOATE", 15, 2)});
    balances.appendRecord({"111", Decimal(1000, 2)});
    RecordSet rel({FieldDef::text("BALCO", 10)});
    // DEBITOATE has no storage of its own; it is read from balances by matching BALCO to BALCO.
    rel.addLookupField(FieldDef::lookupField("DEBITOATE", FieldKind::Decimal, 15, {&balances, "BALCO", "BALCO", "DEBITOATE"}));
    rel.appendRecord({"111"});
    rel.appendRecord({"222"});
    // Decimal(1000, 2) reads back as 10.00; "222" has no match in balances and gets NULL.
    EXPECT_EQ(rel.value(0, "DEBITOATE").asDecimal().toString(), "10.00");
    EXPECT_TRUE(rel.value(1, "DEBITOATE").isNull());
    rel.first();
    rel.edit();
    // A lookup column cannot be set.
    EXPECT_THROW(rel.setValue("DEBITOATE", 1), DataError);
    rel.cancel();
    rel.setFilter("DEBITOATE > 5");
    rel.setFiltered(true);
    // A filter can test the lookup column: only "111" has a DEBITOATE above 5.
    EXPECT_EQ(rel.recordCount(), 1);
}

TEST(RecordSet, SignalsTellViewsWhatChanged)
{
    RecordSet rs({FieldDef::integer("N")});
    QSignalSpy inserted(&rs, &RecordSet::rowInserted);
    QSignalSpy removed(&rs, &RecordSet::rowRemoved);
    QSignalSpy changed(&rs, &RecordSet::rowChanged);
    QSignalSpy moved(&rs, &RecordSet::rowMoved);
    QSignalSpy reset(&rs, &RecordSet::wasReset);
    rs.appendRecord({1});
    rs.appendRecord({2});
    EXPECT_EQ(inserted.count(), 2);
    // Signal arguments are zero-based rows: the second append is row 1.
    EXPECT_EQ(inserted.last().at(0).toInt(), 1);
    rs.first();
    rs.edit();
    rs.setValue("N", 5);
    rs.post();
    EXPECT_EQ(changed.count(), 1);
    rs.setIndexFieldNames("N");
    // Changing the order resets the view instead of sending one signal per row.
    EXPECT_EQ(reset.count(), 1);
    rs.first();
    rs.edit();
    rs.setValue("N", 9);
    rs.post();
    // With order N, the values are 2 and 5. Setting the first to 9 moves it from row 0 to row 1,
    // sent as a single rowMoved.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).toInt(), 0);
    EXPECT_EQ(moved.last().at(1).toInt(), 1);
    rs.remove();
    EXPECT_EQ(removed.count(), 1);
}

// A text longer than its column is refused, in the user's words, rather than
// cut: cut, it would be stored other than as typed, and a cut could leave
// half of a character beyond the basic plane. The width counts characters.
TEST(RecordSet, ATextLongerThanItsColumnIsRefusedNotCut)
{
    // The emoji lies outside the basic plane: two UTF-16 units, but one character.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    RecordSet rs({FieldDef::text("T", 3), FieldDef::fixedText("F", 3), FieldDef::wideText("W", 3), FieldDef::memo("M")});
    rs.appendRecord({"abc", "abc", "a" + grin + "b", QString(10000, 'm')});
    // In the wide column, "a", the emoji and "b" count as three characters and fit.
    EXPECT_EQ(rs.value(0, "W").asText(), "a" + grin + "b");
    EXPECT_EQ(rs.value(0, "T").asText(), "abc");

    const struct {
        const char* column;
        QString text;
        QString message;
    } refused[] = {
        {"T", "abcd", QStringLiteral("O texto \"abcd\" tem 4 caracteres, mais do que os 3 que cabem na coluna T.")},
        {"F", "abcdefgh", QStringLiteral("O texto \"abcdefgh\" tem 8 caracteres, mais do que os 3 que cabem na coluna F.")},
        {"W", "ab" + grin + "c", QStringLiteral("O texto \"ab%1c\" tem 4 caracteres, mais do que os 3 que cabem na coluna W.").arg(grin)},
    };
    rs.first();
    rs.edit();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.column);
        try {
            rs.setValue(c.column, c.text);
            ADD_FAILURE() << "stored";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message.toStdString());
        }
    }
    rs.cancel();
    // cancel discards the refused edit, so the stored "abc" stands.
    EXPECT_EQ(rs.value(0, "T").asText(), "abc");
    // A character beyond the basic plane in a column of Windows-1252 text is one "?", one character.
    rs.edit();
    rs.setValue("T", "a" + grin + "b");
    // The Windows-1252 column replaces the whole emoji with a single '?'.
    EXPECT_EQ(rs.value("T").asText(), "a?b");
}

// Cancelling every change brings the rows back in the order they had,
// whatever the order of the deletions and whatever rows were appended or
// inserted between them; so too once the changes are saved and read back,
// in either form.
TEST(RecordSet, CancelledDeletionsComeBackInTheirOrder)
{
    const QStringList original{"1", "2", "3", "4", "5"};
    // Every sequence starts from the same five rows with the log merged, so only the sequence's
    // own changes are logged.
    const auto fresh = [&] {
        auto rs = std::make_unique<RecordSet>(QList<FieldDef>{FieldDef::text("N", 5)});
        for (const QString& n : original) rs->appendRecord({n});
        rs->mergeChangeLog();
        return rs;
    };
    // Each step: delete the row at a position, or insert a new row before it (position + 10).
    std::vector<std::vector<int>> sequences;
    // A and b run over 0–14, so they cover deletes and inserts at positions 0–9; the third step c
    // is only a delete at 0–4. Positions at or beyond the current row count end the sequence
    // before it is checked.
    for (int a = 0; a < 15; ++a)
        for (int b = 0; b < 15; ++b) {
            sequences.push_back({a, b});
            for (int c = 0; c < 5; ++c) sequences.push_back({a, b, c});
        }
    for (const auto& steps : sequences) {
        auto rs = fresh();
        bool applicable = true;
        int added = 0;
        for (const int step : steps) {
            const int at = step % 10;
            if (at >= rs->recordCount()) {
                applicable = false;
                break;
            }
            rs->setRecNo(at + 1);
            if (step < 10) {
                rs->remove();
            } else {
                ASSERT_TRUE(rs->insert());
                // Inserted rows get distinct names, so a misplaced row would show in the final
                // column.
                rs->setValue("N", QStringLiteral("new%1").arg(++added));
                rs->post();
            }
        }
        if (!applicable) continue;
        std::string trace;
        for (const int step : steps) trace += (step < 10 ? "delete " : "insert ") + std::to_string(step % 10) + "; ";
        SCOPED_TRACE(trace);
        // The check runs in memory, and again after a Packet round trip in UTF-8 and in ANSI, so
        // the change log must come back from bytes in a form that cancelUpdates can still undo.
        for (auto encoding : {std::optional<Packet::Encoding>(), std::optional(Packet::Encoding::Utf8), std::optional(Packet::Encoding::Ansi)}) {
            RecordSet back;
            RecordSet* undone = rs.get();
            if (encoding) {
                Packet::fromBytes(Packet::toBytes(*rs, *encoding), back);
                undone = &back;
            }
            undone->cancelUpdates();
            EXPECT_EQ(column(*undone, "N"), original) << (encoding ? "after a save and reload" : "in memory");
        }
    }
}
