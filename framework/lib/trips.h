#pragma once
// The task sheets and their trips (pd_shiph, pd_shipb) as the dispatch screens write them: the calls
// of the trip procedures Pd_SaveTrip and Pd_DeleteTrip, the mass and net weight of a trip, the rules
// the dispatch screen (调度出货作业) applies to a trip before it saves it, and the run of a
// confirmation procedure with the sheet list's pending edits. Everything runs on the business
// connection of the data module; the screens and the soak's workstations write through them.
#include "framework/db/dataset.h"
#include "framework/db/storedproc.h"

namespace torva::lib {

// Pd_SaveTrip for the trip in the edit buffer of `trip` (a pd_shipb row) of the current sheet of
// `sheet` (a pd_shiph row): a trip being inserted is added and numbered by the server (counter is
// the caller's own count of the sheet's trips), one being edited is rewritten by its bodyno.
// message is the refusal of a sheet confirmed meanwhile; carstate as the procedure reads it ('Y'
// sends the truck only while it is in the plant, 'N' leaves it, empty sends it). True with the
// trip's number in bodyno; false when it failed, told to the user: the procedure's refusals as
// they read, the database's errors after "产生异常:".
bool SaveTrip(db::Dataset& sheet, db::Dataset& trip, qlonglong counter, const QString& message,
              const QString& carstate, qlonglong& bodyno);
// Pd_DeleteTrip of trip bodyno of the current sheet; false when it failed, told as SaveTrip tells it.
bool DeleteTrip(db::Dataset& sheet, qlonglong bodyno, const QString& message);

// The mass per m3 of a mix design: zzl of its in-use QS_BOM row of plant factid, else of the
// in-use row with the lowest factid; 0 for an empty mix design, a missing row or a failed read.
double PMshipMixMass(db::Connection& connection, const QString& factid, const QString& formulaid);
// The net weight of a trip: mixqty x mass of formulaid, plus pb22 x mass of formulaid2 when a
// mortar mix is given; rounded to two decimals.
double PMshipNetWeight(db::Connection& connection, const QString& factid, const QString& formulaid,
                       double mixqty, const QString& formulaid2, double pb22);

// What a trip's quantities leave for the mixer: shipqty - lossqty - leaveout - backout - adjustqty
// - pb27, empty texts counting 0, in exact decimals; false when a text is no number.
bool PmShipGoodsMixQty(const QString& shipqty, const QString& lossqty, const QString& leaveout,
                       const QString& backout, const QString& adjustqty, const QString& pb27, double& mixqty);

// The dispatch screen's new trip of the current sheet of `sheet`, appended to `trips` (the sheet's
// trips as loaded): the sheet's mix design ("试验室尚未设置该出货单的配比，不能出货！" when it has
// none, appending nothing), key and delivery date, the upload choice "Y", the next trip number
// after the highest loaded and the count of the trips loaded as its serial number.
void PmShipGoodsAddTrip(db::Dataset& sheet, db::Dataset& trips);
// The dispatch screen's rules for the trip being added or edited in `trip` of plant factid, before
// Pd_SaveTrip: quantity, truck and driver given ("【关键输入项】不能为空！"), a mixer 1 to 3
// ("拌机编号不能为空！", "拌机编号输入错误！"), the default mortar mix PD_SHAJIANG_FORMULAID for a
// trip with mortar, the mixed quantity from the trip's quantities ("拌合数量不能小于0！" below 0);
// a new trip also gets its net weight, the departure time now and the login user's stamps. A
// refusal throws db::RefusedError with its message and leaves the trip in edit.
void PmShipGoodsPrepareTrip(db::Dataset& trip, const QString& factid);

// Posts the list's pending edits and runs proc in one transaction; on a refusal or an error both
// are rolled back and "产生异常:" + its message is shown. False when it failed.
bool RunWithPendingEdits(db::Dataset& list, db::StoredProc& proc);

}  // namespace torva::lib
