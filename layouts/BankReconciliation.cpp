/*
 * Builds, for one bank reconciliation item, the date it is written with, its sequence number,
 * whether it needs a document, and the log texts for a missing document kind or number; each
 * function works only on its arguments and keeps no state.
 */
#include "layouts/BankReconciliation.h"

#include "core/TextRoutines.h"
#include "platform/text/OneBasedText.h"

namespace gen::reconciliation {

QString writtenDate(const QString& kind, const QDate& itemDate, bool initialLoad, const QString& monthCode,
                    const QString& year, const QString& lastDay)
{
    // The kind is compared untrimmed here, unlike needsDocument, so " 1" is not taken as a
    // balance.
    const bool balance = kind == QLatin1String("1") || kind == QLatin1String("6");
    if (balance)
        return initialLoad ? QStringLiteral("01/01/") + year : lastDay + QLatin1Char('/') + monthCode + QLatin1Char('/') + year;
    const QString own = itemDate.isValid() ? itemDate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    if (initialLoad)
        return own;
    // An invalid itemDate gives year and month 0, so it is moved to the first of the month. An
    // item of a later year in the same month keeps its own date.
    if (itemDate.year() < year.toInt() || itemDate.month() != monthCode.toInt())
        return QStringLiteral("01/") + monthCode + QLatin1Char('/') + year;
    return own;
}

qint64 sequenceNumber(int recordNumber, const QString& monthCode)
{
    // Example: record 12 in month "3" gives "12" + "0003", which reads as 120003.
    return (QString::number(recordNumber) + strZero(4, monthCode)).toLongLong();
}

bool needsDocument(const QString& kind)
{
    // The kind is trimmed first, so " 3" still needs a document.
    return onebased::occursIn(kind.trimmed(), QStringLiteral("2,3,4,5"));
}

QString documentKindMissing(const QString& date, const QString& account)
{
    return QStringLiteral("O Tipo do Documento referente a Conciliação Bancária de data \"") + date
        + QStringLiteral("\" e Conta \"") + account + QStringLiteral("\" não foi Informado.");
}

QString documentNumberMissing(const QString& date, const QString& account)
{
    return QStringLiteral("O Numero do Documento referente a Conciliação Bancária de data \"") + date
        + QStringLiteral("\" e Conta \"") + account
        + QStringLiteral("\" não foi Informado e é Necessário para Tipos de Ocorrências 2,3,4,5.");
}

} // namespace gen::reconciliation
