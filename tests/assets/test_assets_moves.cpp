// Asset movements on the real databases: issue and return with their date rule and card update,
// transfers with their audit guards, stock-takes with PAm_ChackDetail, and the disposals
// (reductions, scrapping, sales) that dispose and restore their cards.
#include "assets/UAmAdd.h"
#include "assets/UAmCheck.h"
#include "assets/UAmDb.h"
#include "assets/UAmDisPatcherSub.h"
#include "assets/UAmDispatcher.h"
#include "assets/UAmReduce.h"
#include "assets/UAmReduceDlg.h"
#include "framework/db/storedproc.h"
#include "framework/forms/USelectData.h"
#include "framework/forms/handover.h"
#include "framework/lib/UAmPub.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QToolButton>

#include <functional>

using namespace torva;

namespace {

// Company 01: fixed assets M1 and M2 used by plant 01, M3 used by plant 03, the listed item L1,
// the disposed D1; company 02 holds X1 (used by plant 01 as well). Employees T901 and T902.
constexpr char16_t kFixture[] =
    uR"(insert into Am_Card (compid, FACode, FAName, Fowner, Fuser, DeptCode, Admin, Flocation, isList, DeleteFlag, LeadFlag) values
  ('01', 'M1', '搅拌机一', '01', '01', 'D1', 'T901', '一号楼', '0', '0', '1'),
  ('01', 'M2', '搅拌机二', '01', '01', 'D1', 'T901', '二号楼', '0', '0', '1'),
  ('01', 'M3', '装载机', '01', '03', 'D2', 'T902', '料场', '0', '0', '1'),
  ('01', 'L1', '电脑', '01', '01', 'D1', 'T902', '办公室', '1', '0', '1'),
  ('01', 'D1', '旧泵', '01', '01', 'D1', 'T901', '库房', '0', '1', '1'),
  ('02', 'X1', '他司设备', '01', '01', 'D1', 'T901', '外厂', '0', '0', '1');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'T901', '甲', '1'), ('01', 'T902', '乙', '1');)";

std::string u8(const QString& s) {
    return s.toStdString();
}

QDateTime day(const char* text) {
    return QDateTime(QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

// The refusal's message, or empty when the step ran.
template <class F>
QString refusal(F&& step) {
    try {
        step();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

class AssetMovesTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kFixture)));
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    void exec(const QString& sql) { EXPECT_DB(dm->dbcon.exec(sql)); }
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    QString text(const QString& sql) { return scalar(sql).toString().trimmed(); }
    // Each row of a statement as its trimmed values joined by "|".
    QStringList rows(const QString& sql) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql));
        QStringList out;
        for (const db::Row& row : rs.rows) {
            QStringList values;
            for (const QVariant& v : row) values << v.toString().trimmed();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    QString card(const char* facode, const char* column) {
        return text(QStringLiteral("select %1 from Am_Card where compid = '01' and FACode = '%2'")
                        .arg(QLatin1String(column), QLatin1String(facode)));
    }
    // One issue (1), change (2) or return (3) record saved through the dialog; the refusal or empty.
    QString dispatch(int mode, const char* facode, const char* date, const char* owner = "T902",
                     const QVariant& idno = {}) {
        assets::TfrmAmDisPatcherSub dialog;
        dialog.mode = mode;
        dialog.faCode = QString::fromLatin1(facode);
        dialog.idno = idno;
        dialog.FormShow();
        if (mode != 2) {  // a new record starts without a place, whatever places are offered
            EXPECT_TRUE(dialog.qryEdit.value(QStringLiteral("NewLocation")).toString().isEmpty());
        }
        dialog.qryEdit.setValue(QStringLiteral("ddate"), day(date));
        dialog.qryEdit.setValue(QStringLiteral("NewOwner"), QString::fromLatin1(owner));
        dialog.qryEdit.setValue(QStringLiteral("NewLocation"), QStringLiteral("新址"));
        return refusal([&] { dialog.btnOKClick(); });
    }
    void closeMonth(const QDate& date) {
        exec(QStringLiteral(
                 "insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('G99', '2', '%1', "
                 "'01', '01')")
                 .arg(date.toString(QStringLiteral("yyyyMM"))));
    }
};

