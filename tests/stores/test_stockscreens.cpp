// The stores parameter editor, the batch-number rules and the stock query, opened from their menu
// rows on the real databases.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "stores/UDmBatchNumber.h"
#include "stores/UDmDefinAdjustReason.h"
#include "stores/UDmMatStoreQty.h"
#include "stores/UDmPurParm.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

// Every test here gets its screen through open(), which goes by the node id of a menu row rather
// than by constructing the form directly, so the row, the class registration and the form are
// tested together. Handlers such as spdQueryClick are then called as plain methods, and the
// results are read from the form's datasets or straight from the tables.
class StockScreenTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
    }
    void TearDown() override {
        // handOver() returns one shared record that the opened screen was given its node and
        // rights through. Clearing it keeps those values from reaching whatever runs next in the
        // same program.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // The screen of a menu node, created with the node's context, and shown.
    template <class T>
    std::unique_ptr<T> open(int node, bool rights = true) {
        // The one flag switches the first three rights together; the last three stay off in every
        // test of this fixture.
        return test::openMenuScreen<T>(*dm, node, {rights, rights, rights, false, false, false});
    }
    // Without a connection the query runs on dm->dbcon. Checks on SYS_Parm pass &dm->conSys,
    // because that table is read through the system connection.
    QVariant scalar(const QString& sql, db::Connection* c = nullptr) {
        QVariant v;
        EXPECT_DB(v = (c ? *c : dm->dbcon).scalar(sql));
        return v;
    }
    // Gives the field's text for each record in dataset order, so callers that do not care about
    // the order sort the list first. An unknown field has a negative index, which stops the loop
    // at once and gives an empty list.
    static QStringList column(db::Dataset& d, const QString& field) {
        QStringList out;
        const int c = d.fieldIndex(field);
        for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
        return out;
    }
    // A field without a column fails the expectation as well as returning false. Otherwise a
    // misspelt name would let EXPECT_FALSE(shown(...)) pass.
    static bool shown(ui::GridTableView* view, const char* field) {
        const int at = view->columnOfField(QString::fromLatin1(field));
        EXPECT_GE(at, 0) << field;
        return at >= 0 && view->column(at).visible;
    }
};

TEST_F(StockScreenTest, ParameterEditorListsEditableAndAccountSetRowsPerFactory) {
    // The factory must exist before the form opens, because the list is compared right after
    // opening, with no refresh in between.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '一分厂', 3)")));
    auto form = open<stores::TfrmDmPurParm>(6201);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("系统参数设置"));
    EXPECT_EQ(column(form->qryFactory, QStringLiteral("factid")), (QStringList{"01", "02"}));
    const QStringList editable = column(form->dstSysParm, QStringLiteral("pEnName"));
    EXPECT_TRUE(editable.contains(QStringLiteral("DM_YXFKC")));
    // DM_Store_Enable must be absent here and present in dstReadOnly below: a parameter fixed for
    // the account set may not turn up among the editable ones.
    EXPECT_FALSE(editable.contains(QStringLiteral("DM_Store_Enable")));
    QStringList accountSet = column(form->dstReadOnly, QStringLiteral("pEnName"));
    accountSet.sort();
    EXPECT_EQ(accountSet, (QStringList{"DM_BatchNumber_Type", "DM_Store_Enable"}));
    EXPECT_EQ(form->pgcParm->tabText(2), QStringLiteral("帐套参数"));
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("lblReadOnlyNote"))
                    ->text()
                    .startsWith(QStringLiteral("系统提示：帐套参数只允许在新建帐套时设定")));

    // An edited value goes back to SYS_Parm; a double click shows the detail page.
    ASSERT_TRUE(form->dstSysParm.locate({QStringLiteral("pEnName")}, {QStringLiteral("DM_YXFKC")}));
    // edit() works on the current record, which is why the locate before it is asserted; on
    // another row the test would change the wrong parameter.
    EXPECT_DB(form->dstSysParm.edit());
    form->dstSysParm.setValue(QStringLiteral("pValue1"), QStringLiteral("1"));
    form->dgvDetailCellDblClick();
    EXPECT_EQ(form->pgcParm->currentWidget(), form->tsDetail);
    // The second factory has no rows; a new one takes that factory's company and factory.
    form->qryFactory.locate({QStringLiteral("factid")}, {QStringLiteral("02")});
    // By here the test has called neither post nor btnOKClick. The value is expected in the table
    // all the same, written by the double click or by the move away from factory 01.
    EXPECT_EQ(
        scalar(QStringLiteral("select pValue1 from SYS_Parm where factid = '01' and pEnName = 'DM_YXFKC'"),
               &dm->conSys)
            .toString(),
        "1");
    // The parameter rows follow the current factory: 01 had rows, and after the move to 02 the
    // same dataset is empty.
    EXPECT_TRUE(form->dstSysParm.isEmpty());
    EXPECT_DB(form->dstSysParm.append());
    form->dstSysParm.setValue(QStringLiteral("pEnName"), QStringLiteral("DM_YXFKC"));
    form->dstSysParm.setValue(QStringLiteral("pValue1"), QStringLiteral("1"));
    form->dstSysParm.setValue(QStringLiteral("pUseVal"), 1);
    EXPECT_DB(form->btnOKClick());
    // The test filled in only the name, the value and pUseVal. The expected text is company 01,
    // factory 02 and user 0001 joined together, so those three columns must have been supplied
    // without the caller setting them.
    EXPECT_EQ(scalar(QStringLiteral("select compid || factid || updid from SYS_Parm where factid = '02'"),
                     &dm->conSys)
                  .toString(),
              "01020001");
}

