/*
 * Builds a register maintenance window from a RegisterDescription: action buttons on top, one
 * control per field laid out on a panel, tabs and frames, a read-only grid over the record set,
 * and "Confirmar"/"Fechar" below. A RegisterController owns the actions and the mode; the form
 * applies modes, shows record values in the controls and runs lookups and pick windows when a code
 * edit is left. The grid's current row and the record set's current row follow each other, except
 * while a record is edited. The first show loads file-fed lists, sets up the grid columns and
 * sizes the window, adding field columns until the fields fit. The flags m_showingRecord,
 * m_looking and m_checkingTyped keep leave handlers from reacting to the form's own writes or from
 * running again inside themselves.
 */
#include "registers/engine/RegisterForm.h"

#include "core/DateRoutines.h"
#include "platform/data/RecordSetModel.h"
#include "platform/messages/MessageService.h"
#include "platform/text/Regional.h"
#include "platform/ui/BrowseEditMode.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/EntryNavigation.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/GridRowDelegate.h"
#include "platform/ui/GridRows.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/WindowHeading.h"
#include "registers/engine/Environment.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/FieldControls.h"
#include "registers/pick/PickWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace reg {

namespace {

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Not an auto-default button, so Enter pressed in a dialog's edit does not press it.
    b->setAutoDefault(false);
    return b;
}

bool hasLabel(Editor e)
{
    // Only these two editors get a description label after the control, and that label takes the
    // line's stretch instead of the control.
    return e == Editor::StdCode || e == Editor::RegisterCode;
}

// A short edit (a code, a month, a date, a CNPJ) is as wide as what it
// takes, not stretched across the window, and not narrower either: the
// layout gives an edit that does not stretch its usual width, which is
// shorter than 18 characters, and a value longer than that would show
// without its first characters. True when `control` is one, now at its width.
bool keepShortEditWidth(QWidget* control)
{
    // Edits without a set limit keep Qt's default maxLength of 32767, so the `chars >= 32` test
    // leaves them, like non-edits (null cast, 0), to the layout.
    auto* edit = qobject_cast<QLineEdit*>(control);
    const int chars = edit ? edit->maxLength() : 0;
    if (chars <= 0 || chars >= 32)
        return false;
    const QFontMetrics metrics = edit->fontMetrics();
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // The frame and margins around the text: the usual width less its 17 characters.
    const int frame = std::max(0, edit->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17);
    // Example: a 0 that is 7 px wide and a limit of 14 give at most 7 * 16 + 16 = 128 px; with a
    // 130 px size hint and a 7 px x, the frame is 11 px and the minimum is min(128, 7 * 15 + 11) =
    // 116 px.
    const int widest = digit * (chars + 2) + 16;
    edit->setMaximumWidth(widest);
    edit->setMinimumWidth(std::min(widest, digit * (chars + 1) + frame));
    return true;
}

// A line on which nothing stretches ends in a stretch, so that its controls
// stand at its start.
void endWithStretch(QHBoxLayout* line)
{
    // Any item with a stretch factor, or any spacer, already takes the spare room, so no stretch
    // is added.
    for (int i = 0; i < line->count(); ++i)
        if (line->stretch(i) > 0 || line->itemAt(i)->spacerItem())
            return;
    line->addStretch(1);
}

bool hasPickButton(Editor e)
{
    // The default for a field whose description does not say whether it has a pick button.
    return e == Editor::Entity || e == Editor::StdCode || e == Editor::RegisterCode || e == Editor::LawNumber
        || e == Editor::PickCode;
}

} // namespace

RegisterForm::RegisterForm(const RegisterDescription& description, Environment& environment, QWidget* parent)
    : QDialog(parent), m_description(description), m_environment(environment), m_data(environment.dataFor(description))
{
    // The object name is "Frm" followed by the window class without its first four characters.
    setObjectName(QStringLiteral("Frm") + description.windowClass.mid(4));
    // The controller is made before buildUi, so the button handlers connected there always find
    // it.
    m_controller = std::make_unique<RegisterController>(m_description, m_data, m_environment.queries(), *this);
    buildUi();
}

RegisterForm::~RegisterForm()
{
    // A window destroyed while shown hides itself after this body: the edit
    // that then loses the focus must not reach the controls already gone.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
}

