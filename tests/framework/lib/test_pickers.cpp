// The loaders, pickers, fillers and parameter readers of the shared library on the real
// databases: every pick list with its base conditions and both filters, the configured lists,
// cancelling, the date pick, the material card and photo dialogs, and the generated controls.
#include "framework/forms/UPubDate.h"
#include "framework/forms/USelectData.h"
#include "framework/forms/UgenCtl.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDmReadMatData.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace torva;

namespace {

// The table the picks write into. Its code column takes the chosen key, whatever list the key
// comes from, so it is a plain text field.
constexpr char16_t kTargetTable[] =
    uR"(create table VuzDb.t_target (id integer not null, code varchar(50), factid varchar(2), primary key (id)))";
// The batch pick reads these rows through the view below. The rows include a zero quantity, a
// second factory and a second company, none of which may be offered.
constexpr char16_t kStockTable[] =
    uR"(create table VuzDb.t_stock (compid varchar(2), factid varchar(2), whid varchar(10), storeid varchar(10),
  matid varchar(30), bno varchar(30), qty numeric(18,4)))";
// The stock view over the test's own stock rows, as the stores documents will define it over theirs.
constexpr char16_t kStockView[] =
    uR"(create view VuzDb.VDm_MatQty_BNO as select compid, factid, whid, storeid, matid, bno, qty from t_stock)";

// Rows inside each list's base conditions and rows its conditions leave out (another company, an
// inactive employee, a raw-material supplier, another factory, a transferred request, ...).
constexpr char16_t kRows[] =
    uR"(delete from pub_BaseData where ctype in ('设备类别', '维修紧急程度设置');
insert into t_target (id, code, factid) values (1, 'OLD', '01');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E01', '张三', '1'), ('01', 'E02', '张四', '1'),
  ('01', 'E11', '李张三', '1'), ('01', 'E03', '张三丰', '0'), ('02', 'E04', '张三', '1');
insert into scm_Supplyer (compid, vendid, shortname, longname, vendType) values
  ('01', 'V01', '甲', '甲建材公司', '物料'), ('01', 'V02', '乙', '乙建材公司', '原料'),
  ('01', 'V03', '丙', '丙建材公司', null), ('01', 'V13', '公司', '丁建材', '物料'),
  ('02', 'V04', '戊', '戊建材公司', '物料');
insert into pub_unit (compid, unitid, uname) values ('01', 'KG', '千克'), ('02', 'T', '吨'), ('01', 'TON', '公吨'),
  ('01', 'TR', '托');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '二厂', 3), ('02', '03', '三厂', 3);
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'), ('01', '01', 'W2', '二号仓'),
  ('01', '01', 'Q1', '一号棚'), ('01', '02', 'W3', '一号仓'), ('02', '01', 'W4', '一号仓');
insert into DM_WareHouseMx (compid, whid, areaid, aname) values ('01', 'W1', 'A1', '一区'), ('01', 'W1', 'A2', '二区'),
  ('01', 'W1', 'B2', '二区'), ('01', 'W2', 'A3', '二区'), ('02', 'W1', 'A4', '二区');
insert into DM_MatClass (id, pid, clsNO, clsName, clsLevel) values (1, null, 'B1', '五金', 0), (2, 1, 'M1', '紧固件', 1),
  (3, 2, 'S1', '螺栓类', 2), (4, null, 'B2', '电器', 0), (5, 1, 'M2', '五金工具', 1), (6, 2, 'S2', '垫片类', 2);
insert into Dm_Material (matid, compid, mClsId, msname, mCnName, matSP, mUnitId, qgUnitId) values
  ('M001', '01', 3, '螺栓', '六角螺栓', 'M16', 'KG', 'TON'), ('M002', '01', null, '钢丝绳', '钢丝绳', '6mm', 'TR', null),
  ('X003', '01', 6, '垫片', '螺栓垫片', 'M16', 'KG', null), ('M004', '01', 5, '扳手', '活动扳手', '12寸', 'KG', null);
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M001', 'TON', 'KG', 1000), ('M001', 'TR', 'KG', 50),
  ('X003', 'TON', 'KG', 1000);
insert into pub_dept (compid, deptid, name) values ('01', 'D1', '生产部'), ('01', 'D2', '质检部'),
  ('01', 'P3', '生产部'), ('02', 'D3', '生产部');
insert into vf_wxxm (compid, wxxm, xmmc, bzgs, xmjb) values ('01', 'X1', '换机油', 1.5, '1'), ('01', 'X2', '换轮胎', 2, '2'),
  ('01', 'Y1', '查机油', 0.5, '1'), ('02', 'X3', '换机油', 1, '1');
insert into vf_wxlb (compid, lbdm, lbmc) values ('01', 'L1', '发动机'), ('02', 'L2', '底盘');
insert into pub_car (compid, carid, cphm) values ('01', 'C01', '沪A12345'), ('02', 'C02', '沪B12345');
insert into Vf_SbwxGsMx (wxdh, itemid, wxxm) values ('WX1', 1, 'X1'), ('WX1', 2, 'X2'), ('WX1', 3, 'Y1'),
  ('WX2', 1, 'X1');
insert into Vf_SbbxMx (bxdh, itemid, wxxm) values ('WX1', 1, 'X1'), ('BX9', 1, 'X2');
insert into Vf_FixGroupZd (code, cdesc) values ('G1', '月度保养'), ('G2', '年度保养'), ('H3', '月度检查');
delete from pub_BaseData where ctype in ('资产使用状态设置', '资产变动方式设置', '审核结果');
insert into pub_BaseData (idnum, ctype, code, codename) values (1, '付款方式', '01', '现金'), (2, '付款方式', '02', '支票'),
  (3, '付款方式', '13', '现金支票'), (4, '其它', '03', '现金'), (5, '资产规格型号设置', 'S1', '大型'),
  (6, '资产规格型号设置', 'S2', '小型'), (7, '资产使用状态设置', 'U1', '在用'), (8, '资产使用状态设置', 'U2', '停用'),
  (9, '资产变动方式设置', 'C1', '购入'), (10, '资产变动方式设置', 'C2', '调入'), (11, '维修紧急程度设置', '1', '紧急'),
  (12, '设备类别', 'E', '搅拌车'), (13, '审核结果', '1', '通过');
