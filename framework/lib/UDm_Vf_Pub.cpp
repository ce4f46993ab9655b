// Loaders, pickers, combo fillers and parameter readers of the shared library. Tables read:
// hr_employee, pub_factory, pub_unit, pub_dept, scm_Supplyer, Dm_Material (VDm_Material and the
// class views VDm_MatBClass, VDm_MatMClass, VDm_MatSClass), DM_MatClass, DM_WareHouseZd,
// DM_WareHouseMx, VDm_MatQty_BNO, vf_wxxm, vf_wxlb, pub_car, Vf_FixGroupZd, Vf_SbbxZd, Vf_SbbxMx,
// Vf_SbwxZd, Vf_SbwxGsMx, pub_BaseData, Dm_Mat_Photo and the parameter view VDv_parm.
#include "framework/lib/UDm_Vf_Pub.h"

#include "framework/forms/UPubDate.h"
#include "framework/forms/USelectData.h"
#include "framework/lib/UDmReadMatData.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QComboBox>

namespace torva::lib {

namespace {

// ---- loaders
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname from hr_employee where compid = :compid and onoff = '1' order by empid)";
constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factname from pub_factory where compid = :compid order by factid)";
constexpr char16_t kUnitsSql[] =
    uR"(select unitid, uname from pub_unit where compid = :compid order by unitid)";
constexpr char16_t kDepartmentsSql[] =
    uR"(select deptid, name as deptname from pub_dept where compid = :compid order by deptid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname as vname from scm_Supplyer where compid = :compid)";
// Materials without a class come first on both engines.
constexpr char16_t kMaterialsSql[] =
    uR"(select bc.clsname as bclsname, mc.clsname as mclsname, sc.clsname as sclsname, ds.matid, ds.msname,
       ds.mcnname, ds.matsp
from VDm_Material ds
left join VDm_MatBClass bc on ds.bclsno = bc.clsno
left join VDm_MatMClass mc on ds.bclsno = mc.bclsid and ds.mclsno = mc.clsno
left join VDm_MatSClass sc on ds.bclsno = sc.bclsid and ds.mclsno = sc.mclsid and ds.sclsno = sc.clsno
order by coalesce(bc.clsname, ''), coalesce(mc.clsname, ''), coalesce(sc.clsname, ''), ds.matid)";
constexpr char16_t kWarehousesSql[] =
    uR"(select f.factname, w.whid, w.whname
from DM_WareHouseZd w
left join pub_factory f on f.factid = w.factid
where w.compid = :compid
order by w.factid, w.whid)";
constexpr char16_t kStorageLocationsSql[] =
    uR"(select m.whid, z.whname, m.areaid, m.aname
from DM_WareHouseMx m
left join DM_WareHouseZd z on z.compid = m.compid and z.whid = m.whid
where m.compid = :compid)";
constexpr char16_t kRepairItemsSql[] = uR"(select wxxm, xmmc, bzgs from vf_wxxm where compid = :compid)";
constexpr char16_t kRepairCategoriesSql[] = uR"(select lbdm, lbmc from vf_wxlb where compid = :compid)";
constexpr char16_t kVehiclesSql[] = uR"(select carid, cphm from pub_car where compid = :compid)";
constexpr char16_t kCodeDescSql[] =
    uR"(select code as 代码, codename as 描述 from pub_BaseData where ctype = :ctype)";
constexpr char16_t kEquipmentClassesSql[] =
    uR"(select code as 类别代号, codename as 类别名称 from pub_BaseData where ctype = :ctype)";
constexpr char16_t kBaseDataSql[] = uR"(select code, codename from pub_BaseData where ctype = :ctype)";
constexpr char16_t kMaterialClassesSql[] = uR"(select id, clsno, clsName from DM_matClass order by clsNo)";

// ---- pick lists. Lists over joins select from a derived table, so the filter columns are the
// plain names of its columns.
constexpr PickList kEmployeeList{
    uR"(select empid as 工号, empname as 名称 from hr_employee where compid = :compid and onoff = '1'
order by empid)",
    u"工号",
    u"名称",
    u"empid",
    u"工号",
    u"empname",
    u"名称"};
// Null kinds are no raw-material suppliers either.
constexpr PickList kSupplierList{
    uR"(select vendid as 厂商编码, shortname as 厂商简称, longname as 厂商名称 from scm_Supplyer
where compid = :compid and coalesce(vendType, '') <> '原料'
order by vendid)",
    u"厂商编码",
    u"厂商名称",
    u"vendid",
    u"厂商编码",
    u"longname",
    u"厂商名称"};