void RegisterForm::buildUi()
{
    // An empty caption falls back to a fixed title.
    setWindowTitle(m_description.caption.isEmpty() ? QStringLiteral("ZUV - UZ") : m_description.caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(m_description.heading, this));

    auto* top = new QHBoxLayout;
    auto* alter = makeButton(QStringLiteral("Alterar"), QStringLiteral("BtnAlterar"), this);
    // An edit-only register has just "Alterar"; otherwise "Alterar" stands between "Incluir" and
    // "Excluir" and is hidden when the register cannot be altered.
    if (!m_description.editOnly) {
        auto* include = makeButton(QStringLiteral("Incluir"), QStringLiteral("BtnIncluir"), this);
        auto* remove = makeButton(QStringLiteral("Excluir"), QStringLiteral("BtnExcluir"), this);
        for (QPushButton* b : {include, alter, remove})
            top->addWidget(b);
        alter->setVisible(m_description.canAlter);
        connect(include, &QPushButton::clicked, this, [this] { m_controller->include(); });
        connect(remove, &QPushButton::clicked, this, [this] { m_controller->remove(); });
    } else {
        top->addWidget(alter);
    }
    // The stretch stays the bar's last item: addTopButton relies on that to place later buttons
    // before it.
    top->addStretch();
    layout->addLayout(top);
    m_topBar = top;
    connect(alter, &QPushButton::clicked, this, [this] { m_controller->alter(); });

    // The controls above the tabs, then one page per tab; the lines of each
    // stand in its columns of fields.
    auto* panel = new QGridLayout;
    // columnsOf maps a layout to its index in m_fieldPanels (0 for the panel, then one per tab);
    // frame grids are not in it, and rows counts the lines already placed in each frame.
    QHash<QString, QGridLayout*> pages;
    QHash<QGridLayout*, int> rows;
    QHash<QGridLayout*, std::size_t> columnsOf;
    m_fieldPanels.emplace_back(panel);
    columnsOf.insert(panel, 0);
    if (!m_description.tabs.isEmpty()) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("PageControl"));
        for (const QString& caption : m_description.tabs) {
            auto* page = new QWidget(m_tabs);
            auto* grid = new QGridLayout(page);
            // A stretching row far below the fields keeps a tab's lines at the top of its page.
            grid->setRowStretch(100, 1);
            m_tabs->addTab(page, caption);
            pages.insert(caption, grid);
            columnsOf.insert(grid, m_fieldPanels.size());
            m_fieldPanels.emplace_back(grid);
        }
    }
    // The frames of a tab (or of the panel) stand side by side on one line of it.
    QHash<QString, QGridLayout*> frames;
    QHash<QGridLayout*, QHBoxLayout*> frameLines;
    const auto frameGrid = [&](QGridLayout* page, const QString& tab, const QString& caption) {
        // The key joins tab and caption, so frames with the same caption on different tabs stay
        // separate, and a second field naming a frame reuses it.
        const QString key = tab + QLatin1Char('\n') + caption;
        if (QGridLayout* frame = frames.value(key))
            return frame;
        // The first frame of a page opens one wide line in that page's columns; later frames of
        // the page are added beside it.
        QHBoxLayout*& frameLine = frameLines[page];
        if (!frameLine) {
            frameLine = new QHBoxLayout;
            m_fieldPanels[columnsOf.value(page)].addWideLine(frameLine);
        }
        auto* box = new QGroupBox(caption, page == panel ? static_cast<QWidget*>(this) : page->parentWidget());
        auto* frame = new QGridLayout(box);
        frameLine->addWidget(box);
        frames.insert(key, frame);
        return frame;
    };
    QHBoxLayout* previousLine = nullptr;
    QList<QHBoxLayout*> lines;
    for (const FieldDescription& field : m_description.fields) {
        // A field naming a tab that does not exist falls back to the panel.
        QGridLayout* grid = field.tab.isEmpty() ? panel : pages.value(field.tab, panel);
        if (!field.group.isEmpty())
            grid = frameGrid(grid, field.tab, field.group);
        QWidget* owner = grid == panel ? static_cast<QWidget*>(this) : grid->parentWidget();
        // The first field can never stand beside another: with no previous line it opens its own.
        const bool beside = field.besidePrevious && previousLine;
        auto* line = beside ? previousLine : new QHBoxLayout;
        QLabel* caption = nullptr;
        if (!beside) {
            // A radio group carries its caption itself.
            caption = new QLabel(field.editor == Editor::Radio || field.editor == Editor::Check ? QString() : field.caption, owner);
        } else if (!field.caption.isEmpty()) {
            line->addWidget(new QLabel(field.caption, owner));
        }
        // Every field gets a control, registered under its name, so control() finds one for each
        // described field.
        QWidget* control = buildControl(field, owner);
        const bool shortEdit = keepShortEditWidth(control);
        // The control takes the line's stretch unless a description label follows it, it stands
        // beside another, or it is a short edit kept at its width.
        line->addWidget(control, hasLabel(field.editor) || beside || shortEdit ? 0 : 1);
        if (beside) {
            // Short edits side by side keep their own widths.
            line->setStretch(0, 0);
            for (int i = 0; i < line->count(); ++i)
                keepShortEditWidth(line->itemAt(i)->widget());
            line->addStretch(1);
        }
        // The maps of pick buttons and labels are keyed by the field name in upper case.
        const QString key = field.field.toUpper();
        // An explicit pickButton setting overrides the default of the editor kind.
        if (field.pickButton.value_or(hasPickButton(field.editor))) {
            auto* pickButton = new QToolButton(owner);
            pickButton->setObjectName(QStringLiteral("Btn") + field.field);
            pickButton->setText(QStringLiteral("..."));
            pickButton->setAutoRaise(true);
            pickButton->setFocusPolicy(Qt::NoFocus);
            line->addWidget(pickButton);
            m_pickButtons.insert(key, pickButton);
            const QString name = field.field;
            // The name is captured, not the description, so the click picks by name.
            connect(pickButton, &QToolButton::clicked, this, [this, name] { pick(name); });
        }
        if (field.calendar)
            line->addWidget(calendarButton(field.field));
        // Only the field named by the attachment (ignoring case) gets the attach button.
        if (m_description.attachment && m_description.attachment->field.compare(field.field, Qt::CaseInsensitive) == 0) {
            m_attachButton = new QToolButton(this);
            m_attachButton->setObjectName(QStringLiteral("BtnArq"));
            m_attachButton->setText(QStringLiteral("..."));
            m_attachButton->setFocusPolicy(Qt::NoFocus);
            line->addWidget(m_attachButton);
            connect(m_attachButton, &QToolButton::clicked, this, [this] { attach(); });
        }
        if (field.unbound) {
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                const QString name = field.field;
                // activated fires only on a user's choice, so setCurrentIndex in
                // refreshUnboundLists never writes back into the data; the description is looked
                // up again by name when the signal fires.
                connect(combo, &QComboBox::activated, this, [this, name](int index) {
                    if (const FieldDescription* f = m_description.field(name))
                        unboundListChosen(*f, index);
                });
            }
        }
        if (hasLabel(field.editor)) {
            auto* label = new QLabel(owner);
            label->setObjectName(QStringLiteral("Lab") + field.field);
            if (field.emphasisedDescription)
                label->setStyleSheet(QStringLiteral("color: green; font-weight: bold; font-style: italic;"));
            line->addWidget(label, 1);
            m_labels.insert(key, label);
        }
        // Dates and amounts are checked when their edit is left, through typedValueLeft.
        if (field.kind == ValueKind::Date || field.kind == ValueKind::Amount) {
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                const QString name = field.field;
                connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] { typedValueLeft(name, edit); });
            }
        }
        if (!field.lookup.isEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                const QString name = field.field;
                connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
                    // A disabled edit, or one left while showRecord is filling the controls, does
                    // not look up its code.
                    if (edit->isEnabled() && !m_showingRecord)
                        codeEditLeft(name);
                });
            }
        }
        if (!beside) {
            if (columnsOf.contains(grid)) {
                // A line of the panel or a tab goes to its columns, which arrange it later; a
                // frame line is placed now.
                m_fieldPanels[columnsOf.value(grid)].addLine(caption, line);
            } else {
                // A frame's fields stand in one column.
                grid->addWidget(caption, rows.value(grid), 0);
                grid->addLayout(line, rows.value(grid), 1);
                // The frame's next line goes one row lower, so its fields follow in description
                // order.
                rows[grid] = rows.value(grid) + 1;
            }
        }
        previousLine = line;
        lines << line;
    }
    // The stretches are added only now because fields placed beside a line can still add to it.
    for (QHBoxLayout* line : lines)
        endWithStretch(line);
    layout->addLayout(panel);
    if (m_tabs)
        layout->addWidget(m_tabs);
    // One column to start with; the first show may widen them to fit the room.
    for (FieldColumns& columns : m_fieldPanels)
        columns.arrange(1);

    buildGrid();
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = makeButton(QStringLiteral("Confirmar"), QStringLiteral("BtnConfirmar"), this);
    ui::setTag(ok, 2);
    // "Confirmar" starts disabled.
    ok->setEnabled(false);
    m_close = makeButton(QStringLiteral("Fecha&r"), QStringLiteral("BtnFechar"), this);
    if (m_description.messageStyle != MessageStyle::StandardDialog)
        ui::setTag(m_close, 2);
    bottom->addWidget(ok);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    // The unbound lists are shown again only when the controller reports the confirmation done.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_controller->confirm())
            refreshUnboundLists();
    });
    connect(m_close, &QPushButton::clicked, this, [this] { m_controller->close(); });
    // A starting size; the first show fits the window to its fields and grid.
    resize(820, 600);
}

