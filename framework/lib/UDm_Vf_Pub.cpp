// The shared library: guards, document actions, loaders, pickers, combo fillers and parameter
// readers. The guards and actions read Dm_GuanZhangZd, DM_WareHouseZd, DM_WareHouseMx,
// Dm_Material, DM_Mat_Unit, the stock views VDm_MatQty_BNO and VDm_MatQty_BNO_UnCheck and the
// price view VDm_MatPrice_BNO, write the audit stamps and the line tables of the documents, and
// call FnConvertUnit, PVf_CreateWorkCardZd, PVf_CloseDocket, PDm_CreateBatchNumber and the
// documents' delete procedures. The loaders and pickers read hr_employee, pub_factory, pub_unit, pub_dept,
// scm_Supplyer, Dm_Material (VDm_Material and the class views VDm_MatBClass, VDm_MatMClass, VDm_MatSClass),
// DM_MatClass, DM_WareHouseZd, DM_WareHouseMx, VDm_MatQty_BNO, vf_wxxm, vf_wxlb, pub_car, Vf_FixGroupZd,
// Vf_SbbxZd, Vf_SbbxMx, Vf_SbwxZd, Vf_SbwxGsMx, pub_BaseData, Dm_Mat_Photo and the parameter view VDv_parm.
#include "framework/lib/UDm_Vf_Pub.h"

#include "framework/db/storedproc.h"
#include "framework/forms/UPubDate.h"
#include "framework/forms/USelectData.h"
#include "framework/lib/UDmReadMatData.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>

namespace torva::lib {

namespace {

// Both this list and kEmployeeList keep the condition onoff = '1', so a person left out of the
// lookup list is left out of the pick dialog too; change the two together.
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname from hr_employee where compid = :compid and onoff = '1' order by empid)";
constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factname from pub_factory where compid = :compid order by factid)";
constexpr char16_t kUnitsSql[] =
    uR"(select unitid, uname from pub_unit where compid = :compid order by unitid)";
constexpr char16_t kDepartmentsSql[] =
    uR"(select deptid, name as deptname from pub_dept where compid = :compid order by deptid)";
// Unlike kSupplierList this statement neither sorts nor filters on vendType, so it also returns
// suppliers of kind 原料, and in whatever order the database gives them.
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
// The left join keeps a warehouse whose factory row is missing; its factname is then null. The
// rows come grouped by factory, and by warehouse code within a factory.
constexpr char16_t kWarehousesSql[] =
    uR"(select f.factname, w.whid, w.whname
from DM_WareHouseZd w
left join pub_factory f on f.factid = w.factid
where w.compid = :compid
order by w.factid, w.whid)";
// The left join keeps a location even when its warehouse header is missing, with whname null. No
// order is given, so a caller that needs one has to sort.
constexpr char16_t kStorageLocationsSql[] =
    uR"(select m.whid, z.whname, m.areaid, m.aname
from DM_WareHouseMx m
left join DM_WareHouseZd z on z.compid = m.compid and z.whid = m.whid
where m.compid = :compid)";
// The code-and-name lists the document screens' line grids look up.
constexpr char16_t kMaterialNamesSql[] = uR"(select matid, mCnName from Dm_Material order by matid)";
constexpr char16_t kWarehouseNamesSql[] =
    uR"(select whid, whname from DM_WareHouseZd where compid = :compid order by whid)";
// The coalesce matters: joining text with a null gives null in SQL, so without it a warehouse
// lacking a factory row would lose its whole name instead of just the factory part. The joined
// column has no alias, so it is best read by position.
constexpr char16_t kWarehouseFactoryNamesSql[] =
    uR"(select w.whid, w.whname || ' ' || coalesce(f.factname, '') from DM_WareHouseZd w
left join pub_factory f on f.compid = w.compid and f.factid = w.factid where w.compid = :compid order by w.whid)";
constexpr char16_t kLocationNamesSql[] =
    uR"(select areaid, aname from DM_WareHouseMx where compid = :compid order by areaid)";
// The same rows as kLocationNamesSql, but sorted so that the locations of one warehouse stand
// together; whid takes part in the sort although it is not returned.
constexpr char16_t kLocationNamesByWarehouseSql[] =
    uR"(select areaid, aname from DM_WareHouseMx where compid = :compid order by whid, areaid)";
constexpr char16_t kRepairItemsSql[] = uR"(select wxxm, xmmc, bzgs from vf_wxxm where compid = :compid)";
constexpr char16_t kRepairCategoriesSql[] = uR"(select lbdm, lbmc from vf_wxlb where compid = :compid)";
constexpr char16_t kVehiclesSql[] = uR"(select carid, cphm from pub_car where compid = :compid)";
// The Chinese aliases become the column names of the opened dataset, so code reading it must ask
// for 代码 and 描述. kBaseDataSql reads the same table but returns the plain names code and codename.
constexpr char16_t kCodeDescSql[] =
    uR"(select code as 代码, codename as 描述 from pub_BaseData where ctype = :ctype)";
constexpr char16_t kEquipmentClassesSql[] =
    uR"(select code as 类别代号, codename as 类别名称 from pub_BaseData where ctype = :ctype)";
constexpr char16_t kBaseDataSql[] = uR"(select code, codename from pub_BaseData where ctype = :ctype)";
constexpr char16_t kMaterialClassesSql[] = uR"(select id, clsno, clsName from DM_matClass order by clsNo)";

// Pick lists. Lists over joins select from a derived table, so the filter columns are the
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
// Null kinds are no raw-material suppliers either. The second filter searches the long name,
// captioned 厂名简称 all the same.
constexpr PickList kSupplierList{
    uR"(select vendid as 厂商编码, shortname as 厂商简称, longname as 厂商名称 from scm_Supplyer
where compid = :compid and coalesce(vendType, '') <> '原料'
order by vendid)",
    u"厂商编码",
    u"厂商名称",
    u"vendid",
    u"厂商编码",
    u"longname",
    u"厂名简称"};
