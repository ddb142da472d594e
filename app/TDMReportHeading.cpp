// The report heading of the annexes (`Retorna_Entidade`).

#include "app/TDM.h"
#include "app/TDMDatasets.h"

namespace {

// Reads a field as text and gives an empty string when the set is closed, has no rows or lacks the
// field, so a missing entity or client only leaves blanks in the heading.
QString textOf(const data::RecordSet& rs, const QString& field)
{
    if (!rs.isActive() || rs.isEmpty() || rs.fieldIndex(field) < 0)
        return {};
    return rs.value(field).asText();
}

const QString EntityQuery = QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?");

} // namespace

void TDM::Retorna_Entidade(int entity)
{
    tdm::Chain& aux = CdsAux();
    // The entity is selected by parameter, so only its row, if it has one, is read.
    aux.open(EntityQuery, {Value(entity)});
    tdm::Chain& client = CdsCliente();
    client.open();
    const data::RecordSet& e = aux.Cds();
    const data::RecordSet& c = client.Cds();

    QString name;
    QString address;
    QString cnpj;
    // For an entity whose MNOME is "T", with NOME "X" and COD_TCE "12", the name reads "X  (Cód.
    // TCE - 12)".
    if (textOf(e, QStringLiteral("MNOME")) == QLatin1String("T")) {
        name = textOf(e, QStringLiteral("NOME")) + QStringLiteral("  (Cód. TCE - ") + textOf(e, QStringLiteral("COD_TCE"))
               + QLatin1Char(')');
        address = textOf(e, QStringLiteral("ENDERECO"));
        cnpj = textOf(e, QStringLiteral("CGC"));
    } else {
        // A client record without a main entity finds no entity (no court code).
        const Value main = c.isActive() && !c.isEmpty() ? c.value(QStringLiteral("EMPRESA")) : Value();
        // Reopening the same aux chain replaces the first entity's rows with the main entity's
        // row.
        aux.open(EntityQuery, {main});
        name = textOf(c, QStringLiteral("CLNT1")) + QStringLiteral("  (Cód. TCE - ")
               + textOf(aux.Cds(), QStringLiteral("COD_TCE")) + QLatin1Char(')');
        address = textOf(c, QStringLiteral("ENDERE"));
        cnpj = textOf(c, QStringLiteral("CGC"));
    }

    Cabecalho.setFields(tdm::headerFields());
    Cabecalho.append();
    Cabecalho.setValue(QStringLiteral("NOME_ENTIDADE"), name);
    Cabecalho.setValue(QStringLiteral("ENDERECO_ENTIDADE"), address);
    Cabecalho.setValue(QStringLiteral("CNPJ_ENTIDADE"), cnpj);
    Cabecalho.post();
}