// Issue and return move the card's keeper, place and issue state, and the list's buttons follow the
// state; no record may be dated on or before a later one of the card, except the record itself.
TEST_F(AssetMovesTest, IssueAndReturnFollowTheCard) {
    auto form = test::openMenuScreen<assets::TfrmAmDispatcher>(*dm, 8010);
    ASSERT_TRUE(form);
    EXPECT_DB(form->spdQueryClick());
    // The list spans the companies; it shows cards in use that are not listed items.
    EXPECT_EQ(form->qryMain.recordCount(), 4);  // M1, M2, M3 and the other company's X1
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("FACode")}, {QStringLiteral("M1")}));
    form->gdtvCellClick();
    EXPECT_TRUE(form->spdAudit->isEnabled());
    EXPECT_FALSE(form->spdAntiAudit->isEnabled());

    user->onDialog(QStringLiteral("frmAmDisPatcherSub"), [](QDialog& d) {
        auto& dialog = static_cast<assets::TfrmAmDisPatcherSub&>(d);
        EXPECT_EQ(u8(dialog.windowTitle()), "资产发放");
        dialog.qryEdit.setValue(QStringLiteral("ddate"), day("2024-05-01"));
        dialog.qryEdit.setValue(QStringLiteral("NewOwner"), QStringLiteral("T902"));
        dialog.qryEdit.setValue(QStringLiteral("NewLocation"), QStringLiteral("三号楼"));
        EXPECT_DB(dialog.btnOKClick());
    });
    EXPECT_DB(form->spdAuditClick());
    EXPECT_EQ(u8(card("M1", "LeadFlag")), "0");
    EXPECT_EQ(u8(card("M1", "Admin")), "T902");
    EXPECT_EQ(u8(card("M1", "Flocation")), "三号楼");
    EXPECT_EQ(u8(form->qryMain.value(QStringLiteral("FACode")).toString()), "M1");
    EXPECT_EQ(form->qryRecords.recordCount(), 1);
    EXPECT_FALSE(form->spdAudit->isEnabled());
    EXPECT_TRUE(form->spdAntiAudit->isEnabled());

    EXPECT_EQ(u8(dispatch(3, "M1", "2024-05-10", "T901")), "");
    EXPECT_EQ(u8(card("M1", "LeadFlag")), "1");
    EXPECT_EQ(u8(card("M1", "Admin")), "T901");
    const QVariant returned =
        scalar(QStringLiteral("select IDNO from Am_Dispatcher where FaCode = 'M1' and optType = '收回'"));
    for (const char* date : {"2024-05-10", "2024-05-09"}) {
        SCOPED_TRACE(date);
        EXPECT_EQ(u8(dispatch(1, "M1", date)),
                  std::string("已经存在大于此日期:") + date + "的操作记录，不能保存!");
    }
    EXPECT_EQ(u8(card("M1", "LeadFlag")), "1");  // the refused issue left the card in store
    EXPECT_EQ(u8(card("M1", "Admin")), "T901");
    EXPECT_EQ(u8(dispatch(2, "M1", "2024-05-11", "T901", returned)), "");
    EXPECT_EQ(scalar(QStringLiteral("select ddate from Am_Dispatcher where IDNO = %1").arg(returned.toInt()))
                  .toDateTime()
                  .date(),
              QDate(2024, 5, 11));
    EXPECT_EQ(u8(card("M1", "LeadFlag")), "1");  // a change leaves the issue state
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_Dispatcher where FaCode = 'M1'")).toInt(), 2);

    // A card of another company is not the login company's: refused, nothing written.
    EXPECT_EQ(u8(dispatch(1, "X1", "2024-06-01")), "此资产编号不存在！");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_Dispatcher where FaCode = 'X1'")).toInt(), 0);

    form->spdAddClick();
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("FACode")}, {QStringLiteral("M2")}));
    form->spdEditClick();
    EXPECT_EQ(user->texts(),
              QStringList({QStringLiteral("此作业不能新增！只能对现有资产进行“发放”或“回收”！"),
                           QStringLiteral("此资产无收发记录！")}));
}