TEST_F(StockScreenTest, ParameterEditorWithoutTheEditRightChangesNothing) {
    auto form = open<stores::TfrmDmPurParm>(6201, false);
    ASSERT_TRUE(form);
    // The right is checked at two levels: the data source does not start an edit by itself, and
    // the dataset throws when edit() is called directly.
    EXPECT_FALSE(form->dsSysParm.autoEdit());
    EXPECT_ANY_THROW(form->dstSysParm.edit());
}

TEST_F(StockScreenTest, BatchRulesListTheCompanysRulesAndTheirNumbers) {
    // One transfer batch number is created before the screen opens, so that one rule has a number
    // to list while the purchase rule still has none.
    db::StoredProc proc(dm->dbcon, QStringLiteral("PDm_CreateBatchNumber"));
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                  QStringLiteral("01"));
    proc.addParam(QStringLiteral("@bnType"), db::ParamType::Text, 20, db::ParamDir::Input,
                  QStringLiteral("调拨批号"));
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                  QStringLiteral("01"));
    proc.addParam(QStringLiteral("@whid"), db::ParamType::Text, 10, db::ParamDir::Input, QString());
    EXPECT_DB(proc.open());
    auto form = open<stores::TfrmDmBatchNumber>(6202);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("批号设置"));
    form->spdQueryClick();
    QStringList prefixes = column(form->qryMain, QStringLiteral("bnPerfix"));
    prefixes.sort();
    EXPECT_EQ(prefixes, (QStringList{"DB", "JH", "QZ"}));
    form->qryMain.locate({QStringLiteral("bnType")}, {QStringLiteral("进货批号")});
    // No number was created for this type, so its detail is empty. The next move, to the type
    // passed as @bnType above, must show exactly the one row.
    EXPECT_TRUE(form->qryDetail.isEmpty());
    form->qryMain.locate({QStringLiteral("bnType")}, {QStringLiteral("调拨批号")});
    EXPECT_EQ(form->qryDetail.recordCount(), 1);
    // value(0) gives an empty string on an empty list, so a missing row fails this check instead
    // of reading past the end.
    EXPECT_TRUE(column(form->qryDetail, QStringLiteral("BnID")).value(0).startsWith(QStringLiteral("DB01")));
}

