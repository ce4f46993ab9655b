#include "framework/db/dataset.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace torva::db {

namespace {

const QVariant kNull;

// "v0", "v1", ... and "k0", ...: parameter names of written fields, made once.
const QString& paramName(char prefix, int field) {
    static const std::vector<QString> values = [] {
        std::vector<QString> n;
        for (int i = 0; i < 256; ++i) n.push_back(QStringLiteral("v%1").arg(i));
        return n;
    }();
    static const std::vector<QString> keys = [] {
        std::vector<QString> n;
        for (int i = 0; i < 256; ++i) n.push_back(QStringLiteral("k%1").arg(i));
        return n;
    }();
    static QString other;
    const std::vector<QString>& names = prefix == 'v' ? values : keys;
    if (field >= 0 && field < int(names.size()))
        return names[size_t(field)];
    other = QLatin1Char(prefix) + QString::number(field);
    return other;
}

QString noActive(const char* operation) {
    return QStringLiteral("数据集未打开，不能%1").arg(QString::fromLatin1(operation));
}

}  // namespace

const FieldDef& Field::def() const {
    return dataset_->fields_[size_t(index_)];
}
FieldDef& Field::def() {
    return dataset_->fields_[size_t(index_)];
}

QVariant Field::value() const {
    return dataset_->currentCell(index_);
}
bool Field::isNull() const {
    return value().isNull();
}

QString Field::asString() const {
    const QVariant v = value();
    switch (v.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::Double:
            return QString::number(v.toDouble(), 'g', 15);
        default:
            return v.toString();
    }
}

qlonglong Field::asInteger() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    if (s.size() == 8 && s.toInt() > 0)
        return QDateTime(QDate::fromString(s, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    return dt;
}

bool Field::asBoolean() const {
    const QVariant v = value();
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::QString: {
            const QString s = v.toString().trimmed().toLower();
            return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t") ||
                   s == QLatin1String("y") || s == QLatin1String("yes");
        }
        default:
            return !v.isNull() && v.toDouble() != 0;
    }
}

QByteArray Field::asBytes() const {
    return value().toByteArray();
}

void Field::setValue(const QVariant& v) const {
    if (!dataset_->editing())
        throw DbError(QStringLiteral("数据集不在编辑状态，不能修改字段 ") + name(), {},
                      QStringLiteral("Field"));
    dataset_->buffer_[size_t(index_)] = dataset_->convert(index_, v);
    dataset_->modified_ = true;
    if (!dataset_->controlsDisabled())
        Q_EMIT dataset_->rowChanged(dataset_->current_);
    if (dataset_->state_ == Dataset::State::Insert && !dataset_->details_.empty())
        dataset_->insertedFieldChanged(index_);
}

Dataset::Dataset(QObject* parent, Connection* connection) : QObject(parent), connection_(connection) {}

Dataset::~Dataset() {
    setMaster(nullptr, {});
}

void Dataset::setConnection(Connection* connection) {
    if (active())
        close();
    connection_ = connection;
}

void Dataset::setSQL(const QString& sql) {
    if (active())
        close();
    sql_ = sql;
}

void Dataset::setUpdateTable(const QString& table, const QStringList& keyFields) {
    baseTableKnown_ = false;
    planValid_ = false;
    updateTable_ = table;
    updateKeys_ = keyFields;
}

void Dataset::setState(State s) {
    if (state_ == s)
        return;
    state_ = s;
    Q_EMIT stateChanged();
}

void Dataset::checkActive(const char* operation) const {
    if (!active())
        throw DbError(noActive(operation), sql_, QStringLiteral("Dataset"));
}

void Dataset::checkBrowse(const char* operation) {
    checkActive(operation);
    leaveEdit();
}

// Leaving a row that is being edited keeps what the user changed; a new row nobody has typed into
// is dropped, as it never existed for the user.
void Dataset::leaveEdit() {
    if (state_ == State::Insert && !modified_)
        cancel();
    else if (editing())
        post();
}

