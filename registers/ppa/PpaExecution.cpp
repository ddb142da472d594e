/*
 * Keeps the four-monthly plan-execution entries in a local packet file and edits them in a
 * register window. ExecutionFile owns the record set: choose makes sure the file exists and has
 * every expected field, loads it and filters it to one entity and competence. When that slice is
 * empty, choose computes it from the plan tables, saves it and loads again. ExecutionWindow
 * connects a RegisterController to the record set through reload and save steps, so alter, confirm
 * and delete act on the filtered current row while the window switches between browse and edit
 * controls. Typed decimals become the file's 8-byte floats through fileNumber, and shownNumber
 * turns them back into text.
 */
#include "registers/ppa/PpaExecution.h"

#include "core/DateRoutines.h"
#include "core/NfeAccessKey.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSetModel.h"
#include "platform/text/FloatFormat.h"
#include "platform/text/SqlLiteral.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"
#include "platform/text/Regional.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/Environment.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/FieldControls.h"
#include "registers/engine/MessagePolicy.h"
#include "registers/engine/PacketFileData.h"
#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pick/PickWindow.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/GridRows.h"
#include "platform/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reg::ppa {

using data::FieldDef;

namespace {

// The file keeps its amounts as 8-byte floats: a decimal is stored as the
// float nearest to it, whose shortest text (what the file holds and what is
// read back) is the decimal again for up to 15 significant digits.
Value fileNumber(const Decimal& amount)
{
    // The decimal is turned into the nearest double, and the Value holds that double rather than
    // the decimal.
    return Value(floatformat::nearestDouble(amount));
}

// The decimal reads back from the file as it is.
bool keptExactly(const Decimal& amount)
{
    // The window's check uses this to refuse a typed amount whose float would read back as a
    // different decimal.
    return fileNumber(amount).asDecimal() == amount;
}

} // namespace

QList<FieldDef> executionFields()
{
    // The key fields come first and the amounts last. The same list creates an empty file, names
    // the fields an older file lacks, and is compared field by field in missingExecutionFields.
    return {
        FieldDef::integer(QStringLiteral("Empresa")),
        FieldDef::fixedText(QStringLiteral("FN_Codigo"), 2),
        FieldDef::fixedText(QStringLiteral("SFN_Codigo"), 3),
        FieldDef::fixedText(QStringLiteral("PRG_Codigo"), 4),
        FieldDef::fixedText(QStringLiteral("PRAT_Numero"), 5),
        FieldDef::fixedText(QStringLiteral("PPA_Exercicio"), 4),
        FieldDef::fixedText(QStringLiteral("PPA_Competencia"), 2),
        FieldDef::float8(QStringLiteral("PPA_VALOR")),
        FieldDef::float8(QStringLiteral("PPA_META")),
        FieldDef::float8(QStringLiteral("PPAEX_PercMetaFinanceira")),
        FieldDef::float8(QStringLiteral("PPAEX_PercMetaFisica")),
    };
}

void createExecutionFile(const QString& path)
{
    // An existing file is never touched here, even when it lacks fields; only choose with rebuild
    // replaces it.
    if (QFile::exists(path))
        return;
    data::RecordSet empty(executionFields());
    // An empty record set carrying only the field definitions, saved as UTF-8.
    data::Packet::save(empty, path, data::Packet::Encoding::Utf8);
}

