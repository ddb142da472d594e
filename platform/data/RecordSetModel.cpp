/*
 * Adapts a record set to a Qt table model. Model columns map to record-set fields through
 * m_fields, which mapColumns rebuilds from the wanted names or from every field that is not
 * hidden. The record set's reset, insert, remove, move and change signals are passed on to the
 * matching begin/end model calls, so views stay in step. data reads each cell on demand,
 * formatting it with the replaceable formatter for display and with editValue for editing. setData
 * turns an edit back into a Value with valueFromEdit and checks it with refusalOf; it then
 * positions, edits and posts the row, or emits valueRefused instead.
 */
#include "platform/data/RecordSetModel.h"

#include "platform/db/EmptyColumn.h"
#include "platform/text/CodePoint.h"
#include "platform/text/Cp1252.h"
#include "platform/text/PlainFloat.h"
#include "platform/text/Regional.h"
#include "platform/text/TypedDate.h"

namespace data {

RecordSetModel::RecordSetModel(RecordSet* recordSet, QObject* parent)
    : QAbstractTableModel(parent), m_rs(recordSet), m_formatter(&RecordSetModel::displayText)
{
    // Columns are mapped before any signal is connected, so a view attached right away already
    // sees the column count.
    mapColumns();
    connectRecordSet();
}

void RecordSetModel::connectRecordSet()
{
    // With no record set the model stays empty: rowCount answers 0 and no signal is passed on.
    if (!m_rs) return;
    connect(m_rs, &RecordSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(m_rs, &RecordSet::wasReset, this, [this] {
        // A reset may bring new columns, so the mapping is rebuilt before endResetModel lets views
        // query again.
        mapColumns();
        endResetModel();
    });
    connect(m_rs, &RecordSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(m_rs, &RecordSet::rowInserted, this, [this] { endInsertRows(); });
    connect(m_rs, &RecordSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_rs, &RecordSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(m_rs, &RecordSet::rowAboutToMove, this,
            [this](int from, int to) { beginMoveRows({}, from, from, {}, to > from ? to + 1 : to); });
    connect(m_rs, &RecordSet::rowMoved, this, [this] { endMoveRows(); });
    connect(m_rs, &RecordSet::rowChanged, this, [this](int row) {
        // With no shown columns the last column would be -1, so no change is reported.
        if (!m_fields.isEmpty()) emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
    });
    // Once the record set is gone the QPointer is null; clearing the mapping inside a reset makes
    // views drop every row and column.
    connect(m_rs, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_fields.clear();
        endResetModel();
    });
}

void RecordSetModel::mapColumns()
{
    // Field indexes change when the record set's columns do, so the mapping is always rebuilt from
    // scratch.
    m_fields.clear();
    if (!m_rs) return;
    if (m_wanted.isEmpty()) {
        for (int f = 0; f < m_rs->fieldCount(); ++f)
            if (!m_rs->field(f).hidden) m_fields.append(f);
        return;
    }
    // Names the record set does not know are skipped, so there may be fewer columns than wanted
    // names; the columns follow the list's order.
    for (const QString& name : m_wanted) {
        const int f = m_rs->fieldIndex(name);
        if (f >= 0) m_fields.append(f);
    }
}

void RecordSetModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_wanted = fieldNames;
    mapColumns();
    endResetModel();
}

void RecordSetModel::setColumnTitle(int column, const QString& title)
{
    // Titles are keyed by model column, not by field, so after setColumns a title stays on its
    // position.
    m_titles.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordSetModel::setColumnRequired(int column)
{
    // No signal is emitted: the mark only matters when refusalOf checks a later edit.
    m_requiredColumns.insert(column);
}

int RecordSetModel::fieldOfColumn(int column) const
{
    // With three shown columns, column 3 or -1 gives -1.
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

int RecordSetModel::columnOfField(const QString& name) const
{
    if (!m_rs) return -1;
    // An unknown name gives fieldIndex -1, which m_fields never holds, so unknown and unshown
    // fields both give -1.
    return int(m_fields.indexOf(m_rs->fieldIndex(name)));
}

void RecordSetModel::setDisplayFormatter(Formatter formatter)
{
    // An empty function falls back to displayText, so m_formatter is never empty when data calls
    // it.
    m_formatter = formatter ? std::move(formatter) : Formatter(&RecordSetModel::displayText);
    // Any cell may now read differently, so the whole table is reported changed; an empty table is
    // skipped, since index(-1, -1) would be invalid.
    if (rowCount() && columnCount()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString RecordSetModel::displayText(const FieldDef& field, const Value& value)
{
    const Regional& r = regional();
    switch (value.kind()) {
    case Value::Kind::Null: return {};
    case Value::Kind::Decimal: {
        const Decimal d = value.asDecimal();
        // Shows the larger of the value's own scale and the field's declared decimals, then strips
        // the grouping separators. A value with scale 1 in a 2-decimal field shows two decimals.
        return r.formatNumber(d, std::max(d.scale(), field.decimals)).remove(r.thousandSeparator());
    }
    case Value::Kind::Float: return floatformat::plainFloatToStr(value.asDouble(), r.separators());
    case Value::Kind::Date: return r.dateToStr(value.asDate());
    case Value::Kind::Time: return value.asTime().toString(QStringLiteral("HH:mm:ss"));
    case Value::Kind::DateTime: return r.dateTimeToStr(value.asDateTime());
    case Value::Kind::Bytes: return QStringLiteral("(BLOB)");
    default: return value.asText();
    }
}

QVariant RecordSetModel::editValue(const FieldDef& field, const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        // An empty date cell is still a date cell: its editor is the date edit
        // (and so for date-time and time cells).
        switch (field.kind) {
        case FieldKind::Date: return QVariant(QMetaType::fromType<QDate>());
        case FieldKind::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
        case FieldKind::Time: return QVariant(QMetaType::fromType<QTime>());
        default: return QVariant();
        }
    case Value::Kind::Bool: return value.asBool();
    case Value::Kind::Int: return qlonglong(value.asInt());
    case Value::Kind::Float: return value.asDouble();
    case Value::Kind::Date: return value.asDate();
    case Value::Kind::Time: return value.asTime();
    case Value::Kind::DateTime: return value.asDateTime();
    case Value::Kind::Bytes: return value.asBytes();
    // Decimals go to the editor as their display text, not as a double, so no digits are lost;
    // valueFromEdit reads that text back for a Decimal field.
    case Value::Kind::Decimal: return displayText(field, value);
    default: return value.asText();
    }
}

namespace {

bool isDateKind(FieldKind kind)
{
    return kind == FieldKind::Date || kind == FieldKind::DateTime || kind == FieldKind::Time;
}

// A date, date-time or time typed into its cell; no digits: null; a text
// that makes none stays text, to be refused.
Value typedDateValue(FieldKind kind, const QString& text)
{
    using typeddate::TypedDate;
    // Date and DateTime fields have their own readers; any other kind reaching here is read as a
    // time.
    const TypedDate typed = kind == FieldKind::Date ? typeddate::read(text)
                            : kind == FieldKind::DateTime ? typeddate::readDateTime(text)
                                                          : typeddate::readTime(text);
    switch (typed.kind) {
    case TypedDate::Kind::Empty: return {};
    case TypedDate::Kind::NoDate:
    case TypedDate::Kind::NoTime: return Value(text);
    case TypedDate::Kind::Date: break;
    }
    // Only a read date or time gets here; a Time field keeps the time, and a DateTime field joins
    // both.
    if (kind == FieldKind::Date) return Value(typed.date);
    if (kind == FieldKind::Time) return Value(typed.time);
    return Value(QDateTime(typed.date, typed.time));
}

} // namespace

Value RecordSetModel::valueFromEdit(const FieldDef& field, const QVariant& edited)
{
    // An invalid or null variant, such as a cleared date edit gives, becomes a null Value.
    if (!edited.isValid() || edited.isNull()) return {};
    switch (edited.typeId()) {
    case QMetaType::Bool: return Value(edited.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Value(std::int64_t(edited.toLongLong()));
    case QMetaType::Double: return Value(edited.toDouble());
    // An invalid date from the editor is stored as null.
    case QMetaType::QDate: return edited.toDate().isValid() ? Value(edited.toDate()) : Value();
    case QMetaType::QTime: return Value(edited.toTime());
    case QMetaType::QDateTime: return Value(edited.toDateTime());
    case QMetaType::QByteArray: return Value(edited.toByteArray());
    default: break;
    }
    // Any other type, usually a string, is read by the field's kind.
    const QString text = edited.toString();
    if (isDateKind(field.kind)) return typedDateValue(field.kind, text);
    // Blank input empties a non-text field; a text field keeps the blank text, which setData
    // treats as unchanged on a null cell.
    if (text.trimmed().isEmpty() && !isTextKind(field.kind)) return {};
    if (isIntegerKind(field.kind)) {
        bool whole = false;
        // The text is trimmed first because toLongLong fails on surrounding spaces; when it fails,
        // the text falls through and is kept as text.
        const qlonglong number = text.trimmed().toLongLong(&whole);
        if (whole) return Value(std::int64_t(number));
    }
    // Float fields are read through the regional decimal reader as well.
    if (field.kind == FieldKind::Decimal || field.kind == FieldKind::Float4 || field.kind == FieldKind::Float8) {
        if (const auto d = regional().strToDecimal(text.trimmed())) return Value(*d);
    }
    // Unreadable text stays text, so refusalOf can say why instead of storing null.
    return Value(text);
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() || !m_rs ? 0 : m_rs->recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    // Bounds are checked against the live record set, since a view may ask for a cell outside the
    // current counts.
    if (!m_rs || !index.isValid() || index.row() >= m_rs->recordCount() || index.column() >= m_fields.size()) return {};
    const int f = m_fields[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return m_formatter(m_rs->field(f), m_rs->value(index.row(), f));
    case Qt::EditRole:
        return editValue(m_rs->field(f), m_rs->value(index.row(), f));
    case Qt::TextAlignmentRole:
        // Numeric kinds are right-aligned; other kinds keep the view's default.
        return isNumericKind(m_rs->field(f).kind) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

// Why the column cannot keep `typed` as the user typed it; empty when it can.
// A longer text would be cut and more decimals rounded, so both are refused.
namespace {

// A text its column cannot keep as typed: longer than its width (a character
// beyond the basic plane counts once), or, in a column kept in Windows-1252,
// with a character the code page lacks, which would be stored as '?'.
QString textRefusal(const FieldDef& field, const QString& name, const QString& text)
{
    // Memo fields and fields of size 0 skip the length check.
    if (field.kind != FieldKind::Memo && field.size > 0 && text.toUcs4().size() > field.size)
        return QStringLiteral("Texto Inválido no Campo %1!\rInforme no máximo %2 caracteres.").arg(name).arg(field.size);
    // WideText columns skip the code-page check.
    if (field.kind == FieldKind::WideText)
        return {};
    const qsizetype at = cp1252::firstUnencodable(text);
    if (at < 0)
        return {};
    // The offending character is read as a whole code point, so a surrogate pair is named as one
    // character.
    const uint code = QStringView(text).mid(at).toUcs4().value(0);
    return QStringLiteral("Texto Inválido no Campo %1!\rO caractere \"%2\" (%3) não existe em Windows-1252 (ANSI), "
                          "a codificação em que o campo é gravado.")
        .arg(name, QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1), codepoint::name(code));
}

} // namespace

QString RecordSetModel::refusalOf(int column, const Value& typed) const
{
    // Only setData calls this, after flags has accepted the index, so the record set and the
    // column exist.
    const FieldDef& field = m_rs->field(m_fields[column]);
    const QString name = headerData(column, Qt::Horizontal).toString();
    // Empty text counts as empty as well as null, so clearing a required text cell is refused.
    const bool empty = typed.isNull() || (typed.kind() == Value::Kind::Text && typed.asText().isEmpty());
    if (empty && (field.required || m_requiredColumns.contains(column)))
        return db::emptyColumnText(name);
    if (isTextKind(field.kind) && typed.kind() == Value::Kind::Text) {
        if (const QString refusal = textRefusal(field, name, typed.asText()); !refusal.isEmpty())
            return refusal;
    }
    // A decimal that changes when rescaled to the field's decimals has more digits than the field
    // keeps: with 2 decimals, 1,505 is refused.
    if (field.kind == FieldKind::Decimal && typed.kind() == Value::Kind::Decimal
        && typed.asDecimal().rescaled(field.decimals) != typed.asDecimal())
        return QStringLiteral("Valor Inválido no Campo %1!\rInforme no máximo %2 casas decimais.").arg(name).arg(field.decimals);
    // Text left in a date, date-time or time field means valueFromEdit could not read it.
    if (isDateKind(field.kind) && typed.kind() == Value::Kind::Text) {
        // A date-time whose date is right but whose time of day is not is told as an hour.
        const bool noTime = field.kind == FieldKind::Time
            || (field.kind == FieldKind::DateTime
                && typeddate::readDateTime(typed.asText()).kind == typeddate::TypedDate::Kind::NoTime);
        return (noTime ? QStringLiteral("Hora Inválida no Campo %1!") : QStringLiteral("Data Inválida no Campo %1!")).arg(name);
    }
    return {};
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Invalid indexes, unshown columns and read-only cells carry no editable flag, so they are
    // rejected here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int f = m_fields[index.column()];
    // A cell left as it was is not written: the row stays unmodified.
    if (value == data(index, Qt::EditRole)) return true;
    // The edit is also compared after conversion, so a variant of another type that gives the same
    // Value is not written.
    const Value typed = valueFromEdit(m_rs->field(f), value);
    const Value stored = m_rs->value(index.row(), f);
    // Blank text typed into a null cell is no change.
    const bool stillEmpty = stored.isNull() && typed.kind() == Value::Kind::Text && typed.asText().isEmpty();
    if (typed == stored || stillEmpty) return true;
    // A refused value never reaches the record set, so no edit is opened.
    if (const QString refusal = refusalOf(index.column(), typed); !refusal.isEmpty()) {
        emit valueRefused(index, refusal);
        return false;
    }
    try {
        // setRecNo counts from 1, hence row + 1; the row is positioned, put in edit, given the
        // value and posted, in that order.
        m_rs->setRecNo(index.row() + 1);
        m_rs->edit();
        m_rs->setValue(f, typed);
        m_rs->post();
    } catch (const DataError&) {
        // The column's own words are for the developer; the user is told which field.
        m_rs->cancel();
        emit valueRefused(index, QStringLiteral("Valor Inválido no Campo %1!")
                                     .arg(headerData(index.column(), Qt::Horizontal).toString()));
        return false;
    }
    return true;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!m_rs || !index.isValid() || index.column() >= m_fields.size()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const FieldDef& field = m_rs->field(m_fields[index.column()]);
    // A cell is editable only when the record set and the field allow writing, and the field is
    // neither a lookup nor calculated.
    if (!m_rs->isReadOnly() && !field.readOnly && !field.isLookup() && !field.calculated) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical) return section + 1;
    // A title given with setColumnTitle wins over the field's own title.
    if (m_titles.contains(section)) return m_titles.value(section);
    const int f = fieldOfColumn(section);
    return f < 0 ? QVariant() : QVariant(m_rs->field(f).title());
}

} // namespace data
