#include "generator/GenerationDriver.h"

#include "app/DateRoutines.h"
#include "app/FileRoutines.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationSettings.h"
#include "generator/HashList.h"
#include "generator/LayoutMachinery.h"
#include "generator/LoadType.h"
#include "generator/PacketFiles.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "generator/RunFixups.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace gen {

namespace {

const QString Attention = QStringLiteral("Atenção");

const QString FixupsWaitCaption = QStringLiteral(
    "Ajustando o Banco de Dados... Se outro usuário estiver gravando nestes cadastros, "
    "a geração aguarda o fim da transação dele.");

void warn(const QString& text, const QString& caption = Attention)
{
    msg::box(text, caption, msg::Icon::Warning);
}

// A folder as the run appends file names to it: ending in a separator.
QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

// The reference date of the immediate load: dd/mm/yyyy with a real day.
std::optional<QDate> referenceDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// The entity code from the entity combo's text: its first four characters.
std::optional<QString> entityCode(const QString& entityText)
{
    bool ok = false;
    const int code = entityText.left(4).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return QString::number(code);
}

QString exceptionText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// ---------------------------------------------------------------- one run

class GenerationDriver::Run {
public:
    Run(GenerationDriver& driver, const RunRequest& request)
        : d(driver)
        , req(request)
        , ctx(driver.m_context)
        , packets(*driver.m_env.packets)
        , m(ctx, driver.m_log, driver.m_view, *driver.m_env.connection, packets)
    {
        driver.m_machinery = &m;
    }

    RunSummary execute();

private:
    bool setUp();
    bool entryChecks();
    void fixContext();
    void startLogs();
    bool producerPhase();
    void writeHashList();
    void reportResult();
    void saveLog();
    RunSummary summary(RunEnd end) const;
    RevenueVersion revenueVersion() const
    {
        return ctx.options.revenueVersion == 0 ? RevenueVersion::New : RevenueVersion::Old;
    }
    RunSummary stop();
    RunSummary fail(QString message);

