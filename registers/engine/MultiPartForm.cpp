/*
 * Lays out a dialog of RegisterForm parts and serves as the PartsView for the MultiPartController
 * it owns. Each placement becomes an embedded form. The first part, and any part without a page
 * name, stacks in a box layout; the other parts become tabs of one QTabWidget. The view methods
 * enable or grey out a part, filter a detail's record set to the master's key, and close the MDI
 * frame or the dialog. On the first show, every page is visited once. The parts are then fitted to
 * the screen: stacked first with the tallest part widened until the window fits, and side by side
 * if stacking never fits.
 */
#include "registers/engine/MultiPartForm.h"

#include "platform/data/RecordSet.h"
#include "platform/ui/ScreenFit.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace reg {

MultiPartForm::MultiPartForm(const QString& caption, const QList<PartPlacement>& parts, Environment& environment,
                             QWidget* parent)
    : QDialog(parent), m_placements(parts)
{
    // An empty caption falls back to a fixed title.
    setWindowTitle(caption.isEmpty() ? QStringLiteral("ZUV - UZ") : caption);
    auto* layout = new QVBoxLayout(this);
    m_partsLayout = new QBoxLayout(QBoxLayout::TopToBottom);
    layout->addLayout(m_partsLayout, 1);
    QList<RegisterPart> registerParts;
    for (const PartPlacement& placement : parts) {
        auto* form = new RegisterForm(*placement.description, environment, this);
        // A part is a region of this window, not a window of its own.
        form->setWindowFlags(Qt::Widget);
        form->setSizeGripEnabled(false);
        // This dialog's single close button serves every part, so each form's own close button is
        // hidden.
        if (QPushButton* close = form->button(QStringLiteral("BtnFechar")))
            close->hide();
        if (QPushButton* save = form->button(QStringLiteral("BtnConfirmar")))
            save->setText(QStringLiteral("Gravar"));
        m_forms.push_back(form);
        // These pointers point into forms the dialog owns, so the destructor resets the controller
        // before deleting the forms.
        registerParts.append({&form->controller(), &form->data(), placement.linkField, placement.defaults});
    }
    // The window takes the master form's object name, or an empty one when there are no parts.
    setObjectName(m_forms.empty() ? QString() : m_forms.front()->objectName());
    m_controller = std::make_unique<MultiPartController>(registerParts, *this);

    for (int i = 0; i < int(m_forms.size()); ++i) {
        RegisterForm* form = m_forms[std::size_t(i)];
        // The master is never put on a page. For example, with master, A on page "Itens" and B
        // without a page, the layout is master, then the tab widget holding A, then B.
        if (i == 0 || m_placements[i].page.isEmpty()) {
            m_partsLayout->addWidget(form, 1);
            continue;
        }
        if (!m_pages) {
            m_pages = new QTabWidget(this);
            m_pages->setObjectName(QStringLiteral("PageControl"));
            m_partsLayout->addWidget(m_pages, 1);
        }
        m_pages->addTab(form, m_placements[i].page);
    }
    // The part's own save handler runs first; a save that left its part in
    // browse mode is followed by the window's cancel.
    for (int i = 0; i < int(m_forms.size()); ++i) {
        RegisterForm* form = m_forms[std::size_t(i)];
        if (QPushButton* save = form->button(QStringLiteral("BtnConfirmar")))
            connect(save, &QPushButton::clicked, this, [this, i, form] {
                // A save that failed leaves its part in edit mode and is skipped. Clicks from a
                // part that is not the edited one are ignored too.
                if (m_controller->editing() == i && form->controller().mode() == Mode::Browse)
                    m_controller->saved(i);
            });
    }
    if (!m_forms.empty()) {
        data::RecordSet& master = m_forms.front()->data().recordSet();
        connect(&master, &data::RecordSet::currentChanged, this, [this] { m_controller->masterMoved(); });
        // A reset of the master, such as a re-read, filters the details again, just as moving to
        // another row does.
        connect(&master, &data::RecordSet::wasReset, this, [this] { m_controller->masterMoved(); });
    }

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_close = new QPushButton(QStringLiteral("Fecha&r"), this);
    m_close->setObjectName(QStringLiteral("BtnFechar"));
    // Not auto-default, so pressing Enter in a field does not trigger closing.
    m_close->setAutoDefault(false);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    // Goes through the controller, so while a part is edited this button cancels instead of
    // closing.
    connect(m_close, &QPushButton::clicked, this, [this] { m_controller->close(); });
    resize(900, 720);
}

MultiPartForm::~MultiPartForm()
{
    // The details' chains may be shared with other windows: they are left unfiltered.
    for (std::size_t i = 1; i < m_forms.size(); ++i) {
        data::RecordSet& rs = m_forms[i]->data().recordSet();
        // Both the filter flag and the filter text are cleared.
        rs.setFiltered(false);
        rs.setFilter(QString());
    }
    // The parts go before the descriptions they show.
    m_controller.reset();
    for (RegisterForm* form : m_forms)
        delete form;
    m_forms.clear();
}

void MultiPartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Visiting the pages and fitting the window happen on the first show only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Every page is shown once, so that each part reads its rows; the first
    // page is the one left in front.
    if (m_pages) {
        // Visited from the last page back to the first, so that page 0 ends up current.
        for (int i = m_pages->count() - 1; i >= 0; --i)
            m_pages->setCurrentIndex(i);
    }
    m_controller->masterMoved();
    setCloseButton(QStringLiteral("Fecha&r"), true);
    // The parts have read their rows and sized their grids' columns: they are
    // placed for the screen, and the window takes what they want of it (the
    // whole of it when they stand side by side).
    const QSize room = ui::roomFor(this);
    arrangeParts(room);
    // Stacked example: a hint of 800x900, a current size of 900x720 and room for 1280x1000 give
    // 900x900.
    const QSize wanted = partsSideBySide() ? room : layout()->totalSizeHint().expandedTo(size()).boundedTo(room);
    if (wanted != size()) {
        resize(wanted);
        const QRect area = ui::availableAreaFor(this);
        // The resized window is centred on the available screen area.
        move(area.center() - rect().center());
    }
}

bool MultiPartForm::partsSideBySide() const
{
    return m_partsLayout->direction() == QBoxLayout::LeftToRight;
}

void MultiPartForm::arrangeParts(const QSize& room)
{
    const QMargins margins = layout()->contentsMargins();
    const int inner = room.width() - margins.left() - margins.right();
    // Tries stacked first, then side by side. If neither fits, the parts stay side by side.
    for (const QBoxLayout::Direction direction : {QBoxLayout::TopToBottom, QBoxLayout::LeftToRight}) {
        m_partsLayout->setDirection(direction);
        // Each layout item is one side, and the tab widget counts as one item. For example, with
        // an inner width of 1200, 3 items and spacing 6, each side is (1200-12)/3 = 396.
        const int sides = direction == QBoxLayout::TopToBottom ? 1 : std::max(1, m_partsLayout->count());
        const int width = (inner - (sides - 1) * m_partsLayout->spacing()) / sides;
        for (RegisterForm* form : m_forms)
            form->arrangeFields(1);
        // Widens until the window fits or no part can widen any further.
        while (leastHeight() > room.height() && widenTallestPart(width)) {
        }
        if (leastHeight() <= room.height())
            return;
    }
}

int MultiPartForm::leastHeight()
{
    for (RegisterForm* form : m_forms) {
        // Activates each form's layout so the minimum size reflects the latest field arrangement
        // before it is measured.
        form->layout()->activate();
        form->updateGeometry();
    }
    if (m_pages)
        m_pages->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    return layout()->totalMinimumSize().height();
}

bool MultiPartForm::widenTallestPart(int width)
{
    // A page's part stands in the pages' frame, below their tabs.
    int pagesFrame = 0, pagesWidth = 0;
    if (m_pages) {
        int tallestPage = 0;
        for (int i = 0; i < m_pages->count(); ++i)
            tallestPage = std::max(tallestPage, m_pages->widget(i)->minimumSizeHint().height());
        // The tab bar and frame: the tab widget's minimum height less its tallest page.
        pagesFrame = m_pages->minimumSizeHint().height() - tallestPage;
        // Measured against the current page, then taken from the width a page's part may use.
        pagesWidth = m_pages->minimumSizeHint().width() - m_pages->currentWidget()->minimumSizeHint().width();
    }
    std::vector<std::pair<int, RegisterForm*>> parts;
    for (RegisterForm* form : m_forms) {
        const bool onPage = m_pages && m_pages->indexOf(form) >= 0;
        parts.emplace_back(form->minimumSizeHint().height() + (onPage ? pagesFrame : 0), form);
    }
    // Tallest first; the stable sort keeps the forms' order when heights are equal.
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [height, form] : parts) {
        const bool onPage = m_pages && m_pages->indexOf(form) >= 0;
        if (form->widenFields(width - (onPage ? std::max(0, pagesWidth) : 0)))
            return true;
        // Side by side, only the tallest part is tried. Stacked, the next tallest is tried when a
        // taller part cannot widen.
        if (partsSideBySide())
            return false;
    }
    return false;
}

void MultiPartForm::setPartUsable(int part, bool usable)
{
    RegisterForm& form = this->part(part);
    form.setEnabled(usable);
    // A part made unusable also has each of its fields switched off.
    if (!usable)
        for (const FieldDescription& f : m_placements[part].description->fields)
            form.switchField(f.field, false);
}

void MultiPartForm::showDetailRows(int part, const QString& linkField, const Value& masterKey)
{
    RegisterForm& form = this->part(part);
    data::RecordSet& rs = form.data().recordSet();
    // A detail not read yet is linked once it is.
    if (rs.fieldIndex(linkField) < 0)
        return;
    // No master row: no detail row (no key is negative).
    const qint64 key = masterKey.isNull() ? -1 : masterKey.asInt();
    // For example, a link column X with key 42 gives "X = 42"; a null key gives "X = -1".
    const QString filter = QStringLiteral("%1 = %2").arg(linkField).arg(key);
    // The filter is applied again only when it changed, so moving back to the same master row does
    // not re-filter.
    if (rs.filter() != filter || !rs.isFiltered()) {
        rs.setFilter(filter);
        rs.setFiltered(true);
    }
    form.showRecord();
    form.refreshDescriptions();
}

void MultiPartForm::setCloseButton(const QString& caption, bool enabled)
{
    m_close->setText(caption);
    m_close->setEnabled(enabled);
}

void MultiPartForm::closeWindow()
{
    // Inside an MDI area, the frame is closed; a standalone dialog ends with Accepted.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->close();
        return;
    }
    done(Accepted);
}

} // namespace reg