insert into Am_FaClass (idno, pid, clsNO, clsName, clsLevel, compid) values ('A', null, 'A', '房屋', '0', '01'),
  ('B', null, 'B', '设备', '0', '01'), ('C', null, 'C', '运输设备', '0', '01'), ('BA', 'B', 'BA', '机械设备', '1', '01'),
  ('BAA', 'BA', 'BAA', '搅拌机', '2', '01'), ('BAB', 'BA', 'BAB', '泵车', '2', '01'), ('BAC', 'BA', 'BAC', '泵站', '2', '01'),
  ('BB', 'B', 'BB', '电气设备', '1', '01'), ('Z', null, 'Z', '其它设备', '0', '02');
insert into t_stock (compid, factid, whid, storeid, matid, bno, qty) values ('01', '01', 'W1', '', 'M001', 'B001', 5),
  ('01', '01', 'W1', '', 'M002', 'B002', 3), ('01', '01', 'W1', '', 'M001', 'B003', 0),
  ('01', '01', 'W2', '', 'M001', 'C004', 2), ('01', '02', 'W3', '', 'M001', 'B005', 2),
  ('02', '01', 'W4', '', 'M001', 'B006', 2);)";

using test::jpegOf;

// Returns one column as texts in the dataset's row order. An unknown field gives an empty list
// instead of an error, so a misspelt or missing column shows up as a failed comparison in the
// caller.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// Gives each test the same small database: the rows of kRows, repair documents dated relative to
// today, two photos, and an open target row whose code is OLD.
class LibTest : public test::DbTest {
protected:
    // The order matters: the base set-up comes first because its connection is used here, the
    // stock table precedes the view that selects from it, and the rows come after all tables.
    void SetUp() override {
        DbTest::SetUp();
        const db::Engine engine = dm->dbcon.engine();
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(QString::fromUtf16(kTargetTable), engine)));
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(QString::fromUtf16(kStockTable), engine)));
        // The schema already has a view of this name, so it has to go before the test's own can be
        // created.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop view VuzDb.VDm_MatQty_BNO")));
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kStockView)));
        // The script begins by deleting some code-list kinds and deletes more further on, so those
        // lists hold only the rows inserted here and the expected keys stay exact.
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // The repair order pick offers recent documents only, so the dates are counted back from
        // now; fixed dates would drop out of the list as time passes.
        const QDateTime now = QDateTime::currentDateTime();
        const char16_t* requests =
            uR"(insert into Vf_SbbxZd (bxdh, bxrq, factid, sbbm, zdlx, compid) values (:no, :day, :fact, :sb, :zdlx, '01'))";
        const char16_t* orders =
            uR"(insert into Vf_SbwxZd (wxdh, djlx, bxrq, factid, sbbm, jaf, compid) values (:no, :kind, :day, '01', :sb, :jaf, '01'))";
        // Only BX1 and BX5 belong in the repair order list. BX2 has zdlx 1, BX3 is 60 days old and
        // BX4 is from factory 02, so each of these misses on one condition alone. BX5 differs in
        // its equipment, SB7, which lets the second filter remove it.
        for (const auto& [no, days, fact, sb, zdlx] :
             {std::tuple{"BX1", -3, "01", "SB1", ""}, std::tuple{"BX2", -3, "01", "SB1", "1"},
              std::tuple{"BX3", -60, "01", "SB1", ""}, std::tuple{"BX4", 0, "02", "SB1", ""},
              std::tuple{"BX5", -1, "01", "SB7", ""}})
            EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(requests),
                                     {{QStringLiteral("no"), QString::fromLatin1(no)},
                                      {QStringLiteral("day"), now.addDays(days)},
                                      {QStringLiteral("fact"), QString::fromLatin1(fact)},
                                      {QStringLiteral("sb"), QString::fromLatin1(sb)},
                                      {QStringLiteral("zdlx"), QString::fromLatin1(zdlx)}}));
        // WX1 and WX2 are offered and differ in djlx, which decides the kind name shown in the
        // list. WX3 is left out by its jaf of 1 and WX4 by its age of 40 days.
        for (const auto& [no, kind, days, sb, jaf] :
             {std::tuple{"WX1", "1", -1, "SB1", "0"}, std::tuple{"WX2", "2", -1, "SB1", "0"},
              std::tuple{"WX3", "1", -1, "SB1", "1"}, std::tuple{"WX4", "1", -40, "SB1", "0"}})
            EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(orders),
                                     {{QStringLiteral("no"), QString::fromLatin1(no)},
                                      {QStringLiteral("kind"), QString::fromLatin1(kind)},
                                      {QStringLiteral("day"), now.addDays(days)},
                                      {QStringLiteral("sb"), QString::fromLatin1(sb)},
                                      {QStringLiteral("jaf"), QString::fromLatin1(jaf)}}));
        // The material photo is red and the asset photo below is blue, so the photo test can tell
        // from one pixel which table a picture came from.
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into Dm_Mat_Photo (matid, compid, mPhoto) values ('M001', '01', :p)"),
            {{QStringLiteral("p"), jpegOf(Qt::red)}}));
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into Am_FaPhoto (compid, facode, mPhoto) values ('01', 'FA1', :p)"),
            {{QStringLiteral("p"), jpegOf(Qt::blue)}}));
        // The target stays open on its single row, so a pick can put it into edit state and write
        // to it without moving the cursor.
        target.setConnection(&dm->dbcon);
        target.setSQL(QStringLiteral("select * from t_target order by id"));
        EXPECT_DB(target.open());
    }

    QString storedCode() {
        return dm->dbcon.scalar(QStringLiteral("select code from t_target where id = 1")).toString();
    }

    // Picks leave their change pending here and do not post it; a test that makes several picks
    // has to cancel in between.
    db::Dataset target;
};