// The statement has no company condition, which is why PickUnitDS passes no parameters; LoadUnits,
// by contrast, lists the units of the current company.
constexpr PickList kUnitList{
    uR"(select unitid as 单位, uname as 名称 from pub_unit where 1 = 1 order by unitid)",
    u"单位",
    u"名称",
    u"unitid",
    u"单位",
    u"uname",
    u"名称"};
// Both parameters must be supplied: the list holds the warehouses of one factory in one company.
// The conditions sit inside the derived table, so the outer where is left for conditions on the
// plain column names.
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
// Limited to one warehouse through :whid. Both joined tables have a whid column, and the derived
// table leaves a single one, so an outer condition or sort on it is not ambiguous.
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
// A middle class is matched by its big class and its own number, a small class by all three
// levels. Joining on the last number alone would mix classes that share a number under different
// parents and list a material more than once. The left joins keep materials without a class.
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
// Both repair-item lists show the same columns: the item, its description, standard hours and level.
constexpr PickList repairItemList(const char16_t* sql) {
    // The key and name columns are given by their captions, because those are the column names of
    // the result. The filter columns are given by their names in the table, because a where clause
    // cannot see the aliases of its own select list. Each filter column is followed by its
    // caption.
    return {sql, u"维修项目", u"项目描述", u"wxxm", u"维修项目", u"xmmc", u"项目描述"};
}
constexpr PickList kRepairItemList = repairItemList(
    uR"(select wxxm as 维修项目, xmmc as 项目描述, bzgs as 标准工时, xmjb as 项目级别 from vf_wxxm
where compid = :compid
order by wxxm)");
// The order number is compared with both wxdh and bxdh, so the list serves repair orders and
// repair requests alike. A plain union drops duplicates, so an item found in both line tables is
// listed once. The company condition belongs to the join, not to the where: an item without a row
// in vf_wxxm for this company stays in the list with an empty description and hours. Both u and x
// have a wxxm column, so the derived table is needed for an unqualified filter on it.
constexpr PickList kOrderRepairItemList = repairItemList(
    uR"(select wxxm as 维修项目, xmmc as 项目描述, bzgs as 标准工时, xmjb as 项目级别
from (select u.wxxm, x.xmmc, x.bzgs, x.xmjb
      from (select wxxm from Vf_SbwxGsMx where wxdh = :wxdh
            union
            select wxxm from Vf_SbbxMx where bxdh = :wxdh) u
      left join vf_wxxm x on x.wxxm = u.wxxm and x.compid = :compid
      where u.wxxm is not null) t
where 1 = 1
order by wxxm)");
// Two sources are brought to the same four columns: rows of Vf_SbbxZd, whose bxdh is presented as
// wxdh and whose zdlx must be null or empty, and rows of Vf_SbwxZd with jaf = '0'. The text in
// ctype tells them apart; in the second source a djlx other than '1', null included, gives 工务维修单.
// :since bounds both halves, so a new condition on date or factory has to be written twice.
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
// Batches with no positive quantity are left out. The key column is the batch number alone, so
// when one batch lies in several warehouses or covers several materials, each has its own row but
// the picked value is the same. Both q and m have a matid, which the derived table reduces to one,
// so the second filter can name it without a prefix.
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
// The key column is 系统编号 (clsid), not the class number clsno by which the list is sorted. A field
// filled from this list therefore holds the system number, and must not be compared with class
// numbers such as bclsno.
constexpr PickList kBigClassList{
    uR"(select clsid as 系统编号, clsno as 类别编号, clsname as 类别名称 from VDm_MatBClass where 1 = 1
order by clsno)",
    u"系统编号",
    u"类别名称",
    u"clsID",
    u"系统编号",
    u"clsName",
    u"类别名称"};
// Restricted by pid = :parent, for which PickMaterialClass passes the chosen big class. The
// parameter is compared with pid, so a value of clsno is not what belongs there.
constexpr PickList kMiddleClassList{
    uR"(select clsid as 系统编号, clsno as 类别编号, clsname as 类别名称 from VDm_MatMClass where pid = :parent
order by clsno)",
    u"系统编号",
    u"类别名称",
    u"clsID",
    u"系统编号",
    u"clsName",
    u"类别名称"};
// Same shape as the middle-class list, one level lower: here PickMaterialClass passes the middle
// class as :parent.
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
// One list for all kinds of base data; :ctype decides which kind is shown, and PickBaseData
// supplies it.
constexpr PickList kBaseDataList{
    uR"(select code as 代号, codename as 描述 from pub_BaseData where ctype = :ctype order by code)",
    u"代号",
    u"描述",
    u"code",
    u"代号",
    u"codename",
    u"描述"};

// The month is compared as text, so :yymm must have the six-digit form that monthOf produces, for
// example 202403.
constexpr char16_t kMonthClosedSql[] =
    uR"(select count(*) from Dm_GuanZhangZd
where factid = :factid and compid = :compid and djlx = '2' and yymm = :yymm)";
constexpr char16_t kWarehouseOfFactorySql[] =
    uR"(select count(*) from DM_WareHouseZd where factid = :factid and compid = :compid and whid = :whid)";
constexpr char16_t kMainUnitSql[] = uR"(select munitid from Dm_Material where matid = :matid limit 1)";
// The conversion is looked up in one direction, from the entered unit (sunitid) to the material's
// main unit (tunitid). A row that holds only the reverse direction is not counted.
constexpr char16_t kUnitConversionSql[] =
    uR"(select count(*) from DM_Mat_Unit where matid = :matid and sunitid = :unitid and tunitid = :munitid)";