void Dataset::loadRows(ResultSet rs) {
    // Field definitions survive a refresh so captions and formats set by a screen stay.
    const bool sameFields = fields_.size() == rs.columns.size() &&
                            std::equal(fields_.begin(), fields_.end(), rs.columns.begin(),
                                       [](const FieldDef& f, const Column& c) { return f.name == c.name; });
    if (!sameFields) {
        baseTableKnown_ = false;
        planValid_ = false;
        fields_.clear();
        index_.clear();
        fields_.reserve(rs.columns.size());
        for (const Column& c : rs.columns) {
            FieldDef f;
            f.name = c.name;
            f.type = c.type;
            f.table = c.table;
            f.origin = c.origin;
            f.size = c.size;
            f.caption = c.name;
            f.readOnly = c.origin.isEmpty();
            index_.insert(c.name.toLower(), int(fields_.size()));
            fields_.push_back(std::move(f));
        }
    }
    // Untyped columns (expressions) take the type of their first value.
    for (size_t c = 0; c < fields_.size(); ++c) {
        if (fields_[c].type != FieldType::Unknown)
            continue;
        for (const Row& r : rs.rows) {
            if (r[c].isNull())
                continue;
            switch (r[c].typeId()) {
                case QMetaType::LongLong:
                    fields_[c].type = FieldType::Integer;
                    break;
                case QMetaType::Double:
                    fields_[c].type = FieldType::Float;
                    break;
                case QMetaType::QByteArray:
                    fields_[c].type = FieldType::Blob;
                    break;
                default:
                    fields_[c].type = FieldType::String;
            }
            break;
        }
    }
    rows_ = std::move(rs.rows);
}

void Dataset::open() {
    if (active())
        return;
    if (!connection_)
        throw DbError(QStringLiteral("数据集没有连接"), sql_, QStringLiteral("Dataset::open"));
    beforeOpen(*this);
    ResultSet rs = connection_->select(sql_, params_, readOptions());
    fromResult_ = false;
    loadRows(std::move(rs));
    current_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
    modified_ = false;
    setState(State::Browse);
    if (!controlsDisabled())
        Q_EMIT reset();
    afterOpen(*this);
    scrolled();
}

void Dataset::openResult(ResultSet result) {
    if (active())
        close();
    beforeOpen(*this);
    loadRows(std::move(result));
    fromResult_ = true;
    current_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
    modified_ = false;
    setState(State::Browse);
    if (!controlsDisabled())
        Q_EMIT reset();
    afterOpen(*this);
    scrolled();
}

void Dataset::close() {
    if (!active())
        return;
    // A row being added is dropped with the rows stored for it.
    if (state_ == State::Insert)
        dropDetailsOfNewRow();
    beforeClose(*this);
    rows_.clear();
    readCache_.clear();
    buffer_.clear();
    current_ = -1;
    eof_ = true;
    modified_ = false;
    setState(State::Inactive);
    if (!controlsDisabled())
        Q_EMIT reset();
    afterClose(*this);
}

void Dataset::reopen() {
    if (!active())
        return;
    close();
    open();
}

void Dataset::refresh() {
    checkBrowse("刷新");
    if (fromResult_)
        return;
    QStringList keys;
    QVariantList values;
    try {
        keys = keyFields();
    } catch (const DbError&) {
        keys.clear();
    }
    const int oldRow = current_;
    if (current_ >= 0)
        for (const QString& k : keys) values.append(storedCell(current_, fieldIndex(k)));
    ResultSet rs = connection_->select(sql_, params_, readOptions());
    loadRows(std::move(rs));
    current_ = rows_.empty() ? -1 : qBound(0, oldRow, recordCount() - 1);
    eof_ = rows_.empty();
    if (!controlsDisabled())
        Q_EMIT reset();
    if (!keys.isEmpty() && !values.isEmpty())
        locate(keys, values);
    scrolled();
}

void Dataset::emitRemoved(int row) {
    if (controlsDisabled())
        return;
    const QScopedValueRollback<bool> removing(removing_, true);
    Q_EMIT rowRemoved(row);
}

void Dataset::scrolled() {
    if (!controlsDisabled())
        Q_EMIT currentChanged(current_);
    afterScroll(*this);
}