// One pick list with its expected content. The dialog is driven through the same steps for every
// case, so only the picker, the filters and the keys vary.
struct PickCase {
    const char* name;
    std::function<bool(db::Dataset&)> pick;
    // Compared after sorting, so write these keys in ascending order.
    QStringList offered;  // keys of the list without filters
    QString filter1, filter2;
    // Compared in the order the list shows them, because the first key is the one the double click
    // picks. An empty list means that the case ends with Cancel.
    QStringList filtered;  // keys with both filters
    // Left empty, the caption of the second filter is not checked.
    QString caption2 = {};
};

// Runs each picker through a whole dialog: query without filters, query with both filters, then
// take the first row. The key must arrive in the target's code field with the target in edit
// state.
TEST_F(LibTest, EveryPickerListsFiltersByBothFiltersAndWritesTheKey) {
    const QString code = QStringLiteral("code");
    // Adapts a picker that needs only the target and the field name. The inner lambda copies the
    // picker, since the outer parameter is gone by the time the loop calls it.
    const auto with = [&](auto picker) { return [=](db::Dataset& t) { return picker(t, code); }; };
    // The filters are chosen so that both have to work. For employees, E0 alone leaves E01 and
    // E02, and 张三 alone leaves E01 and E11; only together do they leave E01. The unit and factory
    // picks are not limited to the login company: T and 03 belong to company 02 and are still
    // offered.
    const PickCase cases[] = {
        {"employee", with(lib::PickEmployee), {"E01", "E02", "E11"}, "E0", "张三", {"E01"}, "名称"},
        {"supplier",
         with(lib::PickSupplierDS),
         {"V01", "V03", "V13"},
         "V0",
         "公司",
         {"V01", "V03"},
         "厂名简称"},
        {"unit", with(lib::PickUnitDS), {"KG", "T", "TON", "TR"}, "T", "吨", {"T", "TON"}},
        {"warehouse",
         [&](db::Dataset& t) { return lib::PickWarehouse(t, code, QStringLiteral("01")); },
         {"Q1", "W1", "W2"},
         "W",
         "一",
         {"W1"}},
        {"storage location",
         [&](db::Dataset& t) { return lib::PickStorageLocationDS(t, code, QStringLiteral("W1")); },
         {"A1", "A2", "B2"},
         "A",
         "二",
         {"A2"}},
        {"material", with(lib::PickMaterial), {"M001", "M002", "M004", "X003"}, "M0", "螺栓", {"M001"}},
        {"factory", with(lib::PickFactoryDS), {"01", "02", "03"}, "0", "二", {"02"}},
        {"department",
         [&](db::Dataset& t) { return lib::PickDepartmentDS(t, code, QStringLiteral("01")); },
         {"D1", "D2", "P3"},
         "D",
         "生产",
         {"D1"}},
        {"repair item", with(lib::PickRepairItemDS), {"X1", "X2", "Y1"}, "X", "机油", {"X1"}},
        {"repair items of an order",
         [&](db::Dataset& t) { return lib::PickOrderRepairItemDS(t, code, QStringLiteral("WX1")); },
         {"X1", "X2", "Y1"},
         "X",
         "换",
         {"X1", "X2"}},
        {"repair order",
         with(lib::PickRepairOrder),
         {"BX1", "BX5", "WX1", "WX2"},
         "X",
         "SB1",
         {"BX1", "WX1", "WX2"}},
        {"batch",
         [&](db::Dataset& t) { return lib::PickBatch(t, code, QStringLiteral("01")); },
         {"B001", "B002", "C004"},
         "B",
         "M001",
         {"B001"}},
        {"big material class",
         [&](db::Dataset& t) { return lib::PickMaterialClass(t, code, {}, {}); },
         {"1", "4"},
         "1",
         "五金",
         {"1"}},
        {"middle material class",
         [&](db::Dataset& t) { return lib::PickMaterialClass(t, code, QStringLiteral("1"), {}); },
         {"2", "5"},
         "2",
         "件",
         {"2"}},
        {"small material class",
         [&](db::Dataset& t) {
             // The ids passed in select the level: none gives the big classes, the big class alone
             // its middle classes, and both the small classes under the middle one.
             return lib::PickMaterialClass(t, code, QStringLiteral("1"), QStringLiteral("2"));
         },
         {"3", "6"},
         "3",
         "类",
         {"3"}},
        {"maintenance group", with(lib::PickMaintenanceGroupDS), {"G1", "G2", "H3"}, "G", "月度", {"G1"}},
        {"code list",
         [&](db::Dataset& t) { return lib::PickBaseData(t, code, QStringLiteral("付款方式")); },
         {"01", "02", "13"},
         "0",
         "现金",
         {"01"}},
        {"big asset class",
         [&](db::Dataset& t) { return lib::PickAssetClass(t, code, {}, {}); },
         {"A", "B", "C"},
         "B",
         "设备",
         {"B"}},
        {"middle asset class",
         [&](db::Dataset& t) { return lib::PickAssetClass(t, code, QStringLiteral("B"), {}); },
         {"BA", "BB"},
         "B",
         "机械",
         {"BA"}},
        // The middle class decides, whatever big class comes with it.
        {"small asset class",
         [&](db::Dataset& t) {
             // BA lies under B, not under A, yet its three small classes are listed, so the first
             // id does not narrow the result.
             return lib::PickAssetClass(t, code, QStringLiteral("A"), QStringLiteral("BA"));
         },
         {"BAA", "BAB", "BAC"},
         "BA",
         "泵",
         {"BAB", "BAC"}},
        {"asset model", with(lib::PickAssetSpec), {"S1", "S2"}, "S", "大", {"S1"}},
        {"asset state", with(lib::PickAssetState), {"U1", "U2"}, "U", "停", {"U2"}},
        {"asset change mode", with(lib::PickAssetChangeMode), {"C1", "C2"}, "C", "购", {"C1"}},
        {"configured list",
         [&](db::Dataset& t) { return lib::PickGenQueryDS(t, code, QStringLiteral("员工编号")); },
         {"E01", "E02", "E11"},
         "E0",
         "张三",
         {"E01"},
         "员工姓名"},
        // A quote in a filter is a value like any other.
        {"quote in a filter", with(lib::PickEmployee), {"E01", "E02", "E11"}, "E'", "张", {}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the edit left by the previous case and brings code back to OLD. Without it the
        // state and value checks below could pass on an earlier pick.
        target.cancel();
        QStringList offered, filtered;
        QString caption2;
        user->clear();
        // The handler has to be in place before the pick, because the dialog is opened and
        // answered inside that call. For the same reason it may write to this pass's locals by
        // reference.
        user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog& d) {
            auto& s = static_cast<forms::TfrmSelectData&>(d);
            // The filters are still empty here, so this query shows the base conditions alone.
            s.btnQuery->click();
            offered = columnValues(s.qryQuery, s.KeyField);
            s.edtField1->setText(c.filter1);
            s.edtField2->setText(c.filter2);
            s.btnQuery->click();
            filtered = columnValues(s.qryQuery, s.KeyField);
            caption2 = s.lblField2->text();
            // Both branches close the dialog. The case with a quote in its filter finds no row and
            // leaves through Cancel; a quote that broke the statement would show up as a message
            // or an error instead.
            if (!s.qryQuery.isEmpty())
                s.dgvSelCellDblClick();
            else
                s.btnCancel->click();
        });
        bool picked = false;
        // The assignment sits inside the macro so that the pick's return value is kept for the
        // checks below.
        EXPECT_DB(picked = c.pick(target));
        // A picker may report a database error as a message instead of raising it, so silence is
        // part of the expected result.
        EXPECT_EQ(user->texts(), QStringList());
        offered.sort();
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(filtered, c.filtered);
        if (!c.caption2.isEmpty()) {
            EXPECT_EQ(caption2, c.caption2);
        }
        // The pick must report success exactly when there was a row to take, and only then may it
        // have put the target into edit state.
        EXPECT_EQ(picked, !c.filtered.isEmpty());
        EXPECT_EQ(target.editing(), picked);
        // With a pick the field holds the first filtered key, for example V01 for suppliers;
        // without one it still reads OLD.
        EXPECT_EQ(target.fieldByName(code).asString(), picked ? c.filtered.front() : QStringLiteral("OLD"));
    }
    // One dialog per case. The count adds up over the whole loop, although user->clear() runs in
    // every pass.
    EXPECT_EQ(user->dialogsShown.size(), qsizetype(std::size(cases)));
}