// The list's filters: state, name, keeper, plant and the listed items.
TEST_F(AssetMovesTest, IssueListFilters) {
    exec(QStringLiteral("update Am_Card set LeadFlag = '0' where FACode = 'M2'"));
    auto form = test::openMenuScreen<assets::TfrmAmDispatcher>(*dm, 8010);
    ASSERT_TRUE(form);
    struct Case {
        const char* state;
        const char* name;
        const char* admin;
        bool listOnly, withList;
        int rows;
    };
    const Case cases[] = {{"已发放", "", "", false, false, 1},   {"未发放", "", "", false, false, 3},
                          {"全部", "搅拌", "", false, false, 2}, {"全部", "", "T902", false, false, 1},
                          {"全部", "", "", true, false, 1},      {"全部", "", "", false, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        form->cbState->setCurrentText(QString::fromUtf8(c.state));
        form->edtName->setText(QString::fromUtf8(c.name));
        form->edtAdmin->setText(QString::fromLatin1(c.admin));
        form->chkListOnly->setChecked(c.listOnly);
        form->chkWithList->setChecked(c.withList);
        EXPECT_DB(form->spdQueryClick());
        EXPECT_EQ(form->qryMain.recordCount(), c.rows);
    }
}

// A transfer: numbered, its lines read the card's old values, the card itself never changes; an
// audited transfer refuses every line action and its edit and delete; un-audit in a closed month
// is refused; deleting a transfer deletes its lines.
TEST_F(AssetMovesTest, TransferLinesAndAudit) {
    auto form = test::openMenuScreen<assets::TfrmAMdb>(*dm, 8011);
    ASSERT_TRUE(form);
    EXPECT_DB(form->spdQueryClick());
    EXPECT_DB(form->spdAddClick());
    const QString number = form->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("01ZD"))) << u8(number);
    // The header being typed takes a line at once; cancelled, it leaves nothing behind.
    EXPECT_EQ(u8(refusal([&] { form->spdDNewClick(); })), "");
    EXPECT_TRUE(form->qryDetail.editing());
    EXPECT_DB(form->spdDCancelClick());
    EXPECT_DB(form->spdSaveClick());

    EXPECT_DB(form->spdDNewClick());
    EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("ChangeOwner")).toString()), "0");
    for (const char* other : {"X1", "L1"}) {
        SCOPED_TRACE(other);
        form->qryDetail.setValue(QStringLiteral("FaCode"), QString::fromLatin1(other));
        EXPECT_EQ(u8(refusal([&] { form->ReadLineCard(); })), "此资产编号不存在！");
        EXPECT_TRUE(form->qryDetail.value(QStringLiteral("FactIDOld")).toString().isEmpty());
        EXPECT_TRUE(form->qryDetail.value(QStringLiteral("OwnerOld")).toString().isEmpty());
        EXPECT_EQ(u8(refusal([&] { form->spdDSaveClick(); })), "此资产编号不存在！");
    }
    form->qryDetail.setValue(QStringLiteral("FaCode"), QStringLiteral("M3"));
    EXPECT_DB(form->ReadLineCard());
    EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("FactIDOld")).toString()), "01");
    EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("DeptIDOld")).toString()), "D2");
    EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("OwnerOld")).toString()), "T902");
    EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("LocationOld")).toString()), "料场");
    form->qryDetail.setValue(QStringLiteral("FactIDNew"), QStringLiteral("03"));
    form->qryDetail.setValue(QStringLiteral("OwnerNew"), QStringLiteral("T901"));
    EXPECT_DB(form->spdDSaveClick());
    EXPECT_EQ(u8(text(QStringLiteral("select djbh from Am_TransferMx where FaCode = 'M3'"))), u8(number));

    EXPECT_DB(form->spdAuditClick());
    EXPECT_EQ(u8(text(QStringLiteral("select shjg from Am_TransferZd where djbh = '%1'").arg(number))), "1");
    EXPECT_FALSE(form->spdDNew->isEnabled());
    EXPECT_EQ(u8(card("M3", "Admin")), "T902");  // the card keeps its values
    EXPECT_EQ(u8(card("M3", "Fowner")), "01");
    const QString audited = QStringLiteral("此单据已经审核，不允许再编辑！");
    for (auto step : std::initializer_list<void (assets::TfrmAMdb::*)()>{
             &assets::TfrmAMdb::spdDNewClick, &assets::TfrmAMdb::spdDEditClick,
             &assets::TfrmAMdb::spdDDelClick, &assets::TfrmAMdb::spdDSaveClick,
             &assets::TfrmAMdb::btvDetailColumn1PropertiesButtonClick, &assets::TfrmAMdb::spdEditClick,
             &assets::TfrmAMdb::spdDeleteClick})
        EXPECT_EQ(u8(refusal([&] { (form.get()->*step)(); })), u8(audited));
    closeMonth(QDate::currentDate());
    EXPECT_EQ(u8(refusal([&] { form->spdAntiAuditClick(); })), "已经关帐，不允许再编辑！");
    EXPECT_EQ(u8(text(QStringLiteral("select shjg from Am_TransferZd where djbh = '%1'").arg(number))), "1");
    exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = 'G99'"));
    EXPECT_DB(form->spdAntiAuditClick());
    EXPECT_TRUE(form->spdDNew->isEnabled());

    user->answer(ui::mbOK);
    EXPECT_DB(form->spdDeleteClick());
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Am_TransferZd where djbh = '%1'").arg(number)).toInt(),
        0);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Am_TransferMx where djbh = '%1'").arg(number)).toInt(),
        0);
}

