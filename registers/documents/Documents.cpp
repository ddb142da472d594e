/*
 * Describes three registers as RegisterDescription constants: document models, miscellaneous
 * documents and contract follow-ups, each with its fields, grid columns, required fields, lookups
 * and attachment rule. It also supplies the helpers those descriptions and the window builders
 * call. List editors get their items either from fixed tables (publication situations, publication
 * types, load types) or from court standard XML files through codedItems, which turns each row
 * into a zero-filled code plus description that stores the bare number. The miscellaneous register
 * derives its standard-files folder from the fiscal year read from the accounting database.
 * Validation is split between declared required entries, some guarded by predicates that read
 * other controls, and the period and follow-up checks, which return the first CheckFailure found
 * or nullopt.
 */
#include "registers/documents/Documents.h"

#include "core/TextRoutines.h"
#include "platform/text/OneBasedText.h"
#include "registers/common/ContractLookup.h"
#include "registers/common/TextItems.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/StandardFiles.h"

#include <QDir>

namespace reg::documents {

namespace {

// One name used twice: as the CONTRATO field's lookup and as the name given to contractLookup in
// the follow-up register's lookups, which ties the field to that lookup.
const QString contractLookupName = QStringLiteral("CONTRATO");

// The rows of a court standard file as list items in file order: the code
// zero-filled to `width`, " - " and the description; each item stores its
// code as a plain number. A file that cannot be loaded throws its loading
// error, which ends the window's show.
QList<ListItem> codedItems(StandardFiles& files, const QString& file, const QString& codeColumn,
                           const QString& descriptionColumn, int width)
{
    // Items keep the file's row order and nothing is sorted or deduplicated, so repeated codes
    // give repeated items.
    QList<ListItem> list;
    const data::RecordSet& rows = files.file(file);
    for (int row = 0; row < rows.recordCount(); ++row) {
        // Trimmed so that padded codes still parse as numbers; for example, a code " 7 " at width
        // 3 shows as "007 - ..." and stores "7".
        const QString code = rows.value(row, codeColumn).asText().trimmed();
        bool ok = false;
        // A code that does not parse as an integer is stored as its trimmed text rather than as a
        // number.
        const qlonglong n = code.toLongLong(&ok);
        list.append({strZero(width, code) + QStringLiteral(" - ") + rows.value(row, descriptionColumn).asText(),
                     ok ? QString::number(n) : code});
    }
    return list;
}

QList<ListItem> courtDocumentTypes(StandardFiles& files)
{
    // The "no type" item comes first with stored code "0". Its text starts with "00", which
    // courtTypeOf turns into a null value.
    QList<ListItem> list{{noDocumentType, QStringLiteral("0")}};
    list += codedItems(files, QStringLiteral("PROC_LICIT_TIPO_DOCUMENTO.XML"), QStringLiteral("PLICTDOC_CODIGO"),
                       QStringLiteral("PLICTDOC_DESCRICAO"), 2);
    return list;
}

QList<ListItem> miscDocumentTypes(StandardFiles& files)
{
    return codedItems(files, QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML"), QStringLiteral("TDD_CODIGO"),
                      QStringLiteral("TDD_DESCRICAO"), 3);
}

QList<ListItem> publicationPlaces(StandardFiles& files)
{
    return codedItems(files, QStringLiteral("LOCAL_PUBLICACAO.XML"), QStringLiteral("LCPUBL_CODIGO"),
                      QStringLiteral("LCPUBL_DESCRICAO"), 1);
}

QList<ListItem> publicationSituations()
{
    // The stored value is each item's position, 1 to 13, which matches the number that starts each
    // text. The two-digit values fit the SITUACAOTCE maxLength of 2.
    const char* const texts[] = {"1- Abertura", "2- Retificação do edital de abertura", "3- Cancelamento",
                                 "4- Prorrogação", "5- Homologação", "6- Retificação da homologação",
                                 "7- Licitação fracassada", "8- Licitação deserta", "9- Anulação", "10- Revogação",
                                 "11- Suspensão / paralisação", "12- Adesão à ata de registro de preço",
                                 "13- Reabertura de Licitação Suspensa"};
    QList<ListItem> list;
    int stored = 0;
    for (const char* t : texts)
        list.append({QString::fromUtf8(t), QString::number(++stored)});
    return list;
}

QList<ListItem> publicationTypes()
{
    QList<ListItem> list;
    int stored = 0;
    // Stored values run from 1 to 5 in list order. publicationHasGazette reads only the text's
    // first character, so types 1 to 4 need a gazette and "5 - Outros" does not.
    for (const char* t : {"1 - DOC - Diário Oficial de Contas", "2 - DOE – Diário Oficial do MT",
                          "3 - DOU – Diário Oficial da União", "4 - AMM – Jornal Oficial da AMM", "5 - Outros"})
        list.append({QString::fromUtf8(t), QString::number(++stored)});
    return list;
}

// Shared as the hint of both PDF-name fields of the miscellaneous register; "\r" breaks the hint
// into lines.
const char* const pdfNameHint =
    "<prefixo do nome do campo do arquivo pdf> + '_' + <AnoMes> + '_' + <NumeroSequencial> + '.pdf'\r"
    "<AnoMes> = AAAAMM\r<NumeroSequencial> = 00000 (com 5 posições completando com zeros a esquerda)";

// The fiscal year of the accounting database (0 when unknown).
QString miscFilesFolder(QueryRunner& queries, const QString& configured)
{
    // The year is the first column of the first row; no row, an empty row or a non-numeric value
    // gives 0, which leaves the configured folder unchanged.
    const auto row = queries.firstRow(QStringLiteral("select MEXER from cadcli"));
    bool ok = false;
    const int year = row && !row->isEmpty() ? row->first().asText().trimmed().toInt(&ok) : 0;
    return miscDocumentFilesFolder(configured, ok ? year : 0);
}

bool listTextChosen(const RegisterView& view, const QString& field)
{
    // Used by the required entries of the unbound lists, which pass when the list shows any
    // non-blank text, whatever its stored code.
    return !isEmptyOrBlank(view.controlText(field));
}

// Gazette number and page: required when a publication type other than
// "5 - Outros" is chosen.
bool gazetteFieldPresent(const RegisterView& view, const QString& field)
{
    // With no publication type chosen, or with type 5, the field passes even when it is empty.
    const QString type = view.controlText(QStringLiteral("DDP_TIPOPUBLICACAO"));
    if (type.isEmpty() || !publicationHasGazette(type))
        return true;
    return !isEmptyOrBlank(view.controlText(field));
}

bool hasText(const QString& text)
{
    // Passed to contractLookup as its predicate; true for any non-empty text, including whitespace
    // only.
    return !text.isEmpty();
}

} // namespace

// --- Document models ---------------------------------------------------------

const RegisterDescription documentModelRegister{
    .windowClass = "TFrmParamDocumento", .heading = "Parametrização dos Documentos para Licitação",
    .chain = "CdsModelo", .table = "MODELO_RTF", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::None,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        {.field = "TITULO", .caption = "Descrição do Documento", .maxLength = 80, .readOnly = true},
        {.field = "CODIGO_TCE", .caption = "Código de Documento do TCE", .editor = Editor::List,
         .kind = ValueKind::Integer, .unbound = true, .itemForEmpty = 0, .loadItems = &courtDocumentTypes},
        {.field = "SITUACAOTCE", .caption = "Situação da Publicação", .editor = Editor::List, .maxLength = 2,
         .items = publicationSituations(), .visibleItems = 13},
    },
    .grid = {{"CODIGO"}, {"CODIGO_TCE"}, {"TITULO"}, {"SITUACAOTCE"}},
    .editOnly = true,
    .refreshOnLeavingEdit = true,
};