// The list joins repair requests and repair orders, and the kind column is what tells the user
// which of the two a number belongs to.
TEST_F(LibTest, RepairOrderListNamesTheKindOfEachDocument) {
    QStringList kinds;
    user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog& d) {
        auto& s = static_cast<forms::TfrmSelectData&>(d);
        s.btnQuery->click();
        kinds = columnValues(s.qryQuery, QStringLiteral("单据类型"));
        s.btnCancel->click();
    });
    // The dialog is cancelled, so the return value carries nothing here; only the column read
    // inside the handler counts.
    EXPECT_DB(lib::PickRepairOrder(target, QStringLiteral("code")));
    // The row order is checked as well: the two requests BX1 and BX5 come before the orders WX1
    // and WX2, which get different names through their djlx.
    EXPECT_EQ(kinds, (QStringList{"设备报修单", "设备报修单", "厂务维修单", "工务维修单"}));
}

TEST_F(LibTest, CancelledPickChangesNothing) {
    // Registers the answer for the next dialog and is called again before each pick. The query
    // runs first so that there is a row that could wrongly be taken.
    const auto cancel = [&] {
        user->onDialog(QStringLiteral("frmSelectData"), [](QDialog& d) {
            auto& s = static_cast<forms::TfrmSelectData&>(d);
            s.btnQuery->click();
            s.btnCancel->click();
        });
    };
    cancel();
    EXPECT_FALSE(lib::PickEmployee(target, QStringLiteral("code")));
    // Cancelling must not leave behind an edit state that the pick itself opened.
    EXPECT_EQ(target.state(), db::Dataset::State::Browse);
    // Now the caller is already editing. Cancelling has to keep that state too, not end it, and
    // the field must keep its old value.
    target.edit();
    cancel();
    EXPECT_FALSE(lib::PickSupplier(target, QStringLiteral("code")));
    EXPECT_EQ(target.state(), db::Dataset::State::Edit);
    EXPECT_EQ(target.fieldByName(QStringLiteral("code")).asString(), QStringLiteral("OLD"));

    // A middle material class without its big class shows no list at all.
    EXPECT_FALSE(lib::PickMaterialClass(target, QStringLiteral("code"), {}, QStringLiteral("2")));
    // Two dialogs for three picks: the last call returned false without opening one.
    EXPECT_EQ(user->dialogsShown.size(), 2);
}