QToolButton* RegisterForm::calendarButton(const QString& field)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Cal") + field);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    // The calendar is built on each click, as a popup deleted when closed, so nothing is kept
    // between clicks.
    connect(button, &QToolButton::clicked, this, [this, field, button] {
        auto* edit = qobject_cast<QLineEdit*>(control(field));
        auto* calendar = new QCalendarWidget(this);
        calendar->setWindowFlags(Qt::Popup);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        // An empty date opens on the fiscal year, as the generation window's does.
        const QDate typed = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
        // A typed valid date passes 0 as the year; an empty or unreadable one passes the fiscal
        // year, and both pass today.
        calendar->setSelectedDate(calendarStartDay(typed, QDate::currentDate(), typed.isValid() ? 0 : fiscalYear()));
        // A clicked day goes into the edit in the same dd/MM/yyyy form the edit is read in, and
        // closes the popup.
        connect(calendar, &QCalendarWidget::clicked, this, [edit, calendar](const QDate& date) {
            edit->setText(date.toString(QStringLiteral("dd/MM/yyyy")));
            calendar->close();
        });
        calendar->move(button->mapToGlobal(QPoint(0, button->height())));
        calendar->show();
    });
    return button;
}

int RegisterForm::fiscalYear()
{
    const auto client = m_environment.queries().firstRow(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
    // No row, an empty row, or text that is not a number (toInt then gives 0) all give 0.
    return client && !client->isEmpty() ? client->first().asText().trimmed().toInt() : 0;
}

QWidget* RegisterForm::buildControl(const FieldDescription& field, QWidget* parent)
{
    QWidget* control = createFieldControl(field, parent);
    // Object name "Ed" plus the field, with the field name also kept as a property of the control.
    control->setObjectName(QStringLiteral("Ed") + field.field);
    control->setProperty(ui::dataFieldProperty, field.field);
    if (!field.hint.isEmpty())
        control->setToolTip(QString(field.hint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (field.navigates)
        installNavigationKeys(control, this);
    // Registered under the upper-case name, like the pick buttons and labels.
    m_controls.insert(field.field.toUpper(), control);
    return control;
}

void RegisterForm::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new data::RecordSetModel(&m_data.recordSet(), this);
    m_grid->setModel(m_model);
    // A plain grid keeps the view's own delegate; the others paint highlight only or stripes, with
    // any column colours of the description by column index.
    if (m_description.gridLook != GridLook::Plain) {
        auto* rows = new ui::GridRowDelegate(m_grid, m_description.gridLook == GridLook::HighlightOnly
                                                         ? ui::GridRowDelegate::Mode::HighlightOnly
                                                         : ui::GridRowDelegate::Mode::Striped);
        for (int c = 0; c < m_description.grid.size(); ++c)
            if (m_description.grid[c].colour)
                rows->setColumnBackground(c, ui::fromWindowsColor(*m_description.grid[c].colour));
        m_grid->setItemDelegate(rows);
    }
    // The grid only shows and chooses rows: one whole row at a time, never edited in place.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    if (m_description.doubleClickAlters) {
        connect(m_grid, &QTableView::doubleClicked, this, [this] { m_controller->alter(); });
        // Enter is the double click of the keyboard: the grid says the click
        // and the double click on the current row, so that what the window
        // does on each (the lists of the row clicked, "Alterar" and what a
        // window adds to it) happens as with the mouse.
        ui::openOnEnter(*m_grid, [this] {
            // clicked is sent before doubleClicked so the unbound lists show the row before
            // "Alterar" runs, as with the mouse.
            const QModelIndex current = m_grid->currentIndex();
            emit m_grid->clicked(current);
            emit m_grid->doubleClicked(current);
        });
    }
    connect(m_grid, &QTableView::clicked, this, [this] { refreshUnboundLists(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { syncCurrentRow(); });
    // The record set's moves reach the grid; the row test keeps a move the grid already shows from
    // being set again.
    connect(&m_data.recordSet(), &data::RecordSet::currentChanged, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount() && m_grid->currentIndex().row() != row)
            m_grid->setCurrentIndex(m_model->index(row, 0));
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                data::RecordSet& rs = m_data.recordSet();
                // While a record is edited the grid's row changes do not move the record set or
                // overwrite the controls.
                if (!current.isValid() || m_controller->mode() == Mode::Edit)
                    return;
                // Record numbers count from 1 and grid rows from 0: row 0 sets record 1.
                if (rs.currentRow() != current.row())
                    rs.setRecNo(current.row() + 1);
                showRecord();
                refreshDescriptions();
            });
}

void RegisterForm::syncCurrentRow()
{
    // After a model reset the grid shows the record set's current row again, if that row exists.
    const int row = m_data.recordSet().currentRow();
    if (row >= 0 && row < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

QPushButton* RegisterForm::addTopButton(const QString& caption, const QString& objectName)
{
    auto* b = makeButton(caption, objectName, this);
    // Inserted at count() - 1, which is the stretch added in buildUi, so added buttons keep to the
    // left.
    m_topBar->insertWidget(m_topBar->count() - 1, b);   // before the stretch
    return b;
}

QPushButton* RegisterForm::button(const QString& objectName) const
{
    // The first descendant push button with that object name, or null.
    return findChild<QPushButton*>(objectName);
}

const LookupDescription* RegisterForm::lookupOf(const QString& field) const
{
    const FieldDescription* f = m_description.field(field);
    // Null when the field is unknown or has no lookup.
    return f && !f->lookup.isEmpty() ? m_description.lookupNamed(f->lookup) : nullptr;
}

LookupContext RegisterForm::lookupContext()
{
    // The queries, the standard files and this form, as the lookups' describe functions take them.
    return {m_environment.queries(), m_files, *this};
}

void RegisterForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The rest runs on the first show only, since the environment's folders and the data are
    // needed.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    bool usesFiles = false;
    // The standard files folder is set only when some lookup reads a file or some list loads its
    // items from one.
    for (const LookupDescription& l : m_description.lookups)
        usesFiles = usesFiles || !l.file.isEmpty();
    for (const FieldDescription& f : m_description.fields)
        usesFiles = usesFiles || bool(f.loadItems);
    if (usesFiles) {
        QString folder = m_environment.standardFilesFolder();
        // The description may move the folder, but only when the environment gives one.
        if (m_description.standardFilesFolder && !folder.isEmpty())
            folder = m_description.standardFilesFolder(m_environment.queries(), folder);
        m_files.setFolder(folder);
    }
    if (m_description.attachment) {
        m_notesFolder = reg::attachmentsFolder(m_environment.dataFolder());
        prepareAttachmentsFolder(m_notesFolder);
    }
    // The controller's own start comes before the lists are loaded and the record shown.
    m_controller->shown();
    if (m_tabs)
        m_tabs->setCurrentIndex(0);
    loadListItems();
    // Lists filled from a file now show the current row's value.
    showRecord();
    refreshUnboundLists();
    QStringList columns;
    for (const GridColumn& c : m_description.grid)
        columns << c.field;
    // Without grid columns in the description, every field becomes a column.
    if (columns.isEmpty())
        for (const FieldDescription& f : m_description.fields)
            columns << f.field;
    m_model->setColumns(columns);
    // Amounts read the same in every grid: their edit's picture, or
    // thousands grouped and two decimals.
    m_model->setDisplayFormatter([this](const data::FieldDef& column, const Value& value) {
        const FieldDescription* f = m_description.field(column.name);
        // A null value, or a field with neither amount kind nor display format, keeps the model's
        // usual text.
        if (f && (f->kind == ValueKind::Amount || !f->displayFormat.isEmpty()) && !value.isNull())
            return Regional::current().formatFloat(f->displayFormat.isEmpty() ? amountPicture : f->displayFormat,
                                                   value.asDecimal());
        return data::RecordSetModel::displayText(column, value);
    });
    for (int i = 0; i < m_description.grid.size(); ++i)
        if (!m_description.grid[i].title.isEmpty())
            m_model->setColumnTitle(i, m_description.grid[i].title);
    // Selects the current record's row, or the first row when the record set has none current.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(std::max(0, m_data.recordSet().currentRow()), 0));
    // The grid is kept tall enough for gridRowsKept rows whatever the fitting does.
    m_grid->setMinimumHeight(ui::gridHeightForRows(m_grid, gridRowsKept));
    const int gridColumnsWidth = sizeGridColumns();
    // A part of a window of several registers is placed by that window.
    if (isWindow()) {
        fitWindow(gridColumnsWidth);
    } else if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // A child window of the main window: the room inside its frame.
        QSize room = frame->mdiArea() ? frame->mdiArea()->viewport()->size() : frame->size();
        if (frame->layout())
            room = room.shrunkBy(frame->layout()->contentsMargins());
        fitFields(room);
    }
}

int RegisterForm::sizeGridColumns()
{
    // Each column as wide as its heading and values (within reason).
    QHeaderView* header = m_grid->horizontalHeader();
    // Example: a 0 that is 7 px wide caps a column at 280 px, so 100 px of contents give 108 px
    // and 300 px give 280 px.
    const int widest = 40 * m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int columns = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_grid->resizeColumnToContents(c);
        // Eight pixels beyond the contents, within the cap; the widths are summed for fitWindow.
        header->resizeSection(c, std::min(header->sectionSize(c) + 8, widest));
        columns += header->sectionSize(c);
    }
    return columns;
}

