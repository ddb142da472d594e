/*
 * Connects the program's windows to the shared window registry and installs its generation hooks.
 * The constructor builds the register environment, installs it in place of the previous one,
 * creates the report-layout module and the screen fit, and runs compose last. compose gives each
 * window name a factory, and only the names that setFactory accepts are recorded in m_composed. It
 * also installs the tender-dates and justification hooks and keeps the hooks they replace. The
 * destructor clears the recorded factories and puts the previous hooks and environment back, so
 * the registry stops calling lambdas that capture this composition.
 */
#include "shell/ProgramComposition.h"

#include "annexes/AnnexWindow.h"
#include "annexes/LrfExportWindow.h"
#include "annexes/entry/AnnexEntry.h"
#include "annexes/entry/AnnexVIIAndVIIIEntry.h"
#include "annexes/layoutmanager/ReportLayoutModule.h"
#include "core/ErrorClassifier.h"
#include "core/MainDataModule.h"
#include "shell/NewsWindow.h"
#include "core/UserConfig.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/WindowRegistry.h"
#include "generator/PacketFiles.h"
#include "generator/ui/GenerationWindow.h"
#include "registers/StandardFilesViewerWindow.h"
#include "registers/GeneralSettingsWindow.h"
#include "registers/activedebt/ActiveDebt.h"
#include "registers/councils/Councils.h"
#include "registers/courtcodes/CourtCodes.h"
#include "registers/gridsettings/GridSettings.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/laws/LawRegister.h"
#include "registers/entity/EntitySettings.h"
#include "registers/menu/ManualEntriesMenu.h"
#include "registers/publicdebt/PublicDebt.h"
#include "registers/documents/Documents.h"
#include "registers/responsible/InternalControl.h"
#include "registers/responsible/ResponsiblePersons.h"
#include "registers/spreadsheet/SpreadsheetImportWindow.h"
#include "registers/pensionfund/Governance.h"
#include "registers/pensionfund/Investments.h"
#include "registers/pensionfund/PublicBonds.h"
#include "registers/fiscal/FiscalRegisters.h"
#include "registers/justification/JustificationWindow.h"
#include "registers/pensionscheme/PensionScheme.h"
#include "registers/ppa/PpaExecution.h"
#include "registers/tenderdates/TenderSendDates.h"

#include <QDialog>
#include <functional>

