/*
 * Turns the rows and columns of the grid's model into painted cells, and carries a value from a
 * cell into an editor and back. Painting picks colours from the row's kind and selection, lets the
 * screen's handler change or replace the drawing, then adds the default content and the grid
 * lines. For editing, createEditor makes a widget for the column's editor kind, setEditorData
 * fills it from the EditRole value, and setModelData reads it back through editorValue and writes
 * it if it differs. Check columns get no widget; editorEvent flips them in place. The editing
 * methods recognise a widget by its class, so a new editor class must be added to createEditor,
 * setEditorData and editorValue alike.
 */
#include "framework/ui/griddelegate.h"

#include "framework/ui/dateedit.h"
#include "framework/ui/gridmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <climits>

namespace torva::ui {

QColor gridColor(const GridStyleSheet* sheet, GridStyle GridStyleSheet::*style, bool text,
                 const QColor& fallback) {
    if (!sheet)
        return fallback;
    // The style arrives as a pointer to member, so one function serves the content, header,
    // indicator and other styles. The unsigned cast keeps the mask and shifts free of the sign
    // bit.
    const auto bits = static_cast<quint32>(text ? (sheet->*style).textColor : (sheet->*style).color);
    // Any bit set in the top byte means the value is not a plain colour, and the caller's fallback
    // is used.
    if ((bits & 0xFF000000u) != 0)
        return fallback;
    // Red sits in the low byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

namespace {

// A text editor with a button beside it; the button asks the screen (editButtonClicked).
class ButtonEdit : public QWidget {
public:
    explicit ButtonEdit(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btnEdit"));
        button->setText(QStringLiteral("…"));
        // Were the button to take the focus on a click, the line edit would lose it, and the
        // filter below would report that as the whole editor losing focus.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(edit, 1);
        row->addWidget(button);
        // Focus given to the wrapper lands in the line edit, so typing works as soon as the editor
        // opens.
        setFocusProxy(edit);
        edit->installEventFilter(this);
    }
    QLineEdit* edit;
    QToolButton* button;

protected:
    // The grid commits an editor when the editor itself loses the focus; here the inner edit has it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit && event->type() == QEvent::FocusOut) {
            // A copy is sent to the wrapper, where the view's delegate listens for its editors
            // losing focus; the original event still goes on to the line edit. The reason is kept
            // because Qt treats some focus losses, such as those caused by a popup, differently.
            QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent*>(event)->reason());
            QCoreApplication::sendEvent(this, &out);
        }
        return QWidget::eventFilter(watched, event);
    }
};

// Empty text counts as null, in step with editorValue, which returns null for an emptied text
// editor. A string of blanks does not count.
bool isNullish(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// The text an editor shows for a stored value.
QString editText(const QVariant& v) {
    if (v.isNull())
        return {};
    // Milliseconds are dropped here, so setModelData, which compares these texts, sees two
    // date-times within the same second as equal.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Fifteen significant digits hide binary rounding: a stored 0.1 + 0.2 shows as 0.3 and not
    // 0.30000000000000004.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Reads a date from a date-time, a date or text. A bare date becomes the start of that day, and
// text that fits no form gives an invalid QDateTime.
QDateTime dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // Eight characters are read as digits alone: 20240131 is 31 January 2024.
    if (s.size() == 8)
        return QDate::fromString(s, QStringLiteral("yyyyMMdd")).startOfDay();
    // QString::replace changes the string in place, so it works on a copy and s stays whole for
    // the second attempt below.
    QDateTime dt =
        QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    // If the time part cannot be read, the first ten characters may still hold a date: "2024-01-31
    // xx" gives midnight of that day.
    if (!dt.isValid())
        dt = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
    return dt;
}

// Counts the digit places after the point: "0.00" gives 2, "#,##0.0##" gives 3, "0.00%" gives 2
// since counting stops at the percent sign. A format without a point gives 0, and an empty one the
// fallback.
int decimalsOf(const QString& format, int fallback) {
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return format.isEmpty() ? fallback : 0;
    int n = 0;
    for (qsizetype i = dot + 1;
         i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

}  // namespace

GridDelegate::GridDelegate(GridTableView* view) : QStyledItemDelegate(view), view_(view) {
    styleChanged();
}

// Keeps the grid line colour so that paint need not ask the style for it at each cell. It must run
// again when the view's style changes, or the old colour stays.
void GridDelegate::styleChanged() {
    QStyleOptionViewItem option;
    option.initFrom(view_);
    lineColor_ = QColor::fromRgba(
        static_cast<QRgb>(view_->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view_)));
    if (!lineColor_.isValid())
        lineColor_ = view_->palette().color(QPalette::Mid);
}

// Text is trimmed and lowercased, then matched against five spellings, so the text "2" is unticked
// although the number 2 is ticked. Null is unticked.
bool GridDelegate::isTicked(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::QString: {
            const QString s = value.toString().trimmed().toLower();
            return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t") ||
                   s == QLatin1String("y") || s == QLatin1String("yes");
        }
        default:
            // A value that does not convert to a number gives 0 and so counts as unticked.
            return !value.isNull() && value.toDouble() != 0;
    }
}

