#include "framework/ui/dbedits.h"

#include "framework/ui/messages.h"

namespace torva::ui {

DataSource::DataSource(db::Dataset* dataset, QObject* parent) : QObject(parent) {
    setDataset(dataset);
}

void DataSource::setDataset(db::Dataset* dataset) {
    for (auto& l : links_) disconnect(l);
    links_.clear();
    dataset_ = dataset;
    if (dataset) {
        links_.push_back(connect(dataset, &db::Dataset::reset, this, &DataSource::changed));
        links_.push_back(connect(dataset, &db::Dataset::rowChanged, this, &DataSource::changed));
        links_.push_back(connect(dataset, &db::Dataset::currentChanged, this, &DataSource::changed));
        links_.push_back(connect(dataset, &db::Dataset::stateChanged, this, &DataSource::changed));
        links_.push_back(connect(dataset, &db::Dataset::rowRemoved, this, &DataSource::changed));
    }
    Q_EMIT changed();
}

void DataSource::setAutoEdit(bool on) {
    autoEdit_ = on;
    Q_EMIT changed();
}

bool DataSource::canModify(const QString& field) const {
    if (!dataset_ || !dataset_->active() || dataset_->readOnly())
        return false;
    const int index = dataset_->fieldIndex(field);
    if (index < 0)
        return false;
    return dataset_->editing() || autoEdit_;
}

bool FieldLink::editable() const {
    if (keepReadOnly || !source_ || !source_->canModify(field_))
        return false;
    return !keyField || !source_->dataset() || source_->dataset()->state() != db::Dataset::State::Edit;
}

bool DataSource::beginChange() {
    if (!dataset_ || !dataset_->active())
        return false;
    if (dataset_->editing())
        return true;
    if (!autoEdit_)
        return false;
    try {
        dataset_->edit();
    } catch (const db::DbError& e) {
        warning(e.message());
        return false;
    }
    return dataset_->editing();
}

void FieldLink::link(QObject* editor, DataSource* source, const QString& field,
                     std::function<void()> refresh) {
    QObject::disconnect(sourceLink_);
    source_ = source;
    field_ = field;
    // Once the dataset tells the field's type and length, a sized editor asks for its width again.
    auto* widget = qobject_cast<QWidget*>(editor);
    auto update = [this, widget, refresh] {
        refresh();
        if (!sizedToField || !widget)
            return;
        const int width = widget->sizeHint().width();
        if (width != askedWidth_) {
            askedWidth_ = width;
            widget->updateGeometry();
        }
    };
    if (source)
        sourceLink_ = QObject::connect(source, &DataSource::changed, editor, update);
    update();
}

namespace {

constexpr int kNarrowestEditor = 80;
constexpr int kWidestEditor = 400;
constexpr char kSizedToField[] = "sizedToField";

// The length a text field of this name usually has, when nothing declares it.
int lengthByName(const QString& field) {
    const QString n = field.toLower();
    for (const char* part : {"addr", "memo", "remark", "note"})
        if (n.contains(QLatin1String(part)))
            return 200;
    if (n.endsWith(QLatin1String("bz")) || n.endsWith(QLatin1String("sm")))  // 备注, 说明
        return 200;
    if (n.contains(QLatin1String("name")) || n.endsWith(QLatin1String("mc")))  // 名称
        return 50;
    for (const char* end : {"id", "code", "no", "bh", "dm"})  // 编号, 代码
        if (n.endsWith(QLatin1String(end)))
            return 20;
    return 50;
}

// Characters of the width of a digit, with the frame and the text's margins.
int widthOfCharacters(const QFontMetrics& metrics, int characters) {
    return qBound(kNarrowestEditor, characters * metrics.horizontalAdvance(QLatin1Char('0')) + 12,
                  kWidestEditor);
}

}  // namespace

// How wide an editor on a panel is, from what its field tells: a number (integer or decimal)
// takes twelve digits, a date-time its text "yyyy-MM-dd HH:mm:ss"; a text of declared length n
// takes n characters up to ten and half a character for each beyond, between 80 and 400 pixels, so
// a two-character code is 80 pixels wide, a code of 20 (部门代码, 强度) about 120, a name of 50
// about 220 and an address of 200 the widest. A text whose length nothing declares (an expression,
// a text column, a dataset not yet open) goes by its field's name: codes (…id, …code, …no) as 20,
// names as 50, addresses and remarks as 200, anything else as 50.
int FieldLink::fieldWidth(const QFontMetrics& metrics) const {
    const db::Field f = field();
    const db::FieldDef* def = f.isValid() ? &f.def() : nullptr;
    if (def && (def->type == db::FieldType::Integer || def->type == db::FieldType::Float))
        return widthOfCharacters(metrics, 12);
    if (def && def->type == db::FieldType::DateTime)
        return widthOfCharacters(metrics, 19);
    return textWidth(metrics, def && def->type == db::FieldType::String && def->size > 0
                                  ? def->size
                                  : lengthByName(field_));
}

int textWidth(const QFontMetrics& metrics, int length) {
    return widthOfCharacters(metrics, qMin(length, 10) + qMax(0, length - 10) / 2);
}

void sizeToLength(QLineEdit* editor, int length) {
    // A plain edit's own size hint does not follow a length, so the width is its most: the edit
    // fills its place up to it from the left and still narrows with a narrow window.
    editor->setMaximumWidth(textWidth(editor->fontMetrics(), length));
}

void sizeToField(QWidget* editor) {
    FieldLink* link = nullptr;
    if (auto* edit = qobject_cast<DbEdit*>(editor))
        link = edit;
    else if (auto* date = qobject_cast<DbDateEdit*>(editor))
        link = date;
    else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // A list takes the width of its widest item, also of items that come after it is shown.
        if (auto* combo = qobject_cast<DbComboBox*>(editor))
            link = combo;
        else if (auto* lookup = qobject_cast<DbLookupCombo*>(editor))
            link = lookup;
        if (link)
            list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    if (!link) {
        // An edit bound to no field (a screen's own box) goes by the length its name suggests.
        if (auto* plain = qobject_cast<QLineEdit*>(editor))
            sizeToLength(plain, lengthByName(plain->objectName()));
        return;
    }
    link->sizedToField = true;
    editor->setSizePolicy(QSizePolicy::Maximum, editor->sizePolicy().verticalPolicy());
    editor->setProperty(kSizedToField, true);
    editor->updateGeometry();
}

void sizeToHeldEditor(QWidget* holder) {
    for (const QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (isSizedToField(child)) {
            holder->setSizePolicy(QSizePolicy::Maximum, holder->sizePolicy().verticalPolicy());
            holder->setProperty(kSizedToField, true);
            return;
        }
}

bool isSizedToField(const QWidget* widget) {
    return widget && widget->property(kSizedToField).toBool();
}

namespace {

// A sized list: its widest item, at least its field's width, at most the widest editor.
QSize listHint(const FieldLink& link, const QComboBox& list, QSize own) {
    if (link.sizedToField)
        own.setWidth(qMin(kWidestEditor, qMax(own.width(), link.fieldWidth(list.fontMetrics()) + 20)));
    return own;
}

}  // namespace

db::Field FieldLink::field() const {
    if (!source_ || !source_->dataset())
        return {};
    return source_->dataset()->findField(field_);
}

QVariant FieldLink::value() const {
    const db::Field f = field();
    if (!f.isValid() || !source_->dataset()->active())
        return {};
    if (source_->dataset()->isEmpty() && !source_->dataset()->editing())
        return {};
    return f.value();
}

bool FieldLink::write(const QVariant& value) {
    if (refreshing_ || !source_)
        return false;
    // A stored row keeps its key.
    if (keyField && source_->dataset() && source_->dataset()->state() == db::Dataset::State::Browse)
        return false;
    if (!source_->beginChange())
        return false;
    const db::Field f = field();
    if (!f.isValid())
        return false;
    try {
        f.setValue(value);
    } catch (const db::DbError& e) {
        warning(e.message());
        return false;
    }
    return true;
}

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!write(text))
            refresh();
    });
}