Value courtTypeOf(const QString& chosenText, const QString& chosenCode)
{
    // Both an unchosen list (empty text) and any item whose zero-filled code begins with "00"
    // store null rather than 0.
    if (chosenText.isEmpty() || chosenText.startsWith(QLatin1String("00")))
        return {};
    bool ok = false;
    // The stored code is parsed again, so a code kept as text because it was not numeric also
    // gives null.
    const qlonglong code = chosenCode.toLongLong(&ok);
    return ok ? Value(std::int64_t(code)) : Value();
}

// --- Miscellaneous documents -------------------------------------------------

const RegisterDescription miscDocumentRegister{
    .windowClass = "TFrmDocumentosDiversos", .heading = "Documentos Diversos",
    .chain = "CdsDocDiv", .table = "ZEVAZ_DOCDIVERSOS", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::GreatestPlusOne, .keyAtInclude = true,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        {.field = "DD_NUMERO", .caption = "N.º Sequencial Docum.", .maxLength = 16,
         .hint = "Número sequencial do documento"},
        {.field = "DD_EXERCICIO", .caption = "Exercicio", .maxLength = 4, .hint = "Exercício do documento (AAAA)"},
        {.field = "MES", .caption = "Mês", .maxLength = 2, .besidePrevious = true, .hint = "Mês do documento (MM)"},
        {.field = "DD_MESCOMPETENCIA", .caption = "Mês Compet.", .maxLength = 2, .besidePrevious = true,
         .hint = "Mês de competência do documento"},
        {.field = "TDD_CODIGO", .caption = "Tipo de Documento", .editor = Editor::List, .kind = ValueKind::Integer,
         .unbound = true, .loadItems = &miscDocumentTypes},
        {.field = "DD_NOMEARQPDF", .caption = "Nome do Arquivo PDF", .maxLength = 19, .hint = pdfNameHint},
        {.field = "TIPO", .caption = "Tipo Gerado", .editor = Editor::List, .maxLength = 50,
         .items = textItems({"PEÇAS DE PLANEJAMENTO", "CARGA INICIAL", "CARGA MENSAL",
                             "CARGA ESPECIAL DE JULGAMENTO DAS CONTAS", "CARGA ESPECIAL DE CONTAS DE GOVERNO",
                             "CARGA ESPECIAL DO PPA", "CARGA ESPECIAL DA LDO", "CARGA ESPECIAL DA LOA",
                             "CARGA DE ENVIO IMEDIATO"}), .visibleItems = 9},
        {.field = "DATA_TEMP", .caption = "Data Tempestivo", .editor = Editor::Date, .kind = ValueKind::Date,
         .besidePrevious = true},
        {.field = "LCPUBL_CODIGO", .caption = "Tipo de Local de Publicação", .editor = Editor::List,
         .kind = ValueKind::Integer, .unbound = true, .loadItems = &publicationPlaces},
        {.field = "DDP_LOCALPUBLICACAO", .caption = "Local da Publicação", .maxLength = 255},
        {.field = "DDP_DATAPUBLICACAO", .caption = "Data da Publicação", .editor = Editor::Date,
         .kind = ValueKind::Date},
        {.field = "DDP_NOMEARQPDF", .caption = "Nome do PDF (Comprovante de Publicação)", .maxLength = 20,
         .hint = pdfNameHint},
        {.field = "DDP_TIPOPUBLICACAO", .caption = "Tipo de Publicação", .editor = Editor::List,
         .kind = ValueKind::Integer, .items = publicationTypes(), .unbound = true},
        {.field = "DDP_NUMDIARIO", .caption = "Número do diário/jornal", .maxLength = 10},
        {.field = "DDP_PAGINA", .caption = "Número da Página", .editor = Editor::Integer, .kind = ValueKind::Integer,
         .besidePrevious = true},
        {.field = "TIPO_PERIODO", .caption = "Tipo de Período", .editor = Editor::List, .maxLength = 3,
         .items = {{"", ""}, {"Bim", ""}, {"Qua", ""}, {"Sem", ""}}},
        {.field = "NRO_PERIODO", .caption = "Nro do Período", .editor = Editor::List, .maxLength = 1,
         .items = textItems({"", "1", "2", "3", "4", "5", "6"}), .navigates = false, .besidePrevious = true},
    },
    .grid = {{"CODIGO"}, {"DD_NUMERO", "Nº Sequencial Doc."}, {"DD_EXERCICIO", "Exercicio"}, {"MES", "Mês"},
             {"DD_MESCOMPETENCIA", "Mês Compet."}, {"TDD_CODIGO", "Tipo de Docto."},
             {"DD_NOMEARQPDF", "Nome do Arquivo PDF"}, {"TIPO", "Tipo Gerado"}, {"DATA_TEMP", "Data do Tempestivo"},
             {"LCPUBL_CODIGO"}, {"DDP_LOCALPUBLICACAO"}, {"DDP_DATAPUBLICACAO"}, {"DDP_NOMEARQPDF"}},
    .required = {
        {"DD_NOMEARQPDF", "Campo \"Nome do Arquivo PDF\" Obrigatório!!!"},
        {"DD_NUMERO", "Campo \"Nº Sequencial do Documento\" Obrigatório!!!"},
        {"TDD_CODIGO", "Campo \"Tipo de Documento\" Obrigatório!!!",
         [](const RegisterView& v) { return listTextChosen(v, QStringLiteral("TDD_CODIGO")); }},
        {"LCPUBL_CODIGO", "Campo \"Tipo de Documento de Publicação\" Obrigatório!!!",
         [](const RegisterView& v) { return listTextChosen(v, QStringLiteral("LCPUBL_CODIGO")); }},
        {"DDP_NUMDIARIO", "Campo \"Numero do Diário/Jornal\" Obrigatório!!!",
         [](const RegisterView& v) { return gazetteFieldPresent(v, QStringLiteral("DDP_NUMDIARIO")); }},
        {"DDP_PAGINA", "Campo \"Número da Página\" Obrigatório!!!",
         [](const RegisterView& v) { return gazetteFieldPresent(v, QStringLiteral("DDP_PAGINA")); }},
        {"DD_EXERCICIO", "Campo \"Exercicio\" Obrigatório!!!"},
        {"MES", "Campo \"Mes\" Obrigatório!!!"},
        {"DD_MESCOMPETENCIA", "Campo \"Mes Competência\" Obrigatório!!!"},
    },
    .standardFilesFolder = &miscFilesFolder,
};

