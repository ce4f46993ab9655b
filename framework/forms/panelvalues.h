#pragma once
// The generated query panel's values as the configured report screens hand them to their master:
// as procedure parameters "@" + control name, or bound to a statement's placeholders.
#include "framework/db/types.h"

#include <QList>

class QWidget;

namespace torva::db {
class StoredProc;
}

namespace torva::forms {

// The generated controls of a query panel, in the order they were made.
QList<QWidget*> generatedControls(const QWidget* pnlQry);
// A text edit or combo box as "@" + name, text of 50 (trimmed); a date edit as a date of size 20.
void addPanelParams(const QWidget* pnlQry, db::StoredProc& proc);
// Every placeholder of a configured statement is bound: a control's name to its value (when
// panelValues), :dpk to the drill-down key, :compid and :factid to the login company and factory,
// and any other to null.
db::Params panelStatementParams(const QWidget* pnlQry, const QString& sql, bool panelValues,
                                const QVariant& dpk);

}  // namespace torva::forms