// Pairs each register window class name with its creator, and compose registers every row through
// registerWindow. The table is a static constexpr array, so the span returned at 610 stays valid
// for the whole run of the program.
std::span<const RegisterWindow> registerWindows()
{
    static constexpr RegisterWindow windows[] = {
        {"TFrmConselho", &reg::createWithDataFolder<&reg::councils::createCouncilWindow>},
        {"TFrmConselhomembro", &reg::createWithDataFolder<&reg::councils::createCouncilMembersWindow>},
        {"TFrmConselhoReuniao", &reg::createWithDataFolder<&reg::councils::createCouncilMeetingsWindow>},
        {"TFrmTipoOrgao", &reg::createWithDataFolder<&reg::gridsettings::createOrganTypesWindow>},
        {"TFrmUnidOrc", &reg::createWithDataFolder<&reg::gridsettings::createBudgetUnitLawsWindow>},
        {"TFrmLeiManual", &reg::createWithDataFolder<&reg::laws::createLawWindow>},
        {"TFrmEntidade", &reg::createWithDataFolder<&reg::entity::createEntitySettingsWindow>},
        {"TFrmDividaPublica", &reg::createWithDataFolder<&reg::publicdebt::createDebtWindow>},
        {"TFrmDividaSaldo", &reg::createWithDataFolder<&reg::publicdebt::createBalanceWindow>},
        {"TFrmRPPSInvest", &reg::createWithDataFolder<&reg::pensionfund::createInvestmentWindow>},
        {"TFrmRPPSInvestDoc", &reg::createWithDataFolder<&reg::pensionfund::createInvestmentDocumentWindow>},
        {"TFrmRPPSInvestMov", &reg::createWithDataFolder<&reg::pensionfund::createInvestmentMovementWindow>},
        {"TFrmRPPSTitulo", &reg::createWithDataFolder<&reg::pensionfund::createBondWindow>},
        {"TFrmRPPSTitulo_Custodiante", &reg::createWithDataFolder<&reg::pensionfund::createBondCustodianWindow>},
        {"TFrmRPPSTitulo_Doc", &reg::createWithDataFolder<&reg::pensionfund::createBondDocumentWindow>},
        {"TFrmRPPSTitulo_Mov", &reg::createWithDataFolder<&reg::pensionfund::createBondMovementWindow>},
        {"TFrmRPPSPol", &reg::createWithDataFolder<&reg::pensionfund::createPolicyWindow>},
        {"TFrmRPPSAval", &reg::createWithDataFolder<&reg::pensionfund::createEvaluationWindow>},
        {"TFrmRPPSResp", &reg::createWithDataFolder<&reg::pensionfund::createManagerWindow>},
        {"TFrmRPPSReserva", &reg::createWithDataFolder<&reg::pensionfund::createReserveWindow>},
        {"TFrmEstimativa", &reg::createWithDataFolder<&reg::fiscal::createImpactEstimateWindow>},
        {"TFrmBcoNOficial", &reg::createWithDataFolder<&reg::fiscal::createNonOfficialBankWindow>},
        {"TFrmConsorcio", &reg::createWithDataFolder<&reg::fiscal::createConsortiumWindow>},
        {"TFrmLdoRisco", &reg::createWithDataFolder<&reg::fiscal::createContingentLiabilityWindow>},
        {"TFrmDecretoLegislativo", &reg::createWithDataFolder<&reg::fiscal::createLegislativeDecreeWindow>},
        {"TFrmPrevBeneficio", &reg::createWithDataFolder<&reg::pensionscheme::createBenefitWindow>},
        {"TFrmPrevContribuicao", &reg::createWithDataFolder<&reg::pensionscheme::createContributionWindow>},
        {"TFrmPrevDespesa", &reg::createWithDataFolder<&reg::pensionscheme::createExpenseWindow>},
        {"TFrmPrevFolha", &reg::createWithDataFolder<&reg::pensionscheme::createPayrollWindow>},
        {"TFrmPrevRecurso", &reg::createWithDataFolder<&reg::pensionscheme::createResourceWindow>},
        {"TFrmSci", &reg::createWithDataFolder<&reg::responsible::createControlSystemWindow>},
        {"TFrmCiNormas", &reg::createWithDataFolder<&reg::responsible::createControlNormsWindow>},
        {"TFrmCiPlano", &reg::createWithDataFolder<&reg::responsible::createControlPlanWindow>},
        {"TFrmCadResp", &reg::createWithDataFolder<&reg::responsible::createPersonWindow>},
        {"TFrmRemResp", &reg::createWithDataFolder<&reg::responsible::createRemunerationWindow>},
        {"TFrmRespAtiv", &reg::createWithDataFolder<&reg::responsible::createActivityWindow>},
        {"TFrmRespDiv", &reg::createWithDataFolder<&reg::responsible::createDebtBalanceWindow>},
        {"TFrmPPAExecucao", &reg::createWithDataFolder<&reg::ppa::createExecutionWindow>},
        {"TFrmValidaChaveNFe", &reg::createWithDataFolder<&reg::ppa::createNfeKeyWindow>},
        {"TFrmParamDocumento", &reg::createWithDataFolder<&reg::documents::createDocumentModelWindow>},
        {"TFrmDocumentosDiversos", &reg::createWithDataFolder<&reg::documents::createMiscDocumentWindow>},
        {"TFrmAcompanhaContrato", &reg::createWithDataFolder<&reg::documents::createContractFollowUpWindow>},
        {"TFrmDigVII", &reg::createWithDataFolder<&annex::entry::createAnnexVIIEntryWindow>},
        {"TFrmDigVIII", &reg::createWithDataFolder<&annex::entry::createAnnexVIIIEntryWindow>},
        {"TFrmInscDivTrib", &reg::createWithDataFolder<&reg::activedebt::createTaxDebtWindow>},
        {"TFrmInscDivNTrib", &reg::createWithDataFolder<&reg::activedebt::createNonTaxDebtWindow>},
    };
    return windows;
}

