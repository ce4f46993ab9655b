/*
 * Fills new databases with the rows a soak run works on. The server code first creates the schema
 * and seed; then one transaction on the business database writes the fixed masters, the switches
 * and the rows counted by the scale, and finally has the silos' stock recalculated. The steps
 * depend on their order: later rows name ids written earlier, such as department D1, formula C30-S
 * and purchase orders B1 and B2. Loops build their ids from the loop index by fixed patterns, so a
 * sheet gets its customer and contract without a query.
 */
#include "soak/fixture.h"

#include "framework/db/storedproc.h"
#include "server/periods.h"
#include "server/server.h"

#include <QDate>
#include <QDateTime>

namespace torva::soak {

namespace {

// The rows every run shares, whatever its size: the stores' and raw materials' masters, the
// asset classes and rule, and the numbering rules at five digits (a day of many workstations draws
// more than a thousand numbers of a rule).
constexpr char16_t kSharedRows[] =
    uR"(
insert into pub_dept (compid, deptid, name) values ('01', 'D1', '生产部');
insert into hr_employee (compid, empid, empname, deptid, factid, onoff, driver, isSaler)
  values ('01', 'E1', '库管员', 'D1', '01', '1', '0', '1');
insert into scm_Supplyer (compid, vendid, shortname, longname, useing) values ('01', 'V1', '供应商一', '供应商一', '1');
insert into Dm_Material (matid, compid, mCnName, mUnitId) values
  ('M1', '01', '六角螺栓', '个'), ('M2', '01', '钢丝绳', '个'), ('M3', '01', '润滑油', '个');
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'), ('01', '01', 'W2', '二号仓');
insert into QS_BOM (compid, factid, formulaid, strength, zzl, useing) values
  ('01', '01', 'C30-S', 'C30', 2400, '1'), ('01', '01', 'SJ-S', 'M7.5', 2100, '1');
insert into MM_Material (matid, matname, matspec, matType, imunit, useing, compid) values
  ('R1', '水泥', 'P.O42.5', '水泥', 'T', '1', '01'), ('R2', '黄砂', '中砂', '黄砂', 'T', '1', '01');
insert into MM_Stock (stkid, factid, stkname, matid, matName, matSpec, unit, curqty, onoff, compid) values
  ('K1', '01', '一号仓', 'R1', '水泥', 'P.O42.5', 'T', 0, 'Y', '01'),
  ('K2', '01', '二号仓', 'R1', '水泥', 'P.O42.5', 'T', 0, 'Y', '01'),
  ('K3', '01', '三号仓', 'R2', '黄砂', '中砂', 'T', 0, 'Y', '01');
insert into MM_StkInit (initstkid, factid, stkid, matid, initqty, initStkdate, compid) values
  ('QC1', '01', 'K1', 'R1', 100, '2000-01-01 00:00:00', '01'),
  ('QC2', '01', 'K2', 'R1', 100, '2000-01-01 00:00:00', '01'),
  ('QC3', '01', 'K3', 'R2', 100, '2000-01-01 00:00:00', '01');
insert into MM_BuyApply (Buyid, factid, vendid, matid, matName, buyQty, matPrice, tranPrice, recQty, chk, closed, compid)
  values ('B1', '01', 'V1', 'R1', '水泥', 1000000, 400, 30, 0, 1, 0, '01'),
         ('B2', '01', 'V1', 'R2', '黄砂', 1000000, 80, 20, 0, 1, 0, '01');
insert into Am_FaClass (idno, pid, clsNO, clsName, clsLevel, enable, compid) values
  ('A1', '', '01', '机器设备', '0', '1', '01'),
  ('A2', 'A1', '01', '搅拌设备', '1', '1', '01'),
  ('A3', 'A1', '02', '运输设备', '1', '1', '01');
insert into Am_FaIdRule (compid, factid, IdRule, NBit) values ('01', '01', '1', '5');
update SYS_MaxNo set lshlen = 5 where frmcaption in ('进货单', '领料作业', '请购作业', '收款作业');
update Dm_BatchNumberSet set BnNo = 5 where bnType = '进货批号';
create table VuzDb.soak_numbers (rule varchar(50) not null, number varchar(30) not null, ws integer);
)";

// The switches of plant 01: a new batch for each receipt line, the oldest batch with stock
// proposed for an issue line, no negative stock, asset numbers from the rule, the default mortar.
constexpr std::pair<const char*, const char*> kSwitches[] = {{"DM_BatchNumber_Type", "2"},
                                                             {"DM_BatchNumber_Auto", "1"},
                                                             {"DM_YXFKC", "0"},
                                                             {"AM_ZCBH_BHGS", "1"},
                                                             {"PD_SHAJIANG_FORMULAID", "SJ-S"}};

constexpr char16_t kSetSwitch[] =
    uR"(update VuzSys.SYS_Parm set pValue1 = :value, pUseVal = 1 where compid = '01' and factid = '01' and pEnName = :name)";
constexpr char16_t kAddSwitch[] =
    uR"(insert into VuzSys.SYS_Parm (compid, factid, pEnName, pCnName, pType, pValue1, pUseVal)
values ('01', '01', :name, :name, 1, :value, 1))";

