#pragma once
// Data-aware editors: each shows one field of the current row of its data source's dataset and
// writes what the user types into the row being edited. With automatic edit on, typing into a
// browsing row starts editing it; with it off the editors only follow the rows.
#include "framework/db/dataset.h"
#include "framework/ui/dateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

namespace torva::ui {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(db::Dataset* dataset = nullptr, QObject* parent = nullptr);
    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on);
    // Whether an editor of this field may take typing now.
    bool canModify(const QString& field) const;
    // Puts the dataset into edit state for a change the user makes; false when it may not change.
    bool beginChange();

Q_SIGNALS:
    void changed();  // rows, row, state or automatic edit changed: editors refresh

private:
    QPointer<db::Dataset> dataset_;
    bool autoEdit_ = true;
    std::vector<QMetaObject::Connection> links_;
};

// Common part of the editors: the link to a field of a data source.
class FieldLink {
public:
    void bind(DataSource* source, const QString& field);
    DataSource* source() const { return source_; }
    const QString& fieldName() const { return field_; }
    db::Field field() const;
    QVariant value() const;
    bool write(const QVariant& value);
    // An editor that only shows its field, whatever the dataset's state.
    bool keepReadOnly = false;
    // The editor of a key that other rows refer to: typed while its row is new, then kept, so
    // the rows that refer to it are never left behind.
    bool keyField = false;
    // Whether the editor may take typing now.
    bool editable() const;
    // Set by sizeToField: the editor asks for the width its field needs.
    bool sizedToField = false;
    // That width in pixels, by the rule in dbedits.cpp.
    int fieldWidth(const QFontMetrics& metrics) const;

protected:
    // Connects the source's changes to the editor's refresh.
    void link(QObject* editor, DataSource* source, const QString& field, std::function<void()> refresh);
    QPointer<DataSource> source_;
    QString field_;
    bool refreshing_ = false;  // set while the editor shows a value, so it is not written back
    QMetaObject::Connection sourceLink_;
    int askedWidth_ = -1;  // the width last asked of the layout
};

// Editors placed on a panel by addDbEditor or an editor grid are as wide as their field needs,
// not as the panel: a line edit or a list by fieldWidth, a date editor by its format; a memo keeps
// the row and a check box its own size; a plain line edit bound to nothing by the length its name
// suggests, as a field of that name. Other widgets are left as they are.
void sizeToField(QWidget* editor);
// The width of an editor of a text of length characters, by the rule of fieldWidth.
int textWidth(const QFontMetrics& metrics, int length);
// A plain line edit made at most as wide as a text of length characters needs (a query box,
// which filters a field it is not bound to).
void sizeToLength(QLineEdit* editor, int length);
// A widget holding a sized editor with its button takes their width.
void sizeToHeldEditor(QWidget* holder);
// Whether a widget was sized so (or holds an editor that was), so it stands at its cell's left.
bool isSizedToField(const QWidget* widget);

class DbEdit : public QLineEdit, public FieldLink {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field);
    void refresh();
    QSize sizeHint() const override;
};

class DbMemo : public QPlainTextEdit, public FieldLink {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field);
    void refresh();
    QString text() const { return toPlainText(); }
};

class DbComboBox : public QComboBox, public FieldLink {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field);
    void refresh();
    QString text() const { return currentText(); }
    QSize sizeHint() const override;
};

// A list of (key, shown text) pairs; the field holds the key.
class DbLookupCombo : public QComboBox, public FieldLink {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field);
    void setItems(const std::vector<std::pair<QVariant, QString>>& items);
    // Takes its items from the columns key and name of a list, now and whenever the list is opened,
    // read again or closed: an editor declared with its panel shows the names once the screen loads
    // the list, as the list's grid column does. Every document panel whose list column shows a code
    // by its name (the audit result 审核结果 of the stores and asset documents) shows it so.
    void followList(db::Dataset& list, int key = 0, int name = 1);
    void refresh();
    QString text() const { return currentText(); }
    QSize sizeHint() const override;

private:
    QMetaObject::Connection listLink_;
};

class DbDateEdit : public DateEdit, public FieldLink {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field);
    void refresh();
};

class DbCheckBox : public QCheckBox, public FieldLink {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field);
    void refresh();
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
};

}  // namespace torva::ui
