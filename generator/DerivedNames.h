#pragma once

#include <QString>

namespace gen {

// The names of the derived values (Derive, Row::set) that several families
// share. Code names them by these constants; the texts of checks read them by
// the name itself ("Contrato: {VarContNumero}").
inline const QString LawNumber = QStringLiteral("VarLeiNumero");                  // the row's law number (lawReference)
inline const QString PersonIdentifier = QStringLiteral("VarCPFCNPJ");             // the row's CPF or CNPJ, masked
inline const QString AttachmentFileName = QStringLiteral("VarArqPDF");            // the row's attachment file name
inline const QString DecreeNumber = QStringLiteral("VarDecreto");                 // the row's decree number
inline const QString ContractNumber = QStringLiteral("VarContNumero");            // the contract's number and year
inline const QString ContractAmendmentNumber = QStringLiteral("VarContNumAditivo"); // the contract amendment's number
inline const QString AgreementNumber = QStringLiteral("VarConvNumero");           // the agreement's number and year
inline const QString AgreementAmendmentNumber = QStringLiteral("VarConvNumAditivo"); // the agreement amendment's number

} // namespace gen
