/*
 * Describes the lookups that registers share: the entity code against TABEMPRESA, the law pick
 * over ZEVAZ_LEI, and a builder for standard-file codes. Typed entity codes pass through
 * entityCodeOf first, so only in-range whole numbers reach the database. entityName, entityExists
 * and the entity lookup's describe step all go through it. sharedLookup builds each shared
 * description once and hands out pointers to those static copies.
 */
#include "registers/engine/CommonLookups.h"

#include "platform/data/FieldDef.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/StandardFiles.h"

namespace reg {

// The field stores an integer and names entityLookupName as its lookup, which is the name
// sharedLookup answers with the entity description.
FieldDescription entityField(const QString& field)
{
    return {.field = field, .caption = QStringLiteral("Entidade"), .editor = Editor::Entity,
            .kind = ValueKind::Integer, .lookup = entityLookupName};
}

std::optional<std::int64_t> entityCodeOf(const QString& typed)
{
    bool isNumber = false;
    // Surrounding blanks are dropped, so " 42 " gives 42. "-1", "4x", or a number above the
    // greatest value integerRange gives for Int32 all give nullopt.
    const qlonglong code = typed.trimmed().toLongLong(&isNumber);
    if (!isNumber || code < 0 || code > data::integerRange(data::FieldKind::Int32).second)
        return std::nullopt;
    return code;
}

std::optional<QString> entityName(QueryRunner& queries, const QString& code)
{
    const std::optional<std::int64_t> entity = entityCodeOf(code);
    if (!entity)
        return std::nullopt;
    // The code is bound as a parameter, and the name is read from the second selected column
    // (index 1).
    const auto row =
        queries.firstRow(QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ?"), {Value(*entity)});
    if (!row)
        return std::nullopt;
    return row->value(1).asText();
}

bool entityExists(QueryRunner& queries, const QString& code)
{
    return entityName(queries, code).has_value();
}

LookupDescription stdFileLookup(const QString& name, const QString& file, const QString& codeColumn,
                         const QString& descriptionColumn, const QString& title, const QString& field)
{
    LookupDescription l;
    l.name = name;
    l.file = file;
    l.codeColumn = codeColumn;
    l.descriptionColumn = descriptionColumn;
    l.pickTitle = title;
    l.pickWindow = QStringLiteral("TFrmLocInterno");
    l.reads = {{codeColumn, field}};
    // The describe step captures copies of the file and column names, so the description stays
    // usable after this call returns. A blank code describes as "". Any other code gets the
    // standard-file search's answer.
    l.describe = [file, codeColumn, descriptionColumn](const LookupContext& c, const QString& code)
        -> std::optional<QString> {
        if (code.trimmed().isEmpty())
            return QString();
        return c.files.find(file, codeColumn, code, descriptionColumn);
    };
    return l;
}

namespace {

LookupDescription makeEntityLookup()
{
    LookupDescription l;
    l.name = entityLookupName;
    l.pickWindow = QStringLiteral("TFrmLocEmpresa");
    l.pickSql = QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA");
    l.reads = {{QStringLiteral("empresa"), QStringLiteral("EMPRESA")}};
    // A blank code, or one that TABEMPRESA holds, describes as empty text. nullopt marks a code
    // that no entity has. Only existence is checked here; no name is returned.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (code.trimmed().isEmpty() || entityExists(c.queries, code))
            return QString();
        return std::nullopt;
    };
    return l;
}

// The law lookup has a pick window and no describe step. Picking copies LEI_NUMERO into LEI_NUMERO
// and lei_ano into ANOLEI.
LookupDescription makeLawLookup()
{
    LookupDescription l;
    l.name = lawLookupName;
    l.pickWindow = QStringLiteral("TFrmPesquisar");
    l.pickTitle = QStringLiteral("Pesquisar Leis");
    l.pickSql = QStringLiteral("SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA,lei_ano, LEI_NUMERO");
    l.reads = {{QStringLiteral("LEI_NUMERO"), QStringLiteral("LEI_NUMERO")},
               {QStringLiteral("lei_ano"), QStringLiteral("ANOLEI")}};
    return l;
}

} // namespace

const LookupDescription* sharedLookup(const QString& name)
{
    // Function-local statics build each description once, on the first call. The returned pointers
    // stay valid for the rest of the program.
    static const LookupDescription entity = makeEntityLookup();
    static const LookupDescription law = makeLawLookup();
    if (name == entityLookupName)
        return &entity;
    if (name == lawLookupName)
        return &law;
    return nullptr;
}

} // namespace reg
