#pragma once
// The shared procedure library of the document screens: ready-made loaders that fill lookup
// lists, pickers that let the user choose a code into a field through the two-filter pick
// dialog, combo fillers and the system-parameter readers. Everything runs on the business
// connection of the data module; the login company is Tdm::CompID, and values from callers
// are bound parameters.
#include "framework/core/Udm.h"
#include "framework/db/dataset.h"

#include <QDate>

class QWidget;

namespace torva::lib {

class TfrmDmShowBigPhoto;

// ---- loaders. Each opens its list in the caller's query through Tdm::OpenBizQuery, so a failing
// statement shows "产生异常:" + the server's message and leaves the query closed.
void LoadEmployees(db::Dataset& query);                            // empid, empname: employed, by empid
void LoadFactories(db::Dataset& query);                            // factid, factname, by factid
void LoadUnits(db::Dataset& query);                                // unitid, uname, by unitid
void LoadDepartments(db::Dataset& query);                          // deptid, deptname, by deptid
void LoadSuppliers(db::Dataset& query, const QString& kind = {});  // vendid, vname; kind unused
void LoadMaterials(db::Dataset& query);         // class names, matid, msname, mcnname, matsp
void LoadWarehouses(db::Dataset& query);        // factname, whid, whname
void LoadStorageLocations(db::Dataset& query);  // whid, whname, areaid, aname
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

// ---- pickers. One pick list: its statement (ending in a condition further filters can join),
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
// Opens the photo of a material of the login company in the photo dialog.
void LoadMaterialPhoto(TfrmDmShowBigPhoto& dialog, const QString& matId);

// ---- combo fillers. They take any combo box (plain or data-aware) and ignore other controls.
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

// ---- system parameters of VDv_parm by English name. ReadParmBool and ReadParmStr are the data
// module's; ReadParmInt here reads 0 for a value that is not a whole number, as the start-up does.
using core::ReadParmBool;
using core::ReadParmStr;
int ReadParmInt(const QString& name);
// Opens the parameter's current value (pValue) and type (pType) in the query.
void OpenParmQuery(const QString& name, db::Dataset& query);

}  // namespace torva::lib
