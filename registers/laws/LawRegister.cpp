/*
 * Defines the law register, the checks run on "Confirmar", the nature list, the search for a law
 * already registered and the import of laws named by other tables. `checkLaw` reads the window's
 * control texts through `RegisterView` and calls `lawRegistered` only for a new row;
 * `addLawChecks` ties it to the controller. `importLaws` runs `importQuery` through the caller's
 * loader and skips every number and year the register already holds or has just appended. It
 * appends each remaining law with a fixed sphere, nature and "N", then saves once, undoing the
 * appended rows when the save fails or throws.
 */
#include "registers/laws/LawRegister.h"

#include "core/TextRoutines.h"
#include "platform/data/RecordSet.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"
#include "registers/common/TextItems.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterView.h"

#include <QSet>
#include <algorithm>

namespace reg::laws {

namespace {

// The LIMLIC_COD field of `lawRegister` names its lookup by this text, so the field and
// `tenderLimitLookup` must share it.
const QString tenderLimitLookupName = QStringLiteral("LIMITE");

LookupDescription tenderLimitLookup()
{
    LookupDescription l;
    l.name = tenderLimitLookupName;
    l.pickWindow = QStringLiteral("TFrmLocLimite");
    l.pickSql = QStringLiteral("SELECT * FROM LIMLIC");
    // Pairs the COD column of the picked LIMLIC row with the register's LIMLIC_COD field.
    l.reads = {{QStringLiteral("COD"), QStringLiteral("LIMLIC_COD")}};
    return l;
}

// The register keeps its numbers as five-digit texts; laws registered
// elsewhere may hold the plain number: both forms are looked for.
QString fiveDigits(std::int64_t n)
{
    // For example, 42 gives "00042"; a number of six or more digits is kept whole, because
    // `rightJustified` does not truncate by default.
    return QString::number(n).rightJustified(5, QLatin1Char('0'));
}

bool blank(const RegisterView& view, const QString& field)
{
    // Blankness is judged from the control's text and the field's description in `lawRegister`,
    // not from the stored record.
    return RegisterController::isBlank(view.controlText(field), lawRegister.field(field));
}

} // namespace

// LEI_NUMERO is padded to five digits, the same form `fiveDigits` writes on import. KeyRule::None
// leaves key handling to the checks in `checkLaw`.
const RegisterDescription lawRegister{
    .windowClass = "TFrmLeiManual", .heading = "Lançamento Manual de Leis",
    .chain = "CdsLei", .table = "ZEVAZ_LEI", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::None,
    .fields = {
        entityField(),
        {.field = "LEI_NUMERO", .caption = "Lei", .editor = Editor::Integer, .kind = ValueKind::Integer, .zeroPad = 5},
        {.field = "LEI_ANO", .caption = "Ano Lei", .editor = Editor::Integer, .kind = ValueKind::Integer, .maxLength = 4},
        {.field = "ESFERA", .caption = "Esfera", .editor = Editor::List, .maxLength = 15,
         .items = textItems({"1-Federal", "2-Estadual", "3-Municipal"})},
        // The natures come from the standard file when the window is made.
        {.field = "NATUREZA", .caption = "Natureza", .editor = Editor::List, .maxLength = 30},
        dateField("DATAAPROVACAO", "Data da Lei"),
        {.field = "LEI_ALTERA", .caption = "Altera Lei", .editor = Editor::List, .maxLength = 1, .items = textItems({"S", "N"})},
        {.field = "LEI_NUMEROALT", .caption = "Lei Alterada", .editor = Editor::Integer, .kind = ValueKind::Integer},
        {.field = "LEI_ANOALT", .caption = "Lei Ano Alt.", .editor = Editor::Integer, .kind = ValueKind::Integer,
         .maxLength = 4},
        {.field = "LEI_TIPOALTERA", .caption = "Tipo Alteração", .editor = Editor::List, .maxLength = 10,
         .items = textItems({"1-Revogada", "2-Alterada"})},
        dateField("LEI_DATAPUBLICACAO", "Data de Publicação"),
        {.field = "LEI_VEICCOMUNICACAO", .caption = "Local de Publicação", .maxLength = 255},
        dateField("DATACADASTRO", "Data do Cadastro"),
        {.field = "LIMLIC_COD",
         .caption = "Limites de Licitação para Lei Específica do município ou à Lei 8.666/93",
         .editor = Editor::RegisterCode, .maxLength = 5, .lookup = tenderLimitLookupName},
    },
    .grid = {{"EMPRESA"}, {"LEI_NUMERO", "LEI Nº"}, {"LEI_ANO", "ANO LEI"}, {"ESFERA"}, {"NATUREZA"},
             {"DATAAPROVACAO"}, {"LEI_ALTERA"}, {"LEI_NUMEROALT"}, {"LEI_ANOALT", "ANO LEI ALT"},
             {"LEI_TIPOALTERA"}},
    .lookups = {tenderLimitLookup()},
};

// Two code digits, a "-" and at most 27 description characters make at most 30, the NATUREZA
// field's maxLength. For example, code 5 with description "Outros" gives "05-Outros".
QList<ListItem> natureItems(const data::RecordSet& natures)
{
    QStringList texts;
    const int code = natures.fieldIndex(QStringLiteral("NLEI_CODIGO"));
    const int description = natures.fieldIndex(QStringLiteral("NLEI_DESCRICAO"));
    for (int row = 0; row < natures.recordCount(); ++row)
        texts << strZero(2, natures.value(row, code).asText()) + QLatin1Char('-')
                + natures.value(row, description).asText().left(27);
    // The sort ignores case; being stable, items whose texts compare equal keep their order in the
    // file.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QList<ListItem> list;
    for (const QString& t : texts)
        list.append({t, {}});
    return list;
}

bool lawRegistered(QueryRunner& queries, const QString& number, const QString& year)
{
    const auto n = wholeNumberOf(number);
    // A number that is no whole number matches no law, and no query is run.
    if (!n)
        return false;
    const QString numberTest = QStringLiteral("select lei_numero from zevaz_lei where (lei_numero = ? or lei_numero = ?)");
    // The same number is looked for in both stored forms, e.g. "7" and "00007".
    const QList<Value> numbers{Value(QString::number(*n)), Value(fiveDigits(*n))};
    // A law typed without its year is compared with the laws registered
    // without one, never with an empty text (which no integer year reads as).
    if (const auto y = wholeNumberOf(year))
        return queries.firstRow(numberTest + QStringLiteral(" and lei_ano = ?"), numbers + QList<Value>{Value(*y)})
            .has_value();
    // Reached when the year is empty or not a whole number: only laws with a null year match.
    return queries.firstRow(numberTest + QStringLiteral(" and lei_ano is null"), numbers).has_value();
}

std::optional<CheckFailure> checkLaw(const RegisterView& view, QueryRunner& queries, bool newLaw)
{
    // Each failure carries its message and the field to focus; the first failing check ends the
    // run, so the order of the checks is the order the user meets them.
    const auto missing = [](const char* message, const char* field) {
        return std::optional<CheckFailure>(CheckFailure{QString::fromUtf8(message), QString::fromLatin1(field)});
    };
    if (blank(view, QStringLiteral("EMPRESA")))
        return missing("Campo Entidade Obrigatório!!!", "EMPRESA");
    if (blank(view, QStringLiteral("LEI_NUMERO")))
        return missing("Campo Lei Obrigatório!!!", "LEI_NUMERO");
    if (blank(view, QStringLiteral("ESFERA")))
        return missing("Campo Esfera Obrigatório!!!", "ESFERA");
    // Sphere texts start with their code, so '3' is "3-Municipal".
    if (view.controlText(QStringLiteral("ESFERA")).startsWith(QLatin1Char('3'))
        && blank(view, QStringLiteral("LEI_VEICCOMUNICACAO")))
        return missing("Local de Publicação Obrigatório!!!", "LEI_VEICCOMUNICACAO");
    if (blank(view, QStringLiteral("NATUREZA")))
        return missing("Campo Natureza Obrigatório!!!", "NATUREZA");
    if (blank(view, QStringLiteral("DATAAPROVACAO")))
        return missing("Campo Data de Aprovação Obrigatório!!!", "DATAAPROVACAO");
    if (blank(view, QStringLiteral("LEI_ALTERA")))
        return missing("Campo Altera Lei Obrigatório!!!", "LEI_ALTERA");
    // Only "S" asks for the amended law. Its year is not required here, because `checkAmendedLaw`
    // tests it when the user leaves that field.
    if (view.controlText(QStringLiteral("LEI_ALTERA")) == QLatin1String("S")) {
        if (blank(view, QStringLiteral("LEI_NUMEROALT")))
            return missing("Campo Lei Alterada Obrigatório!!!", "LEI_NUMEROALT");
        if (blank(view, QStringLiteral("LEI_TIPOALTERA")))
            return missing("Campo Tipo de Alteração Obrigatório!!!", "LEI_TIPOALTERA");
    }
    // The number and year of a new law may belong to no other law, of whatever entity.
    if (newLaw
        && lawRegistered(queries, view.controlText(QStringLiteral("LEI_NUMERO")),
                         view.controlText(QStringLiteral("LEI_ANO"))))
        return missing("Lei já Cadastrada!!!", "LEI_NUMERO");
    return std::nullopt;
}

void addLawChecks(RegisterController& controller, QueryRunner& queries)
{
    // The controller and the query runner are captured by reference, so the runner must live as
    // long as the controller. `isNewRow` is read at each confirm, not when the check is installed.
    controller.addCheck([&controller, &queries](const RegisterView& view) {
        return checkLaw(view, queries, controller.isNewRow());
    });
}

AmendedLaw checkAmendedLaw(QueryRunner& queries, const QString& number, const QString& year)
{
    // An empty number means nothing is checked, even when a year is typed.
    if (number.trimmed().isEmpty())
        return AmendedLaw::NotAsked;
    if (year.trimmed().isEmpty())
        return AmendedLaw::YearMissing;
    // A year that is not a whole number is reported as not found without querying, since
    // `lawRegistered` would otherwise look for a null year.
    if (!wholeNumberOf(year))
        return AmendedLaw::NotFound;
    return lawRegistered(queries, number, year) ? AmendedLaw::Found : AmendedLaw::NotFound;
}

// ---------------------------------------------------------------- import

namespace {

// The law number of a text column: the whole number before the first "/"
// when the text holds one ("123/2013" is law 123), otherwise the whole text.
// A text that is no whole number makes the statement fail.
QString numberOfText(const QString& column)
{
    // For example, "123/2013" gives 123 and "45" gives 45. A text such as "abc" fails the cast,
    // and the whole statement fails with it.
    return QStringLiteral("CAST(CASE WHEN POSITION('/' IN %1) > 0 THEN SUBSTRING(%1 FROM 1 FOR POSITION('/' IN %1) - 1) "
                          "ELSE %1 END AS INTEGER)")
        .arg(column);
}

QString selection(const QString& number, const QString& date, const QString& from)
{
    // Every row takes the entity of the first CADCLI record, and its year is taken from the date.
    // DISTINCT works within each branch only; UNION ALL keeps repeats across branches, and
    // `importLaws` drops them.
    return QStringLiteral("SELECT DISTINCT (SELECT FIRST 1 C.EMPRESA FROM CADCLI C) AS EMPRESA, %1 AS LEI_NUMERO, "
                          "%2 AS DATAAPROVACAO, EXTRACT(YEAR FROM %2) AS LEI_ANO, "
                          "CAST('3-Municipal' AS VARCHAR(15)) AS ESFERA, CAST('5-Outros' AS VARCHAR(30)) AS NATUREZA "
                          "FROM %3")
        .arg(number, date, from);
}

struct LawKey {
    std::int64_t number = 0;
    std::optional<std::int64_t> year;
    // For example, "123/2013", or "123/" for a law without a year, so a yearless law never matches
    // one that has a year.
    QString text() const { return QString::number(number) + QLatin1Char('/') + (year ? QString::number(*year) : QString()); }
};

std::optional<LawKey> keyOf(const Value& number, const Value& year)
{
    const auto n = wholeNumberOf(number.asText());
    // A null or non-whole number gives no key. A year that is not a whole number becomes no year
    // rather than failing.
    if (number.isNull() || !n)
        return std::nullopt;
    return LawKey{*n, year.isNull() ? std::nullopt : wholeNumberOf(year.asText())};
}

} // namespace

QString importQuery()
{
    // The plan register uses the approval date, falling back to the law date. The decrees branch
    // casts LEI whole, so a "/" in that column makes the statement fail.
    return selection(numberOfText(QStringLiteral("LEI")), QStringLiteral("COALESCE(DTAPROV, DTLEI)"),
                     QStringLiteral("PPA_CADASTRO WHERE LEI <> ''"))
        + QStringLiteral(" UNION ALL ")
        + selection(QStringLiteral("CAST(LEI AS INTEGER)"), QStringLiteral("DTLEI"),
                    QStringLiteral("CADDECRETO WHERE DTLEI IS NOT NULL"))
        + QStringLiteral(" UNION ALL ")
        + selection(numberOfText(QStringLiteral("LEI")), QStringLiteral("DTLEI"), QStringLiteral("PARAMORC"))
        + QStringLiteral(" UNION ALL ")
        + selection(numberOfText(QStringLiteral("LEI_NUMERO")), QStringLiteral("DT_LEI"),
                    QStringLiteral("TABUNIDADE WHERE LEI_NUMERO IS NOT NULL AND DT_LEI IS NOT NULL"));
}

ImportResult importLaws(RegisterData& laws, const std::function<void(data::RecordSet&, const QString&)>& load)
{
    data::RecordSet found;
    // A failing statement throws from `load` before anything is appended.
    load(found, importQuery());
    if (found.recordCount() == 0) {
        msg::box(nothingToImport, QStringLiteral("Informação"), msg::Icon::Information);
        return ImportResult::NothingToImport;
    }

    // The laws the register holds, of any entity, by number and year.
    data::RecordSet& rs = laws.recordSet();
    // Keys of every entity's laws are gathered, so an import never repeats a number and year that
    // any entity holds.
    QSet<QString> held;
    for (int row = 0; row < rs.recordCount(); ++row)
        if (const auto key = keyOf(rs.value(row, QStringLiteral("LEI_NUMERO")), rs.value(row, QStringLiteral("LEI_ANO"))))
            held.insert(key->text());

    const int numberColumn = found.fieldIndex(QStringLiteral("LEI_NUMERO"));
    const int yearColumn = found.fieldIndex(QStringLiteral("LEI_ANO"));
    const int dateColumn = found.fieldIndex(QStringLiteral("DATAAPROVACAO"));
    const int entityColumn = found.fieldIndex(QStringLiteral("EMPRESA"));
    for (int row = 0; row < found.recordCount(); ++row) {
        // A source row without a law number names no law.
        const auto key = keyOf(found.value(row, numberColumn), found.value(row, yearColumn));
        if (!key || held.contains(key->text()))
            continue;
        // Adding the key here makes a law named by several sources be appended once; the first
        // source row supplies its entity and date.
        held.insert(key->text());
        laws.append();
        laws.setValue(QStringLiteral("LEI_NUMERO"), Value(fiveDigits(key->number)));
        laws.setValue(QStringLiteral("LEI_ANO"), key->year ? Value(*key->year) : Value());
        laws.setValue(QStringLiteral("EMPRESA"), found.value(row, entityColumn));
        laws.setValue(QStringLiteral("ESFERA"), Value(QStringLiteral("3-Municipal")));
        laws.setValue(QStringLiteral("NATUREZA"), Value(QStringLiteral("5-Outros")));
        laws.setValue(QStringLiteral("LEI_ALTERA"), Value(QStringLiteral("N")));
        // The date is set only when the source has one; otherwise the field keeps whatever
        // `append` gave it.
        if (const Value date = found.value(row, dateColumn); !date.isNull())
            laws.setValue(QStringLiteral("DATAAPROVACAO"), date);
        // Each row is posted to the chain and sent only by the single `save` below.
        laws.post();
    }

    int errors = 0;
    try {
        // `save` answers the number of refused rows; zero means every appended law was stored.
        errors = laws.save();
    } catch (...) {
        // On an exception the pending rows are dropped and any open transaction is rolled back
        // before the exception goes on to the caller.
        if (laws.changeCount() > 0)
            laws.cancelUpdates();
        if (laws.inTransaction())
            laws.rollback();
        throw;
    }
    if (errors != 0) {
        // The appended laws go with the refused apply, so that no later save
        // of another law sends them unasked.
        laws.cancelUpdates();
        // Unlike the other two messages, a failure uses the standard error dialog.
        ui::standardMessageDialog(importFailed, ui::DialogType::Error, {ui::DialogButton::OK});
        return ImportResult::Failed;
    }
    msg::box(importDone, QStringLiteral("Informação"), msg::Icon::Information);
    return ImportResult::Imported;
}

} // namespace reg::laws