// A new transfer takes its lines before its first save, unguarded while its header is typed: 保存
// stores the header with exactly the line typed under its number, 撤销 stores neither, whether the
// line was still being typed or already stored with the line tools' 保存.
TEST_F(AssetMovesTest, NewTransferKeepsOrDropsTheLinesTypedUnderIt) {
    struct Case {
        const char* name;
        bool save, lineSaved;
    };
    const Case cases[] = {{"保存, line typed", true, false},
                          {"撤销, line typed", false, false},
                          {"保存, line saved", true, true},
                          {"撤销, line saved", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from Am_TransferMx; delete from Am_TransferZd"));
        auto form = test::openMenuScreen<assets::TfrmAMdb>(*dm, 8011);
        ASSERT_TRUE(form);
        EXPECT_DB(form->spdQueryClick());
        EXPECT_DB(form->spdAddClick());
        const QString number = form->qryMain.value(QStringLiteral("djbh")).toString();
        ASSERT_FALSE(number.isEmpty());
        auto* memo = form->pnlMain->findChild<ui::DbEdit*>(QStringLiteral("edtbzxx"));
        ASSERT_TRUE(memo);
        memo->setText(QStringLiteral("调往三厂"));
        Q_EMIT memo->textEdited(memo->text());
        // The audit would post the header being typed: it waits for the save.
        EXPECT_EQ(u8(refusal([&] { form->spdAuditClick(); })), "请先保存主表数据!");
        EXPECT_TRUE(form->qryMain.editing());

        EXPECT_DB(form->spdDNewClick());
        user->onDialog(QStringLiteral("frmSelectData"), [](QDialog& d) {
            auto& pick = static_cast<forms::TfrmSelectData&>(d);
            pick.btnQuery->click();
            ASSERT_TRUE(pick.qryQuery.locate({pick.KeyField}, {QStringLiteral("M3")}));
            pick.dgvSelCellDblClick();
        });
        EXPECT_DB(form->btvDetailColumn1PropertiesButtonClick());
        EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("FaCode")).toString()), "M3");
        EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("OwnerOld")).toString()), "T902");
        if (c.lineSaved) {
            EXPECT_DB(form->spdDSaveClick());
            EXPECT_FALSE(form->qryDetail.editing());
            EXPECT_TRUE(form->qryMain.editing());
        }
        EXPECT_TRUE(user->texts().isEmpty()) << u8(user->texts().join(QLatin1Char('|')));

        if (c.save) {
            EXPECT_DB(form->spdSaveClick());
        } else {
            EXPECT_DB(form->spdCancelClick());
        }
        EXPECT_FALSE(form->qryMain.editing());
        EXPECT_FALSE(form->qryDetail.editing());
        const QStringList header = rows(QStringLiteral("select djbh, bzxx from Am_TransferZd"));
        const QStringList lines = rows(QStringLiteral("select djbh, FaCode, OwnerOld from Am_TransferMx"));
        if (c.save) {
            EXPECT_EQ(header, QStringList{number + QStringLiteral("|调往三厂")});
            EXPECT_EQ(lines, QStringList{number + QStringLiteral("|M3|T902")});
            EXPECT_EQ(form->qryDetail.recordCount(), 1);
        } else {
            EXPECT_TRUE(header.isEmpty()) << u8(header.join(QLatin1Char(',')));
            EXPECT_TRUE(lines.isEmpty()) << u8(lines.join(QLatin1Char(',')));
        }
        user->clear();
    }
}

