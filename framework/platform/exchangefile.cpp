#include "framework/platform/exchangefile.h"

#include "framework/db/bulkrun.h"

#include <cmath>
#include <optional>

namespace torva::platform {

namespace {

// The target of an import is opened for its columns only.
constexpr char16_t kTargetSql[] = uR"(select * from (%1) tq limit 0)";

AdtgKind kindOf(db::FieldType type) {
    switch (type) {
        case db::FieldType::String:
            return AdtgKind::Text;
        case db::FieldType::Integer:
            return AdtgKind::Integer;
        case db::FieldType::Float:
            return AdtgKind::Real;
        case db::FieldType::DateTime:
            return AdtgKind::DateTime;
        case db::FieldType::Boolean:
            return AdtgKind::Boolean;
        case db::FieldType::Blob:
            return AdtgKind::Bytes;
        case db::FieldType::Unknown:
            break;
    }
    return AdtgKind::Unknown;
}

// A loaded value as its target column takes it; false when it cannot be.
bool convertTo(db::FieldType type, QVariant& v) {
    const int read = v.typeId();  // a value of these kinds is never null
    if (read != QMetaType::QString && read != QMetaType::LongLong && read != QMetaType::Double &&
        (!v.isValid() || v.isNull())) {
        v = QVariant();
        return true;
    }
    bool ok = true;
    switch (type) {
        case db::FieldType::Integer: {
            if (v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                ok = d == std::trunc(d);
                v = qlonglong(d);
            } else if (v.typeId() != QMetaType::LongLong) {
                v = v.toString().trimmed().toLongLong(&ok);
            }
            break;
        }
        case db::FieldType::Float:
            if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::LongLong)
                v = v.toString().trimmed().toDouble(&ok);
            break;
        case db::FieldType::DateTime: {
            QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
            ok = dt.isValid();
            v = dt;
            break;
        }
        case db::FieldType::Boolean:
            if (v.typeId() != QMetaType::Bool) {
                const QString s = v.toString().trimmed();
                ok = s == u"0" || s == u"1";
                v = s == u"1";
            }
            break;
        case db::FieldType::Blob:
            v = v.toByteArray();
            break;
        case db::FieldType::String:
            if (v.typeId() == QMetaType::QDateTime)
                v = v.toDateTime().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QByteArray)
                ok = false;
            else if (v.typeId() != QMetaType::QString)
                v = v.toString();
            break;
        case db::FieldType::Unknown:
            break;
    }
    return ok;
}

}  // namespace

int exportQueryToFile(db::Connection& con, const QString& sql, const db::Params& params,
                      const QString& tabName, const QString& path,
                      const std::function<void(int rows)>& beforeSave) {
    // Rows go into the file's form as they are read: a whole plant table is never held as values,
    // and text goes from the engine's bytes into the file's code page without a QString between.
    std::optional<TablegramWriter> writer;
    const auto start = [&](const std::vector<db::Column>& result) {
        std::vector<std::pair<QString, platform::AdtgKind>> columns;
        for (const db::Column& c : result) columns.emplace_back(c.name, kindOf(c.type));
        writer.emplace(tabName, columns);
    };
    const db::ResultSet shape =
        db::selectEachUtf8(con, sql, params, [&](const std::vector<db::Column>& result, const db::Row& row) {
            if (!writer)
                start(result);
            writer->add(row);
        });
    if (!writer)
        start(shape.columns);
    const int rows = int(writer->rows());
    if (beforeSave)
        beforeSave(rows);
    writer->save(path);
    return rows;
}

void importRowsToTable(db::Connection& con, TablegramReader& loaded, const QString& tabName,
                       const QString& tsql, const db::Params& tsqlParams, const QString& dsql,
                       const db::Params& dsqlParams, const std::function<void(const QString&)>& log) {
    const db::ResultSet target = con.select(QString::fromUtf16(kTargetSql).arg(tsql), tsqlParams);
    const size_t columns = target.columns.size();
    if (columns != loaded.columns().size())
        throw db::RefusedError(QStringLiteral("文件的字段数（%1）与转入SQL的字段数（%2）不符！")
                                   .arg(loaded.columns().size())
                                   .arg(columns));
    QStringList names, holders;
    for (size_t c = 0; c < columns; ++c) {
        names << target.columns[c].name;
        holders << QStringLiteral(":p%1").arg(c);
    }
    const QString insert = QStringLiteral("insert into ") + tabName + QStringLiteral(" (") +
                           names.join(u',') + QStringLiteral(") values (") + holders.join(u',') + u')';
    // One pass inside the transaction: the reader has measured the whole file already, and a value
    // that cannot be read or converted rolls the delete and the rows before it back. The log lines
    // of the rows are written once the rows are in (or a row fails in the database), so a file
    // refused for a value logs no row, as when every value was checked before the first row.
    size_t inserted = 0;
    bool failedRow = false;
    const auto logRows = [&] {
        if (!log)
            return;
        for (size_t r = 1; r <= inserted; ++r) {
            const QString k = QString::number(r);
            log(QStringLiteral("开始导入第") + k + QStringLiteral("条数据!"));
            log(QStringLiteral("第") + k + QStringLiteral("条数据导入成功!"));
        }
        if (failedRow)
            log(QStringLiteral("开始导入第") + QString::number(inserted + 1) + QStringLiteral("条数据!"));
    };
    db::Transaction tx(con);
    if (!dsql.trimmed().isEmpty())
        con.exec(dsql, dsqlParams);
    std::vector<QVariant> row;
    loaded.rewind();
    for (size_t r = 1; loaded.next(row); ++r) {
        for (size_t c = 0; c < columns; ++c)
            if (!convertTo(target.columns[c].type, row[c]))
                throw db::RefusedError(QStringLiteral("第%1条数据的字段%2不能转换：%3")
                                           .arg(r)
                                           .arg(target.columns[c].name, row[c].toString()));
        try {
            db::execValues(con, insert, row);
        } catch (const db::DbError&) {
            failedRow = true;
            logRows();
            throw;
        }
        ++inserted;
    }
    logRows();
    tx.commit();
}

}  // namespace torva::platform