QString planItemsSql(const QString& fiscalYear)
{
    // Amounts of the plan year that is the fiscal year: ANOn/METAn with n the
    // fiscal year less the plan's first year, plus one.
    const auto yearAmount = [](const QString& column) {
        // The loop gives four WHEN branches. For column ANO they read "= 0 THEN A.ANO1" up to "= 3
        // THEN A.ANO4". With a fiscal year of 2024 and ANOINI 2022, the difference is 2 and A.ANO3
        // is taken; a year outside the plan's four gives 0. Each branch has one placeholder, so
        // the two calls add eight.
        QString cases;
        for (int n = 1; n <= 4; ++n)
            cases += QStringLiteral("WHEN CAST(? AS INTEGER) - CAST(C.ANOINI AS INTEGER) = %1 THEN A.%2%3 ")
                         .arg(n - 1).arg(column).arg(n);
        // Only rows of TIPO_LANC 'NV' contribute amounts; 'IN' rows add 0 but still form their own
        // groups in the inner query.
        return QStringLiteral("SUM(CASE WHEN A.TIPO_LANC <> 'NV' THEN 0 ELSE CASE %1ELSE 0 END END)").arg(cases);
    };
    // The placeholders appear in text order: four in the ANO sum, four in the META sum, then the
    // law date, then the entity. The fiscal year for PPA_EXERCICIO is a quoted literal, not a
    // placeholder. The two percentages come out as the text '0'.
    return QStringLiteral(
               "WITH TABPPA AS (SELECT A.EMPRESA, A.FUNCAO AS FN_CODIGO, A.SUBFUNCAO AS SFN_CODIGO, "
               "B.PROGRAMA AS PRG_CODIGO, A.PROJATIV AS PRAT_NUMERO, %3 AS PPA_EXERCICIO, "
               "%1 AS PPA_VALOR, %2 AS PPA_META "
               "FROM PPA_ACOES A JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG "
               "JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI "
               "WHERE B.PPA = 'S' AND C.DTLEI <= ? AND A.TIPO_LANC IN ('IN','NV') AND A.EMPRESA = ? "
               "GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, A.PROJATIV, A.TIPO_LANC, C.ANOINI) "
               "SELECT EMPRESA, FN_CODIGO, SFN_CODIGO, PRG_CODIGO, PRAT_NUMERO, PPA_EXERCICIO, "
               "'0' AS PPAEX_PERCMETAFINANCEIRA, '0' AS PPAEX_PERCMETAFISICA, "
               "SUM(PPA_VALOR) AS PPA_VALOR, SUM(PPA_META) AS PPA_META FROM TABPPA "
               "GROUP BY EMPRESA, FN_CODIGO, SFN_CODIGO, PRG_CODIGO, PRAT_NUMERO, PPA_EXERCICIO "
               "ORDER BY 1, 2, 3, 4")
        .arg(yearAmount(QStringLiteral("ANO")), yearAmount(QStringLiteral("META")), sql::quotedStr(fiscalYear));
}

QList<Value> planItemsParams(int entity, int fiscalYear, const QDate& lastDay)
{
    QList<Value> params;
    // Eight copies of the fiscal year fill the eight CASE placeholders, followed by the last day
    // for C.DTLEI and the entity, matching the statement's order.
    for (int i = 0; i < 8; ++i)
        params << fiscalYear;
    params << lastDay << entity;
    return params;
}

QStringList missingExecutionFields(const QString& path)
{
    // The whole file is loaded just to compare field names, and the missing names come back in
    // executionFields order.
    data::RecordSet file;
    data::Packet::load(path, file);
    QStringList missing;
    for (const FieldDef& field : executionFields())
        if (file.fieldIndex(field.name) < 0)
            missing << field.name;
    return missing;
}

// ---------------------------------------------------------------------------

ExecutionFile::ExecutionFile(Environment& environment, QString path)
    : m_environment(environment), m_path(std::move(path))
{
}

void ExecutionFile::load()
{
    // Rows are kept in key order, which is the order the grid shows them in.
    data::Packet::load(m_path, m_rows);
    m_rows.setIndexFieldNames(QStringLiteral(
        "Empresa;FN_Codigo;SFN_Codigo;PRG_Codigo;PRAT_Numero;PPA_Exercicio;PPA_Competencia"));
}

void ExecutionFile::applyFilter()
{
    // Only the chosen entity's rows of the chosen competence stay visible, and the first of them
    // becomes current.
    m_rows.setFilter(QStringLiteral(" Empresa = ") + sql::quotedStr(m_entity) + QStringLiteral(" and PPA_Competencia = ")
                     + sql::quotedStr(m_competence));
    m_rows.setFiltered(true);
    m_rows.first();
}

