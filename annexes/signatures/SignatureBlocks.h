#pragma once

#include "platform/report/ReportDefinition.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>

namespace data { class RecordSet; }
namespace rpt { class RecordSetSource; }

// The signature blocks that end every annex report and the cash-balance
// term: up to three (left, centre, right), each a line with the signer's
// name, post and CPF below it, read from the current record of the report
// signatures.
namespace annex {

// The name under which a report reads the report signatures (a source of
// ReportInputs::sources).
inline const QString kSignatureSource = QStringLiteral("Assinatura");

struct SignaturePlaceNames {
    QString tag;           // "ESQ": the short form of the place
    QString fieldSuffix;   // "ESQUERDA": FAZ_, NOME_, CARGO_, CPF_ and TIPO_ + suffix
    QString region;        // the region of the report that holds the block
};
// Left, centre and right.
const std::array<SignaturePlaceNames, 3>& signaturePlaces();

// The three blocks side by side over `width` millimetres, from `top` of the
// band that holds them (a report's summary), each `kSignatureBlockHeight` tall
// and hidden until the report's visibility shows it.
constexpr qreal kSignatureBlockHeight = 22;
QList<rpt::Element> signatureBlocks(qreal top, qreal width);

// Which blocks print: each by the FAZ_ field of the signatures' current
// record; none without a record (the entity has no signatures).
QHash<QString, bool> signatureVisibility(const data::RecordSet& signatures);

// The report signatures as a report source, at their current record.
std::unique_ptr<rpt::RecordSetSource> signatureSource(const data::RecordSet& signatures);

} // namespace annex