void RegisterForm::fitWindow(int gridColumnsWidth)
{
    const QRect area = ui::availableAreaFor(this);
    const QSize room = ui::roomFor(this);
    const QSize before = size();
    // The window width not taken by the grid's columns: the window less the viewport, plus a
    // vertical scroll bar and 4 px.
    const int frame = width() - m_grid->viewport()->width() + m_grid->verticalScrollBar()->sizeHint().width() + 4;
    fitFields(room);
    // As wide as the fields and the grid's columns want (the whole room for
    // fields in columns) and as tall as the grid's rows want, within the room.
    const int extraRows = std::max(0, int(m_model->rowCount()) - gridRowsKept);
    // Several field columns take the whole room's width; one column takes the widest of the
    // current width, the grid's columns with their frame, and the layout's wish.
    const int wanted = m_fieldColumns > 1
        ? room.width()
        : std::max({before.width(), gridColumnsWidth + frame, layout()->totalSizeHint().width()});
    // Each row beyond those kept adds a row's height: 15 more rows of 20 px add 300 px to the
    // least height.
    const int tall = std::max(before.height(), leastHeight() + extraRows * m_grid->verticalHeader()->defaultSectionSize());
    // Neither width nor height exceeds the room.
    const QSize fitted = QSize(wanted, tall).boundedTo(room);
    const bool resized = fitted != size();
    if (resized)
        resize(fitted);
    // Centred on a visible owner when the description asks for it; otherwise centred on the screen
    // area only when the size changed.
    const QWidget* owner = m_description.centredOnOwner ? parentWidget() : nullptr;
    if (owner && owner->isVisible())
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    else if (resized)
        move(area.center() - rect().center());
}