// The transfer's and the stock-take's panels show the audit result by its name, as their lists do.
TEST_F(AssetMovesTest, PanelsShowTheAuditResultAsTheListDoes) {
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const std::tuple<int, const char*, const char*> screens[] = {{8011, "Am_TransferZd", "ddate"},
                                                                 {8012, "Am_CheckZd", "pdrq"}};
    for (const auto& [node, table, date] : screens) {
        SCOPED_TRACE(table);
        for (const char* row : {"'A1', '1'", "'A0', '0'"})
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral("insert into %1 (djbh, shjg, %2, zzrq, compid) values (%3, :day, :day, '01')")
                    .arg(QLatin1String(table), QLatin1String(date), QLatin1String(row)),
                {{QStringLiteral("day"), today}}));
        std::unique_ptr<QWidget> widget = test::openMenuWidget(*dm, node);
        auto* form = dynamic_cast<forms::TfrmBaseGridBill*>(widget.get());
        ASSERT_TRUE(form);
        EXPECT_DB(form->spdQueryClick());
        auto* editor = form->pnlMain->findChild<ui::DbLookupCombo*>(QStringLiteral("edtshjg"));
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->isEnabled());
        const int column = form->gdtv->columnOfField(QStringLiteral("shjg"));
        ASSERT_GE(column, 0);
        for (const auto& [number, shown] : {std::pair{"A1", "已审核"}, std::pair{"A0", "未审核"}}) {
            SCOPED_TRACE(number);
            ASSERT_TRUE(form->qryMain.locate({QStringLiteral("djbh")}, {QString::fromLatin1(number)}));
            EXPECT_EQ(u8(form->gdtv->displayText(form->qryMain.recNo(), column)), shown);
            EXPECT_EQ(u8(editor->currentText()), shown);
        }
    }
}

// PAm_ChackDetail: one line per card in use of the company that the plant uses, listed items as
// the header says; refused for a missing, audited or closed-month stock-take.
TEST_F(AssetMovesTest, StockTakeLinesFromTheServer) {
    exec(QStringLiteral(
        "insert into Am_CheckZd (djbh, pdrq, zzrq, factid, compid, pdry, jdry, isList, isListOnly) values "
        "('PD9', '2024-05-01 00:00:00', '2024-05-01 00:00:00', '01', '01', 'T901', 'T902', '0', '0')"));
    const auto lines = [this] {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(QStringLiteral(
                      "select FaCode, FOwner, FUser, DeptID, Admin, state from Am_CheckMx where djbh = "
                      "'PD9' order by FaCode")));
        QStringList out;
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << v.toString().trimmed();
            out << cells.join(QLatin1Char('/'));
        }
        return u8(out.join(QLatin1Char(' ')));
    };
    const auto run = [this](const char* djbh) {
        return refusal([&] {
            db::StoredProc proc(dm->dbcon, QStringLiteral("PAm_ChackDetail"));
            proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                          QString::fromLatin1(djbh));
            proc.execute();
        });
    };
    EXPECT_EQ(u8(run("PD9")), "");
    EXPECT_EQ(lines(), "M1/01/01/D1/T901/正常 M2/01/01/D1/T901/正常");
    exec(QStringLiteral("update Am_CheckMx set state = '盘亏' where djbh = 'PD9'"));
    exec(QStringLiteral("update Am_CheckZd set isList = '1' where djbh = 'PD9'"));
    EXPECT_EQ(u8(run("PD9")), "");
    EXPECT_EQ(lines(), "L1/01/01/D1/T902/正常 M1/01/01/D1/T901/正常 M2/01/01/D1/T901/正常");
    exec(QStringLiteral("update Am_CheckZd set isListOnly = '1' where djbh = 'PD9'"));
    EXPECT_EQ(u8(run("PD9")), "");
    EXPECT_EQ(lines(), "L1/01/01/D1/T902/正常");

    EXPECT_EQ(u8(run("NONE")), "盘点单号：NONE 不存在！");
    closeMonth(QDate(2024, 5, 1));
    EXPECT_EQ(u8(run("PD9")), "已经关帐，不允许再编辑！");
    exec(QStringLiteral("update Am_CheckZd set shjg = '1' where djbh = 'PD9'"));
    EXPECT_EQ(u8(run("PD9")), "此单据已经审核，不允许再编辑！");
    EXPECT_EQ(lines(), "L1/01/01/D1/T902/正常");
}