constexpr char16_t kAddUser[] =
    uR"(insert into VuzSys.SYS_users (userid, Username, deptid, roleid, Password)
values (:userid, :name, 'D1', '1', :hash))";
constexpr char16_t kAddDriver[] =
    uR"(insert into hr_employee (compid, empid, empname, deptid, factid, onoff, driver) values ('01', :empid, :name, 'D1', '01', '1', '1'))";
// A truck starts with car16 'P', not the 'U' that the truck check in invariants.cpp reads as out,
// so a fresh fixture has no truck on the road.
constexpr char16_t kAddTruck[] =
    uR"(insert into pub_car (compid, carid, carlist, empid, car16, useing) values ('01', :carid, '1', :empid, 'P', '1'))";
constexpr char16_t kAddCustomer[] =
    uR"(insert into crm_customer (custid, longname, shortname, useing, factid, cust33, compid)
values (:custid, :name, :name, '1', '01', 0, '01'))";
constexpr char16_t kAddContract[] =
    uR"(insert into SD_Ordh (ordid, compid, Custid, custName, EngName, ordfactid, ordtype, ordchk, closed)
values (:ordid, '01', :custid, :custname, :engname, '01', '01', 'Y', '0'))";
constexpr char16_t kAddGrade[] =
    uR"(insert into SD_ordb (ordid, stgid, strength, uniprice, qty, FactQty) values (:ordid, 'C30', 'C30', 320, 100000, 0))";
// sumqty and shipcount start at 0 and no trip rows are written, so the sheet totals agree with
// their trips from the start.
constexpr char16_t kAddSheet[] =
    uR"(insert into pd_shiph (compid, factid, shipid, saletype, invitem, shipdate, preQty, sumqty, shipcount, ordid,
  custid, custName, engname, stgid, strength, formulaid, chk1, chk2, closed)
values ('01', '01', :shipid, 'SH', '商品混凝土', :shipdate, 200, 0, 0, :ordid, :custid, :custname, :engname, 'C30',
  'C30', 'C30-S', 'N', 'N', '0'))";
constexpr char16_t kAddIntake[] =
    uR"(insert into MM_IMP (IMPid, IMPdate, IMPtype, DeliverType, unit, factid, vendid, matid, matName, chk, compid)
values (:impid, :impdate, '01', '01', 'T', '01', 'V1', :matid, :matname, 'N', '01'))";
constexpr char16_t kAddIntakeLine[] =
    uR"(insert into MM_IMPb (impid, stkid, factqty, ShipQty, priorId, compid) values (:impid, :stkid, :qty, :qty, :buyid, '01'))";

}  // namespace

// Each name has to match a frmcaption in SYS_MaxNo, as the numbers check looks the rule up by it.
// A rule added here also needs adding to the update in kSharedRows, or it keeps its seeded serial
// width.
QStringList numberRules() {
    return {QStringLiteral("进货单"), QStringLiteral("领料作业"), QStringLiteral("收款作业"),
            QStringLiteral("请购作业")};
}

