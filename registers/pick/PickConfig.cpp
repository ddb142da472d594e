#include "registers/pick/PickConfig.h"

#include "platform/text/SqlLiteral.h"

namespace reg::pick {

PickConfig searchPick(const QString& heading, const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmPesquisar");
    c.heading = heading;
    c.sql = sql;
    c.filter = FilterMode::TypeToFilter;
    c.filterHelp = QStringLiteral(
        "Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna desejada e digitar)");
    return c;
}

PickConfig standardFilePick(const QString& heading, const QString& filePath)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocInterno");
    c.heading = heading;
    c.standardFile = filePath;
    c.closeCaption = QStringLiteral("Fechar");
    c.escapeCancels = false;
    return c;
}

PickConfig entityPick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocEmpresa");
    c.heading = QStringLiteral("Pesquisa Entidades");
    c.sql = sql;
    c.columns = {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}, {QStringLiteral("NOME"), QStringLiteral("Nome")}};
    return c;
}

PickConfig councilPick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocConselho");
    c.heading = QStringLiteral("Pesquisa Conselhos Municipais Cadastrados");
    c.sql = sql;
    for (const char* f : {"CODIGO", "TIPO_CONSELHO", "NATUREZA", "DATAINICIO", "LEI_NUMERO", "ANOLEI", "EMPRESA"})
        c.columns.append({QString::fromLatin1(f), {}});
    return c;
}

PickConfig lawLimitPick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocLimite");
    c.heading = QStringLiteral("Pesquisa de Limites para Licitação");
    c.sql = sql;
    c.columns = {{QStringLiteral("COD"), QStringLiteral("Código")},
                 {QStringLiteral("CNVOBR"), QStringLiteral("Convite para Obras")},
                 {QStringLiteral("TMDOBR"), QStringLiteral("Tomada para Obras")},
                 {QStringLiteral("CNCOBR"), QStringLiteral("Concorrência para Obras")},
                 {QStringLiteral("CNVCOM"), QStringLiteral("Convite para Compras")},
                 {QStringLiteral("TMDCOM"), QStringLiteral("Tomada para Compras")},
                 {QStringLiteral("CNCCOM"), QStringLiteral("Concorrência para Compras")}};
    return c;
}

PickConfig organPick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocOrgao");
    c.heading = QStringLiteral("Pesquisa Orgão");
    c.sql = sql;
    c.columns = {{QStringLiteral("ORGAO"), QStringLiteral("Orgão")}, {QStringLiteral("NOME"), QStringLiteral("Descrição")}};
    return c;
}

PickConfig responsiblePick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocResp");
    c.heading = QStringLiteral("Pesquisa Responsáveis");
    c.sql = sql;
    c.columns = {{QStringLiteral("PESS_MATRICULA"), QStringLiteral("Matricula")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("RG"), {}}};
    return c;
}

PickConfig activityPeriodPick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocAtiv");
    c.heading = QStringLiteral("Pesquisa Responsável Período Atividade");
    c.sql = sql;
    for (const char* f : {"CODIGO", "PESS_MATRICULA", "TIPO_RESP", "TIPO_ATIV", "DATA_REF", "ORG_CODIGO", "ORDENADOR"})
        c.columns.append({QString::fromLatin1(f), {}});
    return c;
}

PickConfig revenuePick(const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocReceita");
    c.heading = QStringLiteral("Pesquisa Código da Receita");
    c.caption = QStringLiteral("TCE -MT");
    c.sql = sql;
    c.columns = {{QStringLiteral("CODRE"), QStringLiteral("Receita")}, {QStringLiteral("NOMRE"), QStringLiteral("Descrição")}};
    c.filter = FilterMode::Revenues;
    c.filterHelp = QStringLiteral("Digite para Pesquisar");
    return c;
}

QString revenueSubsetSql(const QString& text)
{
    const QString subset = QStringLiteral(
        "SELECT   A.* FROM   RECTAB A WHERE   A.CODRENUMERO IN (SELECT SUBSTRING(B.BALCO FROM 2 FOR 10) "
        "FROM CONPLA_TCE B WHERE B.BALCO LIKE '4%' AND B.TIPO = 'A') ");
    if (text.trimmed().isEmpty())
        return subset + QStringLiteral("Order by a.codre ");
    return subset + QStringLiteral("AND (A.CODRE LIKE ? OR A.NOMRE LIKE ?) Order by a.codre ");
}

QList<Value> revenueSubsetParams(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QString pattern = QLatin1Char('%') + t + QLatin1Char('%');
    return {Value(pattern), Value(pattern)};
}

PickConfig contractPick(const QString& heading, int kind, const QString& contract)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmLocContrato");
    c.heading = heading;
    c.filter = FilterMode::Contracts;
    c.filterHelp = QStringLiteral("Persquise por Código ou Objeto");
    c.sql = kind == 1 ? QStringLiteral("SELECT * FROM CONTRATOS ORDER BY CODIGO DESC")
                      : QStringLiteral("SELECT * FROM CONTRATOSADITAMENTO WHERE CONTRATO = ") + sql::quotedStr(contract)
                          + QStringLiteral(" ORDER BY termo");
    return c;
}

PickConfig configFor(const QString& windowClass, const QString& heading, const QString& sqlOrFile)
{
    PickConfig c;
    if (windowClass == QLatin1String("TFrmPesquisar"))
        return searchPick(heading, sqlOrFile);
    if (windowClass == QLatin1String("TFrmLocInterno"))
        return standardFilePick(heading, sqlOrFile);
    if (windowClass == QLatin1String("TFrmLocContrato"))
        return contractPick(heading, 1, {});
    if (windowClass == QLatin1String("TFrmLocEmpresa"))
        c = entityPick();
    else if (windowClass == QLatin1String("TFrmLocConselho"))
        c = councilPick();
    else if (windowClass == QLatin1String("TFrmLocLimite"))
        c = lawLimitPick();
    else if (windowClass == QLatin1String("TFrmLocOrgao"))
        c = organPick();
    else if (windowClass == QLatin1String("TFrmLocResp"))
        c = responsiblePick();
    else if (windowClass == QLatin1String("TFrmLocAtiv"))
        c = activityPeriodPick();
    else if (windowClass == QLatin1String("TFrmLocReceita"))
        c = revenuePick(sqlOrFile);
    else
        return {};
    if (!sqlOrFile.isEmpty())
        c.sql = sqlOrFile;
    return c;
}

} // namespace reg::pick