void Dataset::setRecNo(int row) {
    checkActive("移动");
    // A view moving its cursor as a row leaves it does not move the dataset, which tells the views
    // where it stands once the row is gone.
    if (rows_.empty() || removing_)
        return;
    const int target = qBound(0, row, recordCount() - 1);
    eof_ = row >= recordCount();
    if (target == current_)
        return;
    if (state_ == State::Insert && !modified_) {
        // The dropped row goes from the list: the target moves up when it stood behind it.
        const int dropped = current_;
        cancel();
        setRecNo(target > dropped ? target - 1 : target);
        return;
    }
    if (editing())
        post();
    current_ = target;
    scrolled();
}

void Dataset::next() {
    checkActive("移动");
    if (current_ + 1 >= recordCount()) {
        eof_ = true;
        return;
    }
    setRecNo(current_ + 1);
}

void Dataset::prior() {
    checkActive("移动");
    eof_ = rows_.empty();
    if (current_ > 0)
        setRecNo(current_ - 1);
}

bool Dataset::locate(const QStringList& fields, const QVariantList& values) {
    checkActive("定位");
    std::vector<int> columns;
    for (const QString& f : fields) columns.push_back(fieldByName(f).index());
    for (int r = 0; r < recordCount(); ++r) {
        bool match = true;
        for (size_t k = 0; k < columns.size() && match; ++k) {
            const QVariant& have = storedCell(r, columns[k]);
            const QVariant want = k < size_t(values.size()) ? values[qsizetype(k)] : QVariant();
            match = have.isNull() ? want.isNull() : (!want.isNull() && have.toString() == want.toString());
        }
        if (match) {
            if (r != current_) {
                if (editing())
                    post();
                current_ = r;
                eof_ = false;
                scrolled();
            }
            return true;
        }
    }
    return false;
}

int Dataset::fieldIndex(const QString& name) const {
    return index_.value(name.toLower(), -1);
}

Field Dataset::findField(const QString& name) {
    return Field(this, fieldIndex(name));
}

int Dataset::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("字段 %1 不存在").arg(name), sql_,
                      QStringLiteral("Dataset::fieldByName"));
    return i;
}

Field Dataset::fieldByName(const QString& name) {
    return Field(this, requireField(name));
}

QVariant Dataset::value(const QString& name) const {
    return currentCell(requireField(name));
}

const QVariant& Dataset::cell(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return kNull;
    if (row == current_ && editing())
        return buffer_[size_t(column)];
    return settled(rows_[size_t(row)][size_t(column)]);
}

const QVariant& Dataset::storedCell(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return kNull;
    return settled(rows_[size_t(row)][size_t(column)]);
}

const QVariant& Dataset::currentCell(int column) const {
    if (column < 0 || column >= fieldCount())
        return kNull;
    if (editing())
        return buffer_[size_t(column)];
    if (current_ < 0)
        return kNull;
    return settled(rows_[size_t(current_)][size_t(column)]);
}

const QVariant& Dataset::settled(const QVariant& cell) const {
    if (cell.metaType() != QMetaType::fromType<PendingDateTime>())
        return cell;
    // The rows are the dataset's own and not const: the cell keeps what it became.
    QVariant& kept = const_cast<QVariant&>(cell);
    kept = QVariant(times_.make(*static_cast<const PendingDateTime*>(cell.constData())));
    return kept;
}

void Dataset::settleRow(int row) const {
    for (const QVariant& cell : rows_[size_t(row)]) settled(cell);
}

void Dataset::setCurrentCell(int column, const QVariant& value) {
    if (!editing() || column < 0 || column >= fieldCount())
        return;
    buffer_[size_t(column)] = convert(column, value);
    if (!controlsDisabled())
        Q_EMIT rowChanged(current_);
    if (state_ == State::Insert && !details_.empty())
        insertedFieldChanged(column);
}

