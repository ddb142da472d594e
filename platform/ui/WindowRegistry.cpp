/*
 * Keeps one process-wide registry of window entries behind a single mutex. It holds the main
 * window's button list, built on first use, and a list of windows declared later. Both lists are
 * searched by class name in that order. Lookups, declarations and factory swaps all go through it.
 * create turns an entry into a widget through its factory or a placeholder, and createDialog wraps
 * the result for modal showing. ScopedFactory swaps a factory in for its lifetime and puts the old
 * one back.
 */
#include "platform/ui/WindowRegistry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

namespace windows {
namespace {

// The windows of the main window's buttons, in button order.
QList<Entry> initialEntries()
{
    using enum OpenMode;
    // entries() hands this list out unchanged, so its order is the buttons' order. Only the two
    // entries marked true show the wait window while created.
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
    // Filled once from initialEntries when the registry is first built. Names are never removed
    // from either list.
    QList<Entry> buttons = initialEntries();
    QList<Entry> others;   // the windows other windows open

    // Searches the button list before the declared ones and returns the first match. declare never
    // appends a name already known, so each name is found in one place.
    Entry* find(const QString& name)
    {
        for (QList<Entry>* list : {&buttons, &others})
            for (Entry& e : *list)
                if (e.name == name)
                    return &e;
        return nullptr;
    }
};

Registry& registry()
{
    // Built on the first call. C++ makes that first construction happen once even when threads
    // race.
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
    // Only the button windows are returned, as a copy. Windows added through declare are not among
    // them.
    return r.buttons;
}

void declare(const Entry& entry)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // A known name keeps its place and its waitWindow flag. Only title, mode and factory are
    // replaced.
    if (Entry* known = r.find(entry.name)) {
        known->title = entry.title;
        known->mode = entry.mode;
        known->factory = entry.factory;
        return;
    }
    r.others.append(entry);
}

bool setFactory(const QString& name, Factory factory, Factory* previous)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    Entry* entry = r.find(name);
    if (!entry)
        return false;
    // The old factory is handed out before the new one overwrites it; ScopedFactory relies on this
    // to restore it.
    if (previous)
        *previous = entry->factory;
    entry->factory = std::move(factory);
    return true;
}

QWidget* create(const Entry& entry, QWidget* owner)
{
    // An empty factory gives the placeholder. A factory that returns null passes that null on to
    // the caller.
    return entry.factory ? entry.factory(owner) : placeholder(entry, owner);
}

QDialog* asDialog(QWidget* window, QWidget* owner)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog;
    // A widget that is not a dialog goes into a new dialog owned by `owner`, with zero margins so
    // the widget fills it.
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(window->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the widget reparents it to the dialog, so deleting the dialog deletes the widget too.
    layout->addWidget(window);
    // If the held widget is destroyed while the dialog runs, the dialog rejects, so a modal exec
    // returns instead of showing an empty box.
    QObject::connect(window, &QObject::destroyed, dialog, &QDialog::reject);
    return dialog;
}

QDialog* createDialog(const QString& name, QWidget* owner)
{
    const Entry* known = find(name);
    // An unknown name becomes a ModalFrame entry with no factory and its name as title, which
    // create turns into the placeholder dialog.
    const Entry entry = known ? *known : Entry{name, name, OpenMode::ModalFrame, false, {}};
    QWidget* window = create(entry, owner);
    // A null window, which a factory gives when it refused to open, yields null, and no dialog is
    // made.
    return window ? asDialog(window, owner) : nullptr;
}

bool isPlaceholder(const QWidget* window)
{
    // Relies on the prefix that placeholder sets as the object name.
    return window && window->objectName().startsWith(QLatin1String("placeholder:"));
}

QWidget* placeholder(const Entry& entry, QWidget* owner)
{
    const QString text = QStringLiteral("%1\n\n(%2: janela ainda não disponível nesta versão)").arg(entry.title, entry.name);
    QWidget* window = nullptr;
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("LabPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    // Child windows get a plain widget with the text. Both modal modes get a dialog whose Fechar
    // button rejects it.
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
    window->setObjectName(QStringLiteral("placeholder:") + entry.name);
    window->setWindowTitle(entry.title);
    return window;
}

ScopedFactory::ScopedFactory(const QString& name, Factory factory)
    : m_name(name)
{
    // For an unknown name setFactory changes nothing, so m_previous stays empty and the
    // destructor's call also changes nothing.
    setFactory(m_name, std::move(factory), &m_previous);
}

ScopedFactory::~ScopedFactory()
{
    // Puts the saved factory back; an empty one returns the window to its placeholder.
    setFactory(m_name, std::move(m_previous));
}

} // namespace windows