TEST_F(StockScreenTest, StockQueryKeepsTheUsersFilter) {
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '六角螺栓', 'PCS');"
        "insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓');"
        "insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values ('JH1', getdate(), '01', '01', "
        "'0');"
        "insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid, iamt) values "
        "('JH1', 1, 'M1', 'W1', '', 'B1', 12, 'PCS', 60)")));
    // The receipt is inserted with shjg '0' and then audited through the procedure. No stock row
    // is inserted by hand, so the 12 pieces and the amount of 60 expected below depend on this
    // call.
    db::StoredProc audit(dm->dbcon, QStringLiteral("PDm_StockAudit"));
    audit.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input,
                   QStringLiteral("JH"));
    audit.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                   QStringLiteral("JH1"));
    audit.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input, QStringLiteral("1"));
    audit.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                   QStringLiteral("0001"));
    EXPECT_DB(audit.execute());

    {
        // The block destroys the first form before the second one opens, so the filter found later
        // can only come from the stored row.
        auto form = open<stores::TfrmDmMatStoreQty>(6203);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("分仓存量查询"));
        // First time: a new row with the defaults, stored at the first query.
        EXPECT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
        for (const auto& [field, value] :
             {std::pair{"TWHID", "1"}, std::pair{"TStoreID", "0"}, std::pair{"TBNO", "0"},
              std::pair{"TZData", "1"}, std::pair{"factid", "01"}})
            EXPECT_EQ(form->qryMain.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(value))
                << field;
        // The defaults sit in an unposted insert at this point. Opening the screen alone must
        // leave the table without a row; spdQueryClick below is what posts it.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_MatStoreQtyParm")).toInt(), 0);
        EXPECT_DB(form->spdQueryClick());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_MatStoreQtyParm where userid = '0001' and "
                                        "TZData = '1'"))
                      .toInt(),
                  1);
        EXPECT_EQ(column(form->qryResult, QStringLiteral("whid")), QStringList{"W1"});
        EXPECT_DOUBLE_EQ(form->qryResult.value(QStringLiteral("zzqty")).toDouble(), 12);
        // Book figures only: the movement columns are hidden; warehouse shown, location and batch not.
        EXPECT_FALSE(shown(form->gdtvResult, "iqty"));
        EXPECT_FALSE(shown(form->gdtvResult, "sqty"));
        EXPECT_TRUE(shown(form->gdtvResult, "zzqty"));
        EXPECT_TRUE(shown(form->gdtvResult, "whname"));
        EXPECT_FALSE(shown(form->gdtvResult, "storeid"));
        EXPECT_FALSE(shown(form->gdtvResult, "bno"));
        // The filter stays editable after its post; the next query runs with the changes.
        EXPECT_TRUE(form->dsMain.autoEdit());
        // The query has posted the row, so the dataset has to be put into edit state again before
        // setValue.
        EXPECT_DB(form->qryMain.edit());
        form->qryMain.setValue(QStringLiteral("TZData"), QStringLiteral("0"));
        form->qryMain.setValue(QStringLiteral("TBNO"), QStringLiteral("1"));
        form->qryMain.setValue(QStringLiteral("whid"), QStringLiteral("W1"));
        EXPECT_DB(form->spdQueryClick());
        // TZData '0' brings back the movement columns and TBNO '1' the batch column. Both were
        // hidden after the first query, so the grid must be laid out anew at each query.
        EXPECT_TRUE(shown(form->gdtvResult, "iqty"));
        EXPECT_TRUE(shown(form->gdtvResult, "bno"));
        EXPECT_EQ(column(form->qryResult, QStringLiteral("bno")), QStringList{"B1"});
        EXPECT_DOUBLE_EQ(form->qryResult.value(QStringLiteral("iamt")).toDouble(), 60);
        // Clearing keeps the book-figures choice and resets the rest.
        form->qryMain.edit();
        form->qryMain.setValue(QStringLiteral("TZData"), QStringLiteral("1"));
        EXPECT_DB(form->spdClearClick());
        // The digits are TZData 1, TWHID 1, TStoreID 0 and TBNO 0, followed by an empty whid. TBNO
        // was 1 and whid W1 before, so both were reset, and in the table too. The coalesce is
        // needed because a null whid would make the whole concatenation null.
        EXPECT_EQ(scalar(QStringLiteral("select TZData || TWHID || TStoreID || TBNO || coalesce(whid, '') "
                                        "from Dm_MatStoreQtyParm"))
                      .toString(),
                  "1100");
        form->close();
    }
    // The next opening edits the stored row.
    auto again = open<stores::TfrmDmMatStoreQty>(6203);
    ASSERT_TRUE(again);
    // The state tells the two openings apart: TZData '1' is also the default of a new row, so the
    // value alone would not prove that the stored row was loaded.
    EXPECT_EQ(again->qryMain.state(), db::Dataset::State::Edit);
    EXPECT_EQ(again->qryMain.value(QStringLiteral("TZData")).toString(), QStringLiteral("1"));
}

}  // namespace