// A configured list is looked up by name and login company. If there is no such row, the user gets
// a warning, no dialog opens, and the target or query stays as it was.
TEST_F(LibTest, MissingConfiguredListWarnsAndLeavesTheTarget) {
    const QString missing = QStringLiteral(" 参数配置错误，无法读取原数据！");
    EXPECT_FALSE(lib::PickGenQuery(target, QStringLiteral("code"), QStringLiteral("没有的列表")));
    EXPECT_EQ(target.state(), db::Dataset::State::Browse);
    db::Dataset list;
    lib::LoadGenQuery(list, QStringLiteral("没有的列表"));
    EXPECT_FALSE(list.active());
    // The pick and the loader give the same text, one message each. The leading blank belongs to
    // it.
    EXPECT_EQ(user->texts(), (QStringList{missing, missing}));
    EXPECT_TRUE(user->dialogsShown.isEmpty());

    // Another company's row is not this company's list.
    dm->CompID = QStringLiteral("02");
    // The company is read at the time of the call, so changing CompID on the shared data module is
    // enough to make the list disappear and come back.
    lib::LoadGenQuery(list, QStringLiteral("员工编号"));
    EXPECT_FALSE(list.active());
    dm->CompID = QStringLiteral("01");
    lib::LoadGenQuery(list, QStringLiteral("员工编号"));
    // Stops here if the list is closed, since the column checks below would have nothing to read.
    ASSERT_TRUE(list.active());
    EXPECT_EQ(columnValues(list, QStringLiteral("员工编号")), (QStringList{"E01", "E02", "E11"}));
    EXPECT_EQ(columnValues(list, QStringLiteral("员工姓名")), (QStringList{"张三", "张四", "李张三"}));
}

