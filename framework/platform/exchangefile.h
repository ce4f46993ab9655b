#pragma once
// The table-to-file transfer of the data exchange: a query's rows saved as a transfer file, and a
// loaded transfer file's rows appended to a table. The FTP transfer's screen and the direct
// transfer's bench call it.
#include "framework/db/connection.h"
#include "framework/platform/adtg.h"

#include <functional>

namespace torva::platform {

// The query part of an export: the bound transfer query's rows saved as a transfer file; the row
// count. Database errors are thrown as db::DbError, file errors as AdtgError.
int exportQueryToFile(db::Connection& con, const QString& sql, const db::Params& params,
                      const QString& tabName, const QString& path,
                      const std::function<void(int rows)>& beforeSave = {});
// The database part of an import: the loaded rows appended to tabName by the transfer query's column
// names after the delete statement, in one transaction. The file's field count must equal the
// query's and every value convert to its column, else nothing is deleted. log gets a line before and
// after each row.
void importRowsToTable(db::Connection& con, TablegramReader& loaded, const QString& tabName,
                       const QString& tsql, const db::Params& tsqlParams, const QString& dsql,
                       const db::Params& dsqlParams, const std::function<void(const QString&)>& log);

}  // namespace torva::platform