constexpr char16_t kAreaFlagSql[] =
    uR"(select areaflag from DM_WareHouseZd where compid = :compid and whid = :whid limit 1)";
constexpr char16_t kStorageLocationSql[] =
    uR"(select count(*) from DM_WareHouseMx where compid = :compid and whid = :whid and areaid = :areaid)";
// %1: one of the two stock views. An empty location or batch matches rows without one.
constexpr char16_t kStockSql[] =
    uR"(select sum(qty) from %1
where compid = :compid and factid = :factid and whid = :whid and matid = :matid
  and (:bystore = 0 or coalesce(storeid, '') = :storeid)
  and (:bybatch = 0 or coalesce(bno, '') = :bno)
group by matid)";
// The two view names take the place of %1 in kStockSql, since a table name cannot be bound as a
// parameter. They are constants chosen by a flag, so no caller's text gets into that statement.
// kProposeBatchSql names this first view directly.
constexpr char16_t kAuditedStock[] = u"VDm_MatQty_BNO";
constexpr char16_t kUncheckedStock[] = u"VDm_MatQty_BNO_UnCheck";
// %1: asc, or desc for the newest batch first. Rows without a batch are no batch to propose.
constexpr char16_t kProposeBatchSql[] =
    uR"(select bno from VDm_MatQty_BNO
where compid = :compid and factid = :factid and whid = :whid and matid = :matid and qty > 0
  and coalesce(bno, '') <> '' and (:bystore = 0 or coalesce(storeid, '') = :storeid)
order by bno %1
limit 1)";
// The batch is compared in every case, and an empty :bno finds rows without a batch. The location
// counts only when :bystore is 1; otherwise several locations may match, and limit 1 keeps a
// single price.
constexpr char16_t kBatchPriceSql[] =
    uR"(select price from VDm_MatPrice_BNO
where compid = :compid and factid = :factid and whid = :whid and matid = :matid and coalesce(bno, '') = :bno
  and (:bystore = 0 or coalesce(storeid, '') = :storeid)
order by bno
limit 1)";

// Document actions. %1 the line table, %2 its document key column (checked identifiers).
constexpr char16_t kDeleteLineSql[] = uR"(delete from %1 where %2 = :key and itemid = :itemid)";
// The rising order is part of the renumbering in DeleteDetailLine: each line has to move into the
// number just freed by the one before it.
constexpr char16_t kLaterLinesSql[] =
    uR"(select itemid from %1 where %2 = :key and itemid > :itemid order by itemid)";
// Moves one line, not the whole tail, so it has to be run once for each later line.
constexpr char16_t kMoveLineSql[] =
    uR"(update %1 set itemid = itemid - 1 where %2 = :key and itemid = :itemid)";

constexpr char16_t kDone[] = u"操作成功!";

constexpr char16_t kRepairHoursSql[] = uR"(select bzgs from vf_wxxm where wxxm = :wxxm and compid = :compid)";
constexpr char16_t kMaterialPhotoSql[] =
    uR"(select * from Dm_Mat_Photo where matid = :matid and compid = :compid)";
// pUseVal says which of the nine value columns is in force: with pUseVal 3 the result is pValue3,
// and outside 1 to 9 it is null. The sort puts the row of the current company and factory first;
// if there is none, the first row of another company or factory with the same name is taken, so a
// parameter set elsewhere still gives a value.
constexpr char16_t kParmSql[] =
    uR"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end pValue,
 pType from VDv_parm where PEnName = :name
 order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";

db::Params company() {
    return {{QStringLiteral("compid"), dmod().CompID}};
}

// The text is matched with pub_BaseData.ctype in the query. It is a data key and not a caption:
// rewording it in a loader would leave that list empty.
db::Params ctype(const char16_t* list) {
    return {{QStringLiteral("ctype"), QString::fromUtf16(list)}};
}

void load(const char16_t* sql, db::Dataset& query, const db::Params& params) {
    dmod().OpenBizQuery(QString::fromUtf16(sql), query, params);
}