namespace {

// Whether text already shows a number field's value ("8." or "8.0" for 8), so typing a number is
// not overwritten by the value's shortest form while the user types it.
bool showsNumber(const db::Field& field, const QVariant& value, const QString& text) {
    if (!field.isValid() || !value.isValid() || value.isNull() ||
        (field.type() != db::FieldType::Float && field.type() != db::FieldType::Integer))
        return false;
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    return ok && typed == value.toDouble();
}

}  // namespace

void DbEdit::bind(DataSource* source, const QString& field) {
    link(this, source, field, [this] { refresh(); });
}

QSize DbEdit::sizeHint() const {
    QSize own = QLineEdit::sizeHint();
    if (sizedToField)
        own.setWidth(fieldWidth(fontMetrics()));
    return own;
}

void DbEdit::refresh() {
    refreshing_ = true;
    const db::Field f = field();
    const QString shown = f.isValid() && value().isValid() ? f.asString() : QString();
    if (text() != shown && !showsNumber(f, value(), text()))
        setText(shown);
    setReadOnly(!editable());
    refreshing_ = false;
}

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_ && !write(toPlainText()))
            refresh();
    });
}

void DbMemo::bind(DataSource* source, const QString& field) {
    link(this, source, field, [this] { refresh(); });
}

void DbMemo::refresh() {
    refreshing_ = true;
    const QString shown = value().toString();
    if (toPlainText() != shown)
        setPlainText(shown);
    setReadOnly(!editable());
    refreshing_ = false;
}

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!refreshing_ && !write(text))
            refresh();
    });
}