QVariant Dataset::convert(int column, const QVariant& v) const {
    if (v.isNull() || !v.isValid())
        return {};
    const FieldType type = fields_[size_t(column)].type;
    switch (type) {
        case FieldType::Integer: {
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
                return {};
            if (v.typeId() == QMetaType::Double)
                return qlonglong(qRound64(v.toDouble()));
            return v.toLongLong();
        }
        case FieldType::Float:
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
                return {};
            return v.toDouble();
        case FieldType::String:
            if (v.typeId() == QMetaType::QDateTime)
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (v.typeId() == QMetaType::Double)
                return QString::number(v.toDouble(), 'g', 15);
            return v.toString();
        case FieldType::DateTime: {
            if (v.typeId() == QMetaType::QDateTime)
                return v;
            if (v.typeId() == QMetaType::QDate)
                return QDateTime(v.toDate(), QTime(0, 0));
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            QDateTime dt = QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')),
                                                 Qt::ISODateWithMs);
            return dt.isValid() ? QVariant(dt) : QVariant(s);
        }
        case FieldType::Boolean:
            return v.toBool();
        case FieldType::Blob:
            return v.toByteArray();
        default:
            return v;
    }
}

void Dataset::edit() {
    checkActive("编辑");
    if (editing())
        return;
    if (rows_.empty()) {
        append();
        return;
    }
    if (readOnly_)
        throw DbError(QStringLiteral("数据集只读，不能编辑"), sql_, QStringLiteral("Dataset::edit"));
    beforeEdit(*this);
    settleRow(current_);
    buffer_ = rows_[size_t(current_)];
    original_ = buffer_;
    modified_ = false;
    setState(State::Edit);
    afterEdit(*this);
}

void Dataset::append() {
    startInsert(-1, "新增");
}

void Dataset::insert() {
    startInsert(current_ < 0 ? 0 : current_, "插入");
}

void Dataset::startInsert(int at, const char* operation) {
    checkBrowse(operation);
    if (readOnly_)
        throw DbError(QStringLiteral("数据集只读，不能新增"), sql_, QStringLiteral("Dataset::append"));
    beforeInsert(*this);
    // -1: after the last row.
    if (at < 0)
        at = recordCount();
    insertFrom_ = current_;
    rows_.insert(rows_.begin() + at, Row(fields_.size()));
    current_ = at;
    buffer_.assign(fields_.size(), QVariant());
    original_.clear();
    eof_ = false;
    setState(State::Insert);
    if (!controlsDisabled())
        Q_EMIT rowInserted(current_);
    try {
        onNewRecord(*this);
    } catch (...) {
        cancel();
        throw;
    }
    modified_ = false;
    scrolled();
    afterInsert(*this);
}

void Dataset::cancel() {
    if (!editing())
        return;
    beforeCancel(*this);
    if (state_ == State::Insert) {
        dropDetailsOfNewRow();
        const int row = current_;
        rows_.erase(rows_.begin() + row);
        // Back to the row that was current before the insert: inserted in front of it or appended
        // behind it, it has its old place again once the new row is out.
        const int back = insertFrom_ >= 0 && insertFrom_ < recordCount() ? insertFrom_ : row;
        current_ = rows_.empty() ? -1 : qMin(back, recordCount() - 1);
        eof_ = rows_.empty();
        buffer_.clear();
        modified_ = false;
        setState(State::Browse);
        emitRemoved(row);
    } else {
        buffer_.clear();
        modified_ = false;
        setState(State::Browse);
        if (!controlsDisabled())
            Q_EMIT rowChanged(current_);
    }
    afterCancel(*this);
    scrolled();
}

QString Dataset::baseTable() const {
    if (!updateTable_.isEmpty())
        return updateTable_;
    if (baseTableKnown_)
        return baseTable_;
    baseTableKnown_ = true;
    // The table that most columns come from.
    QHash<QString, int> counts;
    QString best;
    for (const FieldDef& f : fields_) {
        if (f.table.isEmpty())
            continue;
        const int n = ++counts[f.table.toLower()];
        if (best.isEmpty() || n > counts.value(best.toLower()))
            best = f.table;
    }
    baseTable_ = best;
    return best;
}