QString sqlText(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Being noreturn, it may end a function that has a result, as in monthOf and CheckUnitConversion.
// The checks report a refusal by this exception and not by returning false, so code after a check
// runs only when the check passed.
[[noreturn]] void refuse(const QString& message) {
    throw db::RefusedError(message);
}

// yyyyMM of a date value or text; empty for an empty date.
QString monthOf(const QVariant& date) {
    // An empty month is not an error here: CheckMonthClosed takes it as nothing to check.
    if (!date.isValid() || date.isNull())
        return {};
    if (date.typeId() == QMetaType::QDate || date.typeId() == QMetaType::QDateTime) {
        const QDate day = date.toDate();
        if (!day.isValid())
            return {};
        return day.toString(QStringLiteral("yyyyMM"));
    }
    // Anything that is not a date type is read as text, and blank text counts as an empty date
    // like null.
    const QString text = date.toString().trimmed();
    if (text.isEmpty())
        return {};
    // Each format is tried on the first characters of the text, so a time after the date does no
    // harm. For "2024-03-15 10:20" the first 8 characters fit no date, the first 10 match
    // yyyy-MM-dd, and the result is 202403.
    for (const auto& [length, format] :
         {std::pair{8, u"yyyyMMdd"}, std::pair{10, u"yyyy-MM-dd"}, std::pair{10, u"yyyy/MM/dd"}}) {
        const QDate day = QDate::fromString(text.left(length), QString::fromUtf16(format));
        // The text must end after the date or go on with something other than a digit. "202403151"
        // begins with a valid yyyyMMdd but has a ninth digit, so it is turned down instead of
        // being read as 15 March.
        if (day.isValid() && (text.size() == length || !text.at(length).isDigit()))
            return day.toString(QStringLiteral("yyyyMM"));
    }
    // A date that cannot be read cannot be cleared against the closed months either.
    refuse(QStringLiteral("日期格式不正确：") + text);
}

// Meant for statements that return a single number; a null result converts to 0, which the checks
// read as no row found.
qlonglong count(const char16_t* sql, const db::Params& params) {
    return dmod().dbcon.scalar(sqlText(sql), params).toLongLong();
}

// Quantities compared at 6 decimals, so sums of binary fractions (0.7 + 0.1) meet their total.
qlonglong micros(double value) {
    // In binary, 0.7 + 0.1 gives 0.7999999999999999, which a plain comparison finds smaller than
    // 0.8; here both become 800000. Rounding rather than truncating is essential, because cutting
    // off the decimals would keep the gap.
    return std::llround(value * 1e6);
}

// What a pick dialog gave, into the target's field, the target put into editing first; true.
bool storePicked(db::Dataset& target, const QString& field, const QVariant& value) {
    // The value is only put into the field; nothing is posted here, so the row stays in editing
    // until the caller or the user saves it.
    if (!target.editing())
        target.edit();
    target.fieldByName(field).setValue(value);
    return true;
}

// Table and column names are pasted into statements, so only plain identifiers pass.
bool plainIdentifier(const QString& name) {
    // The pattern is static, so it is compiled once and not for each name. A schema prefix,
    // quotes, blanks or non-Latin letters make a name fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

}  // namespace

// Guards an edit by the month of the document's date: 2024-03-15 asks for a closing row of 202403
// for the given factory and the current company. A missing date passes without a query, whereas
// unreadable text is refused inside monthOf.
void CheckMonthClosed(const QString& factId, const QVariant& date) {
    const QString month = monthOf(date);
    if (month.isEmpty())
        return;
    if (count(kMonthClosedSql, {{QStringLiteral("factid"), factId},
                                {QStringLiteral("compid"), dmod().CompID},
                                {QStringLiteral("yymm"), month}}) > 0)
        refuse(QStringLiteral("已经关帐，不允许再编辑！"));
}

// Surrounding blanks are ignored, and anything other than "1", empty text included, counts as not
// audited. AuditHeader and SetAuditButtons read shjg by the same rule, so the three must stay in
// step.
void CheckBillAudited(const QString& shjg) {
    if (shjg.trimmed() == QLatin1String("1"))
        refuse(QStringLiteral("此单据已经审核，不允许再编辑！"));
}

// Returns true or throws, never false, so it can stand in a condition or be called as a plain
// statement. The same holds for the checks of unit conversion, location and stock.
bool CheckWarehouseOfFactory(const QString& factId, const QString& whId) {
    if (count(kWarehouseOfFactorySql, {{QStringLiteral("factid"), factId},
                                       {QStringLiteral("compid"), dmod().CompID},
                                       {QStringLiteral("whid"), whId}}) == 0)
        refuse(QStringLiteral("厂别:%1 未设置, 仓库:%2").arg(factId, whId));
    return true;
}

// A unit passes in two cases: it is the material's main unit, or DM_Mat_Unit has a row from it to
// the main unit. A material that is not found has no main unit to compare with and ends in the
// same refusal.
bool CheckUnitConversion(const QString& matId, const QString& unitId) {
    const db::ResultSet main = dmod().dbcon.select(sqlText(kMainUnitSql), {{QStringLiteral("matid"), matId}});
    if (!main.rows.empty()) {
        const QString mainUnit = main.rows.front().front().toString();
        // The main unit needs no conversion row, so it is let through before the table is asked;
        // otherwise a material kept in one unit would need a row from that unit to itself.
        if (unitId == mainUnit)
            return true;
        if (count(kUnitConversionSql, {{QStringLiteral("matid"), matId},
                                       {QStringLiteral("unitid"), unitId},
                                       {QStringLiteral("munitid"), mainUnit}}) > 0)
            return true;
    }
    refuse(QStringLiteral("物料:%1未设置单位转换比率:%2!").arg(matId, unitId));
}

// With DM_Store_Enable off, locations are not checked at all, not even one that was filled in.
// With it on, an empty location is judged by the warehouse's areaflag and a filled one by whether
// it exists in that warehouse.
bool CheckStorageLocation(const QString& whId, const QString& areaId) {
    if (!dmod().DM_Store_Enable)
        return true;
    const db::Params warehouse{{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("whid"), whId}};
    // A warehouse without an areaflag, or with a value other than "1", does not demand a location.
    const bool required =
        dmod().dbcon.scalar(sqlText(kAreaFlagSql), warehouse).toString().trimmed() == QLatin1String("1");
    if (areaId.isEmpty()) {
        if (required)
            refuse(QStringLiteral("仓库:%1 必须输入库位，库位不能为空!").arg(whId));
        return true;
    }
    // Reached for any location that was entered, even where the warehouse does not demand one:
    // optional means it may be empty, not that it may be unknown.
    if (count(kStorageLocationSql, {{QStringLiteral("compid"), dmod().CompID},
                                    {QStringLiteral("whid"), whId},
                                    {QStringLiteral("areaid"), areaId}}) == 0)
        refuse(QStringLiteral("仓库:%1未设置库位:%2").arg(whId, areaId));
    return true;
}

// Compares the quantity wanted, converted by the server, with the stock at hand. The location
// narrows the stock only when locations are enabled, the batch only when the batch type is not 3.
// With DM_YXFKC set everything passes, and nothing is read or validated, not even the quantity
// text.
bool CheckStockEnough(const QString& factId, const QString& whId, const QString& storeId,
                      const QString& matId, const QString& bno, const QString& unitId, const QVariant& qty,
                      bool auditedOnly) {
    if (dmod().DM_YXFKC)
        return true;
    double wanted = 0;
    // Text is converted explicitly, because QVariant would quietly turn unreadable text into 0 and
    // the check would then run on a wrong quantity. Blank text counts as 0, as null does below.
    if (qty.typeId() == QMetaType::QString || qty.typeId() == QMetaType::QByteArray) {
        const QString text = qty.toString().trimmed();
        bool ok = true;
        if (!text.isEmpty())
            wanted = text.toDouble(&ok);
        if (!ok)
            refuse(QStringLiteral("数量不正确：") + text);
    } else if (qty.isValid() && !qty.isNull()) {
        wanted = qty.toDouble();
    }
    const QString source = sqlText(auditedOnly ? kAuditedStock : kUncheckedStock);
    // The switches travel as 1 or 0, and in the statement a 0 makes its condition true for all
    // rows. With batches of 5 and 7 in stock, batch type 3 sums to 12, while another type looks
    // only at the batch given. Because of group by matid, no matching stock gives no row at all
    // rather than one row with a null sum.
    const db::ResultSet stock = dmod().dbcon.select(
        sqlText(kStockSql).arg(source), {{QStringLiteral("compid"), dmod().CompID},
                                         {QStringLiteral("factid"), factId},
                                         {QStringLiteral("whid"), whId},
                                         {QStringLiteral("matid"), matId},
                                         {QStringLiteral("bystore"), dmod().DM_Store_Enable ? 1 : 0},
                                         {QStringLiteral("storeid"), storeId},
                                         {QStringLiteral("bybatch"), dmod().DM_BatchNumber_Type != 3 ? 1 : 0},
                                         {QStringLiteral("bno"), bno}});
    // The entered quantity may be in another unit than the stock, so it is the procedure's
    // @result, not the input, that goes into the comparison. A failure of the call is not caught
    // here and reaches the caller.
    db::StoredProc convert(dmod().dbcon, QStringLiteral("FnConvertUnit"));
    convert.addParam(QStringLiteral("@matid"), db::ParamType::Text, 30, db::ParamDir::Input, matId);
    convert.addParam(QStringLiteral("@qty"), db::ParamType::Number, 0, db::ParamDir::Input, wanted);
    convert.addParam(QStringLiteral("@unitid"), db::ParamType::Text, 10, db::ParamDir::Input, unitId);
    convert.addParam(QStringLiteral("@result"), db::ParamType::Number, 0, db::ParamDir::Output);
    convert.execute();
    const double needed = convert.value(QStringLiteral("@result")).toDouble();
    // The test for an empty result must come first, since front() on no rows is undefined. It also
    // means that with no stock row even a quantity of 0 is refused. Equal amounts pass: 12 in
    // stock covers a need of 12.0000001, as both round to 12000000.
    if (stock.rows.empty() || micros(stock.rows.front().front().toDouble()) < micros(needed))
        refuse(QStringLiteral("仓库：%1 物料：%2 库存不足！").arg(whId, matId));
    return true;
}

// For use before working on a document's lines: it throws as long as the header has an edit that
// is not posted, and does not post it itself.
void CheckHeaderSaved(const db::Dataset& header) {
    if (header.editing())
        refuse(QStringLiteral("请先保存主表数据!"));
}

// The result tells whether the user agreed, not whether the procedure succeeded: a database error
// is shown as a warning and still gives true. A caller that needs the outcome has to read the data
// again.
bool ConfirmExecProc(const QString& procName, const QString& paramName, const QString& value) {
    if (ui::question(QStringLiteral("确定要进行此操作吗？")) != ui::mbYes)
        return false;
    try {
        db::StoredProc proc(dmod().dbcon, procName);
        proc.addParam(paramName, db::ParamType::Text, 30, db::ParamDir::Input, value);
        proc.execute();
        ui::information(sqlText(kDone));
    } catch (const db::DbError& e) {
        ui::warning(e.message());
    }
    return true;
}

// Deletes one line of a document and closes the gap in the numbering, working directly on the
// table. No dataset is touched, so a grid showing the lines must be reopened afterwards. The
// function returns nothing: a declined question, a database error and a success all look alike to
// the caller.
void DeleteDetailLine(const QString& table, const QString& keyColumn, const QVariant& keyValue, int itemId) {
    // Must stay ahead of any statement, because both names are pasted into the SQL text and cannot
    // be bound. The key value and the line number are bound as parameters.
    for (const QString& name : {table, keyColumn})
        if (!plainIdentifier(name))
            refuse(QStringLiteral("表名或字段名不正确：") + name);
    if (ui::question(QStringLiteral("确定要删除第%1行吗?").arg(itemId)) != ui::mbYes)
        return;
    db::Connection& c = dmod().dbcon;
    try {
        // The deletion and all the moves belong to one transaction, so a failure halfway does not
        // leave a committed gap or half-shifted numbers.
        db::Transaction transaction(c);
        // The deletion has to come first, as it frees the number that the next line moves into.
        c.exec(sqlText(kDeleteLineSql).arg(table, keyColumn),
               {{QStringLiteral("key"), keyValue}, {QStringLiteral("itemid"), itemId}});
        // One line at a time from the lowest, so a unique key on (document, itemid) holds after
        // every single update on both engines.
        const db::ResultSet later =
            c.select(sqlText(kLaterLinesSql).arg(table, keyColumn),
                     {{QStringLiteral("key"), keyValue}, {QStringLiteral("itemid"), itemId}});
        const QString move = sqlText(kMoveLineSql).arg(table, keyColumn);
        for (const db::Row& line : later.rows)
            c.exec(move, {{QStringLiteral("key"), keyValue}, {QStringLiteral("itemid"), line.front()}});
        transaction.commit();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
    }
}

namespace {

// The stock documents, whose audit books the stock ledger on the server: kind, header table and
// number column.
struct StockHeader {
    // The code passed to PDm_StockAudit as @djlx, which tells the procedure which kind of document
    // it gets.
    const char* kind;
    const char* table;
    const char* key;
};
// A new kind of stock document has to be entered here; without an entry AuditHeader would only
// write the audit fields and never call the booking procedure. The number column is not the same
// for all: the first table uses jhdh, the others djbh.
constexpr StockHeader kStockHeaders[] = {{"JH", "Dm_JinHuoDanZd", "jhdh"},
                                         {"TZ", "Dm_TiaoZhenDanZd", "djbh"},
                                         {"DB", "Dm_DiaoBoDanZd", "djbh"},
                                         {"PD", "Dm_PanDianDanZd", "djbh"}};

// The stock header whose number column the dataset reads, or null.
const StockHeader* stockHeaderOf(const db::Dataset& header) {
    // Goes by the table and column a field comes from, not by its name in the query, so an alias
    // does not matter. The query must, however, include the number column, or the header is not
    // recognised as a stock document.
    for (const db::FieldDef& f : header.fieldDefs())
        for (const StockHeader& h : kStockHeaders)
            if (f.table.compare(QLatin1String(h.table), Qt::CaseInsensitive) == 0 &&
                f.origin.compare(QLatin1String(h.key), Qt::CaseInsensitive) == 0)
                return &h;
    // Null sends AuditHeader down its other path, where the audit fields are written through the
    // dataset.
    return nullptr;
}

}  // namespace

// Sets or lifts the audit of the current document. A stock document is handed to the server
// procedure and then reread; any other header gets its three audit fields through the dataset.
// Database errors are not caught on either path, so the caller has to deal with them.
void AuditHeader(db::Dataset& header, bool audit) {
    if (!header.active() || header.isEmpty()) {
        ui::warning(QStringLiteral("请先查询出单据，然后再进行审核作业！"));
        return;
    }
    const QString flag = audit ? QStringLiteral("1") : QStringLiteral("0");
    // Only a repeated audit is stopped. Lifting the audit of a document that is not audited still
    // goes through; SetAuditButtons prevents that by disabling the button.
    if (audit && header.fieldByName(QStringLiteral("shjg")).asString().trimmed() == flag) {
        ui::warning(QStringLiteral("此单已经审核，不能重复审核！"));
        return;
    }
    if (const StockHeader* stock = stockHeaderOf(header)) {
        // Stamped and booked in one call; pending edits of the header are posted first.
        if (header.editing())
            header.post();
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_StockAudit"));
        proc.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input,
                      QString::fromLatin1(stock->kind));
        // Read after the post above, so a number changed in the pending edit is sent as it was
        // saved.
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                      header.fieldByName(QString::fromLatin1(stock->key)).asString().trimmed());
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input, flag);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
        proc.execute();
        // The procedure changed the row behind the dataset's back; without a refresh the screen
        // and SetAuditButtons would go on working with the old shjg.
        header.refresh();
        return;
    }
    if (!header.editing())
        header.edit();
    // User and date are written when the audit is lifted as well, so these fields name whoever
    // last changed the state, not necessarily an auditor.
    header.fieldByName(QStringLiteral("shry")).setValue(dmod().UserID);
    header.fieldByName(QStringLiteral("shjg")).setValue(flag);
    // The time is set to midnight, so shrq holds just the day.
    header.fieldByName(QStringLiteral("shrq")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    header.post();
}

