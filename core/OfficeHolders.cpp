/*
 * Holds the fixed table of office-holder roles and builds each role's column names by appending
 * its suffix to a base name.
 */
#include "core/OfficeHolders.h"

namespace officeholders {

const QList<Role>& roles()
{
    // The table is built on the first call and shared by reference afterwards. Only the Contador
    // row has hasPost false.
    static const QList<Role> all = {
        {"Dados Autoridade", "AUTORIDADE", "AUTORID", true, "Campo CPF DA AUTORIDADE Inválido!"},
        {"Dados Contador", "CONTADOR", "CONT", false, "Campo CPF DO CONTADOR Inválido!"},
        {"Dados Tesoureiro", "TESOUREIRO", "TESOU", true, "Campo CPF DO TESOUREIRO Inválido!"},
        {"Autorizador de Despesa", "AUTORIZADOR DE DESPESA", "ORDENA", true,
         "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
        {"Secretário de Finanças", "SECRETÁRIO DE FINANÇAS", "FINAN", true, "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
    };
    return all;
}

QString column(const QString& baseName, const Role& role)
{
    // No separator is added, so the base name carries its own underscore: "CPF_" with the
    // Tesoureiro role gives "CPF_TESOU".
    return baseName + role.suffix;
}

} // namespace officeholders