// The result's type follows the field, so a tick is stored as the column's own kind of value. A
// field of Unknown type gets text, like a text field.
QVariant GridDelegate::tickValue(db::FieldType type, bool ticked) {
    switch (type) {
        case db::FieldType::Integer:
            return qlonglong(ticked ? 1 : 0);
        case db::FieldType::Float:
            return ticked ? 1.0 : 0.0;
        case db::FieldType::Boolean:
            return ticked;
        default:
            return ticked ? QStringLiteral("1") : QStringLiteral("0");
    }
}

std::optional<QString> GridDelegate::timeOfDay(const QString& typed) {
    QString digits;
    // Separators and mask blanks are dropped first, so "08:30" and "0830" both leave 0830, while
    // "08:3_" leaves 083 and fails the match below.
    for (const QChar c : typed)
        if (c != QLatin1Char(':') && c != QLatin1Char('_') && c != QLatin1Char(' '))
            digits += c;
    // Empty text and nullopt mean different things to setModelData: the first clears the field,
    // the second leaves it alone.
    if (digits.isEmpty())
        return QString();
    // Hours run from 00 to 23 and minutes from 00 to 59, with four digits required: "24:00" and
    // "8:30" both fail.
    static const QRegularExpression complete(QStringLiteral("^([01]\\d|2[0-3])([0-5]\\d)$"));
    const QRegularExpressionMatch m = complete.match(digits);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1) + QLatin1Char(':') + m.captured(2);
}

bool GridDelegate::isTime(const QModelIndex& index) const {
    return index.column() < view_->columnCount() && view_->column(index.column()).editor == EditorKind::Time;
}

// Unknown stands for a column without a field and for a view without a dataset. Callers then act
// as for text: no validator, and ticks stored as '1' or '0'.
db::FieldType GridDelegate::fieldType(const QModelIndex& index) const {
    const int field = view_->model_->fieldOf(index.column());
    if (field < 0 || !view_->dataset())
        return db::FieldType::Unknown;
    return view_->dataset()->fieldDefs()[size_t(field)].type;
}

