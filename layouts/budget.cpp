// Budget structure layouts: the organs, their court types, the budget units,
// the programmes, the actions and their products, the allocations and the
// planned financial transfers.

#include "generator/LayoutSpec.h"
#include "generator/ProducerRegistry.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString MenuTabelaDespesa = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa");

// The entity-type condition of the organ layouts: court types 24 and 27 are
// left out for an entity of type "1".
QString organTypeCondition(const RunContext& c)
{
    return c.TIpoENT == QLatin1String("1") ? QStringLiteral(" AND B.CODAUDESP not IN('24','27')") : QString();
}

// Organs created during the month outside the approved budget. The same query
// serves every load (in the planning and initial loads no date has the month
// "00" or "99", so no row comes back).
QString orgaoQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME "
               "FROM DESDIS A "
               "INNER JOIN TABORGAO B ON B.ORGAO = A.ORGAO "
               "WHERE A.ORGAO NOT IN (SELECT DISTINCT Z.ORGAO FROM DESORC Z WHERE Z.EMPRESA = A.EMPRESA) "
               "AND A.DOTAC = 0 "
               "AND EXISTS (SELECT 1 FROM DESALD C WHERE C.FICHA = A.FICHA "
               "AND EXTRACT(MONTH FROM C.DTLAN) = %1 "
               "AND EXTRACT(YEAR FROM C.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)) "
               "AND Upper(Substring(B.NOME from 1 for 5)) <> 'EXTRA' "
               "AND A.Poder <> 99")
        .arg(sql::quotedStr(c.Mes))
        + organTypeCondition(c);
}

const LayoutSpec ORGAO{
    .name = "ORGAO",
    .sources = {{.sql = orgaoQuery}},
    .columns = {
        {"ORG_Codigo", text(2), S(2), col("ORG_CODIGO")},
        {"ORG_Nome", text(120), S(120), col("ORG_NOME")},
    },
    .checks = {
        {ERRO, isEmpty("ORG_NOME"), "Nome do Orgão não pode ser vazio (Orgão:{ORG_CODIGO})",
         MenuTabelaDespesa},
        {ERRO, longerThan("ORG_CODIGO", 2),
         "Código do Orgão não pode ser maior que 2 Digitos (Orgão:{ORG_CODIGO})", MenuTabelaDespesa},
        {ERRO, duplicateOf({"ORG_Codigo"}),
         "Código do Orgão em Duplicidade (Entidade : {EMPRESA} - Orgão: {ORG_CODIGO})",
         "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa. (Só pode haver um orgão para cada entidade. "
         "Tente cadastrar um orgão diferente para cada entidade)"},
    },
};

const bool registered = registerLayouts({&ORGAO});

} // namespace
} // namespace gen