void RegisterForm::fitFields(const QSize& room)
{
    arrangeFields(1);
    // Starting from one column, a column is added while the fields are too tall; widenFields stops
    // the loop when no more columns fit or help.
    while (leastHeight() > room.height() && widenFields(room.width())) {
    }
}

int RegisterForm::leastHeight()
{
    // Activated first so the minimum reflects the latest arrangement.
    layout()->activate();
    return layout()->totalMinimumSize().height();
}

void RegisterForm::arrangeFields(int columns)
{
    // Column counts below 1 become 1.
    m_fieldColumns = std::max(1, columns);
    for (FieldColumns& panel : m_fieldPanels)
        panel.arrange(m_fieldColumns);
    // The tabs' pages are laid out by their own layouts: the tabs ask again.
    if (m_tabs)
        m_tabs->updateGeometry();
    layout()->invalidate();
}

bool RegisterForm::widenFields(int width)
{
    int lines = 0;
    for (const FieldColumns& panel : m_fieldPanels)
        lines = std::max(lines, panel.lineCount());
    // More columns than the longest panel's lines cannot shorten anything.
    if (m_fieldColumns >= lines)
        return false;
    // Example: at 3 columns with panels of 12 and 5 lines, 4 are tried; a minimum width of 900 px
    // in an 800 px room takes it back to 3 and ends the widening.
    arrangeFields(m_fieldColumns + 1);
    layout()->activate();
    if (layout()->totalMinimumSize().width() <= width)
        return true;
    arrangeFields(m_fieldColumns - 1);
    layout()->activate();
    return false;
}

