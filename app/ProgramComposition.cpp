/*
 * Wires the program's windows into the window registry. On construction it installs a register
 * environment over the data module, then registers a factory for each main-window button and each
 * manual-entry window. Every name whose factory was accepted is remembered. The destructor clears
 * those factories and reinstalls the environment that was active before. Factories capture this
 * and the data module's connection, so the composition must outlive every call to them.
 */
#include "app/ProgramComposition.h"

#include "annexes/LrfExportWindow.h"
#include "app/TDM.h"
#include "app/WindowRegistry.h"
#include "generator/PacketFiles.h"
#include "generator/ui/GenerationWindow.h"
#include "registers/StandardFilesViewerWindow.h"
#include "registers/TFrmGeral.h"
#include "registers/councils/Councils.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/menu/TFrmListaManual.h"

#include <QDialog>

std::span<const RegisterWindow> registerWindows()
{
    // Each entry pairs a window class name, which the registry looks up, with a function that
    // builds that window from an owner and the register environment.
    static constexpr RegisterWindow windows[] = {
        {"TFrmConselho", &reg::councils::createCouncilWindow},
        {"TFrmConselhomembro", &reg::councils::createCouncilMembersWindow},
        {"TFrmConselhoReuniao", &reg::councils::createCouncilMeetingsWindow},
    };
    return windows;
}

ProgramComposition::ProgramComposition(ProgramServices services)
    : services_(std::move(services))
{
    // registers_ is created before compose because the factories made there dereference it
    // whenever they run.
    registers_ = std::make_unique<reg::ConnectionEnvironment>(*services_.dataModule, services_.standardFilesFolder);
    // Remembers the replaced environment so the destructor can put it back.
    previousEnvironment_ = reg::installEnvironment(registers_.get());
    compose();
}

ProgramComposition::~ProgramComposition()
{
    // Only names that setFactory accepted are cleared, so factories that others registered stay in
    // place.
    for (const QString& name : composed_)
        windows::setFactory(name, {});
    reg::installEnvironment(previousEnvironment_);
}

reg::Environment& ProgramComposition::registerEnvironment()
{
    return *registers_;
}

void ProgramComposition::compose()
{
    const auto give = [this](const QString& name, windows::Factory factory) {
        // A name that setFactory refuses is not tracked, so this composition never clears it.
        if (windows::setFactory(name, std::move(factory)))
            composed_ << name;
    };
    // The data folder is read each time a window is created, not at composition, so a changed
    // setting applies to the next window; without a provider it is empty.
    const auto dataFolder = [this] { return services_.dataFolder ? services_.dataFolder() : QString(); };
    db::Connection& connection = services_.dataModule->Conexao;

    // --- the main window's buttons ---
    give(QStringLiteral("TFrmAplic2015"), [this, dataFolder](QWidget* owner) -> QWidget* {
        gen::GenerationWindowEnvironment environment;
        environment.run.connection = &services_.dataModule->Conexao;
        environment.run.programFolder = services_.programFolder;
        environment.run.dataFolder = dataFolder();
        environment.run.standardFilesFolder = services_.standardFilesFolder;
        environment.run.packets = &gen::standardPacketFiles();
        // Developer mode stays off unless a provider exists and returns true.
        environment.developerMode = services_.developerMode && services_.developerMode();
        environment.printLog = services_.printLog;
        return new gen::TFrmAplic2015(std::move(environment), owner);
    });
    // The connection is captured by reference into the data module, which must outlive the
    // factory.
    give(QStringLiteral("TFrmLRF2015"), [&connection, dataFolder](QWidget* owner) {
        return createLrfExportWindow(owner, connection, dataFolder());
    });
    give(QStringLiteral("TFrmVisualiza"), [this, dataFolder](QWidget* owner) {
        return createStandardFilesViewer(owner, services_.standardFilesFolder, dataFolder());
    });
    give(QStringLiteral("TFrmListaManual"), [this](QWidget* owner) {
        return createManualEntriesMenu(owner, *registers_);
    });
    give(QStringLiteral("TFrmGeral"), [this, &connection, dataFolder](QWidget* owner) {
        return createGeneralSettingsWindow(owner, connection, services_.programFolder, dataFolder());
    });

    // --- the windows of the manual-entries menu ---
    declareManualEntryWindows();
    const auto registerWindow = [this, &give](const QString& name, QDialog* (*create)(QWidget*, reg::Environment&)) {
        // Binds the register environment at call time, turning the table's function into the
        // registry's factory type.
        give(name, [this, create](QWidget* owner) -> QWidget* { return create(owner, *registers_); });
    };
    for (const RegisterWindow& window : registerWindows())
        registerWindow(QString::fromLatin1(window.windowClass), window.create);
}
