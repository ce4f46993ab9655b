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
    if (source)
        sourceLink_ = QObject::connect(source, &DataSource::changed, editor, refresh);
    refresh();
}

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

void DbLookupCombo::setItems(const std::vector<std::pair<QVariant, QString>>& items) {
    refreshing_ = true;
    clear();
    for (const auto& [key, text] : items) addItem(text, key);
    refreshing_ = false;
    refresh();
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