void DbComboBox::bind(DataSource* source, const QString& field) {
    link(this, source, field, [this] { refresh(); });
}

QSize DbComboBox::sizeHint() const {
    return listHint(*this, *this, QComboBox::sizeHint());
}

void DbComboBox::refresh() {
    refreshing_ = true;
    const QString shown = value().toString();
    const int at = findText(shown);
    if (isEditable())
        setEditText(shown);
    else
        setCurrentIndex(at);
    setEnabled(editable());
    refreshing_ = false;
}

DbLookupCombo::DbLookupCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!write(itemData(index)))
            refresh();
    });
}

void DbLookupCombo::bind(DataSource* source, const QString& field) {
    link(this, source, field, [this] { refresh(); });
}

QSize DbLookupCombo::sizeHint() const {
    return listHint(*this, *this, QComboBox::sizeHint());
}

void DbLookupCombo::setItems(const std::vector<std::pair<QVariant, QString>>& items) {
    refreshing_ = true;
    clear();
    for (const auto& [key, text] : items) addItem(text, key);
    refreshing_ = false;
    refresh();
}

void DbLookupCombo::followList(db::Dataset& list, int key, int name) {
    QObject::disconnect(listLink_);
    const auto load = [this, &list, key, name] {
        std::vector<std::pair<QVariant, QString>> items;
        for (int r = 0; list.active() && r < list.recordCount(); ++r)
            items.emplace_back(list.cell(r, key), list.cell(r, name).toString());
        setItems(items);
    };
    listLink_ = connect(&list, &db::Dataset::reset, this, load);
    load();
}

void DbLookupCombo::refresh() {
    refreshing_ = true;
    const QVariant v = value();
    int at = -1;
    for (int i = 0; i < count() && !v.isNull(); ++i)
        if (itemData(i).toString() == v.toString())
            at = i;
    setCurrentIndex(at);
    setEnabled(editable());
    refreshing_ = false;
}

DbDateEdit::DbDateEdit(QWidget* parent) : DateEdit(parent) {
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (refreshing_)
            return;
        const db::Field f = field();
        // Dates kept as eight-digit text are written as digits only.
        const QVariant v = isEmpty() ? QVariant()
                           : f.isValid() && f.type() == db::FieldType::String
                               ? QVariant(date().toString(QStringLiteral("yyyyMMdd")))
                               : QVariant(dateTime());
        if (!write(v))
            refresh();
    });
}

void DbDateEdit::bind(DataSource* source, const QString& field) {
    link(this, source, field, [this] { refresh(); });
}

void DbDateEdit::refresh() {
    refreshing_ = true;
    const QVariant v = FieldLink::value();
    QDateTime dt;
    if (v.typeId() == QMetaType::QDateTime)
        dt = v.toDateTime();
    else if (!v.isNull()) {
        const QString s = v.toString().trimmed();
        dt = s.size() == 8
                 ? QDateTime(QDate::fromString(s, QStringLiteral("yyyyMMdd")), QTime(0, 0))
                 : QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    }
    setValue(dt);
    setReadOnly(!editable());
    refreshing_ = false;
}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (!write(on ? checkedValue : uncheckedValue))
            refresh();
    });
}

void DbCheckBox::bind(DataSource* source, const QString& field) {
    link(this, source, field, [this] { refresh(); });
}

void DbCheckBox::refresh() {
    refreshing_ = true;
    const QVariant v = value();
    setChecked(v.typeId() == QMetaType::Bool ? v.toBool() : v.toString().trimmed() == checkedValue);
    setEnabled(editable());
    refreshing_ = false;
}

}  // namespace torva::ui
