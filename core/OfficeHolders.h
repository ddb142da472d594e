#pragma once

#include <QList>
#include <QString>

// The five office holders of an entity that the entity settings keep in
// TABEMPRESA and the report signatures sign with. Each has the same columns:
// a base name followed by the role's suffix (NOME_TESOU, CPF_TESOU, ...).
namespace officeholders {

struct Role {
    QString tab;          // "Dados Tesoureiro"
    QString role;         // "TESOUREIRO", as the report signatures name it
    QString suffix;       // "TESOU"
    bool hasPost = true;  // a CARGO_ column of its own
    QString cpfMessage;   // said when the CPF typed is no valid CPF
};

// The five roles in the order of the entity settings' tabs.
const QList<Role>& roles();

// The column of a role: base name ("NOME_", "CPF_", "CARGO_") followed by the suffix.
QString column(const QString& baseName, const Role& role);

} // namespace officeholders
