#pragma once
// Dataset: the rows of one SELECT with a cursor, an edit buffer and write-back.
//
// Open runs the statement with bound parameters and keeps all rows. Edit, append and insert
// fill a buffer; post writes the buffer to the base table (the table most columns come from,
// or the one set with setUpdateTable) by its key and keeps the row; cancel drops it; remove
// deletes by key. Before-events refuse by throwing: the dataset then stays in its state and
// the database is unchanged. A detail dataset follows its master's current row through its
// parameters, the row being added included. Signals tell views what changed.
#include "framework/db/connection.h"
#include "framework/db/events.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace torva::db {

class Dataset;

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    QString table;   // base table column, as the statement reports it
    QString origin;  // column in that table
    int size = 0;    // declared length of a text field, 0 when unknown
    QString caption;
    QString displayFormat;
    bool required = false;
    bool readOnly = false;
    bool visible = true;
};

// A handle on one field of the current row (the edit buffer while editing).
class Field {
public:
    Field() = default;
    Field(Dataset* dataset, int index) : dataset_(dataset), index_(index) {}
    bool isValid() const { return dataset_ && index_ >= 0; }
    int index() const { return index_; }
    const FieldDef& def() const;
    FieldDef& def();
    const QString& name() const { return def().name; }
    FieldType type() const { return def().type; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    qlonglong asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    // Needs the dataset in edit or insert state; converts to the field's type.
    void setValue(const QVariant& value) const;
    void clear() const { setValue(QVariant()); }

private:
    Dataset* dataset_ = nullptr;
    int index_ = -1;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(QObject* parent = nullptr, Connection* connection = nullptr);
    ~Dataset() override;

    void setConnection(Connection* connection);
    Connection* connection() const { return connection_; }
    void setSQL(const QString& sql);
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& value) { params_.set(name, value); }
    Params& params() { return params_; }
    // Base table and key for write-back; empty means taken from the statement and the catalogue.
    void setUpdateTable(const QString& table, const QStringList& keyFields = {});
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    void open();
    void close();
    // Closes and opens an active dataset, so it reads its rows again; an inactive one stays closed.
    void reopen();
    // Runs the statement again and returns to the row with the same key when it is still there.
    void refresh();
    // Takes rows produced elsewhere (a procedure's result set); such a dataset writes nothing back.
    void openResult(ResultSet result);
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool editing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool modified() const { return modified_; }

    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return current_; }  // 0-based, -1 when empty
    void setRecNo(int row);
    void first() { setRecNo(0); }
    void last() { setRecNo(recordCount() - 1); }
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return current_ <= 0; }
    // Moves to the first row whose fields equal the values; false leaves the cursor where it was.
    bool locate(const QStringList& fields, const QVariantList& values);

    int fieldCount() const { return int(fields_.size()); }
    Field field(int index) { return Field(this, index); }
    Field fieldByName(const QString& name);  // throws DbError when absent
    Field findField(const QString& name);    // invalid Field when absent
    int fieldIndex(const QString& name) const;
    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    std::vector<FieldDef>& fieldDefs() { return fields_; }
    QVariant value(const QString& name) const;  // of the current row; throws DbError when absent
    void setValue(const QString& name, const QVariant& v) { fieldByName(name).setValue(v); }
    // The value of any row as the views show it: the edit buffer for the row being edited.
    const QVariant& cell(int row, int column) const;
    // The stored value of any row, never the edit buffer: what a guard on the stored row reads.
    const QVariant& storedCell(int row, int column) const;
    const QVariant& currentCell(int column) const;

    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void remove();
    // Sets a field of the buffer without marking user changes (defaults, stamps).
    void setCurrentCell(int column, const QVariant& value);

    // Holds views still while many changes are made; the matching enable resets them.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Detail follows master: each pair is (parameter of this statement, field of the master). The
    // detail reads the rows of the master's current row, and of a row being added its key values
    // as they are set; rows it stores under a row being added are deleted when that row is dropped.
    void setMaster(Dataset* master, const std::vector<std::pair<QString, QString>>& links);
    Dataset* master() const { return master_; }
    const std::vector<std::pair<QString, QString>>& masterLinks() const { return links_; }

    EventList<Dataset&> beforeOpen, afterOpen, beforeClose, afterClose;
    EventList<Dataset&> beforeInsert, afterInsert, onNewRecord;
    EventList<Dataset&> beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    EventList<Dataset&> beforeDelete, afterDelete, afterScroll;
    // Writes that belong with the row's own (a stock refresh, a history record): run after the row's
    // insert, update or delete and before the dataset takes the change in, still in the edit state
    // of a post (editing() tells a post from a delete). With a handler bound, the row's write and
    // the handlers are one transaction on the dataset's connection; a throw rolls both back and
    // leaves the dataset as it was: a post in edit with the buffer as typed, a delete with its row.
    EventList<Dataset&> afterWrite;