// Works in a fixed order: colours, group rows, cell text, merging, the screen's handler, default
// drawing, grid lines. The handler comes after the text and colours are known so that it can
// change them.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const GridModel* model = view_->model_;
    const int row = index.row();
    const int column = index.column();
    if (column >= view_->columnCount())
        return;
    const GridModel::RowKind kind = model->kindOf(row);
    const GridStyleSheet* sheet = view_->gridStyle();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    QColor background, text;
    // Selection is tested before the row's kind, so a selected group row also takes the selection
    // colours.
    if (selected) {
        background = gridColor(sheet, &GridStyleSheet::stySelect, false, palette.color(QPalette::Highlight));
        text = gridColor(sheet, &GridStyleSheet::stySelect, true, palette.color(QPalette::HighlightedText));
    } else if (kind == GridModel::RowKind::Group) {
        background = palette.color(QPalette::Button);
        text = palette.color(QPalette::ButtonText);
    } else {
        // Odd positions of the view take the odd-row colour.
        const bool odd = (row - model->firstDataRow()) % 2 == 1;
        // With firstDataRow at 1, model row 1 is position 0 and takes stycontent, row 2 is
        // position 1 and takes styOdd. A row above firstDataRow gives a remainder of 0 or below,
        // so it takes stycontent. The text colour is the same for both.
        background = gridColor(sheet, odd ? &GridStyleSheet::styOdd : &GridStyleSheet::stycontent, false,
                               palette.color(QPalette::Base));
        text = gridColor(sheet, &GridStyleSheet::stycontent, true, palette.color(QPalette::Text));
    }
    // Group rows leave here, before a record is looked up, so the handler below is not called for
    // them.
    if (kind == GridModel::RowKind::Group) {
        paintGroupRow(painter, option, index, background, text);
        return;
    }

    const GridColumn& c = view_->column(column);
    const int record = model->recordAt(row);
    GridCellPaint cell;
    cell.painter = painter;
    cell.rect = option.rect;
    cell.row = row;
    cell.record = record;
    cell.column = column;
    cell.selected = selected;
    cell.background = background;
    cell.textColor = text;
    cell.font = option.font;
    const bool check = c.editor == EditorKind::Check;
    // A negative record means there is nothing to read, and the text stays empty. Check cells have
    // none either, since a box is drawn instead.
    if (record >= 0 && !check)
        cell.text = view_->displayText(record, column);

    // Merged cells: a run of equal values shows its text in its first row on screen, and no
    // lines run between its rows.
    bool showText = true, bottomLine = true;
    if (view_->cellMerging() && kind == GridModel::RowKind::Record && view_->dataset()) {
        const db::Dataset* d = view_->dataset();
        const int field = model->fieldOf(column);
        const QVariant& value = d->cell(record, field);
        // Tells whether a neighbouring row continues the run. The bounds are tested before the row
        // is looked up, and a row that is not a record, such as a group row, ends the run.
        auto same = [&](int otherRow) {
            if (otherRow < model->firstDataRow() || otherRow >= model->rowCount() ||
                model->kindOf(otherRow) != GridModel::RowKind::Record)
                return false;
            const QVariant& other = d->cell(model->recordAt(otherRow), field);
            // Null matches null alone, so a null cell does not merge with one that holds zero or
            // empty text.
            return other.isNull() == value.isNull() && (value.isNull() || other == value);
        };
        // A row at or above the viewport's top edge keeps its text even when the run began
        // earlier. If rows 4 to 9 are equal and row 6 stands at the top, row 6 shows the value and
        // rows 7 to 9 stay blank.
        if (option.rect.top() > 0 && same(row - 1))
            showText = false;
        if (same(row + 1))
            bottomLine = false;
    }

    if (view_->onCustomDrawCell) {
        // Saving and restoring keeps the handler's pen, font and clip from leaking into the
        // drawing that follows.
        painter->save();
        try {
            view_->onCustomDrawCell(*view_, cell);
        } catch (const std::exception& e) {
            // The exception must not travel on through Qt's event code. Clearing done brings back
            // the default drawing, whose fill covers whatever the handler had painted before it
            // threw.
            cell.done = false;
            view_->drawFailed(e);
        }
        painter->restore();
    }
    if (!cell.done) {
        // From here on the colours, text and font are read from cell and not from the locals, so a
        // handler can alter them and leave done unset.
        painter->fillRect(option.rect, cell.background);
        if (check && record >= 0) {
            QStyleOptionViewItem box = option;
            const int size = view_->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, view_);
            // Centres the box in the cell: a 13 pixel box around a centre at x 50 starts at 44.
            box.rect =
                QRect(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2, size, size);
            // The focus state is taken out because the frame is drawn for the whole cell further
            // down.
            box.state = (box.state & ~QStyle::State_HasFocus) |
                        (isTicked(index.data(Qt::EditRole)) ? QStyle::State_On : QStyle::State_Off);
            view_->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, view_);
        } else if (showText && !cell.text.isEmpty()) {
            painter->setPen(cell.textColor);
            painter->setFont(cell.font);
            const QRect area = option.rect.adjusted(3, 0, -3, 0);
            painter->drawText(area, int(view_->columnAlignment(column)) | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(cell.text, Qt::ElideRight, area.width()));
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Calls the base class's assignment, which copies the shared part of the option, such
            // as state and palette, into an option of another type.
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect.adjusted(1, 1, -2, -2);
            // Some styles draw the focus frame only when this state is set.
            focus.state |= QStyle::State_KeyboardFocusChange;
            focus.backgroundColor = cell.background;
            view_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view_);
        }
    }
    // The lines are drawn even when the handler has done the cell itself, so custom cells still
    // sit in the grid. Inside a merged run the bottom line is left out.
    painter->setPen(lineColor_);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    if (bottomLine)
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

// A group row reads across all columns: every cell draws the whole row's text clipped to itself.
void GridDelegate::paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index, const QColor& background,
                                 const QColor& text) const {
    // The group is used without a null test, so this must be called for group rows only, as paint
    // does.
    const GridModel::Group* g = view_->model_->groupAt(index.row());
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->fillRect(option.rect, background);
    const QRect box = view_->expanderRect(index.row());
    // The row's box depends on the expander and the viewport, not on the cell, so the text falls
    // in the same place whichever column draws it. With the expander at x 20 and a viewport 800
    // wide it spans 780 pixels.
    const QRect row(box.left(), option.rect.top(), qMax(view_->viewport()->width(), box.right()) - box.left(),
                    option.rect.height());
    painter->setPen(text);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    const int mid = box.top() + box.height() / 2;
    painter->drawLine(box.left() + 2, mid, box.right() - 2, mid);
    // The horizontal stroke alone is a minus; a collapsed group gets the vertical stroke too,
    // making a plus.
    if (!g->expanded) {
        const int centre = box.left() + box.width() / 2;
        painter->drawLine(centre, box.top() + 2, centre, box.bottom() - 2);
    }
    const QRect area = row.adjusted(box.width() + 6, 0, -3, 0);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(g->text, Qt::ElideRight, area.width()));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(text, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 1, -1, -2));
    }
    painter->restore();
    // There is no line at the right edge, which would cut the row's text at each column.
    painter->setPen(lineColor_);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