bool ExecutionFile::choose(const QString& entity, const QString& competence, bool rebuild)
{
    // Because the empty packet replaces the file, the rows of every entity and competence are gone
    // after a rebuild, not only those of the chosen slice.
    if (rebuild) {
        // The whole file at once: the empty packet replaces it in one save.
        data::RecordSet empty(executionFields());
        data::Packet::save(empty, m_path, data::Packet::Encoding::Utf8);
    }
    m_entity = entity.trimmed();
    m_competence = competence;
    // The fiscal year is the trimmed first column of cadcli's first row; with no row it is empty.
    const auto client = m_environment.queries().firstRow(QStringLiteral("select mexer from cadcli"));
    m_fiscalYear = client && !client->isEmpty() ? client->at(0).asText().trimmed() : QString();
    // The file is created first, so the field check below always has a file to read, whether
    // freshly rebuilt or not.
    createExecutionFile(m_path);
    // A file lacking fields is reported and refused: false is returned and m_rows is neither
    // loaded nor filtered, so it keeps whatever it held before.
    if (const QStringList missing = missingExecutionFields(m_path); !missing.isEmpty()) {
        msg::box(QStringLiteral("O arquivo %1 foi gravado por uma versão anterior do programa e não tem %2 %3.\r"
                                "Os lançamentos não podem ser mostrados nem alterados.\r\r"
                                "Para refazer o arquivo, marque \"Refazer os Calculos do Periodo Selecionado\" e "
                                "escolha o período novamente (os percentuais já lançados nele serão eliminados).")
                     .arg(QFileInfo(m_path).fileName(),
                          missing.size() == 1 ? QStringLiteral("o campo") : QStringLiteral("os campos"),
                          missing.join(QStringLiteral(", "))),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        return false;
    }
    load();
    applyFilter();
    // An empty slice is computed, saved, then reloaded and filtered again, so the new rows come
    // back in key order under the filter. When the plan yields no rows, the slice stays empty and
    // is computed again on every choice.
    if (m_rows.recordCount() == 0) {
        compute();
        save();
        load();
        applyFilter();
    }
    return true;
}

void ExecutionFile::compute()
{
    const int year = m_fiscalYear.toInt();
    // The competence is the month and lastDayText gives the day, so competence "04" with fiscal
    // year 2024 asks for the plan laws dated up to the last day of April 2024.
    const QDate lastDay(year, m_competence.toInt(), lastDayText(m_competence, m_fiscalYear).toInt());
    data::RecordSet plan;
    m_environment.loadRows(plan, planItemsSql(m_fiscalYear), planItemsParams(m_entity.toInt(), year, lastDay));
    // Reads a plan column as text by its upper-case name.
    const auto text = [&plan](int row, const char* column) { return plan.value(row, QLatin1String(column)).asText(); };
    // The sums are exact; the file keeps them as 8-byte floats.
    const auto amount = [&plan](int row, const char* column) {
        return fileNumber(plan.value(row, QLatin1String(column)).asDecimal());
    };
    // Each plan row becomes one appended file row, stamped with the chosen competence. The entity
    // is trimmed and stored as an integer; the codes are stored as text.
    for (int r = 0; r < plan.recordCount(); ++r) {
        m_rows.append();
        m_rows.setValue(QStringLiteral("Empresa"), Value(text(r, "EMPRESA").trimmed().toInt()));
        m_rows.setValue(QStringLiteral("FN_Codigo"), text(r, "FN_CODIGO"));
        m_rows.setValue(QStringLiteral("SFN_Codigo"), text(r, "SFN_CODIGO"));
        m_rows.setValue(QStringLiteral("PRG_Codigo"), text(r, "PRG_CODIGO"));
        m_rows.setValue(QStringLiteral("PRAT_Numero"), text(r, "PRAT_NUMERO"));
        m_rows.setValue(QStringLiteral("PPA_Exercicio"), text(r, "PPA_EXERCICIO"));
        m_rows.setValue(QStringLiteral("PPA_Competencia"), m_competence);
        m_rows.setValue(QStringLiteral("PPA_VALOR"), amount(r, "PPA_VALOR"));
        m_rows.setValue(QStringLiteral("PPA_META"), amount(r, "PPA_META"));
        // The '0' texts of the statement become float zeros here.
        m_rows.setValue(QStringLiteral("PPAEX_PercMetaFinanceira"), amount(r, "PPAEX_PERCMETAFINANCEIRA"));
        m_rows.setValue(QStringLiteral("PPAEX_PercMetaFisica"), amount(r, "PPAEX_PERCMETAFISICA"));
        m_rows.post();
    }
}

void ExecutionFile::save()
{
    // The whole record set is written back; the filter only limits what is visible.
    data::Packet::save(m_rows, m_path, data::Packet::Encoding::Utf8);
}

void ExecutionFile::reload()
{
    load();
    applyFilter();
}

bool ExecutionFile::removeCurrent()
{
    // An empty slice gives false and nothing is saved.
    if (m_rows.recordCount() == 0)
        return false;
    // The current row is removed and the file is saved at once.
    m_rows.remove();
    save();
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// The three four-monthly periods; the first two characters of each item are the competence month.
const QStringList periodItems = {QStringLiteral("04 - ABRIL"), QStringLiteral("08 - AGOSTO"),
                                 QStringLiteral("12 - DEZEMBRO")};

QString folderFile(Environment& environment)
{
    // The file name is appended to the data folder as is; no separator is added here.
    return environment.dataFolder() + executionFileName;
}

// The decimals of the amounts the court file carries.
constexpr int amountDecimals = 2;

// Floating-point columns as "#,0.00;-#,0.00": a float that stands for a
// number with two decimals (the float nearest to it, or one off it by the
// noise of float arithmetic) shows that number; a value stored with more
// decimals (by an earlier form of the program) shows them all rather than a
// rounded figure.
QString shownNumber(const Value& v)
{
    // A float lying within float noise of a two-decimal number shows exactly two decimals.
    if (v.kind() == Value::Kind::Float)
        if (const std::optional<Decimal> amount = floatformat::decimalWithin(v.asDouble(), amountDecimals))
            return regional().formatNumber(*amount, amountDecimals);
    // For anything else, trailing zeros beyond two decimals are dropped. 1.2500 has scale 4,
    // rescaling to 3 and then to 2 keeps it equal, so it shows as 1.25. 1.2345 differs at 3
    // decimals, so it keeps all 4.
    const Decimal amount = v.asDecimal();
    int decimals = std::max(amountDecimals, amount.scale());
    while (decimals > amountDecimals && amount.rescaled(decimals - 1) == amount)
        --decimals;
    return regional().formatNumber(amount, decimals);
}

// A stored value as the row's edit shows it.
QString shownText(const FieldDescription& field, const Value& v)
{
    // Amount edits show the same text as the grid's float columns, which is what controlUnchanged
    // compares against.
    return field.kind == ValueKind::Amount ? shownNumber(v) : v.asText();
}

// The row's edits, in their order: the codes as typed, the amounts with at
// most the two decimals the court file carries.
const QList<FieldDescription> rowFields = {
    textField(QStringLiteral("FN_Codigo"), QStringLiteral("Função"), 2),
    textField(QStringLiteral("SFN_Codigo"), QStringLiteral("Sub-Função"), 3),
    textField(QStringLiteral("PRG_Codigo"), QStringLiteral("Programa"), 4),
    textField(QStringLiteral("PRAT_Numero"), QStringLiteral("Proj. Ativ."), 5),
    amountField(QStringLiteral("PPA_VALOR"), QStringLiteral("Valor do PPA"), {.decimals = amountDecimals}),
    amountField(QStringLiteral("PPA_META"), QStringLiteral("Metas"), {.decimals = amountDecimals}),
    amountField(QStringLiteral("PPAEX_PercMetaFinanceira"), QStringLiteral("Perc. Meta Financeira"),
                {.decimals = amountDecimals}),
    amountField(QStringLiteral("PPAEX_PercMetaFisica"), QStringLiteral("Perc. Meta Fisica"), {.decimals = amountDecimals}),
};

// Returns a pointer into the static rowFields; editOf turns it into an index by pointer
// difference.
const FieldDescription* rowField(const QString& field)
{
    for (const FieldDescription& f : rowFields)
        if (f.field == field)
            return &f;
    return nullptr;
}

// The amount typed into a row's edit, as the decimal it reads (null when empty).
Value typedAmount(const FieldDescription& field, const QLineEdit* edit)
{
    // Code fields give a null Value, which the window's check skips.
    return field.kind == ValueKind::Amount ? fieldControlValue(field, edit) : Value();
}

// How the window speaks: a plain message on a save, nothing when there is
// no row to delete nor after a deletion, and its own deletion question.
class ExecutionMessages final : public MessagePolicy {
public:
    // Required, check, alter, save and delete failures use the standard dialogs; nothingToDelete
    // and deleted show nothing.
    void requiredMissing(const QString& text) const override { standard().requiredMissing(text); }
    void checkFailed(const QString& text) const override { standard().checkFailed(text); }
    void nothingToAlter() const override { standard().nothingToAlter(); }
    void nothingToDelete() const override {}
    bool confirmDelete() const override
    {
        // The question defaults to Yes.
        return ui::askYesNo(QStringLiteral("Confirma Excluir registro indicado ?"), QStringLiteral("Atenção"), msg::Yes)
            == msg::Yes;
    }
    void saveFailed() const override { standard().saveFailed(); }
    void saved() const override { msg::showMessage(QStringLiteral("Gravação efetuada com Sucesso!")); }
    void deleteFailed() const override { standard().deleteFailed(); }
    void deleted() const override {}
    QString closeCaption() const override { return QStringLiteral("Fecha&r"); }
    QString cancelCaption() const override { return QStringLiteral("Cancela&r"); }

private:
    static const MessagePolicy& standard() { return MessagePolicy::of(MessageStyle::StandardDialog); }
};

RegisterDescription makeExecutionRegister()
{
    // Static, so it outlives the description that points to it.
    static const ExecutionMessages messages;
    // The register has no key rule and no key field. alterFocusesFirst is off because the window
    // sets its own focus after "Alterar".
    RegisterDescription r{
        .windowClass = QStringLiteral("TFrmPPAExecucao"),
        .heading = QStringLiteral("Lançamento de PPA Execução (Quadrimestral)"),
        .table = executionFileName,
        .key = KeyRule::None,
        .keyField = {},
        .caption = QStringLiteral("ZUV - UZ"),
        .editOnly = true,
        .alterFocusesFirst = false,
        .messages = &messages,
    };
    r.fields = rowFields;
    return r;
}

} // namespace

const RegisterDescription& executionRegister()
{
    // Built once, on the first call, and shared by every window.
    static const RegisterDescription description = makeExecutionRegister();
    return description;
}

// The register data's reload step reloads and refilters the file, and its save step writes the
// whole packet, so the controller's reads and writes go through m_file.
ExecutionWindow::ExecutionWindow(Environment& environment, QWidget* parent)
    : QDialog(parent)
    , m_environment(environment)
    , m_file(environment, folderFile(environment))
    , m_data(std::make_unique<RecordSetRegisterData>(
          m_file.rows(), packetFileSteps([this](data::RecordSet&) { m_file.reload(); },
                                         [this](data::RecordSet&) { m_file.save(); })))
{
    // The controller runs no database queries of its own; this window is its view.
    m_controller = std::make_unique<RegisterController>(executionRegister(), *m_data, noQueries(), *this);
    // An amount too long for the file's float to read back as typed is
    // refused; one the user did not change stays as stored.
    m_controller->addCheck([this](const RegisterView&) -> std::optional<CheckFailure> {
        // Every row field is checked. Codes give null and pass, and an unchanged field passes even
        // when its stored float could not be typed back exactly.
        for (qsizetype i = 0; i < rowFields.size(); ++i) {
            if (controlUnchanged(rowFields[i].field))
                continue;
            const Value typed = typedAmount(rowFields[i], m_rowEdits[i]);
            if (!typed.isNull() && !keptExactly(typed.asDecimal()))
                return CheckFailure{.message = QStringLiteral("Valor Inválido no Campo %1!").arg(rowFields[i].caption),
                                    .field = rowFields[i].field,
                                    .systemWarning = true};
        }
        return std::nullopt;
    });
    // "Alterar" puts the focus on the financial percentage.
    m_controller->setAfterAlter([this] { m_financial->setFocus(); });
    setWindowTitle(executionRegister().caption);
    buildUi();
    // Until a period is chosen, the edits and "Confirmar" stay disabled.
    browseMode();
    // The file exists from the start, but it is loaded only when a period is chosen.
    createExecutionFile(m_file.path());
}

ExecutionWindow::~ExecutionWindow() = default;

void ExecutionWindow::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QLabel(QStringLiteral("Lançamento de PPA Execução (Quadrimestral)"), this);
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    layout->addWidget(banner);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    m_entity = new QLineEdit(this);
    m_entity->setMaximumWidth(80);
    top->addWidget(m_entity);
    m_pickButton = new QPushButton(QStringLiteral("..."), this);
    top->addWidget(m_pickButton);
    top->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    m_period = new QComboBox(this);
    m_period->addItems(periodItems);
    m_period->setCurrentIndex(-1);
    top->addWidget(m_period);
    m_rebuild = new QCheckBox(QStringLiteral("Refazer os Calculos do Periodo Selecionado"), this);
    top->addWidget(m_rebuild);
    top->addStretch();
    layout->addLayout(top);

    auto* form = new QFormLayout;
    for (const FieldDescription& field : rowFields) {
        // Each control is cast to QLineEdit; m_rowEdits follows rowFields' order, which editOf and
        // the check rely on.
        auto* edit = qobject_cast<QLineEdit*>(createFieldControl(field, this));
        form->addRow(field.caption, edit);
        m_rowEdits << edit;
    }
    // Indices 6 and 7 are the two percentage fields in rowFields.
    m_financial = m_rowEdits[6];
    m_physical = m_rowEdits[7];
    layout->addLayout(form);

    m_grid = new QTableView(this);
    // Titles are set by position, so they must follow the setColumns order.
    auto* model = new data::RecordSetModel(&m_file.rows(), m_grid);
    model->setColumns({QStringLiteral("FN_Codigo"), QStringLiteral("SFN_Codigo"), QStringLiteral("PRG_Codigo"),
                       QStringLiteral("PRAT_Numero"), QStringLiteral("PPA_VALOR"), QStringLiteral("PPA_META"),
                       QStringLiteral("PPAEX_PercMetaFinanceira"), QStringLiteral("PPAEX_PercMetaFisica")});
    const QStringList titles = {QStringLiteral("Função"), QStringLiteral("Sub-Função"), QStringLiteral("Programa"),
                                QStringLiteral("Proj. Atividade"), QStringLiteral("Valor do PPA"), QStringLiteral("Meta"),
                                QStringLiteral("Perc. Meta Financeira"), QStringLiteral("Perc. Meta Fisica")};
    for (int c = 0; c < titles.size(); ++c)
        model->setColumnTitle(c, titles[c]);
    // Float columns use shownNumber so the grid and the row's edits show the same text for the
    // same stored value.
    model->setDisplayFormatter([](const FieldDef& field, const Value& value) {
        return field.kind == data::FieldKind::Float8 ? shownNumber(value)
                                                     : data::RecordSetModel::displayText(field, value);
    });
    m_grid->setModel(model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    m_deleteButton = new QPushButton(QStringLiteral("Excluir"), this);
    m_editButton = new QPushButton(QStringLiteral("Alterar"), this);
    m_confirmButton = new QPushButton(QStringLiteral("Confirmar"), this);
    m_closeButton = new QPushButton(QStringLiteral("Fecha&r"), this);
    buttons->addStretch();
    for (QPushButton* b : {m_deleteButton, m_editButton, m_confirmButton, m_closeButton}) {
        // With autoDefault off, Enter in the edits presses no button; the grid's Enter is handled
        // by openOnEnter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // activated fires only on the user's choice, not when the index is set in code.
    connect(m_period, &QComboBox::activated, this, [this] { periodChosen(); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { editRow(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { editRow(); });
    ui::openOnEnter(*m_grid, [this] { editRow(); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeOrCancel(); });
    connect(m_pickButton, &QPushButton::clicked, this, [this] { pickEntity(); });
    connect(m_entity, &QLineEdit::editingFinished, this, [this] { entityLeft(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // The record set follows the grid only while browsing, so a row change during editing
        // cannot move the edited record; setRecNo counts from 1.
        if (i.isValid() && m_file.rows().state() == data::EditState::Browse) {
            m_file.rows().setRecNo(i.row() + 1);
            showCurrent();
        }
    });
}

void ExecutionWindow::showEvent(QShowEvent* event)
{
    // The grid's room is reserved before the first show.
    keepRoomForRows();
    QDialog::showEvent(event);
}

void ExecutionWindow::keepRoomForRows()
{
    // Measured with the grid's heading, which has its columns once the file
    // of a period is open.
    m_grid->setMinimumHeight(ui::gridHeightForRows(m_grid, RegisterForm::gridRowsKept));
}

// Browse mode: the row's edits and "Confirmar" disabled; the entity, its pick
// button, the period and "Refazer" enabled.
void ExecutionWindow::browseMode()
{
    for (QLineEdit* e : m_rowEdits)
        e->setEnabled(false);
    m_confirmButton->setEnabled(false);
    m_editButton->setEnabled(true);
    m_deleteButton->setEnabled(true);
    m_grid->setEnabled(true);
    m_entity->setEnabled(true);
    m_pickButton->setEnabled(true);
    m_period->setEnabled(true);
    m_rebuild->setEnabled(true);
    m_closeButton->setEnabled(true);
    // browseMode restores the caption that the controller may have changed through setCloseButton;
    // editMode leaves the close button alone.
    m_closeButton->setText(QStringLiteral("Fecha&r"));
}

// Edit mode: the row's edits and "Confirmar" enabled, everything else but
// the close button disabled.
void ExecutionWindow::editMode()
{
    for (QLineEdit* e : m_rowEdits)
        e->setEnabled(true);
    m_confirmButton->setEnabled(true);
    m_editButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    m_grid->setEnabled(false);
    m_entity->setEnabled(false);
    m_pickButton->setEnabled(false);
    m_period->setEnabled(false);
    m_rebuild->setEnabled(false);
}

void ExecutionWindow::applyMode(Mode mode)
{
    // Edit selects editMode; any other mode selects browseMode.
    if (mode == Mode::Edit)
        editMode();
    else
        browseMode();
}

void ExecutionWindow::setCloseButton(const QString& caption, bool enabled)
{
    m_closeButton->setText(caption);
    m_closeButton->setEnabled(enabled);
}

QLineEdit* ExecutionWindow::editOf(const QString& field) const
{
    const FieldDescription* f = rowField(field);
    // The pointer difference is the field's index, and value() gives null for an index m_rowEdits
    // lacks.
    return f ? m_rowEdits.value(f - rowFields.data()) : nullptr;
}

void ExecutionWindow::focusField(const QString& field)
{
    if (QLineEdit* edit = editOf(field))
        edit->setFocus();
}

QString ExecutionWindow::controlText(const QString& field) const
{
    const QLineEdit* edit = editOf(field);
    return edit ? edit->text() : QString();
}

// The amounts read as decimals with the regional separators and stored as
// the file keeps them; the codes as typed.
Value ExecutionWindow::controlValue(const QString& field) const
{
    // A field the row does not show gives a null Value.
    const FieldDescription* f = rowField(field);
    if (!f)
        return {};
    const QLineEdit* edit = editOf(field);
    if (f->kind != ValueKind::Amount)
        return fieldControlValue(*f, edit);
    const Value amount = typedAmount(*f, edit);
    // An empty amount stays null; any other is stored as the nearest double.
    return amount.isNull() ? Value() : fileNumber(amount.asDecimal());
}

bool ExecutionWindow::controlUnchanged(const QString& field) const
{
    const FieldDescription* f = rowField(field);
    const data::RecordSet& rs = m_file.rows();
    // A field counts as unchanged only when a row exists and the edit's text equals the stored
    // value's shown text; with no rows every field counts as changed.
    return f && rs.recordCount() > 0 && editOf(field)->text() == shownText(*f, rs.value(field));
}

void ExecutionWindow::showCurrent()
{
    data::RecordSet& rs = m_file.rows();
    for (qsizetype i = 0; i < rowFields.size(); ++i) {
        // An empty slice clears every edit.
        if (rs.recordCount() == 0)
            m_rowEdits[i]->clear();
        else
            m_rowEdits[i]->setText(shownText(rowFields[i], rs.value(rowFields[i].field)));
    }
}

void ExecutionWindow::periodChosen()
{
    // Without an entity, nothing is loaded; the combo keeps the chosen period.
    if (m_entity->text().trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Escolha a Entidade!"));
        m_entity->setFocus();
        return;
    }
    bool rebuild = false;
    // A rebuild happens only when the box is ticked and the user answers Yes; the question
    // defaults to No.
    if (m_rebuild->isChecked())
        rebuild = ui::askYesNo(QStringLiteral("Deseja Realmente Eliminar \"TODOS\" os Registros deste XML?"),
                               QStringLiteral("Atenção"), msg::No) == msg::Yes;
    if (m_period->currentIndex() < 0)
        return;
    // The competence passed on is the item's first two characters, such as "04".
    if (!m_file.choose(m_entity->text(), m_period->currentText().left(2), rebuild)) {
        // On refusal, the edits show the record set as it stood before.
        showCurrent();
        return;
    }
    if (m_file.rows().recordCount() > 0)
        m_grid->selectRow(0);
    // Every column in sight: the window wider when they need it, within the screen.
    ui::widenToColumns(this, m_grid);
    keepRoomForRows();
    // Grown for them, the window stays inside the screen.
    if (isVisible()) {
        layout()->activate();
        ui::fitToScreen(this);
    }
    showCurrent();
}

void ExecutionWindow::editRow()
{
    // The controller does the work and switches the window's mode.
    m_controller->alter();
}

void ExecutionWindow::confirm()
{
    m_controller->confirm();
}

void ExecutionWindow::deleteRow()
{
    // With no row shown there is nothing to delete: nothing is asked or saved.
    m_controller->remove();
}

void ExecutionWindow::closeOrCancel()
{
    m_controller->close();
}

void ExecutionWindow::entityLeft()
{
    // Nothing is checked while the edit is empty or disabled in edit mode; an unknown code opens
    // the pick window.
    const QString code = m_entity->text().trimmed();
    if (code.isEmpty() || !m_entity->isEnabled())
        return;
    if (!entityExists(m_environment.queries(), code))
        pickEntity();
}

void ExecutionWindow::pickEntity()
{
    // The environment serves as the pick window's row source, and this statement replaces
    // entityPick's default.
    pick::PickWindow window(pick::entityPick(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA")),
                            m_environment, this);
    if (pick::runPick(window))
        m_entity->setText(window.chosen(QStringLiteral("empresa")).asText());
    m_entity->setFocus();
}

QDialog* createExecutionWindow(QWidget* owner, Environment& environment)
{
    // The owner becomes the parent; the caller shows the dialog.
    auto* window = new ExecutionWindow(environment, owner);
    window->setObjectName(QStringLiteral("FrmPPAExecucao"));
    return window;
}

// ---------------------------------------------------------------------------

NfeKeyWindow::NfeKeyWindow(QWidget* parent, QDate today)
    : QDialog(parent), m_today(today)
{
    setWindowTitle(QStringLiteral("Validar Chave da NF-e"));
    auto* layout = new QVBoxLayout(this);
    m_key = new QLineEdit(this);
    // 44 characters at most, and the edit's width is measured from 44 zeros plus a 16-pixel
    // margin.
    m_key->setMaxLength(44);
    // Wide enough for the 44 digits of a key.
    m_key->setMinimumWidth(m_key->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('0'))) + 16);
    layout->addWidget(m_key);
    m_answer = new QLabel(QStringLiteral("..."), this);
    QFont bold = m_answer->font();
    bold.setBold(true);
    m_answer->setFont(bold);
    layout->addWidget(m_answer);
    auto* buttons = new QHBoxLayout;
    m_check = new QPushButton(QStringLiteral("Validar"), this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    m_check->setAutoDefault(false);
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_check);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_check, &QPushButton::clicked, this, [this] { check(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Any edit clears the previous verdict.
    connect(m_key, &QLineEdit::textChanged, m_answer, [this] { m_answer->clear(); });
}

void NfeKeyWindow::check()
{
    // The key is checked against the date held since construction.
    if (isValidNfeKey(m_key->text(), m_today)) {
        m_answer->setText(QStringLiteral("Chave Validada com Sucesso!"));
        m_answer->setStyleSheet(QStringLiteral("color: blue"));
    } else {
        m_answer->setText(QStringLiteral("Chave Inválida!"));
        m_answer->setStyleSheet(QStringLiteral("color: red"));
    }
}

QDialog* createNfeKeyWindow(QWidget* owner, Environment&)
{
    // The date argument is left to its default.
    auto* window = new NfeKeyWindow(owner);
    window->setObjectName(QStringLiteral("FrmValidaChaveNFe"));
    return window;
}

} // namespace reg::ppa