// The stock-take screen: the counter and the supervisor differ (both empty too is refused), the
// number comes from the numbering rule, and recomputing existing lines asks first.
TEST_F(AssetMovesTest, StockTakeScreen) {
    auto form = test::openMenuScreen<assets::TfrmAmCheck>(*dm, 8012);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->spdAudit->isVisible());
    EXPECT_DB(form->spdQueryClick());
    EXPECT_DB(form->spdAddClick());
    EXPECT_EQ(u8(refusal([&] { form->qryMain.post(); })), "盘点人员与监督人员不能为同一人！");
    form->qryMain.setValue(QStringLiteral("pdry"), QStringLiteral("T901"));
    form->qryMain.setValue(QStringLiteral("jdry"), QStringLiteral("T901"));
    EXPECT_EQ(u8(refusal([&] { form->qryMain.post(); })), "盘点人员与监督人员不能为同一人！");
    EXPECT_EQ(u8(refusal([&] { form->SpeedButton1Click(); })), "请先保存主表数据!");
    form->qryMain.setValue(QStringLiteral("jdry"), QStringLiteral("T902"));
    EXPECT_DB(form->qryMain.post());
    const QString number = form->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("01ZP"))) << u8(number);

    EXPECT_DB(form->SpeedButton1Click());
    EXPECT_EQ(form->qryDetail.recordCount(), 2);
    EXPECT_DB(form->spdDEditClick());
    form->qryDetail.setValue(QStringLiteral("state"), QStringLiteral("盘亏"));
    EXPECT_DB(form->spdDSaveClick());
    user->clear();
    user->answer(ui::mbNo);
    EXPECT_DB(form->SpeedButton1Click());
    EXPECT_EQ(user->texts(),
              QStringList{QStringLiteral("盘点明细已经存在记录，重新计算会覆盖原有数据，是否继续？")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_CheckMx where djbh = '%1' and state = '盘亏'")
                         .arg(number))
                  .toInt(),
              1);
    user->answer(ui::mbYes);
    EXPECT_DB(form->SpeedButton1Click());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_CheckMx where djbh = '%1' and state = '盘亏'")
                         .arg(number))
                  .toInt(),
              0);

    // The seeded pick list of stock-takes names the company's.
    db::Dataset list;
    list.setConnection(&dm->dbcon);
    EXPECT_DB(lib::LoadGenQuery(list, QStringLiteral("资产盘点单")));
    ASSERT_TRUE(list.active());
    EXPECT_EQ(list.recordCount(), 1);

    user->answer(ui::mbOK);
    EXPECT_DB(form->spdDeleteClick());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_CheckMx where djbh = '%1'").arg(number)).toInt(),
              0);
}

// A stock-take that a reduction of the login company names stays with its lines; one named by none,
// or only by another company's reduction, goes with its lines after the question.
TEST_F(AssetMovesTest, StockTakeNamedByAReductionIsNotDeleted) {
    exec(QStringLiteral("insert into Am_CheckZd (djbh, pdrq, zzrq, factid, compid, pdry, jdry) values "
                        "('PD1', '@DAY', '@DAY', '01', '01', 'T901', 'T902'), ('PD2', '@DAY', '@DAY', '01', "
                        "'01', 'T901', "
                        "'T902'), ('PD3', '@DAY', '@DAY', '01', '01', 'T901', 'T902')")
             .replace(QStringLiteral("@DAY"),
                      QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))));
    exec(QStringLiteral(
        "insert into Am_CheckMx (djbh, FaCode, state) values ('PD1', 'M1', '盘亏'), ('PD1', 'M2', '正常'), "
        "('PD2', 'M1', '正常'), ('PD2', 'M2', '正常'), ('PD3', 'M1', '正常')"));
    exec(
        QStringLiteral("insert into Am_Reduce (compid, FaCode, OptType, DJBH) values "
                       "('01', 'M1', '盘亏', 'PD1'), ('02', 'X1', '盘亏', 'PD3')"));
    auto form = test::openMenuScreen<assets::TfrmAmCheck>(*dm, 8012);
    ASSERT_TRUE(form);
    EXPECT_DB(form->spdQueryClick());
    const struct {
        const char* djbh;
        const char* shown;  // the messages, in order
        int lines;          // its lines afterwards
    } cases[] = {{"PD1", "此笔数据已经被后面流程的数据使用，不能删除!", 2},
                 {"PD2", "您是否真的要删除该项？", 0},
                 {"PD3", "您是否真的要删除该项？", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.djbh);
        ASSERT_TRUE(form->qryMain.locate({QStringLiteral("djbh")}, {QString::fromLatin1(c.djbh)}));
        user->clear();
        user->answer(ui::mbOK);
        form->spdDelete->click();
        EXPECT_EQ(u8(user->texts().join(QLatin1Char('|'))), c.shown);
        const QString key = QString::fromLatin1(c.djbh);
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from Am_CheckZd where djbh = '%1'").arg(key)).toInt(),
            c.lines > 0 ? 1 : 0);
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from Am_CheckMx where djbh = '%1'").arg(key)).toInt(),
            c.lines);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_Reduce")).toInt(), 2);
}