void RegisterForm::applyMode(Mode mode)
{
    if (mode == Mode::Edit)
        ui::enterEditMode(this);
    else
        ui::enterBrowseMode(this);
    // The attach button works in edit mode, or in browse mode when the attachment allows it.
    if (m_attachButton)
        m_attachButton->setEnabled(mode == Mode::Edit || m_description.attachment->inBrowseMode);
    // The register's own code and the read-only fields are never edited.
    for (const FieldDescription& f : m_description.fields)
        if (f.editor == Editor::Code || f.readOnly)
            control(f.field)->setEnabled(false);
}

void RegisterForm::setCloseButton(const QString& caption, bool enabled)
{
    m_close->setText(caption);
    m_close->setEnabled(enabled);
}

void RegisterForm::focusField(const QString& field)
{
    // An unknown field is ignored.
    QWidget* c = control(field);
    if (!c)
        return;
    // The control's tab comes to the front first.
    if (m_tabs)
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(c))
                m_tabs->setCurrentIndex(i);
    // The tab is shown even for a disabled control, which then gets no focus.
    if (!c->isEnabled())
        return;
    // A radio group takes the focus on its chosen item, or its first.
    if (const QButtonGroup* buttons = radioButtons(c)) {
        // A group without buttons gives null and takes no focus.
        QAbstractButton* target = buttons->checkedButton() ? buttons->checkedButton() : buttons->buttons().value(0);
        if (target)
            target->setFocus(Qt::OtherFocusReason);
        return;
    }
    c->setFocus(Qt::OtherFocusReason);
}

QString RegisterForm::controlText(const QString& field) const
{
    const FieldDescription* f = m_description.field(field);
    QWidget* c = control(field);
    // An unknown field or one without control gives empty text (or a null value below).
    return f && c ? fieldControlText(*f, c) : QString();
}

Value RegisterForm::controlValue(const QString& field) const
{
    const FieldDescription* f = m_description.field(field);
    QWidget* c = control(field);
    return f && c ? fieldControlValue(*f, c) : Value();
}

void RegisterForm::setControlText(const QString& field, const QString& text)
{
    // Only line edits take text; other controls are left as they are.
    if (auto* edit = qobject_cast<QLineEdit*>(control(field)))
        edit->setText(text);
}

void RegisterForm::loadListItems()
{
    for (const FieldDescription& f : m_description.fields) {
        auto* combo = qobject_cast<QComboBox*>(control(f.field));
        // Lists are loaded only for fields with an item loader, a combo box control and a known
        // files folder.
        if (!f.loadItems || !combo || m_files.folder().isEmpty())
            continue;
        // Signals are blocked so clearing and filling the list is not taken for a choice.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const ListItem& item : f.loadItems(m_files))
            combo->addItem(item.text, item.storedValue());
        // No item is chosen; showRecord and refreshUnboundLists set the value afterwards.
        combo->setCurrentIndex(-1);
    }
}