Q_SIGNALS:
    void reset();              // opened, closed, refreshed, or controls enabled again
    void rowChanged(int row);  // values of a row changed (edit buffer included)
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    friend class Field;
    void setState(State s);
    void startInsert(int at, const char* operation);
    void loadRows(ResultSet rs);
    int requireField(const QString& name) const;  // throws DbError when absent
    void checkActive(const char* operation) const;
    void checkBrowse(const char* operation);
    void leaveEdit();
    void scrolled();
    void emitRemoved(int row);
    void writeBack();
    void deleteRow();
    void deleteByKey(const QStringList& keys, const QVariantList& values);
    // The row's write with the afterWrite handlers, in one transaction when there are any.
    template <class Write>
    void writeTogether(Write&& write);
    QString baseTable() const;
    QStringList keyFields();
    QVariant convert(int column, const QVariant& v) const;
    // keyChanged: a field of the master's row being added changed, rather than its current row.
    void followMaster(bool keyChanged = false);
    // A field of the row being added changed: the details linked to it follow.
    void insertedFieldChanged(int column);
    // The details' rows stored under the row being added, deleted in one transaction as it is
    // dropped; lines still being typed for it go with it.
    void dropDetailsOfNewRow();
    void rememberUnsavedRow();
    // A stored cell as callers see it: a date-time read but not yet made one becomes it here.
    const QVariant& settled(const QVariant& cell) const;
    void settleRow(int row) const;
    ReadOptions readOptions() { return {&readCache_, true}; }

    Connection* connection_ = nullptr;
    QString sql_;
    Params params_;
    QString updateTable_;
    QStringList updateKeys_;
    mutable QString baseTable_;  // worked out once per field layout
    mutable bool baseTableKnown_ = false;
    struct Target {
        int field;
        QString column;
    };
    std::vector<Target> targets_;  // with baseTableKnown_
    int autoTarget_ = -1;
    bool planValid_ = false;
    QHash<quint64, QString> insertSql_;  // by the mask of targets that are not null
    bool readOnly_ = false;
    bool fromResult_ = false;

    State state_ = State::Inactive;
    std::vector<FieldDef> fields_;
    QHash<QString, int> index_;
    std::vector<Row> rows_;  // date-time cells may be PendingDateTime until settled
    ReadCache readCache_;
    mutable LocalTimes times_;
    Row buffer_;
    Row original_;
    int current_ = -1;
    int insertFrom_ = -1;  // the row that was current when an insert began
    bool eof_ = true;
    bool modified_ = false;
    bool removing_ = false;  // rowRemoved is being told
    bool posting_ = false, followPending_ = false;
    int disabled_ = 0;

    QPointer<Dataset> master_;
    std::vector<std::pair<QString, QString>> links_;
    int masterScrollId_ = 0, masterOpenId_ = 0, masterPostId_ = 0;
    std::vector<QPointer<Dataset>> details_;
    // Keys of the rows this detail stored while its master's row was being added.
    QStringList unsavedKeys_;
    std::vector<QVariantList> unsaved_;
    bool followsNewRow_ = false;  // the parameters are those of the master's row being added
};

// The text of a field of the current row (the edit buffer while editing) without surrounding blanks,
// as guards and messages compare it; throws DbError when the dataset has no such field.
QString text(const Dataset& d, const char* field);

}  // namespace torva::db
