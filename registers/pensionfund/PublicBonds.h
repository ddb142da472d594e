#pragma once

#include "registers/engine/RegisterDescription.h"

#include <QString>

class QDialog;
class QWidget;
namespace data { class RecordSet; }
namespace reg { class Environment; class RegisterData; class RegisterView; }

// The public bonds the pension fund bought, their custodians (with an
// attached PDF), their documents (with an attached PDF) and their movements.
namespace reg::pensionfund {

extern const RegisterDescription bondRegister;            // ZEVAZ_RPPS_TITULO
extern const RegisterDescription bondCustodianRegister;   // ZEVAZ_RPPS_TITULO_CUSTO
extern const RegisterDescription bondDocumentRegister;    // ZEVAZ_RPPS_TITULO_DOC
extern const RegisterDescription bondMovementRegister;    // ZEVAZ_RPPS_TITULO_MOV

// The step before a bond is posted: the bond keeps the name its type list
// shows (TIPOTITULONOME).
void nameBondType(const RegisterView& view, RegisterData& data);

// A bond or authorisation number as the edit keeps it after it is left: the
// part before the first "/" without blanks, left-padded with "0" to five
// characters, "/", the part after it likewise to four. A text without any
// digit is returned unchanged.
QString paddedBondNumber(const QString& text);

// The bond types of TIPO_TITULO_PUBLICO.XML in file order: shown the
// description, stored the code.
QList<ListItem> bondTypeItems(StandardFiles& files);
// The bond document types: the rows of TIPO_DOCUMENTO_DIVERSO.XML whose
// trimmed code is 120, 121 or 122, in file order; shown the trimmed
// description cut to 60 characters, stored the trimmed code.
QList<ListItem> bondDocumentTypeItems(StandardFiles& files);

// The stored type names of the bonds follow the type file: for each type of
// `types` (code and description columns of TIPO_TITULO_PUBLICO.XML) that a
// bond carries, the bonds of that type holding the first such bond's name get
// the file's description. Each change is its own statement; a refused one
// leaves the others. Returns the number of changed names.
int refreshBondTypeNames(Environment& environment, const data::RecordSet& types);

// The windows of the manual-entries menu (19.01 to 19.04).
QDialog* createBondWindow(QWidget* owner, Environment& environment);
QDialog* createBondCustodianWindow(QWidget* owner, Environment& environment);
QDialog* createBondDocumentWindow(QWidget* owner, Environment& environment);
QDialog* createBondMovementWindow(QWidget* owner, Environment& environment);

} // namespace reg::pensionfund
