#pragma once
// Calls of server objects by name. A StoredProc carries named, typed, sized and directed
// parameters; the name resolves in the server registry to a C++ procedure that runs in one
// transaction on the caller's connection (a savepoint when one is open) and may hand back
// output values and result sets. A missing procedure or a parameter list that differs from
// the procedure's declaration is an error of the call.
#include "framework/db/connection.h"

#include <functional>
#include <map>

namespace torva::db {

enum class ParamType { Text, Integer, Date, Number };
enum class ParamDir { Input, Output, InputOutput };

struct ParamSpec {
    QString name;  // with its "@"
    ParamType type = ParamType::Text;
    int size = 0;
    ParamDir dir = ParamDir::Input;
};

struct ProcParam {
    ParamSpec spec;
    QVariant value;
};

class ProcContext;
using ProcBody = std::function<void(ProcContext&)>;

struct ProcDef {
    QString name;
    std::vector<ParamSpec> params;
    ProcBody body;
};

// The server objects the program knows, by name (case-insensitive).
class ServerRegistry {
public:
    static ServerRegistry& instance();
    void add(ProcDef def);
    const ProcDef* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }

private:
    std::map<QString, ProcDef> procs_;  // key: lower-case name
};

// What a procedure body sees: its connection, its inputs, and where its outputs go.
class ProcContext {
public:
    ProcContext(Connection& connection, std::vector<ProcParam>& params, std::vector<ResultSet>& results)
        : connection_(connection), params_(params), results_(results) {}
    Connection& db() { return connection_; }
    QVariant in(const QString& name) const;
    QString text(const QString& name) const { return in(name).toString(); }
    qlonglong integer(const QString& name) const { return in(name).toLongLong(); }
    double number(const QString& name) const { return in(name).toDouble(); }
    QDateTime date(const QString& name) const;
    // A value of the caller's login state (Connection::session); invalid when nobody answers.
    QVariant session(const QString& name) const {
        return connection_.session ? connection_.session(name) : QVariant();
    }
    void setOut(const QString& name, const QVariant& value);
    // Runs the query and hands its rows back as the next result set.
    void select(const QString& sql, const Params& params = {});
    void addResult(ResultSet result) { results_.push_back(std::move(result)); }

private:
    ProcParam& param(const QString& name) const;
    Connection& connection_;
    std::vector<ProcParam>& params_;
    std::vector<ResultSet>& results_;
};

class StoredProc {
public:
    StoredProc(Connection& connection, const QString& name) : connection_(connection), name_(name) {}
    const QString& name() const { return name_; }
    void clearParams() { params_.clear(); }
    void addParam(const QString& name, ParamType type, int size, ParamDir dir, const QVariant& value = {});
    void setValue(const QString& name, const QVariant& value);
    QVariant value(const QString& name) const;
    // Runs the procedure and drops its result sets ("executed").
    void execute();
    // Runs the procedure and keeps its result sets ("opened").
    void open();
    const std::vector<ResultSet>& results() const { return results_; }
    ResultSet takeResult(size_t index = 0);

private:
    void run(bool keepResults);
    ProcParam* find(const QString& name);
    const ProcParam* find(const QString& name) const;

    Connection& connection_;
    QString name_;
    std::vector<ProcParam> params_;
    std::vector<ResultSet> results_;
};

}  // namespace torva::db
