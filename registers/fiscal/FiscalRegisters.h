#pragma once

#include "registers/engine/RegisterDescription.h"

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The registers of fiscal planning and of the accounts' judgement: impact
// estimates, non-official banks, consortia, contingent liabilities and
// legislative decrees.
namespace reg::fiscal {

extern const RegisterDescription impactEstimateRegister;       // ZEVAZ_LRF_ESTIMATIVA
extern const RegisterDescription nonOfficialBankRegister;      // ZEVAZ_BCONOF
extern const RegisterDescription consortiumRegister;           // ZEVAZ_CONSORCIO
extern const RegisterDescription contingentLiabilityRegister;  // ZEVAZ_LDORISCO
extern const RegisterDescription legislativeDecreeRegister;    // ZEVAZ_DECRETO_LEGISLATIVO

// The items of a kind list read from a standard file: the description shown,
// the code stored, in file order. Empty when the file is not in the folder.
QList<ListItem> standardFileItems(StandardFiles& files, const QString& file, const QString& codeColumn,
                                  const QString& descriptionColumn);

QDialog* createImpactEstimateWindow(QWidget* owner, Environment& environment);
QDialog* createNonOfficialBankWindow(QWidget* owner, Environment& environment);
QDialog* createConsortiumWindow(QWidget* owner, Environment& environment);
QDialog* createContingentLiabilityWindow(QWidget* owner, Environment& environment);
QDialog* createLegislativeDecreeWindow(QWidget* owner, Environment& environment);

} // namespace reg::fiscal