// The date pick writes text into the field, in the format the caller passes. Cancel returns false
// and leaves the target in browse state.
TEST_F(LibTest, DatePickWritesTheFormattedDayAndCancelKeepsTheState) {
    user->onDialog(QStringLiteral("frmPubDate"),
                   [](QDialog& d) { static_cast<forms::TfrmPubDate&>(d).btnCancel->click(); });
    EXPECT_FALSE(lib::PickDateDS(target, QStringLiteral("code"), QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(target.state(), db::Dataset::State::Browse);
    user->onDialog(QStringLiteral("frmPubDate"),
                   [](QDialog& d) { static_cast<forms::TfrmPubDate&>(d).btnOK->click(); });
    // Three y count as the four-digit year: a day in March 2012 would be written as 201203. Qt
    // itself knows only yy and yyyy as year fields, so the picker has to settle this before
    // formatting.
    EXPECT_TRUE(lib::PickDateDS(target, QStringLiteral("code"), QStringLiteral("yyyMM")));
    EXPECT_TRUE(target.editing());
    EXPECT_EQ(target.fieldByName(QStringLiteral("code")).asString(),
              QDate::currentDate().toString(QStringLiteral("yyyyMM")));
}

// Checks each loader's column names, their order, and its rows. The rows of company 02 in the test
// data must not appear in any of these lists.
TEST_F(LibTest, LoadersOpenTheirListsOfTheLoginCompany) {
    struct LoadCase {
        const char* name;
        std::function<void(db::Dataset&)> load;
        // Names in the order of the select, compared without regard to case.
        QStringList columns;
        // Values of the first column only, which is not the key in every list: warehouses start
        // with the factory name and materials with the big class.
        QStringList firstColumn;
        bool ordered = true;  // false: the loader gives no order, so the rows are compared sorted
    };
    // The unit and factory loaders leave out T and 03, which the picks of the same tables offer.
    // The supplier loader for 物料 also keeps V03, whose vendType is null, and drops V02, a 原料
    // supplier. Material classes come level by level: 1 and 4, then 2 and 5, then 3 and 6.
    const LoadCase cases[] = {
        {"employees", lib::LoadEmployees, {"empid", "empname"}, {"E01", "E02", "E11"}},
        {"factories", lib::LoadFactories, {"factid", "factname"}, {"01", "02"}},
        {"units", lib::LoadUnits, {"unitid", "uname"}, {"KG", "TON", "TR"}},
        {"departments", lib::LoadDepartments, {"deptid", "deptname"}, {"D1", "D2", "P3"}},
        {"suppliers",
         [](db::Dataset& q) { lib::LoadSuppliers(q, QStringLiteral("物料")); },
         {"vendid", "vname"},
         {"V01", "V02", "V03", "V13"},
         false},
        {"warehouses", lib::LoadWarehouses, {"factname", "whid", "whname"}, {"总部", "总部", "总部", "二厂"}},
        {"storage locations",
         lib::LoadStorageLocations,
         {"whid", "whname", "areaid", "aname"},
         {"W1", "W1", "W1", "W2"},
         false},
        {"repair items", lib::LoadRepairItems, {"wxxm", "xmmc", "bzgs"}, {"X1", "X2", "Y1"}, false},
        {"repair categories", lib::LoadRepairCategories, {"lbdm", "lbmc"}, {"L1"}},
        {"vehicles", lib::LoadVehicles, {"carid", "cphm"}, {"C01"}},
        {"repair urgencies", lib::LoadRepairUrgencies, {"代码", "描述"}, {"1"}},
        {"equipment classes", lib::LoadEquipmentClasses, {"类别代号", "类别名称"}, {"E"}},
        {"audit results", lib::LoadAuditResults, {"code", "codename"}, {"1"}},
        {"code list",
         [](db::Dataset& q) { lib::LoadBaseData(q, QStringLiteral("资产使用状态设置")); },
         {"code", "codename"},
         {"U1", "U2"},
         false},
        {"material classes",
         lib::LoadMaterialClasses,
         {"id", "clsno", "clsName"},
         {"1", "4", "2", "5", "3", "6"}},
        {"materials",
         lib::LoadMaterials,
         {"bclsname", "mclsname", "sclsname", "matid", "msname", "mcnname", "matsp"},
         {"", "五金", "五金", "五金"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dataset without a connection or a statement: the loader has to set both itself.
        db::Dataset query;
        c.load(query);
        // Ends the test if the loader failed, because the first field definition is read below.
        ASSERT_TRUE(query.active());
        QStringList columns;
        for (const db::FieldDef& f : query.fieldDefs()) columns << f.name;
        EXPECT_EQ(columns.join(QLatin1Char(',')).toLower(), c.columns.join(QLatin1Char(',')).toLower());
        QStringList first = columnValues(query, query.fieldDefs().front().name);
        if (!c.ordered)
            first.sort();
        EXPECT_EQ(first, c.firstColumn);
    }
    EXPECT_EQ(user->texts(), QStringList());
}

// A material points to one class of any level, and the list has to put the names of that class and
// its parents into the right columns.
TEST_F(LibTest, MaterialListCarriesTheClassNamesOfEveryLevel) {
    db::Dataset query;
    lib::LoadMaterials(query);
    ASSERT_TRUE(query.active());
    QStringList rows;
    for (int r = 0; r < query.recordCount(); ++r) {
        QStringList cells;
        // The first four columns are the big, middle and small class names and the material
        // number.
        for (int c = 0; c < 4; ++c) cells << query.cell(r, c).toString();
        rows << cells.join(QLatin1Char('/'));
    }
    // M001 has class 3, whose parents are 2 and 1, so all three names are filled. M004 sits
    // directly on middle class 5 and leaves the small name empty, and M002 has no class but must
    // still be listed.
    EXPECT_EQ(rows, (QStringList{"///M002", "五金/五金工具//M004", "五金/紧固件/垫片类/X003",
                                 "五金/紧固件/螺栓类/M001"}));
}

// A loader does not pass a database error on to its caller: it shows one message and leaves the
// query closed. Callers therefore have to look at active() to know whether there is a list.
TEST_F(LibTest, FailingLoaderReportsAndLeavesTheQueryClosed) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop table VuzDb.vf_wxlb")));
    dm->dbcon.forgetTableInfo();
    db::Dataset query;
    lib::LoadRepairCategories(query);
    EXPECT_FALSE(query.active());
    ASSERT_EQ(user->texts().size(), 1);
    // Only the prefix is compared, since the text after it describes the particular database
    // error.
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
}

TEST_F(LibTest, RepairItemHoursOfTheLoginCompany) {
    // The hours come back as text and are compared as a number, so the count of decimals does not
    // matter.
    EXPECT_EQ(lib::RepairItemHours(QStringLiteral("X1")).toDouble(), 1.5);
    // X3 exists, but in company 02. The result is the same empty text as for an unknown item, not
    // 0.
    EXPECT_EQ(lib::RepairItemHours(QStringLiteral("X3")), QString());
    EXPECT_EQ(lib::RepairItemHours(QStringLiteral("none")), QString());
}

// The given day counts only by its month. Filling replaces what the combo held, so the old item
// must not survive.
TEST_F(LibTest, YearMonthItemsRunFromNextMonthBackToJanuary2009) {
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    lib::FillYearMonthCombo(&combo, QDate(2012, 3, 15));
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    EXPECT_EQ(items.mid(0, 6), (QStringList{"201204", "201203", "201202", "201201", "201112", "201111"}));
    // 201204 back to 201201 makes 4 items, and the years 2009 to 2011 add 3 * 12, 40 in all.
    EXPECT_EQ(items.size(), 4 + 3 * 12);
    EXPECT_EQ(items.back(), QStringLiteral("200901"));
    lib::FillYearMonthCxDBCombo(&combo, QDate(2012, 12, 1));
    // In December the list starts with the month itself: 201301 is not offered, so the next month
    // appears only within the same year. That leaves four full years, 48 items.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("201212"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("201211"));
    EXPECT_EQ(combo.count(), 4 * 12);
    // A widget that is not a combo box is ignored. There is nothing to assert: the two calls just
    // have to return.
    QLineEdit notACombo;
    lib::FillYearMonthCombo(&notACombo);
    lib::AddComboItem(QStringLiteral("x"), &notACombo);
}

// Only the first column of the statement becomes the item text; the other columns are there for
// ordering or not used.
TEST_F(LibTest, ComboFromStatementReplacesItemsAndReportsErrors) {
    QComboBox combo;
    lib::AddComboItem(QStringLiteral("old"), &combo);
    lib::FillCxComboFromSQL(
        QStringLiteral("select uname, unitid from pub_unit where compid = :c order by unitid"), &combo,
        {{QStringLiteral("c"), QStringLiteral("01")}});
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{"千克", "公吨", "托"}));
    // An empty statement is no request to clear, so the three items stay.
    lib::FillComboFromSQL(QString(), &combo);
    EXPECT_EQ(combo.count(), 3);
    // A failing statement is reported to the user as one message and not raised to the caller.
    lib::FillComboFromSQL(QStringLiteral("select x from no_such_table"), &combo);
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
    lib::ClearComboItems(&combo);
    EXPECT_EQ(combo.count(), 0);
}

// Each parameter row has several value columns, and pUseVal holds the number of the one in force.
// The readers differ in how strictly they take the text found there.
TEST_F(LibTest, ParameterReadersTakeTheValueThatUseValNames) {
    const char16_t* insert =
        uR"(insert into SYS_Parm (compid, factid, pEnName, pType, pValue1, pValue3, pUseVal) values ('01', '01', :n, 1, :v1, :v3, :use))";
    // T_THIRD carries 0 in pValue1 and 1 in pValue3 with pUseVal 3, so a reader that simply took
    // the first value would return false. T_BLANK and T_INT have blanks around their numbers.
    for (const auto& [name, v1, v3, use] :
         {std::tuple{"T_ONE", "1", "", 1}, std::tuple{"T_BLANK", "1 ", "", 1}, std::tuple{"T_Y", "Y", "", 1},
          std::tuple{"T_THIRD", "0", "1", 3}, std::tuple{"T_INT", " 42 ", "", 1},
          std::tuple{"T_TEXT", "x", "", 1}, std::tuple{"T_EMPTY", "", "", 1}})
        EXPECT_DB(
            dm->conSys.exec(QString::fromUtf16(insert), {{QStringLiteral("n"), QString::fromLatin1(name)},
                                                         {QStringLiteral("v1"), QString::fromLatin1(v1)},
                                                         {QStringLiteral("v3"), QString::fromLatin1(v3)},
                                                         {QStringLiteral("use"), use}}));
    // True is the exact text 1 and nothing else: Y, a 1 followed by a blank, and a missing
    // parameter all read as false.
    EXPECT_TRUE(lib::ReadParmBool(QStringLiteral("T_ONE")));
    EXPECT_FALSE(lib::ReadParmBool(QStringLiteral("T_BLANK")));
    EXPECT_FALSE(lib::ReadParmBool(QStringLiteral("T_Y")));
    EXPECT_FALSE(lib::ReadParmBool(QStringLiteral("T_MISSING")));
    EXPECT_TRUE(lib::ReadParmBool(QStringLiteral("T_THIRD")));
    EXPECT_EQ(lib::ReadParmStr(QStringLiteral("T_THIRD")), QStringLiteral("1"));
    EXPECT_EQ(lib::ReadParmStr(QStringLiteral("T_MISSING")), QString());
    // The integer reader does skip surrounding blanks, unlike the boolean one. Text, an empty
    // value and a missing row all give 0, so a caller cannot tell them from a stored 0.
    EXPECT_EQ(lib::ReadParmInt(QStringLiteral("T_INT")), 42);
    EXPECT_EQ(lib::ReadParmInt(QStringLiteral("T_TEXT")), 0);
    EXPECT_EQ(lib::ReadParmInt(QStringLiteral("T_EMPTY")), 0);
    EXPECT_EQ(lib::ReadParmInt(QStringLiteral("T_MISSING")), 0);
    db::Dataset query;
    lib::OpenParmQuery(QStringLiteral("T_THIRD"), query);
    ASSERT_TRUE(query.active());
    // The query gives the value in force under the name pValue, so its users need not look at
    // pUseVal.
    EXPECT_EQ(query.value(QStringLiteral("pValue")).toString(), QStringLiteral("1"));
    EXPECT_EQ(query.value(QStringLiteral("pType")).toInt(), 1);
}

// The card is opened by one call that returns only after it closes. Everything to be checked is
// therefore copied into locals by the handler and compared afterwards.
TEST_F(LibTest, MaterialCardShowsTheMaterialItsUnitsConversionsAndPhoto) {
    QString matid, unitName, requisitionUnit, emptyUnit;
    // Starts at -1, a count no query can return, so a handler that never ran is not mistaken for
    // an empty list.
    int conversions = -1;
    QString conversionUnitName;
    bool photo = false, bigPhoto = false;
    user->onDialog(QStringLiteral("frmDmReadMatData"), [&](QDialog& d) {
        auto& card = static_cast<lib::TfrmDmReadMatData&>(d);
        EXPECT_EQ(card.windowTitle(), QStringLiteral("物料基本信息"));
        matid = card.findChild<QLineEdit*>(QStringLiteral("edtmatid"))->text();
        // The labels show unit names looked up from the ids on the material: KG becomes 千克 and TON
        // becomes 公吨. M001 has no jhUnitId, so that label must stay empty.
        unitName = card.findChild<QLabel*>(QStringLiteral("lblmUnitId"))->text();
        requisitionUnit = card.findChild<QLabel*>(QStringLiteral("lblqgUnitId"))->text();
        emptyUnit = card.findChild<QLabel*>(QStringLiteral("lbljhUnitId"))->text();
        conversions = card.qryMatUnit.recordCount();
        conversionUnitName = card.dgvUnit->displayText(0, 2);
        photo = !card.matPhoto->pixmap().isNull();
        // Registered while the card is still open, because the double click below opens the second
        // dialog from inside it.
        user->onDialog(QStringLiteral("frmDmShowBigPhoto"), [&](QDialog& p) {
            bigPhoto = !static_cast<lib::TfrmDmShowBigPhoto&>(p).mPhoto->pixmap().isNull();
        });
        const QPoint at = card.matPhoto->rect().center();
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, card.matPhoto->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the big photo has been opened and answered before the
        // next line runs.
        QApplication::sendEvent(card.matPhoto, &twice);
        // Showing a material, including its units and photo, must not turn the card into an edit.
        EXPECT_FALSE(card.qryMaterial.editing());
    });
    lib::ShowMaterialCard(QStringLiteral("M001"));
    EXPECT_EQ(user->texts(), QStringList());
    EXPECT_EQ(matid, QStringLiteral("M001"));
    EXPECT_EQ(unitName, QStringLiteral("千克"));
    EXPECT_EQ(requisitionUnit, QStringLiteral("公吨"));
    EXPECT_EQ(emptyUnit, QString());
    // M001 has two conversions, from TON and from TR. The third row in the table belongs to X003
    // and must not be counted.
    EXPECT_EQ(conversions, 2);
    EXPECT_EQ(conversionUnitName, QStringLiteral("公吨"));
    EXPECT_TRUE(photo);
    EXPECT_TRUE(bigPhoto);
}

// One dialog is loaded again and again, so each load must also remove the picture of the one
// before it.
TEST_F(LibTest, PhotoDialogShowsMaterialAndAssetPhotosOfTheLoginCompany) {
    lib::TfrmDmShowBigPhoto dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("物料图片"));
    // isHidden is used because the dialog is not shown here: isVisible would be false for any of
    // its children.
    EXPECT_TRUE(dialog.btnCancel->isHidden());
    lib::LoadAssetPhoto(dialog, QStringLiteral("FA1"));
    ASSERT_FALSE(dialog.mPhoto->pixmap().isNull());
    // A threshold instead of the pure colour, since JPEG compression changes values slightly.
    EXPECT_EQ(dialog.mPhoto->pixmap().toImage().pixelColor(8, 8).blue() > 200, true);
    lib::LoadMaterialPhoto(dialog, QStringLiteral("M002"));
    // M002 has no photo, and the blue asset picture loaded just before must be gone.
    EXPECT_TRUE(dialog.mPhoto->pixmap().isNull());
    dm->CompID = QStringLiteral("02");
    // The photo of M001 is stored for company 01, so under company 02 the same number finds none.
    lib::LoadMaterialPhoto(dialog, QStringLiteral("M001"));
    EXPECT_TRUE(dialog.mPhoto->pixmap().isNull());
    dm->CompID = QStringLiteral("01");
    lib::LoadMaterialPhoto(dialog, QStringLiteral("M001"));
    ASSERT_FALSE(dialog.mPhoto->pixmap().isNull());
    EXPECT_GT(dialog.mPhoto->pixmap().toImage().pixelColor(8, 8).red(), 200);
}