// A disposal record saved through the dialog that `open` shows; the refusal shown, or empty. The
// dialog's script uses `fill` and `message`, so it runs before they go.
template <class Dialog>
QString saveDisposal(test::ScriptedUser& user, const QString& dialogName,
                     const std::function<void(db::Dataset&)>& fill, const std::function<void()>& open) {
    QString message;
    user.onDialog(dialogName, [&](QDialog& d) {
        auto& dialog = static_cast<Dialog&>(d);
        fill(dialog.qryMain);
        message = refusal([&] { dialog.btnOKClick(); });
        if (!message.isEmpty())
            dialog.btnCancelClick();
    });
    open();
    return message;
}

// Reductions: a loss needs an existing stock-take of the company; saving disposes the card,
// changing the card restores the first, a card disposed by another record is refused, and
// deleting the record restores the card.
TEST_F(AssetMovesTest, ReductionsDisposeAndRestoreCards) {
    exec(QStringLiteral(
        "insert into Am_CheckZd (djbh, compid, factid) values ('PDA', '01', '01'), ('PDB', '02', '01')"));
    auto form = test::openMenuScreen<assets::TfrmAmReduce>(*dm, 8013);
    ASSERT_TRUE(form);
    EXPECT_DB(form->spdQueryClick());
    const auto add = [&](std::function<void(db::Dataset&)> fill) {
        return u8(saveDisposal<assets::TfrmReduceDlg>(*user, QStringLiteral("frmReduceDlg"), fill,
                                                      [&] { EXPECT_DB(form->spdAddClick()); }));
    };
    const auto loss = [](const char* facode, const char* djbh) {
        return [=](db::Dataset& row) {
            row.setValue(QStringLiteral("FaCode"), QString::fromLatin1(facode));
            row.setValue(QStringLiteral("OptType"), QStringLiteral("盘亏"));
            row.setValue(QStringLiteral("DJBH"), QString::fromLatin1(djbh));
        };
    };
    EXPECT_EQ(add(loss("M1", "")), "盘亏减少必须录入盘点单号，否则不能保存!");
    EXPECT_EQ(add(loss("M1", "PDB")), "您输入的盘点单号：PDB 不存在，无法保存!");
    EXPECT_EQ(u8(card("M1", "DeleteFlag")), "0");
    EXPECT_EQ(add(loss("M1", "PDA")), "");
    EXPECT_EQ(u8(card("M1", "DeleteFlag")), "1");
    EXPECT_EQ(add(loss("M1", "PDA")), "该资产已经减少，不能重复处理！");
    EXPECT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_EQ(u8(form->qryMain.value(QStringLiteral("updid")).toString()), "0001");

    // Another card on the same record: the first is in use again.
    user->onDialog(QStringLiteral("frmReduceDlg"), [](QDialog& d) {
        auto& dialog = static_cast<assets::TfrmReduceDlg&>(d);
        dialog.qryMain.setValue(QStringLiteral("FaCode"), QStringLiteral("M2"));
        EXPECT_DB(dialog.btnOKClick());
    });
    EXPECT_DB(form->spdEditClick());
    EXPECT_EQ(u8(card("M1", "DeleteFlag")), "0");
    EXPECT_EQ(u8(card("M2", "DeleteFlag")), "1");

    user->answer(ui::mbOK);
    EXPECT_DB(form->spdDeleteClick());
    EXPECT_EQ(u8(card("M2", "DeleteFlag")), "0");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_Reduce")).toInt(), 0);
}