void RegisterForm::refreshUnboundLists()
{
    // The description's hook runs before any list is set.
    if (m_beforeListsRefresh)
        m_beforeListsRefresh(*this);
    for (const FieldDescription& f : m_description.fields) {
        auto* combo = qobject_cast<QComboBox*>(control(f.field));
        if (!f.unbound || !combo)
            continue;
        const Value v = m_data.value(f.field);
        // A null value chooses the field's item for empty when the list has that many items, else
        // none.
        int index = v.isNull() && f.itemForEmpty < combo->count() ? f.itemForEmpty : -1;
        if (!v.isNull()) {
            // The value is matched against the items' stored data as text: an integer 3 looks for
            // "3"; no match leaves no item chosen.
            const QString stored = f.kind == ValueKind::Integer ? QString::number(v.asInt()) : v.asText();
            index = combo->findData(stored);
        }
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
}

void RegisterForm::unboundListChosen(const FieldDescription& field, int index)
{
    auto* combo = qobject_cast<QComboBox*>(control(field.field));
    // Nothing is written for no item, for an item with empty text, or while the data are only
    // browsed.
    if (!combo || index < 0 || combo->itemText(index).isEmpty() || m_data.state() == data::EditState::Browse)
        return;
    // The item's stored data go through fieldValueOf before reaching the field.
    m_data.setValue(field.field, fieldValueOf(field, Value(combo->itemData(index).toString())));
}

void RegisterForm::attach()
{
    if (!m_description.attachment)
        return;
    // A form-supplied chooser replaces the file dialog when set.
    const QString chosen = m_chooseFile ? m_chooseFile(this, attachmentDialogFilter)
                                        : QFileDialog::getOpenFileName(this, QString(), QString(), attachmentDialogFilter);
    // A cancelled choice gives an empty name and attaches nothing.
    if (chosen.isEmpty())
        return;
    const AttachResult result = attachFile(*m_description.attachment, *this, chosen, m_notesFolder);
    // Only a copied file puts its name into the attachment field.
    if (result.outcome == AttachOutcome::Copied)
        setControlText(m_description.attachment->field, result.name);
}

void RegisterForm::showValue(const FieldDescription& field, const Value& value)
{
    // A field without control shows nothing.
    if (QWidget* c = control(field.field))
        setFieldControlValue(field, c, value);
}

void RegisterForm::showRecord()
{
    // Set while the controls are filled so the leave handlers ignore what this writes; unbound
    // fields are left to refreshUnboundLists.
    m_showingRecord = true;
    for (const FieldDescription& f : m_description.fields)
        if (!f.unbound)
            showValue(f, m_data.value(f.field));
    m_showingRecord = false;
}

void RegisterForm::refreshDescriptions()
{
    for (const FieldDescription& f : m_description.fields) {
        QLabel* label = descriptionLabel(f.field);
        const LookupDescription* lookup = lookupOf(f.field);
        // Only fields with a description label and a lookup that can describe.
        if (!label || !lookup || !lookup->describe)
            continue;
        label->clear();
        // A lookup reading a file is described only when the files folder is known; no description
        // leaves the label empty.
        if (lookup->file.isEmpty() || !m_files.folder().isEmpty())
            label->setText(lookup->describe(lookupContext(), controlText(f.field)).value_or(QString()));
    }
}

void RegisterForm::setFieldValue(const QString& field, const Value& value)
{
    const FieldDescription* f = m_description.field(field);
    if (!f)
        return;
    // The data take the value only outside browse mode; the control shows it either way.
    if (m_data.state() != data::EditState::Browse)
        m_data.setValue(f->field, value);
    showValue(*f, value);
}

void RegisterForm::switchField(const QString& field, bool on)
{
    QWidget* c = control(field);
    if (!c)
        return;
    c->setEnabled(on);
    QPalette palette = c->palette();
    // A switched-off control also gets the browse grey background; switched on, the application's
    // usual one.
    palette.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                        : ui::fromWindowsColor(ui::colors::browseGrey));
    c->setPalette(palette);
    // The field's pick button follows the control.
    if (QToolButton* b = pickButton(field))
        b->setEnabled(on);
}

void RegisterForm::onLeave(const QString& field, std::function<void(RegisterForm&)> step)
{
    auto* edit = qobject_cast<QLineEdit*>(control(field));
    if (!edit)
        return;
    // The step runs only on leaving an enabled edit in edit mode, and not while showRecord writes;
    // steps registered for one field all run, in the order they were added, after the checks
    // connected in buildUi.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, step = std::move(step)] {
        if (edit->isEnabled() && !m_showingRecord && m_controller->mode() == Mode::Edit)
            step(*this);
    });
}

