/*
 * Builds PickConfig values for the pick windows. Each one names a window class, a heading and
 * either SQL or a standard file, plus its columns and filter mode. Each named builder covers one
 * window class, and configFor maps a class name back to its builder, replacing the builder's SQL
 * when it is given a non-empty one. revenueSubsetSql and revenueSubsetParams must be called with
 * the same text: the SQL has two placeholders exactly when the parameter list has two values.
 */
#include "registers/pick/PickConfig.h"

#include "platform/text/SqlLiteral.h"

namespace reg::pick {

namespace {

// A pick window of its own class over the rows of `sql`, showing `columns`.
PickConfig sqlPick(const char* windowClass, const char* heading, const QString& sql, QList<PickColumn> columns)
{
    PickConfig c;
    c.windowClass = QString::fromLatin1(windowClass);
    c.heading = QString::fromUtf8(heading);
    c.sql = sql;
    c.columns = std::move(columns);
    return c;
}

// Columns titled with their field names.
QList<PickColumn> fieldColumns(std::initializer_list<const char*> fields)
{
    QList<PickColumn> columns;
    for (const char* f : fields)
        columns.append({QString::fromLatin1(f), {}});
    return columns;
}

} // namespace

PickConfig searchPick(const QString& heading, const QString& sql)
{
    PickConfig c;
    c.windowClass = QStringLiteral("TFrmPesquisar");
    c.heading = heading;
    c.sql = sql;
    // Typing filters the rows, and the help text says that clicking a column makes it the one
    // searched.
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
    // The rows come from the file at filePath rather than from SQL, and Escape does not cancel
    // this window.
    c.escapeCancels = false;
    return c;
}

PickConfig entityPick(const QString& sql)
{
    return sqlPick("TFrmLocEmpresa", "Pesquisa Entidades", sql, {{"EMPRESA", "Entidade"}, {"NOME", "Nome"}});
}

PickConfig councilPick(const QString& sql)
{
    return sqlPick("TFrmLocConselho", "Pesquisa Conselhos Municipais Cadastrados", sql,
                   fieldColumns({"CODIGO", "TIPO_CONSELHO", "NATUREZA", "DATAINICIO", "LEI_NUMERO", "ANOLEI",
                                 "EMPRESA"}));
}

PickConfig lawLimitPick(const QString& sql)
{
    return sqlPick("TFrmLocLimite", "Pesquisa de Limites para Licitação", sql,
                   {{"COD", "Código"},
                    {"CNVOBR", "Convite para Obras"},
                    {"TMDOBR", "Tomada para Obras"},
                    {"CNCOBR", "Concorrência para Obras"},
                    {"CNVCOM", "Convite para Compras"},
                    {"TMDCOM", "Tomada para Compras"},
                    {"CNCCOM", "Concorrência para Compras"}});
}

PickConfig organPick(const QString& sql)
{
    return sqlPick("TFrmLocOrgao", "Pesquisa Orgão", sql, {{"ORGAO", "Orgão"}, {"NOME", "Descrição"}});
}

PickConfig responsiblePick(const QString& sql)
{
    // The RG column is listed with an empty title.
    return sqlPick("TFrmLocResp", "Pesquisa Responsáveis", sql,
                   {{"PESS_MATRICULA", "Matricula"}, {"NOME", "Nome"}, {"RG", {}}});
}

PickConfig activityPeriodPick(const QString& sql)
{
    return sqlPick("TFrmLocAtiv", "Pesquisa Responsável Período Atividade", sql,
                   fieldColumns({"CODIGO", "PESS_MATRICULA", "TIPO_RESP", "TIPO_ATIV", "DATA_REF", "ORG_CODIGO",
                                 "ORDENADOR"}));
}

PickConfig revenuePick(const QString& sql)
{
    PickConfig c = sqlPick("TFrmLocReceita", "Pesquisa Código da Receita", sql,
                           {{"CODRE", "Receita"}, {"NOMRE", "Descrição"}});
    c.caption = QStringLiteral("TCE -MT");
    // Revenue picks use their own filter mode, caption and help text.
    c.filter = FilterMode::Revenues;
    c.filterHelp = QStringLiteral("Digite para Pesquisar");
    return c;
}

QString revenueSubsetSql(const QString& text)
{
    // Keeps the revenues whose CODRENUMERO equals characters 2 to 11 of a BALCO that starts with
    // "4" and has TIPO 'A'.
    const QString subset = QStringLiteral(
        "SELECT   A.* FROM   RECTAB A WHERE   A.CODRENUMERO IN (SELECT SUBSTRING(B.BALCO FROM 2 FOR 10) "
        "FROM CONPLA_TCE B WHERE B.BALCO LIKE '4%' AND B.TIPO = 'A') ");
    if (text.trimmed().isEmpty())
        return subset + QStringLiteral("Order by a.codre ");
    // The two placeholders are filled by revenueSubsetParams with the same pattern.
    return subset + QStringLiteral("AND (A.CODRE LIKE ? OR A.NOMRE LIKE ?) Order by a.codre ");
}

QList<Value> revenueSubsetParams(const QString& text)
{
    // The text is trimmed the same way as in revenueSubsetSql, so both agree on empty text. " agua
    // " gives "%agua%" twice.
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
    // Kind 1 lists every contract, highest code first. Any other kind lists the amendments of the
    // given contract, whose value is quoted into the SQL, ordered by termo.
    c.sql = kind == 1 ? QStringLiteral("SELECT * FROM CONTRATOS ORDER BY CODIGO DESC")
                      : QStringLiteral("SELECT * FROM CONTRATOSADITAMENTO WHERE CONTRATO = ") + sql::quotedStr(contract)
                          + QStringLiteral(" ORDER BY termo");
    return c;
}

PickConfig configFor(const QString& windowClass, const QString& heading, const QString& sqlOrFile)
{
    PickConfig c;
    // Search windows and standard-file windows take sqlOrFile as their SQL or file path. The
    // contract window ignores it and always lists every contract.
    if (windowClass == QLatin1String("TFrmPesquisar"))
        return searchPick(heading, sqlOrFile);
    if (windowClass == QLatin1String("TFrmLocInterno"))
        return standardFilePick(heading, sqlOrFile);
    if (windowClass == QLatin1String("TFrmLocContrato"))
        return contractPick(heading, 1, {});
    // A class not named below yields a default-constructed PickConfig.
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
    // A non-empty sqlOrFile replaces the builder's SQL, including for the revenue pick that was
    // already built from it.
    if (!sqlOrFile.isEmpty())
        c.sql = sqlOrFile;
    return c;
}

} // namespace reg::pick
