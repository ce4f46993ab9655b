#pragma once
// What must hold in the databases after a soak run, whatever the workstations did, were killed in
// or lost: each check reads the data alone.
#include "framework/db/connection.h"

#include <QStringList>

#include <vector>

namespace torva::soak {

struct Invariant {
    QString name;
    QStringList broken;  // empty when it holds; else what breaks it (a bounded number of lines)
};

// Every stock balance equals the sum of its ledger and none is negative; every number of a rule is
// unique and each rule's counter is not below the highest serial stored or handed out; each
// sheet's trip numbers are unique and its sumqty and shipcount equal its trips; no truck has trips
// without 回厂 on two sheets and every truck out names the sheet of such a trip; each customer's
// receivable months equal a rebuild from scratch; every silo's curqty equals its ledger.
std::vector<Invariant> checkInvariants(db::Connection& biz);

}  // namespace torva::soak