QStringList Dataset::keyFields() {
    if (!updateKeys_.isEmpty())
        return updateKeys_;
    const QString table = baseTable();
    if (table.isEmpty() || !connection_)
        return {};
    const TableInfo& info = connection_->tableInfo(table);
    QStringList keys;
    for (const QString& k : info.primaryKey) {
        // Key columns are found by origin, so an aliased key still works.
        QString name;
        for (const FieldDef& f : fields_)
            if (f.table.compare(table, Qt::CaseInsensitive) == 0 &&
                f.origin.compare(k, Qt::CaseInsensitive) == 0)
                name = f.name;
        if (name.isEmpty() && fieldIndex(k) >= 0)
            name = k;
        if (name.isEmpty())
            throw DbError(QStringLiteral("查询结果缺少表 %1 的主键字段 %2，不能保存").arg(table, k), sql_,
                          QStringLiteral("Dataset::keyFields"));
        keys.append(name);
    }
    return keys;
}

void Dataset::writeBack() {
    if (fromResult_ || !connection_)
        return;
    const QString table = baseTable();
    if (table.isEmpty())
        return;
    const TableInfo& info = connection_->tableInfo(table);
    if (!info.exists())
        throw DbError(QStringLiteral("表 %1 不存在").arg(table), sql_, QStringLiteral("Dataset::post"));
    // Columns written, by their name in the base table; worked out once per field layout.
    if (!planValid_) {
        planValid_ = true;
        targets_.clear();
        insertSql_.clear();
        autoTarget_ = -1;
        for (int i = 0; i < fieldCount(); ++i) {
            const FieldDef& f = fields_[size_t(i)];
            QString column;
            if (!f.origin.isEmpty() && f.table.compare(table, Qt::CaseInsensitive) == 0)
                column = f.origin;
            else if (!updateTable_.isEmpty() && f.table.isEmpty())
                for (const QString& c : info.columns)
                    if (c.compare(f.name, Qt::CaseInsensitive) == 0)
                        column = c;
            if (!column.isEmpty())
                targets_.push_back({i, column});
        }
        if (!info.autoColumn.isEmpty())
            for (size_t k = 0; k < targets_.size(); ++k)
                if (targets_[k].column.compare(info.autoColumn, Qt::CaseInsensitive) == 0)
                    autoTarget_ = int(k);
    }
    const std::vector<Target>& targets = targets_;
    if (state_ == State::Insert) {
        Params params;
        params.reserve(targets.size());
        quint64 mask = 0;
        for (size_t k = 0; k < targets.size(); ++k) {
            const QVariant& v = buffer_[size_t(targets[k].field)];
            if (v.isNull())
                continue;
            mask |= quint64(1) << (k & 63);
            params.add(paramName('v', targets[k].field), v);
        }
        QString autoField;
        if (autoTarget_ >= 0 && buffer_[size_t(targets[size_t(autoTarget_)].field)].isNull())
            autoField = fields_[size_t(targets[size_t(autoTarget_)].field)].name;
        // The statement depends only on which columns hold a value.
        QString built;
        QString& sql = targets.size() <= 64 ? insertSql_[mask] : built;
        if (sql.isEmpty()) {
            QStringList columns, values;
            for (const Target& t : targets) {
                if (buffer_[size_t(t.field)].isNull())
                    continue;
                columns << t.column;
                values << QLatin1Char(':') + paramName('v', t.field);
            }
            sql = columns.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                    : QStringLiteral("insert into %1 (%2) values (%3)")
                                          .arg(table, columns.join(QStringLiteral(", ")),
                                               values.join(QStringLiteral(", ")));
        }
        const qint64 id = connection_->insert(sql, params, autoField.isEmpty() ? QString() : info.autoColumn);
        if (!autoField.isEmpty())
            buffer_[size_t(fieldIndex(autoField))] = qlonglong(id);
        return;
    }
    const QStringList keys = keyFields();
    if (keys.isEmpty())
        throw DbError(QStringLiteral("表 %1 没有主键，不能保存").arg(table), sql_,
                      QStringLiteral("Dataset::post"));
    QStringList sets, where;
    Params params;
    for (const Target& t : targets) {
        const QVariant& now = buffer_[size_t(t.field)];
        const QVariant& was = original_[size_t(t.field)];
        if (now.isNull() == was.isNull() && (now.isNull() || now == was))
            continue;
        sets << QStringLiteral("%1 = :v%2").arg(t.column).arg(t.field);
        params.set(paramName('v', t.field), now);
    }
    if (sets.isEmpty())
        return;
    for (const QString& k : keys) {
        const int i = fieldIndex(k);
        QString column = fields_[size_t(i)].origin.isEmpty() ? k : fields_[size_t(i)].origin;
        where << QStringLiteral("%1 = :k%2").arg(column).arg(i);
        params.set(paramName('k', i), original_[size_t(i)]);
    }
    const QString sql = QStringLiteral("update %1 set %2 where %3")
                            .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
    if (connection_->exec(sql, params) == 0)
        throw DbError(QStringLiteral("要保存的记录已被其他用户删除或修改了关键字段"), sql,
                      QStringLiteral("Dataset::post"));
}