void RegisterForm::typedValueLeft(const QString& field, QLineEdit* edit)
{
    // m_checkingTyped stops a second check while the refusal below is shown.
    if (!edit->isEnabled() || m_showingRecord || m_checkingTyped || m_controller->mode() != Mode::Edit)
        return;
    // Going to "Confirmar" leaves the test to it; going to the cancel
    // button discards the value anyway.
    const QWidget* next = QApplication::focusWidget();
    if (next && (next == m_close || next == button(QStringLiteral("BtnConfirmar"))))
        return;
    // No problem means the value stands and nothing is shown.
    const std::optional<QString> problem = m_controller->typedValueProblem(field);
    if (!problem)
        return;
    // The box takes the focus from the edit: that is no second leave.
    m_checkingTyped = true;
    // The guard clears the flag however refuseTypedValue returns.
    const auto done = qScopeGuard([this] { m_checkingTyped = false; });
    m_controller->refuseTypedValue(field, *problem);
}

void RegisterForm::codeEditLeft(const QString& field)
{
    const LookupDescription* lookup = lookupOf(field);
    // m_looking stops a second lookup while a pick window of this one is open.
    if (!lookup || !lookup->describe || m_looking)
        return;
    // The pick window takes the focus from the edit; that is no second leave.
    m_looking = true;
    const auto done = qScopeGuard([this] { m_looking = false; });
    QLabel* label = descriptionLabel(field);
    if (label)
        label->clear();
    // A code its column cannot hold is no row's code: it is not looked up,
    // and the pick opens as for any code not found ("Confirmar" refuses it
    // when the pick is cancelled).
    if (m_controller->typedValueProblem(field)) {
        // The code is not described; the pick window opens as for an unknown code.
        pick(field);
        return;
    }
    // A null result is a code not found, or a file that could not be read.
    const std::optional<QString> description = lookup->describe(lookupContext(), controlText(field));
    // A standard file that cannot be read has been reported; its pick window
    // would read it too.
    if (!description && !lookup->file.isEmpty() && m_files.isUnreadable(lookup->file))
        return;
    // A code not found opens the pick window; a found one shows its description in the label, if
    // the field has one.
    if (!description) {
        pick(field);
        return;
    }
    if (label)
        label->setText(*description);
}

QString RegisterForm::lookupSource(const LookupDescription& lookup) const
{
    // A lookup on a standard file picks from its path; otherwise from its SQL.
    return lookup.file.isEmpty() ? lookup.pickSql : m_files.pathOf(lookup.file);
}

bool RegisterForm::pick(const QString& field)
{
    const LookupDescription* lookup = lookupOf(field);
    if (!lookup)
        return false;
    const pick::PickConfig config = pick::configFor(lookup->pickWindow, lookup->pickTitle, lookupSource(*lookup));
    pick::PickWindow window(config, m_environment, this);
    QList<QPair<QString, QString>> reads = lookup->reads;
    // The lookup named "LEI" reads number and year into the law fields of the description when it
    // has one, instead of its own reads.
    if (lookup->name == QLatin1String("LEI") && m_description.law)
        reads = {{QStringLiteral("LEI_NUMERO"), m_description.law->numberField},
                 {QStringLiteral("lei_ano"), m_description.law->yearField}};
    // A standard file without a column the row picked would give: nothing
    // could be picked from it.
    QStringList readColumns;
    for (const auto& read : reads)
        readColumns << read.first;
    // Missing columns are reported, the field takes the focus again and nothing is picked.
    if (const QString missing = window.missingColumnMessage(readColumns); !missing.isEmpty()) {
        msg::box(missing, QStringLiteral("Atenção"), msg::Icon::Warning);
        focusField(field);
        return false;
    }
    const bool chosen = pick::runPick(window);
    if (chosen) {
        // A pick in browse mode starts editing the current record, but only when there is one.
        if (m_data.state() == data::EditState::Browse && m_data.recordCount() > 0)
            m_data.edit();
        // Each read copies a column of the chosen row into its target field; unknown targets are
        // skipped.
        for (const auto& [column, target] : reads) {
            const FieldDescription* f = m_description.field(target);
            if (!f)
                continue;
            const Value v = fieldValueOf(*f, window.chosen(column));
            // Still in browse mode (no records), the value is only shown.
            if (m_data.state() != data::EditState::Browse)
                m_data.setValue(target, v);
            showValue(*f, v);
        }
        refreshDescriptions();
    }
    // After a choice the focus goes to the lookup's next field when it names one; otherwise back
    // to the field.
    focusField(chosen && !lookup->focusAfterPick.isEmpty() ? lookup->focusAfterPick : field);
    return chosen;
}

void RegisterForm::closeWindow()
{
    // A child window of the main window closes with its frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->close();
        return;
    }
    // A window of its own ends as accepted.
    done(Accepted);
}

} // namespace reg