constexpr PickList kUnitList{
    uR"(select unitid as 单位, uname as 名称 from pub_unit where 1 = 1 order by unitid)",
    u"单位",
    u"名称",
    u"unitid",
    u"单位",
    u"uname",
    u"名称"};
constexpr PickList kWarehouseList{
    uR"(select factname as 厂别名称, whid as 仓库编码, whname as 仓库名称
from (select f.factname, w.whid, w.whname
      from DM_WareHouseZd w
      left join pub_factory f on f.factid = w.factid
      where w.compid = :compid and w.factid = :factid) t
where 1 = 1
order by whid)",
    u"仓库编码",
    u"仓库名称",
    u"whid",
    u"仓库编码",
    u"whname",
    u"仓库名称"};
constexpr PickList kStorageLocationList{
    uR"(select whid as 仓库编号, whname as 仓库名称, areaid as 储位编号, aname as 储位名称
from (select m.whid, z.whname, m.areaid, m.aname
      from DM_WareHouseMx m
      left join DM_WareHouseZd z on z.compid = m.compid and z.whid = m.whid
      where m.compid = :compid and m.whid = :whid) t
where 1 = 1
order by areaid)",
    u"储位编号",
    u"储位名称",
    u"areaid",
    u"储位编号",
    u"aname",
    u"储位名称"};
constexpr PickList kMaterialList{
    uR"(select matid as 物料编码, msname as 物料简称, mcnname as 物料名称, matsp as 物料规格, bclsname as 大类,
       mclsname as 中类, sclsname as 细类
from (select bc.clsname as bclsname, mc.clsname as mclsname, sc.clsname as sclsname, ds.matid, ds.msname,
             ds.mcnname, ds.matsp
      from VDm_Material ds
      left join VDm_MatBClass bc on ds.bclsno = bc.clsno
      left join VDm_MatMClass mc on ds.bclsno = mc.bclsid and ds.mclsno = mc.clsno
      left join VDm_MatSClass sc on ds.bclsno = sc.bclsid and ds.mclsno = sc.mclsid and ds.sclsno = sc.clsno) t
where 1 = 1
order by matid)",
    u"物料编码",
    u"物料名称",
    u"matid",
    u"物料编码",
    u"mcnname",
    u"物料名称"};
constexpr PickList kFactoryList{
    uR"(select factid as 厂别编号, factname as 厂别名称 from pub_factory where 1 = 1 order by factid)",
    u"厂别编号",
    u"厂别名称",
    u"factid",
    u"厂别编号",
    u"factname",
    u"厂别名称"};
constexpr PickList kDepartmentList{
    uR"(select deptid as 部门编号, name as 部门名称 from pub_dept where compid = :compid order by deptid)",
    u"部门编号",
    u"部门名称",
    u"deptid",
    u"部门编号",
    u"name",
    u"部门名称"};
constexpr PickList kRepairItemList{
    uR"(select wxxm as 维修项目, xmmc as 项目描述, bzgs as 标准工时, xmjb as 项目级别 from vf_wxxm
where compid = :compid
order by wxxm)",
    u"维修项目",
    u"项目描述",
    u"wxxm",
    u"维修项目",
    u"xmmc",
    u"项目描述"};
constexpr PickList kOrderRepairItemList{
    uR"(select wxxm as 维修项目, xmmc as 项目描述, bzgs as 标准工时, xmjb as 项目级别
from (select u.wxxm, x.xmmc, x.bzgs, x.xmjb
      from (select wxxm from Vf_SbwxGsMx where wxdh = :wxdh
            union
            select wxxm from Vf_SbbxMx where bxdh = :wxdh) u
      left join vf_wxxm x on x.wxxm = u.wxxm and x.compid = :compid
      where u.wxxm is not null) t
where 1 = 1
order by wxxm)",
    u"维修项目",
    u"项目描述",
    u"wxxm",
    u"维修项目",
    u"xmmc",
    u"项目描述"};