// Exactly one of the two actions is offered, depending on shjg. Either button may be null for
// screens that have only one of them. To be called again whenever the current row or its state
// changes, since nothing here listens to the dataset.
void SetAuditButtons(QWidget* audit, QWidget* unaudit, db::Dataset& header) {
    // A closed or empty dataset, or one without a shjg column, gives an invalid field and so
    // counts as not audited. The audit button is then enabled, and AuditHeader answers a click
    // without a document with its warning.
    const db::Field shjg =
        header.active() && !header.isEmpty() ? header.findField(QStringLiteral("shjg")) : db::Field();
    const bool audited = shjg.isValid() && shjg.asString().trimmed() == QLatin1String("1");
    if (audit)
        audit->setEnabled(!audited);
    if (unaudit)
        unaudit->setEnabled(audited);
}

// On a database error the user has already been shown the message when false comes back, so the
// caller should not report it a second time.
bool CreateWorkCard(const QString& wxdh, const QString& flag) {
    try {
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_CreateWorkCardZd"));
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 30, db::ParamDir::Input, dmod().CompID);
        proc.addParam(QStringLiteral("@wxdh"), db::ParamType::Text, 30, db::ParamDir::Input, wxdh);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 30, db::ParamDir::Input, dmod().UserID);
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 30, db::ParamDir::Input, flag);
        proc.execute();
        return true;
    } catch (const db::DbError& e) {
        ui::warning(e.message());
        return false;
    }
}