    GenerationDriver& d;
    const RunRequest& req;
    RunContext& ctx;
    PacketFiles& packets;
    LayoutMachinery m;
    HashList hashes;
    bool logStarted = false;
};

RunSummary GenerationDriver::Run::summary(RunEnd end) const
{
    RunSummary s;
    s.end = end;
    s.filesWritten = m.filesWritten();
    s.errors = d.m_log.errorCount();
    s.warnings = d.m_log.warningCount();
    return s;
}

RunSummary GenerationDriver::Run::stop()
{
    d.m_view.setRunning(false);
    return summary(RunEnd::Stopped);
}

RunSummary GenerationDriver::Run::fail(QString message)
{
    d.m_view.markFileRowFailed(m.openRow());
    try {
        m.abandonLayout();
    } catch (const std::exception& e) {
        message += QStringLiteral("\r") + exceptionText(e);
    }
    d.m_view.setRunning(false);
    msg::box(QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: ") + message, QStringLiteral("Erro"),
             msg::Icon::Error);
    // What the log holds up to the failure is kept for the log report.
    if (logStarted)
        saveLog();
    return summary(RunEnd::Failed);
}

RunSummary GenerationDriver::Run::execute()
{
    GenerationView& view = d.m_view;
    view.setLogVisible(false, false);
    view.setIgnoredCaption(QStringLiteral("..."));
    view.setErrorCountCaption(QStringLiteral("..."));
    view.setMovementCaption(QString());
    view.clearSql();
    view.resetLogFiles();

    try {
        if (!setUp())
            return stop();
        startLogs();
        // One step per producer of the load and one for the end, so that the
        // bar ends full however many layouts were ticked.
        m.setTotalParts(1 + int(producerOrder(ctx.load, revenueVersion()).size()));

        if (ctx.is(LoadType::Monthly)) {
            if (const auto text = prechecks::carriedOverCommitments(*d.m_env.connection)) {
                warn(*text);
                return stop();
            }
        }

        // Checks whose findings go to the log; an error there runs no producer.
        const bool fullLoad = ctx.is(LoadType::Planning) || ctx.is(LoadType::Initial) || ctx.is(LoadType::Monthly)
            || ctx.is(LoadType::Immediate);
        if (fullLoad && ctx.options.validateResourceSources)
            prechecks::checkResourceSources(m);
        view.setRunning(true);
        m.vars().tenderGrouping.clear();
        m.processEvents(true);
        if (fullLoad)
            prechecks::checkOrganCodes(m);
        m.setLayoutFile(QString());
        const bool precheckErrors = d.m_log.errorCount() > 0;

        if (!precheckErrors && !producerPhase())
            return stop();

        m.stepTotal();
        view.setRunning(false);
        m.processEvents(true);
        if (!precheckErrors)
            writeHashList();
        reportResult();
        return summary(m.cancelRequested() ? RunEnd::Cancelled : RunEnd::Completed);
    } catch (const std::exception& e) {
        return fail(exceptionText(e));
    } catch (...) {
        // Even something thrown that is no exception class ends the run with a message, not the program.
        return fail(QStringLiteral("Erro desconhecido."));
    }
}

bool GenerationDriver::Run::entryChecks()
{
    if (req.entityText.trimmed().isEmpty() || !entityCode(req.entityText)) {
        warn(QStringLiteral("Selecione a Entidade!"));
        return false;
    }
    if (req.outputFolder.trimmed().isEmpty() || !QFileInfo(req.outputFolder).isDir()) {
        warn(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
        d.m_view.chooseOutputFolder();
        return false;
    }
    const auto load = loadTypeFromIndex(req.loadIndex);
    if (!load) {
        warn(QStringLiteral("Selecione pelo menos 1(um) tipo de arquivo a ser gerado!"));
        return false;
    }
    if (*load == LoadType::Monthly && (req.monthIndex < 0 || req.monthIndex > 11)) {
        warn(QStringLiteral("Selecione o Mês!"));
        return false;
    }
    if (*load == LoadType::Immediate && !referenceDate(req.referenceDate)) {
        warn(QStringLiteral("Informe a Data de Referência dos Tempestivos!!!"));
        d.m_view.focusReferenceDate();
        return false;
    }
    return true;
}

// The load, its texts and folder, fixed once for the whole run, before
// anything is logged.
void GenerationDriver::Run::fixContext()
{
    ctx.load = *loadTypeFromIndex(req.loadIndex);
    ctx.loadTypeLabel = loadTypeText(ctx.load);
    ctx.monthItem = ctx.is(LoadType::Monthly) ? monthItem(req.monthIndex + 1) : QString();
    if (ctx.is(LoadType::Immediate)) {
        ctx.referenceDate = *referenceDate(req.referenceDate);
        ctx.referenceDateText = ctx.referenceDate.toString(QStringLiteral("dd.MM.yyyy"));
    }
    ctx.loadFolder = loadFolderName(ctx.load, ctx.monthItem) + QDir::separator();
}

bool GenerationDriver::Run::setUp()
{
    db::Connection& connection = *d.m_env.connection;
    ctx = RunContext();
    ctx.options = req.options;
    ctx.dataFolder = withSeparator(d.m_env.dataFolder);

    const prechecks::DeductionPrefixes prefixes = prechecks::deductionPrefixes(connection);
    ctx.deductionPrefix1 = prefixes.first;
    ctx.deductionPrefix2 = prefixes.second;
    for (int i = 0; i < prefixes.surplus; ++i)
        msg::showMessage(prechecks::IncompleteDeductionText);

    ctx.baseFolder = withSeparator(req.outputFolder);
    d.m_view.clearFileList();
    ctx.standardFilesFolder = d.m_env.standardFilesFolder ? d.m_env.standardFilesFolder() : QString();
    if (ctx.standardFilesFolder.isEmpty())
        return false;
    ctx.standardFilesFolder = withSeparator(ctx.standardFilesFolder);

    if (!entryChecks())
        return false;
    fixContext();

    // Saves the run's choices.
    SavedChoices saved;
    saved.outputFolderText = req.outputFolder;
    saved.loadFolder = ctx.loadFolder;
    saved.loadIndex = req.loadIndex;
    saved.referenceDate = req.referenceDate;
    saved.monthIndex = req.monthIndex;
    saved.entityIndex = req.entityIndex;
    saved.lastFolder = ctx.baseFolder + ctx.loadFolder;
    if (!ctx.dataFolder.isEmpty()) {
        saveGenerationChoices(ctx.dataFolder, saved);
        ctx.movementDateKind = GenerationSettings::read(ctx.dataFolder).movementDateKind;
    }

    const prechecks::ClientRecord client = prechecks::clientRecord(connection);
    if (client.detailLevel.trimmed().isEmpty()) {
        warn(prechecks::missingDetailLevelText());
        return false;
    }

    // The corrections of the accounting database, now that the entries are
    // right. A row another user holds makes them wait for that user's
    // transaction to end, with the window unable to repaint: say so first.
    const auto whileWaitingShown = [this](auto&& fixUp) {
        d.m_view.setPartialCaption(FixupsWaitCaption);
        d.m_view.processEvents();
        fixUp();
        d.m_view.setPartialCaption(QString());
    };
    whileWaitingShown([&] { applyRunFixups(connection); });

    ctx.year = client.year;
    ctx.entity = *entityCode(req.entityText);
    const PeriodCodes period = periodCodes(ctx.load, ctx.monthItem, ctx.year.toInt(), ctx.referenceDateText);
    ctx.monthCode = period.monthCode;
    ctx.dayCode = period.dayCode.value_or(QString());

    if ((ctx.is(LoadType::Planning) || ctx.is(LoadType::Initial)) && !ctx.options.ignoreRevenueExpenseCheck) {
        const QDate first(ctx.year.toInt(), 1, 1);
        const auto revenue = prechecks::revenueTotals(connection, first, first, ctx.entity);
        if (revenue.accounts != revenue.journal) {
            warn(prechecks::revenueMismatchText(revenue));
            return false;
        }
        const auto expense = prechecks::expenseTotals(connection, first, first, ctx.entity);
        if (expense.accounts != expense.journal) {
            warn(prechecks::expenseMismatchText(expense));
            return false;
        }
    }

    const prechecks::EntityCodes codes = prechecks::entityCodes(connection, ctx.entity);
    ctx.codTce = codes.codTce;
    ctx.entityType = codes.entityType;

    whileWaitingShown([&] { removeDuplicateDocuments(connection); });
    return true;
}

void GenerationDriver::Run::startLogs()
{
    const QString logPath = withSeparator(d.m_env.programFolder) + logFileName();
    deleteFiles(logPath);
    hashes.clear();
    m.setHashList(ctx.options.hashList ? &hashes : nullptr);
    d.m_log.clear();
    d.m_view.resetLogFiles();
    logStarted = true;
    packets.writeLog(d.m_log, logPath);
}

bool GenerationDriver::Run::producerPhase()
{
    db::Connection& connection = *d.m_env.connection;
    if (ctx.is(LoadType::Initial)) {
        if (const auto text = prechecks::openingBalanceMismatch(connection)) {
            warn(*text);
            return false;
        }
    }
    if (ctx.is(LoadType::Monthly)) {
        if (prechecks::hasUnapportionedPayments(connection, ctx.monthCode.toInt(), ctx.year.toInt())) {
            msg::box(prechecks::unapportionedPaymentsText(), QStringLiteral("Geração Interrompida!!!"), msg::Icon::Error);
            return false;
        }
        if (!ctx.options.ignoreRevenueExpenseCheck) {
            const QDate first(ctx.year.toInt(), ctx.monthCode.toInt(), 1);
            const QDate last(ctx.year.toInt(), ctx.monthCode.toInt(), ctx.dayCode.toInt());
            const auto revenue = prechecks::revenueTotals(connection, first, last, ctx.entity);
            if (revenue.accounts != revenue.journal) {
                warn(prechecks::revenueMismatchText(revenue));
                return false;
            }
        }
    }

    m.setSelection(LayoutSelection(req.choices));
    const ProducerRegistry& registry = ProducerRegistry::instance();
    for (const QString& producer : producerOrder(ctx.load, revenueVersion())) {
        registry.run(producer, m);
        m.finishProducer();
    }
    return true;
}

void GenerationDriver::Run::writeHashList()
{
    if (!ctx.options.hashList)
        return;
    QDir().mkpath(ctx.outputFolder());   // no layout of the run may have made it
    hashes.write(ctx.outputFolder() + HashList::fileName());
}

void GenerationDriver::Run::reportResult()
{
    const GenerationLog& log = d.m_log;
    if (m.cancelRequested()) {
        QString text = QStringLiteral("Geração Cancelada!\rOs arquivos dos layouts que não chegaram a ser iniciados "
                                      "não foram gerados (os arquivos de gerações anteriores foram mantidos).");
        if (log.errorCount() > 0)
            text += QStringLiteral("\r\rExistem Arquivos Gerados com Erro!");
        else if (!log.isEmpty())
            text += QStringLiteral("\r\rExistem Arquivos Gerados com Advertências!");
        warn(text);
        if (!log.isEmpty())
            d.m_view.setLogVisible(true, log.errorCount() > 0);
    } else if (log.errorCount() == 0) {
        if (!log.isEmpty()) {
            msg::box(QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"),
                     QStringLiteral("Advertências"), msg::Icon::Warning);
            d.m_view.setLogVisible(true, false);
        } else {
            msg::box(QStringLiteral("Arquivos Gerados com Sucesso!"), QStringLiteral("OK"), msg::Icon::Information);
        }
    } else {
        QString text = QStringLiteral("Existem Arquivos Gerados com Erro!");
        if (!ctx.options.filesWithErrors)
            text += QStringLiteral("\r\rObs.: Os Arquivos com erros NÃO foram Gerados. \r"
                                   "Faça a correção e volte a executar esta rotina.");
        msg::box(text, QStringLiteral("ERRO"), msg::Icon::Error);
        d.m_view.setLogVisible(true, true);
    }
    saveLog();
}

void GenerationDriver::Run::saveLog()
{
    const QString path = withSeparator(d.m_env.programFolder) + logFileName();
    try {
        packets.writeLog(d.m_log, path);
    } catch (const std::exception& e) {
        msg::box(QStringLiteral("Não foi possível gravar o Log de Erros em ") + QDir::toNativeSeparators(path)
                     + QStringLiteral("\r\rDescrição do Erro: ") + exceptionText(e),
                 QStringLiteral("Erro"), msg::Icon::Error);
    }
}

// ---------------------------------------------------------------- driver

GenerationDriver::GenerationDriver(DriverEnvironment environment, GenerationView& view)
    : m_env(std::move(environment))
    , m_view(view)
    , m_log(m_env.clock)
{
}

GenerationDriver::~GenerationDriver() = default;

RunSummary GenerationDriver::run(const RunRequest& request)
{
    if (m_running)
        return RunSummary{RunEnd::Refused, 0, 0, 0};
    m_running = true;
    struct Reset {
        GenerationDriver& d;
        ~Reset()
        {
            d.m_running = false;
            d.m_machinery = nullptr;
        }
    } reset{*this};

    Run run(*this, request);
    return run.execute();
}

void GenerationDriver::requestCancel()
{
    if (m_machinery)
        m_machinery->requestCancel();
}

} // namespace gen
