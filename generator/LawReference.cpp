/*
 * Implements the law reference rules that need no database: padding the number, completing short
 * years, spotting an empty number or year, and choosing the texts logged for an empty or
 * unregistered reference. referenceText joins numberCode and completeYear with a slash.
 */
#include "generator/LawReference.h"

#include "core/TextRoutines.h"
#include "platform/text/SqlLiteral.h"

#include <QHash>

namespace gen::law {

QString numberCode(const QString& number)
{
    return strZero(5, number);
}

QString completeYear(const QString& year)
{
    if (year.size() >= 4)
        return year;
    // The comparisons below compare text, not numbers, so a single digit must be padded first: an
    // unpadded "5" sorts after "30" and at or below "99", so it would get "19" instead of becoming
    // "2005".
    const QString y = year.size() == 1 ? QLatin1Char('0') + year : year;
    if (y < QLatin1String("30"))
        return QStringLiteral("20") + y;
    if (y <= QLatin1String("99"))
        return QStringLiteral("19") + y;
    return QStringLiteral("20") + y;
}

bool isEmptyReference(const QString& number, const QString& year)
{
    // Both parts are compared in their strZero forms, so the caller does not have to pad the
    // number or the year before the check.
    return numberCode(number) == QLatin1String("00000") || strZero(4, year) == QLatin1String("0000");
}

QString referenceText(const QString& number, const QString& year)
{
    return numberCode(number) + QLatin1Char('/') + completeYear(year);
}

std::optional<EmptyReferenceTexts> emptyReferenceTexts(const QString& kind, const QString& nature)
{
    static const QHash<QString, QString> howToFix{
        {QStringLiteral("ORCAMENTO"), QStringLiteral("Orçamento > Parâmetros > Orçamentário")},
        {QStringLiteral("PPA"),
         QStringLiteral("PPA > Lei do PPA > Campo Lei e Data da Lei ou verifique se todas as leis foram importadas e "
                        "existem no menu Alterações.")},
        {QStringLiteral("LDO"), QStringLiteral("LDO > Lei da LDO > Campo Lei e Data da Lei")},
        {QStringLiteral("LEI"), QStringLiteral("LANÇTO MANUAL > 01.00 - Lei > Cadastre a Lei por completo")},
        {QStringLiteral("CONSELHO"),
         QStringLiteral("LANÇTO MANUAL > 05.00 - Conselho Municipal > 05.01 Cadastro > Campo Lei e Ano")},
        {QStringLiteral("BENEFICIO"),
         QStringLiteral("LANÇTO MANUAL > 06.00 - Previdencia > 06.01 Beneficio > Campo Lei e Ano")},
        {QStringLiteral("CONTRIBUICAO"),
         QStringLiteral("LANÇTO MANUAL > 06.00 - Previdencia > 06.02 Contribuição > Campo Lei e Ano")},
        {QStringLiteral("REMUNERACAO"),
         QStringLiteral("LANÇTO MANUAL > 11.00 - Responsáveis > 11.02 Remuneração > Campo Lei e Ano")},
        {QStringLiteral("SCI"),
         QStringLiteral("LANÇTO MANUAL > 10.00 - Controle Interno > 10.01 SCI > Campo Lei e Ano")},
        {QStringLiteral("DIVIDAPUBLICA"),
         QStringLiteral("LANÇTO MANUAL > 12.00 - Divida Publica > 12.01 Inscrição > Campo Lei e Ano")},
        {QStringLiteral("PATRIMONIO"),
         QStringLiteral("PATRIMONIO > Cadastro > Aba Origem > Numero e data do Docto.")},
    };
    // Kinds are matched exactly, case included. "CONTAS DOTACAO" and any other kind without an
    // entry return nullopt, so nothing is logged for them.
    const auto it = howToFix.find(kind);
    if (it == howToFix.end())
        return std::nullopt;
    // Only PATRIMONIO puts the nature into its description, appended right after the period with
    // no separator; every other kind ignores nature.
    if (kind == QLatin1String("PATRIMONIO"))
        return EmptyReferenceTexts{QStringLiteral("Lei/Ano não pode ser vazio.") + nature, *it};
    return EmptyReferenceTexts{QStringLiteral("Lei/Ano não pode ser vazio"), *it};
}

QString notRegisteredDescription(const QString& number, const QString& nature)
{
    QString text = QStringLiteral("Lei não esta cadastrada na tabela de Leis (Lei: ") + sql::quotedStr(number);
    // The type part is left out when nature is empty, which gives "(Lei: " followed by the quoted
    // number and then ")".
    if (!nature.isEmpty())
        text += QStringLiteral(" - Tipo: ") + sql::quotedStr(nature);
    return text + QLatin1Char(')');
}

} // namespace gen::law
