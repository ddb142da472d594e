#pragma once

#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"

#include <QString>
#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The document registers of the manual-entries menu's group "Documentos": the
// court types of the tender-document models, the miscellaneous documents and
// the follow-up of contracts.
namespace reg::documents {

extern const RegisterDescription documentModelRegister;   // MODELO_RTF
extern const RegisterDescription miscDocumentRegister;    // ZEVAZ_DOCDIVERSOS
extern const RegisterDescription contractFollowUpRegister; // CONTRATOSACOMPANHAMENTO

// --- Document models ---------------------------------------------------------

// The item of the court-type list that means "no type".
inline const QString noDocumentType = QStringLiteral("00 - Nenhum (Deixar vazio)");

// The court type kept for the chosen item of the type list: its code, or
// null for no item or the "00" item.
Value courtTypeOf(const QString& chosenText, const QString& chosenCode);

// --- Miscellaneous documents -------------------------------------------------

// The standard-files folder of the miscellaneous documents: for fiscal years
// up to 2012 the files of the next year's folder, a sibling of the configured
// one (which ends in the year and a separator); else the configured one.
QString miscDocumentFilesFolder(const QString& configured, int fiscalYear);

// Whether the chosen publication type has a gazette and a page (types 1 to 4).
bool publicationHasGazette(const QString& publicationTypeText);
// Whether the reference date applies to the chosen load type.
bool loadTypeHasReferenceDate(const QString& loadTypeText);

// The period rules of a document type, tested in their order: the first
// broken one (message and the list to focus).
std::optional<CheckFailure> periodCheck(const QString& documentTypeText, const QString& periodKind,
                                        const QString& periodNumber);

// The information shown before a document is included by hand.
QString manualInclusionWarning();

// --- Contract follow-up ------------------------------------------------------

// The amendment of a follow-up left empty: the contract itself, "00000/" and
// the contract's last two characters.
QString contractItselfAmendment(const QString& contract);

// The follow-up's checks after the required fields: the follow-up date, then
// the contract in the contract register.
std::optional<CheckFailure> followUpCheck(const RegisterView& view, QueryRunner& queries);

// The windows of the manual-entries menu (15.01, 15.03 and 15.04).
QDialog* createDocumentModelWindow(QWidget* owner, Environment& environment);
QDialog* createMiscDocumentWindow(QWidget* owner, Environment& environment);
QDialog* createContractFollowUpWindow(QWidget* owner, Environment& environment);

} // namespace reg::documents
