/*
 * Lists the columns of the data module's in-memory record sets; each function builds a fresh list
 * in the order the files store them.
 */
#include "core/MainDataModuleRecordSets.h"

namespace maindata {

using data::FieldDef;

QList<FieldDef> logFields()
{
    return {
        FieldDef::text(QStringLiteral("STATUS"), 11),
        FieldDef::text(QStringLiteral("TIPOARQUIVO"), 50),
        FieldDef::text(QStringLiteral("ARQUIVO"), 50),
        FieldDef::integer(QStringLiteral("REGISTRO")),
        FieldDef::text(QStringLiteral("DESCRICAO"), 5000),
        FieldDef::text(QStringLiteral("RESOLVER"), 5000),
        FieldDef::date(QStringLiteral("DATA")),
        FieldDef::time(QStringLiteral("HORA")),
    };
}

QList<FieldDef> headerFields()
{
    return {
        FieldDef::text(QStringLiteral("CNPJ_ENTIDADE"), 255),
        FieldDef::text(QStringLiteral("NOME_ENTIDADE"), 255),
        FieldDef::text(QStringLiteral("ENDERECO_ENTIDADE"), 255),
    };
}

QList<FieldDef> signatureFields()
{
    // COD_EMPRESA comes first, then FAZ, NOME, CARGO and CPF for ESQUERDA, CENTRO and DIREITA in
    // turn. Only after all three groups come the three TIPO columns, giving 1 + 12 + 3 = 16
    // columns. The order is the file's, so the TIPO loop must stay separate from the first loop.
    QList<FieldDef> fields = {FieldDef::text(QStringLiteral("COD_EMPRESA"), 6)};
    const QStringList positions = {QStringLiteral("ESQUERDA"), QStringLiteral("CENTRO"), QStringLiteral("DIREITA")};
    for (const QString& position : positions) {
        fields << FieldDef::boolean(QStringLiteral("FAZ_") + position)
               << FieldDef::text(QStringLiteral("NOME_") + position, 200)
               << FieldDef::text(QStringLiteral("CARGO_") + position, 200)
               << FieldDef::text(QStringLiteral("CPF_") + position, 20);
    }
    for (const QString& position : positions)
        fields << FieldDef::integer(QStringLiteral("TIPO_") + position);
    return fields;
}

QList<FieldDef> versionFields()
{
    return {FieldDef::text(QStringLiteral("VERSAO"), 10)};
}

} // namespace maindata
