#include "core/NfeAccessKey.h"

#include "core/DocumentChecks.h"
#include "core/TextRoutines.h"
#include "platform/text/OneBasedText.h"
#include "platform/messages/MessageService.h"

namespace {

bool refuse(const QString& text)
{
    msg::box(text, QStringLiteral("Erro"), msg::Icon::Error);
    return false;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The expected check digit of the first 43 digits (weights 2 to 9 counted
// from the 43rd digit backwards); -1 when the key holds anything but digits
// or the weighted sum is 0.
int expectedCheckDigit(const QString& key)
{
    int sum = 0;
    for (int i = 0; i < 43; ++i) {
        const QChar c = key[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        sum += (c.unicode() - '0') * (2 + (42 - i) % 8);
    }
    if (sum == 0) return -1;
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

bool isValidNfeKey(const QString& key, const QDate& today)
{
    if (key.size() != 44)
        return refuse(QStringLiteral("Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: ") + quoted(QString::number(key.size())));

    const QString state = onebased::copy(key, 1, 2);
    const QString yearMonth = onebased::copy(key, 3, 4);
    const QString cnpj = onebased::copy(key, 7, 14);
    const QString model = onebased::copy(key, 21, 2);

    static const QString states = QStringLiteral("11,12,13,14,15,16,17,21,22,23,24,25,26,27,28,29,31,32,33,35,41,42,43,50,51,52,53");
    if (!onebased::occursIn(state, states))
        return refuse(QStringLiteral("O Código UF informado na chave de acesso é inválido.\rCódigo: ") + quoted(state));

    static const QString months = QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12");
    const QString currentYear = lastChars(QString::number(today.year()), 2);
    if (!onebased::occursIn(yearMonth.mid(2, 2), months) || yearMonth.left(2) > currentYear)
        return refuse(QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.\rCódigo: ") + quoted(yearMonth));

    if (!isValidCnpj(cnpj))
        return refuse(QStringLiteral("O CNPJ informado na chave de acesso é inválida.\rCNPJ: ") + quoted(cnpj));

    if (model != QLatin1String("55"))
        return refuse(QStringLiteral("O Modelo da Nota Fiscal é inválida.\rCódigo: ") + quoted(model));

    // Every one of the 44 characters must be a digit (a blank would shift the
    // digits and the check would read past the key).
    const int expected = expectedCheckDigit(key);
    const QChar last = key[43];
    if (expected < 0 || last.unicode() != char16_t('0' + expected))
        return refuse(QStringLiteral("O Digito Verificador da Chave NF-e é inválido."));
    return true;
}
