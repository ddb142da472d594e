// The report heading of the annexes (`loadReportHeading`).

#include "core/MainDataModule.h"
#include "core/MainDataModuleRecordSets.h"

namespace {

// Returns empty text, not an error, when the set is closed, has no record or lacks the field, so a
// missing entity or client gives blank heading parts.
QString textOf(const data::RecordSet& rs, const QString& field)
{
    if (!rs.isActive() || rs.isEmpty() || rs.fieldIndex(field) < 0)
        return {};
    return rs.value(field).asText();
}

const QString kEntityQuery = QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?");

} // namespace

void MainDataModule::loadReportHeading(int entity)
{
    maindata::Chain& aux = auxiliaryChain();
    aux.open(kEntityQuery, {Value(entity)});
    maindata::Chain& client = clientChain();
    client.open();
    const data::RecordSet& e = aux.records();
    const data::RecordSet& c = client.records();

    QString name;
    QString address;
    QString cnpj;
    // With MNOME "T" the entity's own record supplies everything; for example, NOME "X" and
    // COD_TCE "12" give "X  (Cód. TCE - 12)".
    if (textOf(e, QStringLiteral("MNOME")) == QLatin1String("T")) {
        name = textOf(e, QStringLiteral("NOME")) + QStringLiteral("  (Cód. TCE - ") + textOf(e, QStringLiteral("COD_TCE"))
               + QLatin1Char(')');
        address = textOf(e, QStringLiteral("ENDERECO"));
        cnpj = textOf(e, QStringLiteral("CGC"));
    } else {
        // A client record without a main entity finds no entity (no court code).
        const Value main = c.isActive() && !c.isEmpty() ? c.value(QStringLiteral("EMPRESA")) : Value();
        // Reopening the auxiliary chain replaces the entity's record with the client's main
        // entity, whose COD_TCE goes into the client's name.
        aux.open(kEntityQuery, {main});
        name = textOf(c, QStringLiteral("CLNT1")) + QStringLiteral("  (Cód. TCE - ")
               + textOf(aux.records(), QStringLiteral("COD_TCE")) + QLatin1Char(')');
        address = textOf(c, QStringLiteral("ENDERE"));
        cnpj = textOf(c, QStringLiteral("CGC"));
    }

    // A single record holding the three values is appended and posted.
    reportHeading.setFields(maindata::headerFields());
    reportHeading.append();
    reportHeading.setValue(QStringLiteral("NOME_ENTIDADE"), name);
    reportHeading.setValue(QStringLiteral("ENDERECO_ENTIDADE"), address);
    reportHeading.setValue(QStringLiteral("CNPJ_ENTIDADE"), cnpj);
    reportHeading.post();
}
