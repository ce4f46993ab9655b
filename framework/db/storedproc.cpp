/*
 * Runs a registered C++ procedure the way a server would run a stored procedure. The caller's
 * parameter list is compared with the declaration found in the process-wide registry, its values
 * are brought to their declared types, and the body then works on copies inside a transaction.
 * Output values and result sets reach the caller only after the commit, so a failed call leaves
 * neither. A procedure must be registered before it is called, and parameters must be added in
 * declared order.
 */
#include "framework/db/storedproc.h"

namespace torva::db {

namespace {

QString typeName(ParamType t) {
    switch (t) {
        case ParamType::Text:
            return QStringLiteral("文本");
        case ParamType::Integer:
            return QStringLiteral("整数");
        case ParamType::Date:
            return QStringLiteral("日期");
        case ParamType::Number:
            return QStringLiteral("数值");
    }
    return {};
}

QString dirName(ParamDir d) {
    switch (d) {
        case ParamDir::Input:
            return QStringLiteral("输入");
        case ParamDir::Output:
            return QStringLiteral("输出");
        case ParamDir::InputOutput:
            return QStringLiteral("输入输出");
    }
    return {};
}

QString describe(const ParamSpec& p) {
    return QStringLiteral("%1 %2(%3) %4").arg(p.name, typeName(p.type)).arg(p.size).arg(dirName(p.dir));
}

// The value as the declared parameter would hold it: texts cut to their size, as the server does.
QVariant coerce(const ParamSpec& spec, const QVariant& v) {
    // Null stays null: it never turns into an empty text, a zero or a default date.
    if (v.isNull() || !v.isValid())
        return {};
    switch (spec.type) {
        case ParamType::Text: {
            QString s = v.typeId() == QMetaType::QDateTime
                            ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            : v.toString();
            // Size 0 means no limit. With size 10, the date-time text "2024-03-05 08:30:00" is cut
            // to "2024-03-05".
            if (spec.size > 0 && s.size() > spec.size)
                s.truncate(spec.size);
            return s;
        }
        case ParamType::Integer:
            return v.toLongLong();
        case ParamType::Number:
            return v.toDouble();
        case ParamType::Date: {
            if (v.typeId() == QMetaType::QDateTime)
                return v;
            if (v.typeId() == QMetaType::QDate)
                return QDateTime(v.toDate(), QTime(0, 0));
            const QString s = v.toString().trimmed();
            // Eight characters are taken as a compact date: "20240305" becomes midnight of 5 March
            // 2024. Longer texts go through the ISO reading below, which keeps milliseconds.
            if (s.size() == 8)
                return QDateTime(QDate::fromString(s, QStringLiteral("yyyyMMdd")), QTime(0, 0));
            return QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')),
                                         Qt::ISODateWithMs);
        }
    }
    return v;
}

}  // namespace

ServerRegistry& ServerRegistry::instance() {
    static ServerRegistry registry;
    return registry;
}

void ServerRegistry::add(ProcDef def) {
    // The key is taken before the move empties def.name. Adding a name again, in whatever case,
    // replaces the earlier definition.
    const QString key = def.name.toLower();
    procs_[key] = std::move(def);
}

const ProcDef* ServerRegistry::find(const QString& name) const {
    const auto it = procs_.find(name.toLower());
    // The pointer goes into a std::map node, so it stays valid while other procedures are added.
    return it == procs_.end() ? nullptr : &it->second;
}