// Does all its reporting itself: the database message and then a general failure box, or the
// success message. The caller gets no result and has to reread the document to see its state.
void CloseDocket(const QString& wxdh, const QString& flag) {
    try {
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_CloseDocket"));
        proc.addParam(QStringLiteral("@wxdh"), db::ParamType::Text, 30, db::ParamDir::Input, wxdh);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 8, db::ParamDir::Input, dmod().UserID);
        proc.addParam(QStringLiteral("@Flag"), db::ParamType::Text, 10, db::ParamDir::Input, flag);
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
        ui::errorBox(QStringLiteral("操作失败!"));
        return;
    }
    ui::information(sqlText(kDone));
}

// The number comes back as a result set and not as an output parameter, hence open() in place of
// execute(). An empty string means the procedure delivered no number, so callers should test for
// it before storing.
QString NewBatchNumber(const QString& kind, const QString& factId, const QString& whId) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_CreateBatchNumber"));
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@bnType"), db::ParamType::Text, 20, db::ParamDir::Input, kind);
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factId);
    proc.addParam(QStringLiteral("@whid"), db::ParamType::Text, 10, db::ParamDir::Input, whId);
    proc.open();
    if (proc.results().empty())
        return {};
    const db::ResultSet& rs = proc.results().front();
    // The column is looked up by name, so further columns in the result do no harm; a negative
    // index means it is missing and must not be used as a subscript.
    const int column = rs.indexOf(QStringLiteral("batchNumber"));
    if (rs.rows.empty() || column < 0)
        return {};
    return rs.rows.front()[size_t(column)].toString();
}