QString miscDocumentFilesFolder(const QString& configured, int fiscalYear)
{
    // Only years from 1 to 2012 are redirected, and folders shorter than five characters are
    // returned as they are.
    if (fiscalYear <= 0 || fiscalYear > 2012 || configured.size() < 5)
        return configured;
    // The configured folder ends in its year and a separator ("...\2012\").
    return configured.chopped(5) + QString::number(fiscalYear + 1) + configured.right(1);
}

bool publicationHasGazette(const QString& publicationTypeText)
{
    // Only the first character matters: "3 - DOU ..." gives "3", which is in "1234"; an empty text
    // gives no character and so false.
    const QString first = publicationTypeText.left(1);
    return !first.isEmpty() && onebased::occursIn(first, QStringLiteral("1234"));
}

bool loadTypeHasReferenceDate(const QString& loadTypeText)
{
    // An exact, case-sensitive match against the last TIPO item; any other load type, or none,
    // disables DATA_TEMP.
    return loadTypeText == QLatin1String("CARGA DE ENVIO IMEDIATO");
}

std::optional<CheckFailure> periodCheck(const QString& documentTypeText, const QString& periodKind,
                                        const QString& periodNumber)
{
    // The document type is the first three characters of the list text, which is the zero-filled
    // code for this width-3 list; for example, "108 - ..." gives "108".
    const QString type = documentTypeText.left(3);
    const QString kind = periodKind.trimmed();
    const QString number = periodNumber.trimmed();
    const QString kindList = QStringLiteral("TIPO_PERIODO");
    const QString numberList = QStringLiteral("NRO_PERIODO");
    // Tests whether the trimmed period number occurs in the comma-separated list of allowed
    // numbers.
    const auto oneOf = [&number](const char* numbers) { return onebased::occursIn(number, QString::fromLatin1(numbers)); };
    const auto typeIs = [&type](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (type == QLatin1String(c))
                return true;
        return false;
    };
    // Each rule is checked only when applies is true and fails when holds is false. focus names
    // the list that the failure points at.
    struct Rule {
        bool applies;
        bool holds;
        const char* message;
        const QString& focus;
    };
    // Every condition is computed up front, while the array is built, and the loop then returns
    // the first rule that fails. For example, type 108 with kind "Qua" and number "4" passes the
    // third rule but fails the fourth, so it reports the quadrimester message and focuses
    // NRO_PERIODO.
    const Rule rules[] = {
        {typeIs({"107"}), kind == QLatin1String("Bim"),
         "Para Tipo de Documento \"107\" informar Tipo de Período Bimestre.", kindList},
        {typeIs({"107"}), oneOf("1,2,3,4,5,6"),
         "Para Tipo de Documento \"RREO\" informar Bimestres (1,2,3,4,5 ou 6).", numberList},
        {typeIs({"108", "124"}), kind == QLatin1String("Qua") || kind == QLatin1String("Sem"),
         "Para Tipo de Documento \"108\" ou \"124\" informar Tipo de Período Quadrimestre ou Semestre.", kindList},
        {typeIs({"108", "124"}) && kind == QLatin1String("Qua"), oneOf("1,2,3"),
         "Para Tipo de Período Quadrimestre, informar Quadrimestre (1,2 ou 3).", numberList},
        {typeIs({"108", "124"}) && kind == QLatin1String("Sem"), oneOf("1,2"),
         "Para Tipo de Período Semestre, informar Semestre (1 ou 2).", numberList},
        {!typeIs({"107", "108", "109", "124"}), kind.isEmpty(),
         "Para esse Tipo de Documento, Tipo de Período não deve ser informado.", kindList},
        {!typeIs({"107", "108", "109", "124"}), number.isEmpty(),
         "Para esse Tipo de Documento, Número do Período não deve ser informado.", numberList},
        {typeIs({"109"}), kind == QLatin1String("Qua"),
         "Para Tipo de Documento \"109\" informar Tipo de Período Quadrimestre.", kindList},
        {typeIs({"109"}), oneOf("1,2,3"),
         "Para Tipo de Documento \"RREO\" informar Quadrimestres (1,2 ou 3).", numberList},
    };
    // Order matters: the kind is checked before the number, so a wrong kind is reported even when
    // the number is also wrong.
    for (const Rule& r : rules)
        if (r.applies && !r.holds)
            return CheckFailure{QString::fromUtf8(r.message), r.focus};
    return std::nullopt;
}

