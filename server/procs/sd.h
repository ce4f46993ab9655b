#pragma once
// The receivables of the sales side that more than the procedures need: the rebuild of a customer's
// monthly figures.
#include "framework/db/connection.h"

namespace torva::server::procs {

// Rebuilds every month of customer custid in crm_CustomerA and its receivable cust33 from the
// receivable rule (opening rows, sales-confirmed sheets, audited receipts and invoices); running it
// again gives the same rows. The receipt and invoice audits, the opening rows and the sales
// confirmation run it for their customer.
void rebuildCustomer(db::Connection& db, const QString& custid);

}  // namespace torva::server::procs