// Suggests a batch that has audited stock left, or gives an empty string if there is none. It does
// not look at the quantity needed, so the batch still has to pass CheckStockEnough.
QString ProposeBatch(const QString& factId, const QString& whId, const QString& storeId,
                     const QString& matId) {
    // Batch numbers are sorted as they stand. With 20240101 and 20240301 in stock, type 5 proposes
    // 20240301 and the other types 20240101. The direction is pasted in because a keyword cannot
    // be bound.
    const QString order = dmod().DM_BatchNumber_Type == 5 ? QStringLiteral("desc") : QStringLiteral("asc");
    const QVariant bno = dmod().dbcon.scalar(sqlText(kProposeBatchSql).arg(order),
                                             {{QStringLiteral("compid"), dmod().CompID},
                                              {QStringLiteral("factid"), factId},
                                              {QStringLiteral("whid"), whId},
                                              {QStringLiteral("matid"), matId},
                                              {QStringLiteral("bystore"), dmod().DM_Store_Enable ? 1 : 0},
                                              {QStringLiteral("storeid"), storeId}});
    return bno.isNull() ? QString() : bno.toString();
}

// A null price gives 0, so the result does not distinguish a missing price from a price of zero.
// The batch is compared whatever DM_BatchNumber_Type says, unlike in CheckStockEnough.
double BatchPrice(const QString& factId, const QString& whId, const QString& storeId, const QString& matId,
                  const QString& bno) {
    return dmod()
        .dbcon
        .scalar(sqlText(kBatchPriceSql), {{QStringLiteral("compid"), dmod().CompID},
                                          {QStringLiteral("factid"), factId},
                                          {QStringLiteral("whid"), whId},
                                          {QStringLiteral("matid"), matId},
                                          {QStringLiteral("bno"), bno},
                                          {QStringLiteral("bystore"), dmod().DM_Store_Enable ? 1 : 0},
                                          {QStringLiteral("storeid"), storeId}})
        .toDouble();
}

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

// The second argument is not used: whatever is passed, all suppliers of the current company are
// loaded.
void LoadSuppliers(db::Dataset& query, const QString&) {
    load(kSuppliersSql, query, company());
}

// No company is passed, as the statement has no such condition; all rows of the material view are
// loaded.
void LoadMaterials(db::Dataset& query) {
    load(kMaterialsSql, query, {});
}

void LoadWarehouses(db::Dataset& query) {
    load(kWarehousesSql, query, company());
}

void LoadStorageLocations(db::Dataset& query) {
    load(kStorageLocationsSql, query, company());
}

void LoadMaterialNames(db::Dataset& query) {
    load(kMaterialNamesSql, query, {});
}

// The flag changes only the text of the second column, which becomes the warehouse name, a blank
// and the factory name. Company, codes and sorting stay the same.
void LoadWarehouseNames(db::Dataset& query, bool withFactory) {
    load(withFactory ? kWarehouseFactoryNamesSql : kWarehouseNamesSql, query, company());
}

void LoadLocationNames(db::Dataset& query, bool byWarehouse) {
    load(byWarehouse ? kLocationNamesByWarehouseSql : kLocationNamesSql, query, company());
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

// From here on the base-data loaders return code and codename, not the Chinese column names of the
// loaders above, so the two groups are not interchangeable for a grid bound to column names.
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

// The end point of the table-based pickers: it fills the dialog, runs it and writes the chosen key
// into the target. False means nothing was chosen and the target was left as it was, not even put
// into editing. The captions stand between the field names in the parameter list, and as nearly
// all are strings, a swapped pair still compiles.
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
    // Both signs are tested, the dialog's result code and its own Cancelled flag; either one is
    // enough to discard the choice.
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.Cancelled)
        return false;
    return storePicked(target, targetField, dialog.ResultKey);
}

// Turns a constant list into the arguments of ShowSelectData. The order there differs from the
// order inside a PickList, so the members are passed by name one by one. The params must cover
// every placeholder in the list's statement.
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
                {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), factId}});
}

bool PickStorageLocationDS(db::Dataset& target, const QString& field, const QString& whId) {
    return Pick(kStorageLocationList, target, field,
                {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("whid"), whId}});
}

bool PickMaterial(db::Dataset& target, const QString& field) {
    return Pick(kMaterialList, target, field);
}

bool PickFactoryDS(db::Dataset& target, const QString& field) {
    return Pick(kFactoryList, target, field);
}

// Takes the company from the caller and not from the session, so the departments of another
// company can be offered as well.
bool PickDepartment(db::Dataset& target, const QString& field, const QString& compId) {
    return Pick(kDepartmentList, target, field, {{QStringLiteral("compid"), compId}});
}

bool PickRepairItemDS(db::Dataset& target, const QString& field) {
    return Pick(kRepairItemList, target, field, company());
}