QString manualInclusionWarning()
{
    // "\r" separates the lines of the message box that the include hook shows.
    return QStringLiteral("==> ATENÇÃO\r\rA inserção destes registros são feitas automaticamente pelo gerador.\r\r"
                          "Para inclusões manuais faça-o com cautela, pois este lançamento poderá gerar "
                          "inconsistência na validação.");
}

// --- Contract follow-up ------------------------------------------------------

const RegisterDescription contractFollowUpRegister{
    .windowClass = "TFrmAcompanhaContrato", .heading = "Acompanhamento de Contrato",
    .chain = "CdsAcompCon", .table = "CONTRATOSACOMPANHAMENTO", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::None,
    .fields = {
        {.field = "CONTRATO", .caption = "Contrato", .editor = Editor::PickCode, .maxLength = 7,
         .lookup = contractLookupName},
        {.field = "TERMO", .caption = "Aditivo Contrato", .editor = Editor::PickCode, .maxLength = 8},
        dateField("DTLAN", "Data do Acompanh."),
        {.field = "ARQPDF", .caption = "Nome Arquivo PDF", .maxLength = 23, .navigates = false},
    },
    .grid = {{"CONTRATO", "Contrato"}, {"TERMO", "Termo Adit."}, {"DTLAN", "Data do Acomp."},
             {"ARQPDF", "Nome do Arquivo PDF"}},
    .required = {
        {"CONTRATO", "Campo Contrato Obrigatório!!!"},
        {"TERMO", "Campo Aditivo do Contrato Obrigatório!!!"},
        {"ARQPDF", "Campo Nome do Arquivo PDF Obrigatório!!!"},
    },
    .lookups = {contractLookup(contractLookupName, &hasText)},
    .attachment = AttachmentRule{
        .field = "ARQPDF", .prefix = "CONTAC_", .year = {"DTLAN", 7, 4}, .month = {"DTLAN", 4, 2},
        .underscore = true, .numberField = "CONTRATO",
        .requirements = {{"CONTRATO", "Necessário informar o Numero do Contrato primeiramente."},
                         {"DTLAN", "Necessário informar a Data do Acompanhamento primeiramente.", true}}},
    .doubleClickAlters = false,
};

