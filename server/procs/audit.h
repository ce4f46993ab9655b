#pragma once
// Audit actions behind the AuditBill procedure. Each document kind registers, under the form
// caption its screens pass as @frmname, the action that audits (audit = true) or un-audits one
// document by its number; a caption without an action is refused by AuditBill.
#include "framework/db/storedproc.h"

#include <functional>

namespace torva::server::procs {

using AuditAction = std::function<void(db::ProcContext&, const QString& billNo, bool audit)>;

// Registers (or replaces) the action of one document kind; called from a module's registration.
void registerAuditAction(const QString& caption, AuditAction action);

// The action of the documents that carry the audit stamps isaudit ('1'/'0') and Auditdate: sets
// both on the row whose keyColumn is the number, refusing a missing row, auditing an audited row
// and un-auditing an unaudited one.
AuditAction auditStampAction(const QString& table, const QString& keyColumn);

}  // namespace torva::server::procs