template <class Write>
void Dataset::writeTogether(Write&& write) {
    if (afterWrite.empty() || !connection_) {
        write();
        return;
    }
    // A number the database drew for the row goes back with the rollback.
    Row typed = buffer_;
    try {
        Transaction transaction(*connection_);
        write();
        afterWrite(*this);
        transaction.commit();
    } catch (...) {
        buffer_ = std::move(typed);
        throw;
    }
}

void Dataset::post() {
    if (!editing())
        return;
    {
        // A before-post that saves the master row first (a line needs its header) has this detail
        // follow that row only once its own row is stored.
        const QScopedValueRollback<bool> posting(posting_, true);
        try {
            beforePost(*this);
            const bool inserted = state_ == State::Insert;
            if (!readOnly_)
                writeTogether([this] { writeBack(); });
            rows_[size_t(current_)] = std::move(buffer_);
            if (inserted && followsNewRow_ && master_ && master_->state() == State::Insert)
                rememberUnsavedRow();
        } catch (...) {
            followPending_ = false;
            throw;
        }
        buffer_.clear();
        original_.clear();
        modified_ = false;
        setState(State::Browse);
    }
    if (!controlsDisabled())
        Q_EMIT rowChanged(current_);
    afterPost(*this);
    if (std::exchange(followPending_, false))
        followMaster();
}

void Dataset::remove() {
    checkActive("删除");
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (editing())
        cancel();
    if (rows_.empty())
        return;
    if (readOnly_)
        throw DbError(QStringLiteral("数据集只读，不能删除"), sql_, QStringLiteral("Dataset::remove"));
    beforeDelete(*this);
    writeTogether([this] { deleteRow(); });
    const int row = current_;
    rows_.erase(rows_.begin() + row);
    current_ = rows_.empty() ? -1 : qMin(row, recordCount() - 1);
    eof_ = rows_.empty();
    emitRemoved(row);
    afterDelete(*this);
    scrolled();
}

void Dataset::deleteRow() {
    const QString table = baseTable();
    if (fromResult_ || !connection_ || table.isEmpty())
        return;
    const QStringList keys = keyFields();
    if (keys.isEmpty())
        throw DbError(QStringLiteral("表 %1 没有主键，不能删除").arg(table), sql_,
                      QStringLiteral("Dataset::remove"));
    QVariantList values;
    for (const QString& k : keys) values.append(storedCell(current_, fieldIndex(k)));
    deleteByKey(keys, values);
}

void Dataset::deleteByKey(const QStringList& keys, const QVariantList& values) {
    QStringList where;
    Params params;
    for (qsizetype n = 0; n < keys.size(); ++n) {
        const int i = fieldIndex(keys[n]);
        const QString column = fields_[size_t(i)].origin.isEmpty() ? keys[n] : fields_[size_t(i)].origin;
        where << QStringLiteral("%1 = :k%2").arg(column).arg(i);
        params.set(QStringLiteral("k%1").arg(i), values.value(n));
    }
    connection_->exec(
        QStringLiteral("delete from %1 where %2").arg(baseTable(), where.join(QStringLiteral(" and "))),
        params);
}

void Dataset::disableControls() {
    ++disabled_;
}

void Dataset::enableControls() {
    if (disabled_ > 0 && --disabled_ == 0)
        Q_EMIT reset();
}