bool PickOrderRepairItemDS(db::Dataset& target, const QString& field, const QString& wxdh) {
    return Pick(kOrderRepairItemList, target, field,
                {{QStringLiteral("wxdh"), wxdh}, {QStringLiteral("compid"), dmod().CompID}});
}

// The factory comes from the target's own current row, so the target must have a factid field,
// filled in before the dialog is opened; the other pickers that depend on a factory get it as an
// argument.
bool PickRepairOrder(db::Dataset& target, const QString& field) {
    const QString factId = target.fieldByName(QStringLiteral("factid")).asString();
    // "The last month": from this day of the previous month on.
    const QDateTime since(QDate::currentDate().addMonths(-1), QTime(0, 0));
    // A day that the previous month lacks is cut to its last one: on 31 March the list begins at
    // 28 February, or 29 in a leap year. The time is midnight, so orders of the first day are
    // included in full.
    return Pick(kRepairOrderList, target, field,
                {{QStringLiteral("compid"), dmod().CompID},
                 {QStringLiteral("factid"), factId},
                 {QStringLiteral("since"), since}});
}

bool PickBatch(db::Dataset& target, const QString& field, const QString& factId) {
    return Pick(kBatchList, target, field,
                {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), factId}});
}

// What is already chosen decides the level offered. With both empty the big classes are listed,
// with a big class its middle classes, and with both the small classes under the middle class. In
// the last case the big class is not part of the query, so the caller must clear the lower levels
// when a higher one changes.
bool PickMaterialClass(db::Dataset& target, const QString& field, const QString& bigClass,
                       const QString& middleClass) {
    if (bigClass.isEmpty() && middleClass.isEmpty())
        return Pick(kBigClassList, target, field);
    // A middle class without a big class is an inconsistent state; no dialog appears and the
    // result looks like a cancelled pick.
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

// Stores the dialog's text in the requested format, not a date value, so the format has to suit
// the target field and whoever reads it. With yyyyMMdd or yyyy-MM-dd the text can also be read by
// monthOf.
bool PickDateDS(db::Dataset& target, const QString& field, const QString& format) {
    forms::TfrmPubDate dialog(QApplication::activeWindow());
    dialog.DateFormat = format;
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.Cancelled)
        return false;
    return storePicked(target, field, dialog.ResultText);
}

// Returned as text so that an item without standard hours (empty) can be told from one with 0
// hours.
QString RepairItemHours(const QString& wxxm) {
    const QVariant hours =
        dmod().dbcon.scalar(QString::fromUtf16(kRepairHoursSql),
                            {{QStringLiteral("wxxm"), wxxm}, {QStringLiteral("compid"), dmod().CompID}});
    return hours.isNull() ? QString() : hours.toString();
}

void ShowMaterialCard(const QString& matId) {
    TfrmDmReadMatData card(QApplication::activeWindow());
    card.LoadMaterial(matId);
    ui::runModal(card);
}

// The company is part of the condition, so a photo stored under another company is not found and
// the query opens empty.
void OpenMaterialPhoto(db::Dataset& query, const QString& matId) {
    dmod().OpenBizQuery(QString::fromUtf16(kMaterialPhotoSql), query,
                        {{QStringLiteral("matid"), matId}, {QStringLiteral("compid"), dmod().CompID}});
}

void LoadMaterialPhoto(TfrmDmShowBigPhoto& dialog, const QString& matId) {
    OpenMaterialPhoto(dialog.qryPhoto, matId);
}

// Lists months as yyyyMM, newest first, down to 200901. For 15 March 2024 it begins 202404,
// 202403, 202402, 202401, 202312. A date before 2009 gives an empty list.
QStringList YearMonths(const QDate& today) {
    QStringList months;
    for (int year = today.year(); year >= 2009; --year) {
        // The current year starts one month ahead, so that next month can be chosen. The minimum
        // caps this at 12: in December the list starts with December, and January of the next year
        // is not offered. Earlier years run through all twelve months.
        const int first = year == today.year() ? qMin(today.month() + 1, 12) : 12;
        for (int month = first; month >= 1; --month)
            months << QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
    }
    return months;
}

// Accepts any widget and does nothing for null or for one that is not a combo box, as do the three
// combo helpers below. A wrong control therefore shows up as an empty list, not as an error.
void FillYearMonthCombo(QWidget* control, const QDate& today) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return;
    // Clearing first lets the function be called again without doubling the entries.
    combo->clear();
    combo->addItems(YearMonths(today));
}

void FillComboFromSQL(const QString& sql, QWidget* control, const db::Params& params) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        dmod().FillComboItems(sql, combo, params);
}

void AddComboItem(const QString& text, QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->addItem(text);
}

void ClearComboItems(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->clear();
}

int ReadParmInt(const QString& name) {
    // The data module's reading, with a value that is not a whole number (an empty one too) as 0;
    // a failing statement still reaches the caller.
    bool ok = false;
    // toInt sets ok to false for text such as "12.5", "abc" or an empty string. A result of 0 can
    // thus be a stored 0 or an unusable value; callers that must know the difference need the text
    // itself.
    const int value = core::ReadParmStr(name).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Opens the parameter as a dataset instead of returning a value, with the columns pValue and pType
// and at most one row. An unknown name leaves the dataset empty, so test for that before reading a
// field.
void OpenParmQuery(const QString& name, db::Dataset& query) {
    dmod().OpenBizQuery(QString::fromUtf16(kParmSql), query,
                        {{QStringLiteral("name"), name},
                         {QStringLiteral("compid"), dmod().CompID},
                         {QStringLiteral("factid"), dmod().FactID}});
}

}  // namespace torva::lib
