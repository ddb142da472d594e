/*
 * Builds the three signature regions of an annex report, decides which of them print, and wraps
 * the signature record set as a report source. All three functions walk the same place table. The
 * region name ties each element from signatureBlocks to its flag from signatureVisibility. The
 * field suffix ties each block's text fields and FAZ_ flag to the record's columns. The blocks
 * start hidden and the report shows each one through the map of region to bool.
 */
#include "annexes/signatures/SignatureBlocks.h"

#include "platform/data/RecordSet.h"
#include "platform/report/RecordSetSource.h"

namespace annex {

const std::array<SignaturePlaceNames, 3>& signaturePlaces()
{
    // A function-local static, so every caller shares one table built on first use; the order
    // left, centre, right sets each block's horizontal slot.
    static const std::array<SignaturePlaceNames, 3> places = {{
        {QStringLiteral("ESQ"), QStringLiteral("ESQUERDA"), QStringLiteral("SignatureLeft")},
        {QStringLiteral("CEN"), QStringLiteral("CENTRO"), QStringLiteral("SignatureCentre")},
        {QStringLiteral("DIR"), QStringLiteral("DIREITA"), QStringLiteral("SignatureRight")},
    }};
    return places;
}

QList<rpt::Element> signatureBlocks(qreal top, qreal width)
{
    // Each block takes a third of the width: over 180 mm a block is 60 mm wide, so the centre
    // block starts at x = 60 and the right one at x = 120.
    const qreal blockWidth = width / 3;
    const qreal margin = 8;   // between the line and the block's sides
    QList<rpt::Element> blocks;
    for (std::size_t i = 0; i < signaturePlaces().size(); ++i) {
        const SignaturePlaceNames& place = signaturePlaces()[i];
        const auto text = [&](const QString& base, qreal y) {
            // Positions are relative to the region; the field name is the base plus the place
            // suffix, e.g. NOME_ESQUERDA for the left block.
            return rpt::field(QRectF(0, y, blockWidth, 4), kSignatureSource, base + place.fieldSuffix).centered();
        };
        blocks << rpt::region(place.region, QRectF(blockWidth * qreal(i), top, blockWidth, kSignatureBlockHeight),
                              {rpt::hline(margin, 8, blockWidth - 2 * margin),
                               text(QStringLiteral("NOME_"), 9).bold(),
                               text(QStringLiteral("CARGO_"), 13),
                               text(QStringLiteral("CPF_"), 17)})
                      .hidden();
    }
    return blocks;
}

QHash<QString, bool> signatureVisibility(const data::RecordSet& signatures)
{
    QHash<QString, bool> visibility;
    // Without an active, non-empty record set positioned on a row, every place maps to false, so
    // no block prints.
    const bool hasRecord = signatures.isActive() && signatures.recordCount() > 0 && signatures.currentRow() >= 0;
    for (const SignaturePlaceNames& place : signaturePlaces()) {
        bool shown = false;
        if (hasRecord) {
            const Value flag = signatures.value(QStringLiteral("FAZ_") + place.fieldSuffix);
            // A null FAZ_ value counts as not shown instead of being converted to bool.
            shown = !flag.isNull() && flag.asBool();
        }
        visibility.insert(place.region, shown);
    }
    return visibility;
}

std::unique_ptr<rpt::RecordSetSource> signatureSource(const data::RecordSet& signatures)
{
    auto source = std::make_unique<rpt::RecordSetSource>(signatures);
    // The source starts on the same current row that signatureVisibility reads, so the printed
    // names come from the record whose flags were judged.
    source->moveTo(signatures.currentRow());
    return source;
}

} // namespace annex