void Dataset::setMaster(Dataset* master, const std::vector<std::pair<QString, QString>>& links) {
    if (master_) {
        master_->afterScroll.remove(masterScrollId_);
        master_->afterOpen.remove(masterOpenId_);
        master_->afterPost.remove(masterPostId_);
        std::erase_if(master_->details_, [this](const QPointer<Dataset>& d) { return !d || d == this; });
    }
    master_ = master;
    links_ = links;
    unsaved_.clear();
    if (!master)
        return;
    master->details_.push_back(this);
    masterScrollId_ = master->afterScroll.add([this](Dataset&) { followMaster(); });
    masterOpenId_ = master->afterOpen.add([this](Dataset&) {
        unsaved_.clear();
        followMaster();
    });
    // Rows stored under the new row now belong to a stored row.
    masterPostId_ = master->afterPost.add([this](Dataset&) {
        unsaved_.clear();
        followMaster();
    });
}

void Dataset::insertedFieldChanged(int column) {
    const QString& name = fields_[size_t(column)].name;
    const std::vector<QPointer<Dataset>> details = details_;  // a detail may link or unlink meanwhile
    for (const QPointer<Dataset>& d : details) {
        if (!d || d->master_ != this)
            continue;
        for (const auto& link : d->links_)
            if (link.second.compare(name, Qt::CaseInsensitive) == 0) {
                d->followMaster(true);
                break;
            }
    }
}

void Dataset::rememberUnsavedRow() {
    if (readOnly_ || fromResult_ || !connection_ || baseTable().isEmpty())
        return;
    QStringList keys;
    try {
        keys = keyFields();
    } catch (const DbError&) {
        return;
    }
    if (keys.isEmpty())
        return;
    QVariantList values;
    for (const QString& k : keys) values.append(storedCell(current_, fieldIndex(k)));
    unsavedKeys_ = keys;
    unsaved_.push_back(std::move(values));
}

void Dataset::dropDetailsOfNewRow() {
    std::vector<Dataset*> details, holders;
    for (const QPointer<Dataset>& d : details_)
        if (d && d->master_ == this) {
            details.push_back(d);
            if (!d->unsaved_.empty() && d->connection_)
                holders.push_back(d);
        }
    if (!holders.empty()) {
        // One transaction on each connection the rows were stored through (most often just one).
        std::vector<std::unique_ptr<Transaction>> transactions;
        std::vector<Connection*> connections;
        for (Dataset* d : holders)
            if (std::find(connections.begin(), connections.end(), d->connection_) == connections.end()) {
                connections.push_back(d->connection_);
                transactions.push_back(std::make_unique<Transaction>(*d->connection_));
            }
        for (Dataset* d : holders)
            for (const QVariantList& values : d->unsaved_) d->deleteByKey(d->unsavedKeys_, values);
        for (const auto& t : transactions) t->commit();
        for (Dataset* d : holders) d->unsaved_.clear();
    }
    for (Dataset* d : details)
        if (d->editing())
            d->cancel();
    // Read again as they follow the row that becomes current.
    for (Dataset* d : holders) d->close();
}

void Dataset::followMaster(bool keyChanged) {
    if (!master_)
        return;
    if (posting_) {
        followPending_ = true;
        return;
    }
    // A line being typed while the new row's key is typed waits for that row's post or drop, so
    // it is neither stored under half a key nor lost.
    if (keyChanged && editing())
        return;
    const bool newRow = master_->state() == State::Insert;
    // The lines of a row being added are read again once it is posted or dropped: the post may
    // have stored lines of its own (a procedure run before it, say).
    bool same = active() && (newRow || !followsNewRow_);
    for (const auto& [param, masterField] : links_) {
        const QVariant v =
            master_->active() && !master_->isEmpty() ? master_->value(masterField) : QVariant();
        const QVariant* old = params_.find(param);
        if (!old || old->toString() != v.toString() || old->isNull() != v.isNull())
            same = false;
        params_.set(param, v);
    }
    if (same) {
        followsNewRow_ = newRow;
        return;
    }
    if (active()) {
        // What the user typed into the row goes with the master row it was typed for.
        if (editing() && modified_)
            post();
        else if (editing())
            cancel();
        close();
    }
    followsNewRow_ = newRow;
    open();
}

QString text(const Dataset& d, const char* field) {
    return d.value(QString::fromLatin1(field)).toString().trimmed();
}

}  // namespace torva::db