// A null result tells the view to open no editor. The widget is made empty here; its value comes
// later through setEditorData.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    if (index.column() >= view_->columnCount())
        return nullptr;
    const GridColumn& c = view_->column(index.column());
    const db::FieldType type = fieldType(index);
    QWidget* editor = nullptr;
    switch (c.editor) {
        case EditorKind::Check:
            return nullptr;  // ticked in place by editorEvent
        case EditorKind::Combo: {
            auto* combo = new QComboBox(parent);
            // The listed items are suggestions: other text may be typed, and editorValue returns
            // it as it stands.
            combo->setEditable(true);
            combo->addItems(c.comboItems);
            editor = combo;
            break;
        }
        case EditorKind::LookupCombo: {
            auto* combo = new QComboBox(parent);
            // The text is shown and the key is kept as the item's data; the key is what gets
            // stored.
            for (const auto& [key, text] : c.lookupItems) combo->addItem(text, key);
            editor = combo;
            break;
        }
        case EditorKind::Date:
            editor = new DateEdit(parent);
            break;
        case EditorKind::ButtonEdit: {
            auto* edit = new ButtonEdit(parent);
            // A persistent index follows its row when others are inserted or removed while the
            // editor is open, and turns invalid when its own row goes.
            const QPersistentModelIndex at(index);
            connect(edit->button, &QToolButton::clicked, view_, [this, edit, at] {
                if (!at.isValid())
                    return;
                view_->runGuarded([&] {
                    Q_EMIT view_->editButtonClicked(view_->model_->recordAt(at.row()), at.column());
                    // The screen may have set the field meanwhile; the editor shows what is stored now.
                    if (at.isValid())
                        setEditorData(edit, at);
                });
            });
            editor = edit;
            break;
        }
        case EditorKind::Spin:
            // The ranges are set because Qt's spin boxes stop at 99 by default. Integer fields get
            // whole numbers; other types get as many decimals as the display format has, or 4 when
            // it is empty.
            if (type == db::FieldType::Integer) {
                auto* spin = new QSpinBox(parent);
                spin->setRange(INT_MIN, INT_MAX);
                editor = spin;
            } else {
                auto* spin = new QDoubleSpinBox(parent);
                spin->setDecimals(decimalsOf(c.displayFormat, 4));
                spin->setRange(-1e15, 1e15);
                editor = spin;
            }
            break;
        case EditorKind::Time: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            // Digits allowed, not required: Enter commits any entry, and timeOfDay decides.
            edit->setInputMask(QStringLiteral("00:00;_"));
            editor = edit;
            break;
        }
        case EditorKind::Text: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            // Both patterns accept empty text, so a number can be cleared, which stores null. Each
            // validator is a child of its line edit and is deleted with it.
            if (type == db::FieldType::Integer)
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
            else if (type == db::FieldType::Float)
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?\\d*(\\.\\d*)?([eE][-+]?\\d*)?")), edit));
            editor = edit;
            break;
        }
    }
    const GridStyleSheet* sheet = view_->gridStyle();
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base,
                     gridColor(sheet, &GridStyleSheet::styEnter, false, palette.color(QPalette::Base)));
    palette.setColor(QPalette::Text,
                     gridColor(sheet, &GridStyleSheet::styEnter, true, palette.color(QPalette::Text)));
    editor->setPalette(palette);
    // A plain widget such as ButtonEdit paints no background of its own, and the cell's text would
    // show through it.
    editor->setAutoFillBackground(true);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // A stored time shows as HH:MM; anything else as it stands, for the user to mend.
        const std::optional<QString> time = isTime(index) ? timeOfDay(editText(value)) : std::nullopt;
        // An empty stored value gives an empty time, not nullopt, so it shows as a blank mask.
        edit->setText(time ? *time : editText(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // The index is set before the text because changing it rewrites the edit field. A
            // value outside the list gives index -1, and setEditText still shows it.
            combo->setCurrentIndex(combo->findText(value.toString()));
            combo->setEditText(value.toString());
        } else {
            // Keys are compared as text, so a stored number 3 finds the key "3". The first match
            // wins; null selects nothing.
            int at = -1;
            for (int i = 0; i < combo->count() && at < 0; ++i)
                if (!value.isNull() && combo->itemData(i).toString() == value.toString())
                    at = i;
            combo->setCurrentIndex(at);
        }
    } else if (auto* date = qobject_cast<DateEdit*>(editor)) {
        date->setValue(value.isNull() ? QDateTime() : dateOf(value));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // ButtonEdit has no Q_OBJECT, so qobject_cast cannot be used for it.
        spin->setValue(value.toDouble());
    } else if (auto* button = dynamic_cast<ButtonEdit*>(editor)) {
        button->edit->setText(editText(value));
    }
}