void buildDatabases(const db::ConnectionSettings& settings, const Scale& scale, const QString& passwordHash) {
    server::BuildOptions options;
    options.versionText = QStringLiteral(TORVA_VERSION_TEXT);
    // Comes before biz.open, which connects to the business database made here.
    server::createDatabases(settings, options);

    db::Connection biz(db::Database::Business);
    biz.open(settings);
    // Read once, so the periods, sheet numbers and intake dates agree even if midnight passes
    // during the build.
    const QDate today = QDate::currentDate();
    server::seedPeriods(biz, today.year());
    server::seedPeriods(biz, today.year() + 1);

    // Opened after the periods, which are therefore not part of it. From here on the rows stand or
    // fall together with the commit at the end.
    db::Transaction t(biz);
    // Goes first, since the loops below use its department, formula, supplier and orders. It also
    // creates soak_numbers without a test for an existing table, so it can run only once on a
    // database.
    biz.execScript(QString::fromUtf16(kSharedRows));
    for (const auto& [name, value] : kSwitches) {
        const db::Params p{{QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("value"), QString::fromLatin1(value)}};
        // No row changed means the seed lacks the switch, so it is inserted with the same
        // parameters; a switch already there is updated and not doubled.
        if (biz.exec(QString::fromUtf16(kSetSwitch), p) == 0)
            biz.exec(QString::fromUtf16(kAddSwitch), p);
    }
    for (int i = 1; i <= scale.workstations; ++i)
        biz.exec(QString::fromUtf16(kAddUser), {{QStringLiteral("userid"), userOf(i)},
                                                {QStringLiteral("name"), QStringLiteral("调度员%1").arg(i)},
                                                {QStringLiteral("hash"), passwordHash}});
    for (int i = 1; i <= scale.trucks(); ++i) {
        // Two digits at least: truck 7 gets DR07 and T07, truck 100 gets DR100 and T100. The same
        // driver id goes into both rows.
        const QString driver = QStringLiteral("DR%1").arg(i, 2, 10, QLatin1Char('0'));
        biz.exec(QString::fromUtf16(kAddDriver), {{QStringLiteral("empid"), driver},
                                                  {QStringLiteral("name"), QStringLiteral("司机%1").arg(i)}});
        biz.exec(QString::fromUtf16(kAddTruck),
                 {{QStringLiteral("carid"), QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))},
                  {QStringLiteral("empid"), driver}});
    }
    for (int i = 1; i <= scale.customers(); ++i) {
        // Customer 3 becomes C3 with contract O3, both without padding. The sheet loop rebuilds
        // these ids and names, so a changed pattern must change there too.
        const QString custid = QStringLiteral("C%1").arg(i);
        const QString name = QStringLiteral("客户%1").arg(i);
        const QString ordid = QStringLiteral("O%1").arg(i);
        biz.exec(QString::fromUtf16(kAddCustomer),
                 {{QStringLiteral("custid"), custid}, {QStringLiteral("name"), name}});
        biz.exec(QString::fromUtf16(kAddContract),
                 {{QStringLiteral("ordid"), ordid},
                  {QStringLiteral("custid"), custid},
                  {QStringLiteral("custname"), name},
                  {QStringLiteral("engname"), QStringLiteral("工程%1").arg(i)}});
        biz.exec(QString::fromUtf16(kAddGrade), {{QStringLiteral("ordid"), ordid}});
    }
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    for (int i = 1; i <= scale.sheets(); ++i) {
        // Deals the sheets out to the customers in turn: with 3 customers, sheets 1 to 5 go to 1,
        // 2, 3, 1, 2, as sheet 4 gives 1 + 3 % 3 = 1. Needs at least one customer when there are
        // sheets, since a remainder by zero is undefined.
        const int customer = 1 + (i - 1) % scale.customers();
        biz.exec(
            QString::fromUtf16(kAddSheet),
            {{QStringLiteral("shipid"), QStringLiteral("PH%1%2").arg(day).arg(i, 3, 10, QLatin1Char('0'))},
             {QStringLiteral("shipdate"), day},
             {QStringLiteral("ordid"), QStringLiteral("O%1").arg(customer)},
             {QStringLiteral("custid"), QStringLiteral("C%1").arg(customer)},
             {QStringLiteral("custname"), QStringLiteral("客户%1").arg(customer)},
             {QStringLiteral("engname"), QStringLiteral("工程%1").arg(customer)}});
    }
    // Intakes of cement over both cement silos (a confirmation moves two silos) and of sand.
    for (int i = 1; i <= scale.intakes(); ++i) {
        // Two of three intakes are cement: 1 and 2 are, 3 is sand. The material, the silos and the
        // purchase order below follow this one flag and have to stay in step.
        const bool cement = i % 3 != 0;
        const QString impid = QStringLiteral("IM%1").arg(i, 3, 10, QLatin1Char('0'));
        biz.exec(QString::fromUtf16(kAddIntake),
                 {{QStringLiteral("impid"), impid},
                  {QStringLiteral("impdate"), QDateTime(today, QTime(0, 0))},
                  {QStringLiteral("matid"), cement ? QStringLiteral("R1") : QStringLiteral("R2")},
                  {QStringLiteral("matname"), cement ? QStringLiteral("水泥") : QStringLiteral("黄砂")}});
        // The parity of i picks which cement silo comes first, so both line orders occur: intakes
        // 1, 5 and 7 list K1 then K2, intakes 2, 4 and 8 list K2 then K1. Sand has the one silo
        // K3.
        const QStringList silos = cement ? (i % 2 ? QStringList{QStringLiteral("K1"), QStringLiteral("K2")}
                                                  : QStringList{QStringLiteral("K2"), QStringLiteral("K1")})
                                         : QStringList{QStringLiteral("K3")};
        // Each silo gets the full quantity of 20 to 26, not a share: intake 8 puts 20 + 8 % 7 = 21
        // into K2 and 21 into K1, 42 together.
        for (const QString& stkid : silos)
            biz.exec(QString::fromUtf16(kAddIntakeLine),
                     {{QStringLiteral("impid"), impid},
                      {QStringLiteral("stkid"), stkid},
                      {QStringLiteral("qty"), 20 + i % 7},
                      {QStringLiteral("buyid"), cement ? QStringLiteral("B1") : QStringLiteral("B2")}});
    }
    // The silos' book quantities from their openings, as the opening screen leaves them.
    for (const QString& stkid : {QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")}) {
        // kSharedRows inserts curqty as 0, so the openings of 100 don't show in it until this
        // procedure has run. It runs in the same transaction and so sees those uncommitted
        // openings.
        db::StoredProc refresh(biz, QStringLiteral("MM_StockRefresh"));
        refresh.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 20, db::ParamDir::Input, stkid);
        refresh.execute();
    }
    t.commit();
}

}  // namespace torva::soak