// Sales are listed on the sale and reduction screens, never on the scrapping screen, and keep
// their kind when edited on the reduction screen; deleting the second of three scrappings
// restores exactly that card; a card with records is not deleted from the register.
TEST_F(AssetMovesTest, ScrappingAndSales) {
    auto scrap = test::openMenuScreen<assets::TfrmAmScrap>(*dm, 8014);
    auto sales = test::openMenuScreen<assets::TfrmAmForSales>(*dm, 8015);
    auto reduce = test::openMenuScreen<assets::TfrmAmReduce>(*dm, 8013);
    ASSERT_TRUE(scrap && sales && reduce);
    EXPECT_EQ(u8(sales->windowTitle()), "资产出售");
    for (auto* f : {static_cast<assets::TfrmAmReduce*>(scrap.get()),
                    static_cast<assets::TfrmAmReduce*>(sales.get()), reduce.get()})
        EXPECT_DB(f->spdQueryClick());
    const auto fillCard = [](const char* facode) {
        return [=](db::Dataset& row) {
            row.setValue(QStringLiteral("FaCode"), QString::fromLatin1(facode));
            row.setValue(QStringLiteral("OptType"), QStringLiteral("其他减少"));  // the kind is the screen's
        };
    };
    for (const char* facode : {"M1", "M2", "M3"}) {
        EXPECT_EQ(
            u8(saveDisposal<assets::TfrmAmScrapDlg>(*user, QStringLiteral("frmAmScrapDlg"), fillCard(facode),
                                                    [&] { EXPECT_DB(scrap->spdAddClick()); })),
            "");
    }
    EXPECT_EQ(
        u8(saveDisposal<assets::TfrmAmForSalesDlg>(*user, QStringLiteral("frmAmForSalesDlg"), fillCard("L1"),
                                                   [&] { EXPECT_DB(sales->spdAddClick()); })),
        "");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_Reduce where OptType = '报废'")).toInt(), 3);
    EXPECT_EQ(u8(text(QStringLiteral("select OptType from Am_Reduce where FaCode = 'L1'"))), "出售");

    // L1 is a listed item: shown once the list includes them.
    for (auto* f : {static_cast<assets::TfrmAmReduce*>(scrap.get()),
                    static_cast<assets::TfrmAmReduce*>(sales.get()), reduce.get()}) {
        f->chkWithList->setChecked(true);
        EXPECT_DB(f->spdQueryClick());
    }
    EXPECT_EQ(scrap->qryMain.recordCount(), 3);
    EXPECT_EQ(sales->qryMain.recordCount(), 1);
    EXPECT_EQ(reduce->qryMain.recordCount(), 1);
    EXPECT_EQ(u8(reduce->qryMain.value(QStringLiteral("OptType")).toString()), "出售");
    reduce->chkWithList->setChecked(false);
    EXPECT_DB(reduce->spdQueryClick());
    EXPECT_EQ(reduce->qryMain.recordCount(), 0);
    reduce->chkListOnly->setChecked(true);
    EXPECT_DB(reduce->spdQueryClick());
    ASSERT_EQ(reduce->qryMain.recordCount(), 1);

    user->onDialog(QStringLiteral("frmReduceDlg"), [](QDialog& d) {
        auto& dialog = static_cast<assets::TfrmReduceDlg&>(d);
        EXPECT_FALSE(dialog.cbKind->isEnabled());  // the sale keeps its kind
        dialog.qryMain.setValue(QStringLiteral("OptType"), QStringLiteral("其他减少"));
        dialog.qryMain.setValue(QStringLiteral("Reason"), QStringLiteral("改价"));
        EXPECT_DB(dialog.btnOKClick());
    });
    EXPECT_DB(reduce->spdEditClick());
    EXPECT_EQ(u8(text(QStringLiteral("select OptType from Am_Reduce where FaCode = 'L1'"))), "出售");
    EXPECT_EQ(u8(text(QStringLiteral("select Reason from Am_Reduce where FaCode = 'L1'"))), "改价");

    ASSERT_TRUE(scrap->qryMain.locate({QStringLiteral("FaCode")}, {QStringLiteral("M2")}));
    user->answer(ui::mbOK);
    EXPECT_DB(scrap->spdDeleteClick());
    EXPECT_EQ(u8(card("M1", "DeleteFlag")), "1");
    EXPECT_EQ(u8(card("M2", "DeleteFlag")), "0");
    EXPECT_EQ(u8(card("M3", "DeleteFlag")), "1");
    EXPECT_EQ(scrap->qryMain.recordCount(), 2);

    // The register keeps cards that documents name.
    auto reg = test::openMenuScreen<assets::TfrmAmAdd>(*dm, 8001);
    ASSERT_TRUE(reg);
    reg->edtCode->setText(QStringLiteral("M1"));
    EXPECT_DB(reg->spdQueryClick());
    ASSERT_EQ(reg->qryMain.recordCount(), 1);
    EXPECT_EQ(u8(refusal([&] { reg->spdDeleteClick(); })), "该资产已经有业务记录，不能删除！");
}

}  // namespace