ProgramComposition::ProgramComposition(ProgramServices services)
    : m_services(std::move(services))
{
    // m_registers must exist before it is installed and before compose, because the register
    // factories and the manual-entries menu factory dereference it.
    m_registers = std::make_unique<reg::ConnectionEnvironment>(*m_services.dataModule, m_services.standardFilesFolder,
                                                               m_services.dataFolder);
    // The environment that was installed before is kept so that the destructor can restore it.
    m_previousEnvironment = reg::installEnvironment(m_registers.get());
    m_reportLayouts = std::make_unique<layoutmanager::ReportLayoutModule>(m_services.dataModule->connection);
    m_screenFit = std::make_unique<ui::ScreenFit>();
    // compose runs last, after every member that its lambdas capture has been set.
    compose();
}

ProgramComposition::~ProgramComposition()
{
    // Each name that this composition set gets an empty factory again. Names where setFactory
    // returned false were never recorded, so they are left as they are.
    for (const QString& name : m_composed)
        windows::setFactory(name, {});
    gen::installTenderDatesWindow(m_previousTenderDates);
    gen::installJustificationWindow(m_previousJustification);
    // The environment is restored last, since it was the first thing the constructor installed.
    reg::installEnvironment(m_previousEnvironment);
}

std::function<QString()> ProgramComposition::tableDefinitionFolder() const
{
    // A lookup supplied by the caller wins. Otherwise the fallback looks up the "TD" folder each
    // time it is called, not when the function is returned.
    if (m_services.tableDefinitionFolder)
        return m_services.tableDefinitionFolder;
    return [] { return folderByCode(QStringLiteral("TD")); };
}

reg::Environment& ProgramComposition::registerEnvironment()
{
    return *m_registers;
}