constexpr PickList kRepairOrderList{
    uR"(select wxdh as 维修单号, sbbm as 设备编码, factid as 厂别代号, ctype as 单据类型
from (select bxdh as wxdh, sbbm, factid, '设备报修单' as ctype
      from Vf_SbbxZd
      where compid = :compid and factid = :factid and bxrq >= :since and coalesce(zdlx, '') = ''
      union all
      select wxdh, sbbm, factid, case when djlx = '1' then '厂务维修单' else '工务维修单' end as ctype
      from Vf_SbwxZd
      where jaf = '0' and compid = :compid and factid = :factid and bxrq >= :since) t
where 1 = 1
order by wxdh)",
    u"维修单号",
    u"设备编码",
    u"wxdh",
    u"维修单号",
    u"sbbm",
    u"设备编码"};
constexpr PickList kBatchList{
    uR"(select whid as 仓库编号, whname as 仓库名称, bno as 批号, matid as 物料编码, mcnname as 物料名称,
       qty as 库存数量, munitid as 单位编码, uname as 单位名称
from (select q.whid, w.whname, q.bno, q.matid, m.mCnName as mcnname, q.qty, m.mUnitId as munitid, u.uname
      from VDm_MatQty_BNO q
      left join DM_WareHouseZd w on w.compid = q.compid and w.whid = q.whid
      left join Dm_Material m on m.matid = q.matid
      left join pub_unit u on u.compid = q.compid and u.unitid = m.mUnitId
      where q.qty > 0 and q.compid = :compid and q.factid = :factid) t
where 1 = 1
order by bno, matid)",
    u"批号",
    u"物料编码",
    u"bno",
    u"批号",
    u"matid",
    u"物料编码"};
constexpr PickList kBigClassList{
    uR"(select clsid as 系统编号, clsno as 类别编号, clsname as 类别名称 from VDm_MatBClass where 1 = 1
order by clsno)",
    u"系统编号",
    u"类别名称",
    u"clsID",
    u"系统编号",
    u"clsName",
    u"类别名称"};
constexpr PickList kMiddleClassList{
    uR"(select clsid as 系统编号, clsno as 类别编号, clsname as 类别名称 from VDm_MatMClass where pid = :parent
order by clsno)",
    u"系统编号",
    u"类别名称",
    u"clsID",
    u"系统编号",
    u"clsName",
    u"类别名称"};
constexpr PickList kSmallClassList{
    uR"(select clsid as 系统编号, clsno as 类别编号, clsname as 类别名称 from VDm_MatSClass where pid = :parent
order by clsno)",
    u"系统编号",
    u"类别名称",
    u"clsID",
    u"系统编号",
    u"clsName",
    u"类别名称"};
constexpr PickList kMaintenanceGroupList{
    uR"(select code as 保养群组, cdesc as 群组描述 from Vf_FixGroupZd where 1 = 1 order by code)",
    u"保养群组",
    u"群组描述",
    u"code",
    u"保养群组",
    u"cdesc",
    u"群组描述"};
constexpr PickList kBaseDataList{
    uR"(select code as 代号, codename as 描述 from pub_BaseData where ctype = :ctype order by code)",
    u"代号",
    u"描述",
    u"code",
    u"代号",
    u"codename",
    u"描述"};

constexpr char16_t kRepairHoursSql[] = uR"(select bzgs from vf_wxxm where wxxm = :wxxm and compid = :compid)";
constexpr char16_t kMaterialPhotoSql[] =
    uR"(select * from Dm_Mat_Photo where matid = :matid and compid = :compid)";
constexpr char16_t kParmSql[] =
    uR"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end pValue,
 pType from VDv_parm where PEnName = :name)";

core::Tdm& dm() {
    return *core::dm;
}

db::Params company() {
    return {{QStringLiteral("compid"), dm().CompID}};
}

db::Params ctype(const char16_t* list) {
    return {{QStringLiteral("ctype"), QString::fromUtf16(list)}};
}

void load(const char16_t* sql, db::Dataset& query, const db::Params& params) {
    dm().OpenBizQuery(QString::fromUtf16(sql), query, params);
}

}  // namespace

// ---------------------------------------------------------------- loaders

void LoadEmployees(db::Dataset& query) {
    load(kEmployeesSql, query, company());
}

void LoadFactories(db::Dataset& query) {
    load(kFactoriesSql, query, company());
}

void LoadUnits(db::Dataset& query) {
    load(kUnitsSql, query, company());
}

void LoadDepartments(db::Dataset& query) {
    load(kDepartmentsSql, query, company());
}

void LoadSuppliers(db::Dataset& query, const QString&) {
    load(kSuppliersSql, query, company());
}

