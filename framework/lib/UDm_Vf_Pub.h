#pragma once
// The shared procedure library of the document screens: guards that refuse an edit, document
// actions (whole-document deletes through their procedures, line deletion with renumbering,
// audit stamps, work cards, repair-order closing, batch numbers and prices), ready-made loaders
// that fill lookup lists, pickers that let the user choose a code into a field through the
// two-filter pick dialog, combo fillers and the system-parameter readers. Everything runs on the
// business connection of the data module; the login company is Tdm::CompID, the login user
// Tdm::UserID, and values from callers are bound parameters.
#include "framework/core/Udm.h"
#include "framework/db/dataset.h"

#include <QDate>

class QWidget;

namespace torva::lib {

class TfrmDmShowBigPhoto;

// Guards. Each returns (true where it has a result) when its condition holds and otherwise
// throws db::RefusedError with its message, so the post, edit or delete in progress stops and the
// calling handler shows the message as it stands. A guard's own statement that fails throws its
// db::DbError, which the handler shows as "产生异常:" + the server's message; it never counts as
// "no row found".

// Refuses "已经关帐，不允许再编辑！" when the month of the date (a QDate or QDateTime, or a
// yyyyMMdd, yyyy-MM-dd or yyyy/MM/dd text) has a closing document (Dm_GuanZhangZd, djlx '2') of
// the factory and the login company. An empty date passes.
void CheckMonthClosed(const QString& factId, const QVariant& date);
// Refuses "此单据已经审核，不允许再编辑！" when the header's shjg is "1".
void CheckBillAudited(const QString& shjg);
// "厂别:%s 未设置, 仓库:%s" unless the warehouse belongs to the factory in the login company.
bool CheckWarehouseOfFactory(const QString& factId, const QString& whId);
// "物料:%s未设置单位转换比率:%s!" unless the unit is the material's main unit or DM_Mat_Unit
// converts it to the main unit.
bool CheckUnitConversion(const QString& matId, const QString& unitId);
// While DM_Store_Enable is on: a warehouse flagged areaflag '1' needs a location ("仓库:%s 必须输入库位，
// 库位不能为空!"), and a location given must be one of the warehouse's ("仓库:%s未设置库位:%s").
bool CheckStorageLocation(const QString& whId, const QString& areaId);
// Unless DM_YXFKC allows negative stock: the stock of the material in the warehouse (audited
// documents only, or counting unaudited ones too), narrowed to the location while DM_Store_Enable
// is on and to the batch unless DM_BatchNumber_Type is 3, must cover the quantity converted to the
// material's main unit (FnConvertUnit); both sides are compared at 6 decimals. The quantity is a
// number or a text, empty meaning 0. Refuses "仓库：%s 物料：%s 库存不足！".
bool CheckStockEnough(const QString& factId, const QString& whId, const QString& storeId,
                      const QString& matId, const QString& bno, const QString& unitId, const QVariant& qty,
                      bool auditedOnly);
// Refuses "请先保存主表数据!" while the header is being edited or inserted.
void CheckHeaderSaved(const db::Dataset& header);

// Document actions. Procedure calls show the server's message as a warning where noted.

// Asks "确定要进行此操作吗？"; on 是 runs the procedure with its one text parameter (size 30) and
// shows "操作成功!", or the server's message. False only when the user declines, so callers that
// query again on true also do so after a failed run.
bool ConfirmExecProc(const QString& procName, const QString& paramName, const QString& value);
// Asks "确定要删除第N行吗?"; on 是 deletes line itemId of the document whose keyColumn is keyValue
// and moves its later lines down by one, in one transaction. A failure rolls back and shows the
// server's message. Table and key column are plain identifiers chosen by the caller; anything
// else is refused. Callers pass the itemid of the focused line.
void DeleteDetailLine(const QString& table, const QString& keyColumn, const QVariant& keyValue, int itemId);
// Stamps shry (login user), shjg ("1" audit, "0" un-audit) and shrq (today) on the current
// header row and posts. No header: "请先查询出单据，然后再进行审核作业！"; auditing an audited
// header: "此单已经审核，不能重复审核！". A failed post throws and leaves the header in edit.
// The headers of receipts, movement documents, transfers and counts are stamped and booked into
// the stock ledger by PDm_StockAudit instead, then read again; its refusal throws, changing nothing.
void AuditHeader(db::Dataset& header, bool audit);
// Audited current row: audit off, un-audit on; otherwise the reverse. Null buttons are skipped.
void SetAuditButtons(QWidget* audit, QWidget* unaudit, db::Dataset& header);
// PVf_CreateWorkCardZd for a repair request (flag "1") or order ("2"); false after a server
// error, whose message is shown.
bool CreateWorkCard(const QString& wxdh, const QString& flag);
// PVf_CloseDocket: closes ("1" in-house, "2" outside) or reopens ("3", "4") a repair order, then
// "操作成功!", or the server's message and "操作失败!".
void CloseDocket(const QString& wxdh, const QString& flag);
// A new batch number of a kind ("进货批号", "起账批号", "调拨批号") from PDm_CreateBatchNumber;
// empty when it returns no row. Errors reach the caller.
QString NewBatchNumber(const QString& kind, const QString& factId, const QString& whId);
// The smallest batch with stock (the greatest with DM_BatchNumber_Type 5), at the location while
// DM_Store_Enable is on; empty when there is none. Errors reach the caller.
QString ProposeBatch(const QString& factId, const QString& whId, const QString& storeId,
                     const QString& matId);
// The price of the batch (VDm_MatPrice_BNO), at the location while DM_Store_Enable is on; 0 when
// there is none. Errors reach the caller.
double BatchPrice(const QString& factId, const QString& whId, const QString& storeId, const QString& matId,
                  const QString& bno);

// Loaders. Each opens its list in the caller's query through Tdm::OpenBizQuery, so a failing
// statement shows "产生异常:" + the server's message and leaves the query closed.
void LoadEmployees(db::Dataset& query);                            // empid, empname: employed, by empid
void LoadFactories(db::Dataset& query);                            // factid, factname, by factid
void LoadUnits(db::Dataset& query);                                // unitid, uname, by unitid
void LoadDepartments(db::Dataset& query);                          // deptid, deptname, by deptid
void LoadSuppliers(db::Dataset& query, const QString& kind = {});  // vendid, vname; kind unused
void LoadMaterials(db::Dataset& query);         // class names, matid, msname, mcnname, matsp
void LoadWarehouses(db::Dataset& query);        // factname, whid, whname
void LoadStorageLocations(db::Dataset& query);  // whid, whname, areaid, aname
// The line grids' lookups: matid, mCnName by matid; whid, whname (followed by the factory's name
// when withFactory) by whid; areaid, aname by areaid (by whid, areaid when byWarehouse).
void LoadMaterialNames(db::Dataset& query);
void LoadWarehouseNames(db::Dataset& query, bool withFactory = false);
void LoadLocationNames(db::Dataset& query, bool byWarehouse = false);
void LoadRepairItems(db::Dataset& query);       // wxxm, xmmc, bzgs
void LoadRepairCategories(db::Dataset& query);  // lbdm, lbmc
void LoadVehicles(db::Dataset& query);          // carid, cphm
// Code lists of pub_BaseData, of every company.
void LoadRepairUrgencies(db::Dataset& query);                 // 代码, 描述
void LoadEquipmentClasses(db::Dataset& query);                // 类别代号, 类别名称
void LoadRepairProgress(db::Dataset& query);                  // 代码, 描述
void LoadRepairStates(db::Dataset& query);                    // 代码, 描述
void LoadTransferTypes(db::Dataset& query);                   // code, codename
void LoadAuditResults(db::Dataset& query);                    // code, codename
void LoadBaseData(db::Dataset& query, const QString& ctype);  // code, codename
void LoadMaterialClasses(db::Dataset& query);                 // id, clsno, clsName of every class, by clsNo

// Pickers. One pick list: its statement (ending in a condition further filters can join),
// the key and name columns of the result, and the two filter columns with their captions.
struct PickList {
    const char16_t* sql;
    const char16_t* keyField;
    const char16_t* nameField;
    const char16_t* filter1;
    const char16_t* caption1;
    const char16_t* filter2;
    const char16_t* caption2;
};

// The general picker: shows the pick dialog (TfrmSelectData) over the statement with its bound
// parameters. When the user chooses a row, the target is put into edit (when it is not being
// edited already) and its field receives the row's key; the result is true. A cancel changes
// nothing, so a browsing target stays browsing; the result is false.
bool ShowSelectData(const QString& sql, const QString& keyField, const QString& caption1,
                    const QString& nameField, const QString& caption2, const QString& filter1,
                    const QString& filter2, db::Dataset& target, const QString& targetField,
                    const db::Params& params = {});
inline bool ShowSelectDataDS(const QString& sql, const QString& keyField, const QString& caption1,
                             const QString& nameField, const QString& caption2, const QString& filter1,
                             const QString& filter2, db::Dataset& target, const QString& targetField,
                             const db::Params& params = {}) {
    return ShowSelectData(sql, keyField, caption1, nameField, caption2, filter1, filter2, target, targetField,
                          params);
}
bool Pick(const PickList& list, db::Dataset& target, const QString& targetField,
          const db::Params& params = {});

// Each writes the chosen key into the target's field and returns whether a row was chosen.
bool PickEmployee(db::Dataset& target, const QString& field);
inline bool PickEmployeeDS(db::Dataset& target, const QString& field) {
    return PickEmployee(target, field);
}
bool PickSupplier(db::Dataset& target, const QString& field);  // not raw-material suppliers
inline bool PickSupplierDS(db::Dataset& target, const QString& field) {
    return PickSupplier(target, field);
}
bool PickUnitDS(db::Dataset& target, const QString& field);
bool PickWarehouse(db::Dataset& target, const QString& field, const QString& factId);
inline bool PickWarehouseDS(db::Dataset& target, const QString& field, const QString& factId) {
    return PickWarehouse(target, field, factId);
}
bool PickStorageLocationDS(db::Dataset& target, const QString& field, const QString& whId);
bool PickMaterial(db::Dataset& target, const QString& field);
inline bool PickMaterialDS(db::Dataset& target, const QString& field) {
    return PickMaterial(target, field);
}
bool PickFactoryDS(db::Dataset& target, const QString& field);
bool PickDepartment(db::Dataset& target, const QString& field, const QString& compId);
inline bool PickDepartmentDS(db::Dataset& target, const QString& field, const QString& compId) {
    return PickDepartment(target, field, compId);
}
bool PickRepairItemDS(db::Dataset& target, const QString& field);
// The repair items named on a repair request or order (its number), each once.
bool PickOrderRepairItemDS(db::Dataset& target, const QString& field, const QString& wxdh);
// Requests not yet transferred and open orders of the last month, of the factory in the target's
// current row (its field factid).
bool PickRepairOrder(db::Dataset& target, const QString& field);
bool PickBatch(db::Dataset& target, const QString& field, const QString& factId);
inline bool PickBatchDS(db::Dataset& target, const QString& field, const QString& factId) {
    return PickBatch(target, field, factId);
}
// Neither class given: the big classes; the big one: its middle classes; both: the middle one's
// small classes. A middle class without its big class shows no dialog.
bool PickMaterialClass(db::Dataset& target, const QString& field, const QString& bigClass,
                       const QString& middleClass);
bool PickMaintenanceGroupDS(db::Dataset& target, const QString& field);
bool PickBaseData(db::Dataset& target, const QString& field, const QString& ctype);

// The date dialog (TfrmPubDate) with a date format; unless cancelled the target is put into edit
// and its field receives the formatted date. A cancel leaves the target as it was.
bool PickDateDS(db::Dataset& target, const QString& field, const QString& format);

// Standard hours of a repair item of the login company as text; empty when there is none.
QString RepairItemHours(const QString& wxxm);

// The material card of a stores material, modally.
void ShowMaterialCard(const QString& matId);
// Opens the photo row of a material of the login company in a query.
void OpenMaterialPhoto(db::Dataset& query, const QString& matId);
// Opens the photo of a material of the login company in the photo dialog.
void LoadMaterialPhoto(TfrmDmShowBigPhoto& dialog, const QString& matId);

// Combo fillers. They take any combo box (plain or data-aware) and ignore other controls.
// Year-month items yyyyMM from the month after today's (December in December) back to January 2009.
QStringList YearMonths(const QDate& today = QDate::currentDate());
void FillYearMonthCombo(QWidget* combo, const QDate& today = QDate::currentDate());
inline void FillYearMonthCxCombo(QWidget* combo, const QDate& today = QDate::currentDate()) {
    FillYearMonthCombo(combo, today);
}
inline void FillYearMonthCxDBCombo(QWidget* combo, const QDate& today = QDate::currentDate()) {
    FillYearMonthCombo(combo, today);
}
// The first column of every row of a statement on the business database; an empty statement
// changes nothing. A failing statement shows "产生异常:" + the server's message.
void FillComboFromSQL(const QString& sql, QWidget* combo, const db::Params& params = {});
inline void FillCxComboFromSQL(const QString& sql, QWidget* combo, const db::Params& params = {}) {
    FillComboFromSQL(sql, combo, params);
}
inline void FillCxDBComboFromSQL(const QString& sql, QWidget* combo, const db::Params& params = {}) {
    FillComboFromSQL(sql, combo, params);
}
void AddComboItem(const QString& text, QWidget* combo);
void ClearComboItems(QWidget* combo);

// System parameters of VDv_parm by English name. ReadParmBool and ReadParmStr are the data
// module's; ReadParmInt here reads 0 for a value that is not a whole number, as the start-up does.
using core::ReadParmBool;
using core::ReadParmStr;
int ReadParmInt(const QString& name);
// Opens the parameter's current value (pValue) and type (pType) in the query.
void OpenParmQuery(const QString& name, db::Dataset& query);

}  // namespace torva::lib