void ProgramComposition::compose()
{
    const auto give = [this](const QString& name, windows::Factory factory) {
        // A name is recorded only when setFactory accepts it, and the destructor clears only
        // recorded names.
        if (windows::setFactory(name, std::move(factory)))
            m_composed << name;
    };
    // The data folder is read from the optional service each time a window opens, so later changes
    // are seen; it is an empty string when no service was given.
    const auto dataFolder = [this] { return m_services.dataFolder ? m_services.dataFolder() : QString(); };
    // Factories that capture this reference rely on the data module's connection lasting as long
    // as their registration.
    db::Connection& connection = m_services.dataModule->connection;

    // --- the main window's buttons ---
    give(QStringLiteral("TFrmAplic2015"), [this, dataFolder](QWidget* owner) -> QWidget* {
        // A fresh environment is built for each generation window that opens. Developer mode is
        // false when no service was given, and dataFolderOrigin keeps its default unless a service
        // supplies it.
        gen::GenerationWindowEnvironment environment;
        environment.run.connection = &m_services.dataModule->connection;
        environment.run.programFolder = m_services.programFolder;
        environment.run.dataFolder = dataFolder();
        if (m_services.dataFolderOrigin)
            environment.run.dataFolderOrigin = m_services.dataFolderOrigin();
        environment.run.lostConnectionAdvice = errors::reopenProgramAdvice();
        environment.run.standardFilesFolder = m_services.standardFilesFolder;
        environment.run.packets = &gen::standardPacketFiles();
        environment.developerMode = m_services.developerMode && m_services.developerMode();
        environment.printLog = m_services.printLog;
        return new gen::GenerationWindow(std::move(environment), owner);
    });
    give(QStringLiteral("TFrmAnexos"), [this](QWidget* owner) {
        return annex::createAnnexWindow(owner, *m_services.dataModule);
    });
    give(QStringLiteral("TFrmLRF2015"), [&connection, dataFolder](QWidget* owner) {
        return createLrfExportWindow(owner, connection, dataFolder());
    });
    give(QStringLiteral("TFrmVisualiza"), [this, dataFolder](QWidget* owner) {
        return createStandardFilesViewer(owner, m_services.standardFilesFolder, dataFolder());
    });
    give(QStringLiteral("TFrmListaManual"), [this](QWidget* owner) {
        return createManualEntriesMenu(owner, *m_registers);
    });
    give(QStringLiteral("TFrmGeral"), [this, &connection, dataFolder](QWidget* owner) {
        return createGeneralSettingsWindow(owner, connection, m_services.programFolder, dataFolder());
    });
    give(QStringLiteral("TFrmDotacao"), [&connection, dataFolder](QWidget* owner) {
        return reg::gridsettings::createAppropriationKindsWindow(owner, connection, dataFolder());
    });
    give(QStringLiteral("TFrmCadastroGeral"), [&connection](QWidget* owner) {
        return reg::gridsettings::createCreditorsWindow(owner, connection);
    });
    give(QStringLiteral("TfrmImportaXLS"), [this](QWidget* owner) {
        return reg::spreadsheet::createSpreadsheetImportWindow(owner, m_services.programFolder,
                                                               tableDefinitionFolder());
    });
    give(QStringLiteral("TFrmConfigReceita"), [this, &connection](QWidget* owner) {
        return reg::courtcodes::createRevenueSettingsWindow(owner, connection, m_services.standardFilesFolder);
    });
    give(QStringLiteral("TFrmNoticias"), [](QWidget* owner) { return createNewsWindow(owner); });

    // --- the generation window's "Licitações" ---
    m_previousTenderDates = gen::installTenderDatesWindow([&connection](QWidget* owner, qint64 entityCode) {
        const reg::tenderdates::SendDateChoice choice =
            reg::tenderdates::chooseTenderSendDate(owner, connection, entityCode);
        return gen::TenderDatesChoice{choice.modalResult, choice.sendDate};
    });
    // --- the justification window that a run opens over the generation window ---
    m_previousJustification = gen::installJustificationWindow([](QWidget* owner, const QString& outputFolder, int sendKind) {
        // The window lives on the stack, and exec blocks until it closes, so it is freed as soon
        // as the hook returns.
        reg::justification::JustificationWindow window(owner);
        window.setOutputFolder(outputFolder);
        window.setStartKind(sendKind);
        window.exec();
    });

    // --- the windows of the manual-entries menu ---
    declareManualEntryWindows();
    using RegisterFactory = std::function<QDialog*(QWidget*, reg::Environment&)>;
    const auto registerWindow = [this, &give](const QString& name, RegisterFactory create) {
        // A register window opened by another window than the menu (the
        // annex window's entry windows) is made known by its class.
        if (!windows::find(name))
            windows::declare({name, name, windows::OpenMode::ModalFrame, false, {}});
        // The creator is copied into the factory, and each opening builds a new window over the
        // one shared register environment.
        give(name, [this, create](QWidget* owner) -> QWidget* { return create(owner, *m_registers); });
    };
    for (const RegisterWindow& window : registerWindows())
        registerWindow(QString::fromLatin1(window.windowClass), window.create);
    for (const reg::RegisterDescription* entry : annex::entry::entryDescriptions())
        registerWindow(entry->windowClass, [entry](QWidget* owner, reg::Environment& environment) -> QDialog* {
            // When the environment has no known data folder, no entry window is built and the
            // factory returns null.
            if (!reg::dataFolderKnown(environment))
                return nullptr;
            return annex::entry::createEntryWindow(*entry, owner, environment);
        });
    give(QStringLiteral("TFrmRelacionarBaixa"), [this, &connection](QWidget* owner) {
        return reg::courtcodes::createWriteOffTypesWindow(owner, connection, m_services.standardFilesFolder,
                                                          tableDefinitionFolder()());
    });
}
