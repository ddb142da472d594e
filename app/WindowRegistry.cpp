/*
 * Keeps the one list of windows the main window can open, each with its open mode and an optional
 * factory, behind a mutex so that lookups and factory changes are serialised. Window units set a
 * factory by name during static initialisation through Registration, and tests swap one in for a
 * scope with ScopedFactory. When an entry has no factory, create falls back to a placeholder
 * window, so every listed name can be opened before its own code is in the program.
 */
#include "app/WindowRegistry.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>

namespace windows {
namespace {

// The windows of the main window's buttons, in button order.
QList<Entry> initialEntries()
{
    using enum OpenMode;
    return {
        // Geração
        {QStringLiteral("TFrmAplic2015"), QStringLiteral("Geração dos Arquivos XML"), Child, false, {}},
        {QStringLiteral("TFrmLRF2015"), QStringLiteral("LRF Cidadão"), Child, false, {}},
        // Configurações
        {QStringLiteral("TFrmEntidade"), QStringLiteral("Entidades"), Child, true, {}},
        {QStringLiteral("TFrmTipoOrgao"), QStringLiteral("Tipo de Orgão"), ModalFrame, false, {}},
        {QStringLiteral("TFrmVisualiza"), QStringLiteral("Arquivos Padrão APLIC"), ModalFrame, false, {}},
        {QStringLiteral("TFrmListaManual"), QStringLiteral("Lançamentos Manuais"), Child, false, {}},
        {QStringLiteral("TFrmConfigReceita"), QStringLiteral("Configuração de Receitas"), ModalFrame, false, {}},
        {QStringLiteral("TFrmGeral"), QStringLiteral("Configurações Gerais"), ModalFrame, false, {}},
        {QStringLiteral("TFrmDotacao"), QStringLiteral("Dotações"), ModalApp, false, {}},
        {QStringLiteral("TfrmImportaXLS"), QStringLiteral("Importar XLS"), ModalApp, false, {}},
        {QStringLiteral("TFrmCadastroGeral"), QStringLiteral("Cadastro Geral"), ModalApp, false, {}},
        // Anexos
        {QStringLiteral("TFrmAnexos"), QStringLiteral("Anexos"), Child, true, {}},
        {QStringLiteral("TFrmNoticias"), QStringLiteral("Ultimas Alterações"), Child, false, {}},
    };
}

struct Registry {
    QMutex mutex;
    // Set at construction. Entries are never added or removed; only their factories change.
    QList<Entry> entries = initialEntries();

    // Linear search by exact, case-sensitive name. Every caller here holds the mutex.
    Entry* find(const QString& name)
    {
        for (Entry& e : entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }
};

// Built on first use, so that registrations from any unit's static
// initialisation find it in place.
Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

const Entry* find(const QString& name)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.find(name);
}

QList<Entry> entries()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Returns a copy, so callers can iterate without holding the lock.
    return r.entries;
}

bool setFactory(const QString& name, Factory factory, Factory* previous)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    Entry* entry = r.find(name);
    if (!entry)
        return false;
    // The old factory is handed back before it is overwritten, which is what lets ScopedFactory
    // restore it.
    if (previous)
        *previous = entry->factory;
    entry->factory = std::move(factory);
    return true;
}

QWidget* create(const Entry& entry, QWidget* owner)
{
    // An empty factory means the window's own code has not registered one.
    return entry.factory ? entry.factory(owner) : placeholder(entry, owner);
}

QWidget* placeholder(const Entry& entry, QWidget* owner)
{
    const QString text = QStringLiteral("%1\n\n(%2: janela ainda não disponível nesta versão)").arg(entry.title, entry.name);
    QWidget* window = nullptr;
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    // A child is a plain widget that the main window places in its frame. Both modal modes get a
    // QDialog whose Fechar button rejects it.
    if (entry.mode == OpenMode::Child) {
        window = new QWidget(owner);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(label);
    } else {
        auto* dialog = new QDialog(owner);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(label);
        auto* buttons = new QHBoxLayout;
        auto* close = new QPushButton(QStringLiteral("Fechar"), dialog);
        QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
        buttons->addStretch();
        buttons->addWidget(close);
        layout->addLayout(buttons);
        dialog->resize(480, 200);
        window = dialog;
    }
    // The object name is the prefix plus the class name, for example "placeholder:TFrmDotacao".
    window->setObjectName(QStringLiteral("placeholder:") + entry.name);
    window->setWindowTitle(entry.title);
    return window;
}

ScopedFactory::ScopedFactory(const QString& name, Factory factory)
    : name_(name)
{
    // For an unknown name nothing changes and previous_ stays empty, so the destructor's restore
    // also fails and leaves the registry as it was.
    setFactory(name_, std::move(factory), &previous_);
}

ScopedFactory::~ScopedFactory()
{
    setFactory(name_, std::move(previous_));
}

detail::Registration::Registration(const char* name, Factory factory)
{
    // This runs during static initialisation. An unknown name only logs a warning, so a misspelled
    // class name registers nothing.
    if (!setFactory(QString::fromLatin1(name), std::move(factory)))
        qWarning("Window %s is not one the main window opens; its factory is ignored", name);
}

} // namespace windows