namespace {

TEST_F(StockScreenTest, OneReasonScreenEditsTheListOfItsMenuText) {
    auto form = open<stores::TfrmDmDefinAdjustReason>(6313);
    ASSERT_TRUE(form);
    // The screen takes its list name from the menu node, and the same text is the ctype under
    // which the reasons are stored.
    EXPECT_EQ(form->CodeType, QStringLiteral("报废原因设置"));
    form->spdQueryClick();
    EXPECT_EQ(column(form->qryMain, QStringLiteral("codename")), (QStringList{"损坏", "过期"}));
    form->spdAddClick();
    form->qryMain.setValue(QStringLiteral("code"), QStringLiteral("03"));
    form->qryMain.setValue(QStringLiteral("codename"), QStringLiteral("丢失"));
    EXPECT_DB(form->spdSaveClick());
    // Two reasons were listed before and one was added. The test never sets ctype, so a count of 3
    // shows that the new row was filed under the screen's list name.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from pub_BaseData where ctype = '报废原因设置'")).toInt(), 3);
    // Without a list name nothing is listed or added.
    form->CodeType.clear();
    form->spdQueryClick();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("请先选择调整原因类型!")));
}

TEST_F(StockScreenTest, AuditedOrClosedDocumentsAreNotDeleted) {
    // Factory 01 is closed for 202610 and factory 02 for 202611. LL1 is open in every respect, LL2
    // is audited, LL3 falls in the closed October, and DB1 goes from 01 to 02 in November.
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values "
        "('LL1', '1', '2026-11-04 00:00:00', '01', '01', '0'), ('LL2', '1', '2026-11-04 00:00:00', '01', "
        "'01', '1'),"
        " ('LL3', '1', '2026-10-04 00:00:00', '01', '01', '0');"
        "insert into Dm_TiaoZhenDanMx (djbh, itemid, matid) values ('LL1', 1, 'M1'), ('LL1', 2, 'M1');"
        "insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, compid, shjg) values "
        "('DB1', '1', '2026-11-04 00:00:00', '01', '01', '02', '01', '0');"
        "insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('G1', '2', '202610', '01', "
        "'01'),"
        " ('G2', '2', '202611', '02', '01')")));
    // Turns the outcome into text: the database error's message when the procedure refuses,
    // otherwise "deleted". The parameter name is passed in because the two procedures call it
    // @djbh and @djdh.
    const auto drop = [&](const char* proc, const char* param, const char* no) -> std::string {
        try {
            db::StoredProc p(dm->dbcon, QString::fromLatin1(proc));
            p.addParam(QString::fromLatin1(param), db::ParamType::Text, 30, db::ParamDir::Input,
                       QString::fromLatin1(no));
            p.execute();
        } catch (const db::DbError& e) {
            return e.message().toStdString();
        }
        return "deleted";
    };
    EXPECT_EQ(drop("PDm_TiaoZhenDan_Delete", "@djbh", "LL1"), "deleted");
    // Both detail lines belonged to LL1, so none may be left once its header is deleted.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_TiaoZhenDanMx")).toInt(), 0);
    EXPECT_EQ(drop("PDm_TiaoZhenDan_Delete", "@djbh", "LL2"), "此单据已经审核，不允许再编辑！");
    EXPECT_EQ(drop("PDm_TiaoZhenDan_Delete", "@djbh", "LL3"), "已经关帐，不允许再编辑！");
    // The receiving factory's month is closed.
    EXPECT_EQ(drop("PDm_DiaoBoDan_Delete", "@djdh", "DB1"), "已经关帐，不允许再编辑！");
    // LL2 and LL3 remain, so a refused deletion has removed no header.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_TiaoZhenDanZd")).toInt(), 2);
}

}  // namespace