void LoadMaterials(db::Dataset& query) {
    load(kMaterialsSql, query, {});
}

void LoadWarehouses(db::Dataset& query) {
    load(kWarehousesSql, query, company());
}

void LoadStorageLocations(db::Dataset& query) {
    load(kStorageLocationsSql, query, company());
}

void LoadRepairItems(db::Dataset& query) {
    load(kRepairItemsSql, query, company());
}

void LoadRepairCategories(db::Dataset& query) {
    load(kRepairCategoriesSql, query, company());
}

void LoadVehicles(db::Dataset& query) {
    load(kVehiclesSql, query, company());
}

void LoadRepairUrgencies(db::Dataset& query) {
    load(kCodeDescSql, query, ctype(u"维修紧急程度设置"));
}

void LoadEquipmentClasses(db::Dataset& query) {
    load(kEquipmentClassesSql, query, ctype(u"设备类别"));
}

void LoadRepairProgress(db::Dataset& query) {
    load(kCodeDescSql, query, ctype(u"维修进度设置"));
}

void LoadRepairStates(db::Dataset& query) {
    load(kCodeDescSql, query, ctype(u"设备维修状态设置"));
}

void LoadTransferTypes(db::Dataset& query) {
    load(kBaseDataSql, query, ctype(u"转单类型"));
}

void LoadAuditResults(db::Dataset& query) {
    load(kBaseDataSql, query, ctype(u"审核结果"));
}

void LoadBaseData(db::Dataset& query, const QString& list) {
    load(kBaseDataSql, query, {{QStringLiteral("ctype"), list}});
}

void LoadMaterialClasses(db::Dataset& query) {
    load(kMaterialClassesSql, query, {});
}

// ---------------------------------------------------------------- pickers

bool ShowSelectData(const QString& sql, const QString& keyField, const QString& caption1,
                    const QString& nameField, const QString& caption2, const QString& filter1,
                    const QString& filter2, db::Dataset& target, const QString& targetField,
                    const db::Params& params) {
    forms::TfrmSelectData dialog(QApplication::activeWindow());
    dialog.BaseSQL = sql;
    dialog.BaseParams = params;
    dialog.KeyField = keyField;
    dialog.NameField = nameField;
    dialog.FilterField1 = filter1;
    dialog.FilterField2 = filter2;
    dialog.Caption1 = caption1;
    dialog.Caption2 = caption2;
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.Cancelled)
        return false;
    if (!target.editing())
        target.edit();
    target.fieldByName(targetField).setValue(dialog.ResultKey);
    return true;
}

bool Pick(const PickList& list, db::Dataset& target, const QString& targetField, const db::Params& params) {
    return ShowSelectData(QString::fromUtf16(list.sql), QString::fromUtf16(list.keyField),
                          QString::fromUtf16(list.caption1), QString::fromUtf16(list.nameField),
                          QString::fromUtf16(list.caption2), QString::fromUtf16(list.filter1),
                          QString::fromUtf16(list.filter2), target, targetField, params);
}

bool PickEmployee(db::Dataset& target, const QString& field) {
    return Pick(kEmployeeList, target, field, company());
}

bool PickSupplier(db::Dataset& target, const QString& field) {
    return Pick(kSupplierList, target, field, company());
}

bool PickUnitDS(db::Dataset& target, const QString& field) {
    return Pick(kUnitList, target, field);
}

bool PickWarehouse(db::Dataset& target, const QString& field, const QString& factId) {
    return Pick(kWarehouseList, target, field,
                {{QStringLiteral("compid"), dm().CompID}, {QStringLiteral("factid"), factId}});
}

bool PickStorageLocationDS(db::Dataset& target, const QString& field, const QString& whId) {
    return Pick(kStorageLocationList, target, field,
                {{QStringLiteral("compid"), dm().CompID}, {QStringLiteral("whid"), whId}});
}

bool PickMaterial(db::Dataset& target, const QString& field) {
    return Pick(kMaterialList, target, field);
}

bool PickFactoryDS(db::Dataset& target, const QString& field) {
    return Pick(kFactoryList, target, field);
}

bool PickDepartment(db::Dataset& target, const QString& field, const QString& compId) {
    return Pick(kDepartmentList, target, field, {{QStringLiteral("compid"), compId}});
}