// Follows seven definitions from control to query condition. The checks address the controls by
// their position in defs, so a new definition belongs at the end.
TEST_F(LibTest, GeneratedControlsFollowTheirDefinitions) {
    // Passed as parent to each control, so the panel deletes them when the test ends.
    QWidget panel;
    const forms::TParamDef defs[] = {
        {"custname", "客户", "客户名称", "文本", "文本框", "无默认值", "", ""},
        {"qty", "数量", "", "数字", "文本框", "", "", ""},
        {"state", "状态", "", "文本", "可选框", "固定默认值", "未审,,已审", ""},
        {"unitid", "单位", "", "文本", "可选框", "初始SQL", "",
         "select unitid from pub_unit where compid = '01' order by unitid"},
        {"broken", "坏", "", "文本", "可选框", "初始SQL", "", "select x from no_such_table"},
        {"bdate", "日期", "", "文本", "日期", "", "", ""},
        {"other", "其它", "", "文本", "复选框", "", "", ""},
    };
    std::vector<QWidget*> controls;
    int i = 0;
    // The running index sets the place on the panel. A kind that is not supported gives a null
    // pointer, which is still stored so that later positions keep matching defs.
    for (const forms::TParamDef& def : defs) controls.push_back(forms::CreateParamControl(def, &panel, i++));
    EXPECT_EQ(controls[6], nullptr);
    EXPECT_EQ(controls[0]->objectName(), QStringLiteral("custname"));
    EXPECT_EQ(controls[0]->toolTip(), QStringLiteral("客户名称"));
    // Two controls go side by side: index 1 is the second column of the first row, and index 4 the
    // first column of the third, two rows further down at 52 instead of 2.
    EXPECT_EQ(controls[1]->pos(), QPoint(350, 2));
    EXPECT_EQ(controls[4]->pos(), QPoint(100, 52));
    const auto items = [](QWidget* w) {
        auto* combo = static_cast<QComboBox*>(w);
        QStringList out;
        for (int k = 0; k < combo->count(); ++k) out << combo->itemText(k);
        return out;
    };
    // The blank entry between the two commas is kept and becomes an item of its own.
    EXPECT_EQ(items(controls[2]), (QStringList{"未审", "", "已审"}));
    // A list filled by a statement gets a blank item first, so the user can leave it unset. With a
    // failing statement only that blank remains, and the control is created all the same.
    EXPECT_EQ(items(controls[3]), (QStringList{"", "KG", "TON", "TR"}));
    EXPECT_EQ(items(controls[4]), QStringList{""});
    EXPECT_EQ(static_cast<ui::DateEdit*>(controls[5])->date(), QDate::currentDate());

    // Conditions: a text edit always adds its LIKE, a number only when typed, a list only with a text.
    EXPECT_EQ(forms::ParamControlCondition(controls[0], QStringLiteral("p")).sql,
              QStringLiteral("custname like :p"));
    // Checked before any text is set: an empty number edit must not narrow the query.
    EXPECT_TRUE(forms::ParamControlCondition(controls[1], QStringLiteral("p")).isEmpty());
    static_cast<QLineEdit*>(controls[1])->setText(QStringLiteral("12.5"));
    const forms::ParamCondition qty = forms::ParamControlCondition(controls[1], QStringLiteral("p"));
    EXPECT_EQ(qty.sql, QStringLiteral("qty = :p"));
    // The typed text is converted to a number and travels as a bound value, so it is not part of
    // the SQL text.
    EXPECT_EQ(qty.value, QVariant(12.5));
    EXPECT_TRUE(forms::ParamControlCondition(controls[3], QStringLiteral("p")).isEmpty());
    // Item 0 is the blank one, so index 2 is TON. Before this line the blank was current and gave
    // no condition.
    static_cast<QComboBox*>(controls[3])->setCurrentIndex(2);
    EXPECT_EQ(forms::ParamControlCondition(controls[3], QStringLiteral("p")).value,
              QVariant(QStringLiteral("TON")));
    const forms::ParamCondition day = forms::ParamControlCondition(controls[5], QStringLiteral("d"));
    // The value is a date with time 00:00, the start of the chosen day.
    EXPECT_EQ(day.value.toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // An emptied date edit means no restriction: the condition is empty and the plain value is an
    // invalid QVariant, not today's date.
    static_cast<ui::DateEdit*>(controls[5])->clear();
    EXPECT_TRUE(forms::ParamControlCondition(controls[5], QStringLiteral("d")).isEmpty());
    EXPECT_FALSE(forms::ParamControlValue(controls[5]).isValid());
    EXPECT_EQ(forms::ParamControlValue(controls[3]), QVariant(QStringLiteral("TON")));
}

}  // namespace
