/*
 * Turns a responsible person's identifier (a three-character prefix followed by the value) into
 * the file's value and an optional finding. It also wraps that as a derive step that logs the
 * finding as an error on the row.
 */
#include "layouts/ResponsibleIdentification.h"

#include "core/DocumentChecks.h"
#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"

namespace gen {

QString responsibleIdentifierHowToFix(const QString& origin)
{
    if (origin == QLatin1String("PATRIMONIO"))
        return QStringLiteral(
            "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão. Veja qual matricula esta "
            "cadastrada. Vá agora no Gerador TCE > Configurações > Lanç. Manual > 11.00 Responsaveis > 11.01 Cadastro e "
            "veja se o mesmo código se encontra cadastrado.");
    return QStringLiteral("Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro de Responsáveis.");
}

ResponsibleIdentifier judgeResponsibleIdentifier(const QString& identifier, const QString& origin)
{
    const QString prefix = identifier.left(3);
    // The value is at most 40 characters after the prefix, trimmed, so both "MAT" and "MAT0" count
    // as none.
    const QString value = allTrim(identifier.mid(3, 40));
    const bool none = value.isEmpty() || value == QLatin1String("0");
    auto finding = [&origin](const QString& description) {
        return ResponsibleIdentifierFinding{description, responsibleIdentifierHowToFix(origin)};
    };

    if (prefix == QLatin1String("MAT")) {
        if (none)
            return {QString(), finding(QStringLiteral("Matricula do Responsável não pode ser vazio."))};
        return {strZero(10, value), std::nullopt};
    }
    // Any prefix other than "MAT" is judged as a CPF or CNPJ.
    if (none)
        return {QString(), finding(QStringLiteral("CPF do Responsável não pode ser vazio."))};

    ResponsibleIdentifier result{maskCnpjCpfCei(value), std::nullopt};
    // Only the stored length decides: 14 is checked as a CPF, 18 as a CNPJ, and any other length
    // fails and is reported as a CPF while still being masked.
    const bool cnpj = value.size() == 18;
    const bool valid = value.size() == 14 ? isValidCpf(value) : cnpj && isValidCnpj(value);
    if (!valid)
        result.finding = finding((cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"))
                                 + QStringLiteral(" do Responsavel N.º: \"") + value + QStringLiteral("\" é Inválido"));
    return result;
}

Derive responsibleIdentifier(const QString& column, const QString& origin)
{
    return {QStringLiteral("RESP_IdentificResponsavel"), [column, origin](Row& r) {
                const ResponsibleIdentifier id = judgeResponsibleIdentifier(r.text(column), origin);
                // The value is returned even when a finding is logged.
                if (id.finding)
                    r.error(id.finding->description, id.finding->howToFix);
                return Value(id.value);
            }};
}

} // namespace gen