bool PickRepairItemDS(db::Dataset& target, const QString& field) {
    return Pick(kRepairItemList, target, field, company());
}

bool PickOrderRepairItemDS(db::Dataset& target, const QString& field, const QString& wxdh) {
    return Pick(kOrderRepairItemList, target, field,
                {{QStringLiteral("wxdh"), wxdh}, {QStringLiteral("compid"), dm().CompID}});
}

bool PickRepairOrder(db::Dataset& target, const QString& field) {
    const QString factId = target.fieldByName(QStringLiteral("factid")).asString();
    // "The last month": from this day of the previous month on.
    const QDateTime since(QDate::currentDate().addMonths(-1), QTime(0, 0));
    return Pick(kRepairOrderList, target, field,
                {{QStringLiteral("compid"), dm().CompID},
                 {QStringLiteral("factid"), factId},
                 {QStringLiteral("since"), since}});
}

bool PickBatch(db::Dataset& target, const QString& field, const QString& factId) {
    return Pick(kBatchList, target, field,
                {{QStringLiteral("compid"), dm().CompID}, {QStringLiteral("factid"), factId}});
}

bool PickMaterialClass(db::Dataset& target, const QString& field, const QString& bigClass,
                       const QString& middleClass) {
    if (bigClass.isEmpty() && middleClass.isEmpty())
        return Pick(kBigClassList, target, field);
    if (bigClass.isEmpty())
        return false;
    if (middleClass.isEmpty())
        return Pick(kMiddleClassList, target, field, {{QStringLiteral("parent"), bigClass}});
    return Pick(kSmallClassList, target, field, {{QStringLiteral("parent"), middleClass}});
}

bool PickMaintenanceGroupDS(db::Dataset& target, const QString& field) {
    return Pick(kMaintenanceGroupList, target, field);
}

bool PickBaseData(db::Dataset& target, const QString& field, const QString& list) {
    return Pick(kBaseDataList, target, field, {{QStringLiteral("ctype"), list}});
}

bool PickDateDS(db::Dataset& target, const QString& field, const QString& format) {
    forms::TfrmPubDate dialog(QApplication::activeWindow());
    dialog.DateFormat = format;
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.Cancelled)
        return false;
    if (!target.editing())
        target.edit();
    target.fieldByName(field).setValue(dialog.ResultText);
    return true;
}

QString RepairItemHours(const QString& wxxm) {
    const QVariant hours =
        dm().dbcon.scalar(QString::fromUtf16(kRepairHoursSql),
                          {{QStringLiteral("wxxm"), wxxm}, {QStringLiteral("compid"), dm().CompID}});
    return hours.isNull() ? QString() : hours.toString();
}

void ShowMaterialCard(const QString& matId) {
    TfrmDmReadMatData card(QApplication::activeWindow());
    card.LoadMaterial(matId);
    ui::runModal(card);
}

void LoadMaterialPhoto(TfrmDmShowBigPhoto& dialog, const QString& matId) {
    dm().OpenBizQuery(QString::fromUtf16(kMaterialPhotoSql), dialog.qryPhoto,
                      {{QStringLiteral("matid"), matId}, {QStringLiteral("compid"), dm().CompID}});
}

// ---------------------------------------------------------------- combo fillers

QStringList YearMonths(const QDate& today) {
    QStringList months;
    for (int year = today.year(); year >= 2009; --year) {
        const int first = year == today.year() ? qMin(today.month() + 1, 12) : 12;
        for (int month = first; month >= 1; --month)
            months << QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
    }
    return months;
}

void FillYearMonthCombo(QWidget* control, const QDate& today) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return;
    combo->clear();
    combo->addItems(YearMonths(today));
}

void FillComboFromSQL(const QString& sql, QWidget* control, const db::Params& params) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        dm().FillComboItems(sql, combo, params);
}

void AddComboItem(const QString& text, QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->addItem(text);
}

void ClearComboItems(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->clear();
}

// ---------------------------------------------------------------- system parameters

int ReadParmInt(const QString& name) {
    // The data module's reading, with a value that is not a whole number (an empty one too) as 0;
    // a failing statement still reaches the caller.
    bool ok = false;
    const int value = core::ReadParmStr(name).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void OpenParmQuery(const QString& name, db::Dataset& query) {
    dm().OpenBizQuery(QString::fromUtf16(kParmSql), query, {{QStringLiteral("name"), name}});
}

}  // namespace torva::lib