QString contractItselfAmendment(const QString& contract)
{
    // For example, contract "00012/23" gives "00000/23". The eight characters fit the TERMO
    // field's maxLength of 8. A contract shorter than two characters contributes all of its
    // characters.
    return QStringLiteral("00000/") + contract.right(2);
}

std::optional<CheckFailure> followUpCheck(const RegisterView& view, QueryRunner& queries)
{
    // The date is checked before the query, so an empty date never reaches the database; this
    // failure is marked as a system warning.
    if (view.controlValue(QStringLiteral("DTLAN")).isNull()) {
        CheckFailure f{QStringLiteral("Campo Data do Acompanhamento Obrigatório!"), QStringLiteral("DTLAN")};
        f.systemWarning = true;
        return f;
    }
    const QString contract = view.controlText(QStringLiteral("CONTRATO"));
    // The contract text is bound as the only parameter; the check fails when the query returns no
    // row, and that failure is marked as checked against the registers.
    if (!queries.firstRow(QStringLiteral("Select codigo from CONTRATOS where CODIGO = ?"), {Value(contract)})) {
        CheckFailure f{QStringLiteral("Código do Contrato não existem no cadastro!!!"), QStringLiteral("CONTRATO")};
        f.againstRegisters = true;
        return f;
    }
    // A follow-up passes when it has a date and its contract exists.
    return std::nullopt;
}

} // namespace reg::documents
