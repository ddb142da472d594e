#pragma once

#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"

#include <functional>

class QDialog;
class QWidget;
namespace data { class RecordSet; }
namespace reg { class Environment; }

// The law register (ZEVAZ_LEI): the municipal, state and federal laws that the
// court's law files are made from and that the other registers name.
namespace reg::laws {

extern const RegisterDescription lawRegister;

// The file the nature list is made from, and its columns.
inline const QString natureFile = QStringLiteral("NATUREZA_LEI.XML");

// The nature list: for each row of the natures file, its code in two digits,
// "-" and the first 27 characters of its description, sorted as text (so the
// codes come in numeric order). An item is at most 30 characters.
QList<ListItem> natureItems(const data::RecordSet& natures);

// The checks of "Confirmar" in their order: entity, law number, sphere, the
// publication place of a municipal law, nature, approval date, "Altera Lei",
// the amended law and its kind when it amends one, and, for a new law only,
// that no law of any entity has its number and year.
std::optional<CheckFailure> checkLaw(const RegisterView& view, QueryRunner& queries, bool newLaw);
// Installs those checks on the window's controller.
void addLawChecks(RegisterController& controller, QueryRunner& queries);

// Whether a law of any entity has the number and year (typed texts). An empty
// year finds the laws registered without one.
bool lawRegistered(QueryRunner& queries, const QString& number, const QString& year);

// The check made on leaving the amended law's year.
enum class AmendedLaw {
    NotAsked,     // no amended law number: nothing to check
    YearMissing,  // "Ano da Lei alterada não pode ser vazia"
    NotFound,     // "Nº e Ano da Lei não encontrado!"
    Found,
};
AmendedLaw checkAmendedLaw(QueryRunner& queries, const QString& number, const QString& year);
inline const QString amendedYearMissing = QStringLiteral("Ano da Lei alterada não pode ser vazia");
inline const QString amendedLawNotFound = QStringLiteral("Nº e Ano da Lei não encontrado!");

// "Importar": the laws that the plan register, the decrees, the budget
// parameters and the budget units name and the register does not hold yet.
enum class ImportResult { NothingToImport, Imported, Failed };
// The statement that lists them (number, approval date and year, with the
// client record's entity).
QString importQuery();
// Runs the import on the register's chain: `load` fills a record set with a
// statement's rows (a failing statement throws and imports nothing). The
// messages are shown here. A failed apply leaves no appended row behind.
ImportResult importLaws(RegisterData& laws, const std::function<void(data::RecordSet&, const QString&)>& load);
inline const QString nothingToImport = QStringLiteral("Não há registros para importar!!!");
inline const QString importFailed = QStringLiteral("Erro ao Efetuar a Importação!!!");
inline const QString importDone = QStringLiteral("Importação Efetuada com Sucesso!!!");

// The law window of the manual-entries menu (01.00).
QDialog* createLawWindow(QWidget* owner, Environment& environment);

} // namespace reg::laws