// Left to us: an emptied editor stores null; a date typed into a text field is stored as eight
// digits (yyyy-MM-dd when the field already held dashes), as the tables keep their dates.
QVariant GridDelegate::editorValue(QWidget* editor, const QModelIndex& index) const {
    const QVariant was = index.data(Qt::EditRole);
    auto textValue = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // Time columns also use a QLineEdit, so they must be tested before the general case. An
    // incomplete time would come out as null, but setModelData returns before asking for one.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && isTime(index))
        return textValue(timeOfDay(edit->displayText()).value_or(QString()));
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return textValue(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable())
            return textValue(combo->currentText());
        // With nothing chosen the result is null; otherwise the key comes back with the type it
        // has in lookupItems.
        return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
    }
    if (auto* date = qobject_cast<DateEdit*>(editor)) {
        const QDateTime at = date->value();
        if (!at.isValid())
            return {};
        if (fieldType(index) == db::FieldType::DateTime)
            return at;
        // The text form follows the old value: 31 January 2024 becomes "2024-01-31" over text with
        // a dash, and "20240131" over anything else, null included.
        const bool dashes = was.typeId() == QMetaType::QString && was.toString().contains(QLatin1Char('-'));
        return at.date().toString(dashes ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMdd"));
    }
    // Widened to qlonglong, one of the two types setModelData compares as numbers.
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        return qlonglong(spin->value());
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        return spin->value();
    if (auto* button = dynamic_cast<ButtonEdit*>(editor))
        return textValue(button->edit->text());
    return {};
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // An incomplete or impossible time is not taken: the cell keeps what it held.
    if (auto* edit = qobject_cast<QLineEdit*>(editor);
        edit && isTime(index) && !timeOfDay(edit->displayText()))
        return;
    const QVariant now = editorValue(editor, index);
    const QVariant was = index.data(Qt::EditRole);
    // Leaving a cell unchanged leaves the record unchanged, so walking through cells edits nothing.
    if (isNullish(now) && isNullish(was))
        return;
    // If just one side is empty, the comparison is skipped and the value is written: that is how a
    // cell is cleared or first filled.
    if (!isNullish(now) && !isNullish(was)) {
        // Two numbers are compared as doubles, so an integer 5 equals 5.0. Other pairs are
        // compared as the editor would show them: a stored 0.30000000000000004 left as "0.3" in a
        // text editor counts as unchanged.
        const bool numbers = (now.typeId() == QMetaType::Double || now.typeId() == QMetaType::LongLong) &&
                             (was.typeId() == QMetaType::Double || was.typeId() == QMetaType::LongLong);
        if (numbers ? now.toDouble() == was.toDouble() : editText(now) == editText(was))
            return;
    }
    model->setData(index, now, Qt::EditRole);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (index.column() >= view_->columnCount() || view_->column(index.column()).editor != EditorKind::Check ||
        view_->model_->kindOf(index.row()) == GridModel::RowKind::Group)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    // The tick flips on release, and only inside the cell, so dragging off before letting go
    // cancels it.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    // A double click is reported as handled so that the view does not go on to open an editor; the
    // button releases do the ticking.
    if (!toggle)
        return event->type() == QEvent::MouseButtonDblClick;
    // Both the model's flag for the item and the view's autoEdit must allow the change.
    if (!(index.flags() & Qt::ItemIsEditable) || !view_->autoEdit())
        return false;
    // Flips the stored value directly in the model, with no editor involved. Null counts as
    // unticked, so the first tick stores 1, true or '1', according to the field's type.
    return model->setData(index, tickValue(fieldType(index), !isTicked(index.data(Qt::EditRole))),
                          Qt::EditRole);
}

}  // namespace torva::ui