ProcParam& ProcContext::param(const QString& name) const {
    // Declared names carry the "@", so a body may ask for "id" or "@id" and reach the same
    // parameter.
    const QString key = name.startsWith(QLatin1Char('@')) ? name : QLatin1Char('@') + name;
    for (ProcParam& p : params_)
        if (p.spec.name.compare(key, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(QStringLiteral("过程没有参数 ") + key);
}

QVariant ProcContext::in(const QString& name) const {
    return param(name).value;
}

QDateTime ProcContext::date(const QString& name) const {
    return in(name).toDateTime();
}

void ProcContext::setOut(const QString& name, const QVariant& value) {
    ProcParam& p = param(name);
    // Output and InputOutput both pass; writing to a pure input is an error of the body.
    if (p.spec.dir == ParamDir::Input)
        throw DbError(QStringLiteral("参数 %1 不是输出参数").arg(p.spec.name));
    // Outputs are held to their declaration as inputs are: "abcdef" set on a text of size 4
    // reaches the caller as "abcd".
    p.value = coerce(p.spec, value);
}

void ProcContext::select(const QString& sql, const Params& params) {
    results_.push_back(connection_.select(sql, params));
}

void StoredProc::addParam(const QString& name, ParamType type, int size, ParamDir dir,
                          const QVariant& value) {
    // The order of these calls matters, because run() compares the list with the declaration
    // position by position.
    params_.push_back({ParamSpec{name, type, size, dir}, value});
}

// Unlike ProcContext::param, this adds no "@": the name must be given as it was in addParam, apart
// from case.
ProcParam* StoredProc::find(const QString& name) {
    for (ProcParam& p : params_)
        if (p.spec.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const ProcParam* StoredProc::find(const QString& name) const {
    return const_cast<StoredProc*>(this)->find(name);
}

void StoredProc::setValue(const QString& name, const QVariant& value) {
    ProcParam* p = find(name);
    if (!p)
        throw DbError(QStringLiteral("存储过程 %1 没有参数 %2").arg(name_, name));
    // Kept as given; run() converts it to the declared type.
    p->value = value;
}

QVariant StoredProc::value(const QString& name) const {
    const ProcParam* p = find(name);
    if (!p)
        throw DbError(QStringLiteral("存储过程 %1 没有参数 %2").arg(name_, name));
    return p->value;
}

void StoredProc::execute() {
    run(false);
}

void StoredProc::open() {
    run(true);
}

ResultSet StoredProc::takeResult(size_t index) {
    // After execute() there are no sets, so even index 0 ends here.
    if (index >= results_.size())
        throw DbError(QStringLiteral("存储过程 %1 没有返回结果集").arg(name_));
    // The set is moved out but its slot remains, so the other sets keep their indexes.
    return std::move(results_[index]);
}

void StoredProc::run(bool keepResults) {
    const QString place = QStringLiteral("StoredProc ") + name_;
    // Failures found before the body starts go to onError first and are then thrown, so no
    // transaction has been opened when they occur.
    auto raise = [&](const QString& message) {
        const DbError error(message, {}, place);
        if (connection_.onError)
            connection_.onError(error);
        throw error;
    };
    const ProcDef* def = ServerRegistry::instance().find(name_);
    if (!def)
        raise(QStringLiteral("找不到存储过程 ") + name_);
    if (def->params.size() != params_.size())
        raise(QStringLiteral("存储过程 %1 需要 %2 个参数，调用给了 %3 个")
                  .arg(name_)
                  .arg(def->params.size())
                  .arg(params_.size()));
    // The first difference ends the call and is named by its position counted from 1, with both
    // declarations spelled out.
    for (size_t i = 0; i < params_.size(); ++i) {
        const ParamSpec& want = def->params[i];
        const ParamSpec& have = params_[i].spec;
        if (want.name.compare(have.name, Qt::CaseInsensitive) != 0 || want.type != have.type ||
            want.size != have.size || want.dir != have.dir)
            raise(QStringLiteral("存储过程 %1 的第 %2 个参数应为 %3，调用给的是 %4")
                      .arg(name_)
                      .arg(i + 1)
                      .arg(describe(want), describe(have)));
    }
    // Outputs are emptied so that a value from an earlier call can't reach the body. Inputs are
    // converted in params_ itself, so value() shows the converted form even when the body fails.
    for (ProcParam& p : params_)
        p.value = p.spec.dir == ParamDir::Output ? QVariant() : coerce(p.spec, p.value);
    results_.clear();
    // The body writes to copies; if it throws, params_ and results_ take nothing from it.
    std::vector<ProcParam> working = params_;
    std::vector<ResultSet> results;
    ProcContext context(connection_, working, results);
    try {
        Transaction transaction(connection_);
        def->body(context);
        transaction.commit();
    } catch (const DbError& e) {
        // A place already set is kept, so an error from a nested call still names the inner
        // procedure.
        const DbError error(e.message(), e.sql(), e.place().isEmpty() ? place : e.place());
        // Only an error without SQL text is reported from here; one that carries SQL is just
        // thrown on.
        if (connection_.onError && e.sql().isEmpty())
            connection_.onError(error);
        throw error;
    }
    // Reached only after the commit, so the caller never sees outputs of work that was not
    // committed.
    params_ = std::move(working);
    if (keepResults)
        results_ = std::move(results);
}

}  // namespace torva::db
