#pragma once
// The accounting periods the login picks from.
#include "framework/db/connection.h"

namespace torva::server {

// Adds, for every factory, the twelve months of the year as open periods of the materials
// system (syscode 'MMS'), each from its first day to its last day at 00:00. Months that already
// have a row keep it untouched, so a second run or an overlapping year changes nothing. Runs in
// one transaction on the business connection; returns the number of rows added.
int seedPeriods(db::Connection& biz, int year);

}  // namespace torva::server
