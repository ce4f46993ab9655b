// The system's own captions where users meet them, on screens of several wings opened from their
// menu nodes: labels beside editors, a group on its page, the columns of the staff drop-downs,
// the sieve tables, the weighbridge buttons of the intake lines and the asset class columns,
// each read after the query that fills its screen.
#include "admin/UPubCard.h"
#include "assets/UAmAdd.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "materials/UMMimpPond.h"
#include "quality/UQMCertifier.h"
#include "quality/UQMtestBase.h"
#include "sales/USDorder.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using namespace torva;

namespace {

// Drivers and the laboratory's staff; a truck intake of today with one line; an asset class of
// each level and a card in them.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, deptid, driver, onoff) values
  ('01', 'D001', '张师傅', 'T1', '1', '1'), ('01', 'D002', '李师傅', 'T1', '1', '1'),
  ('01', 'Q901', '甲试验', 'Q9', '0', '1'), ('01', 'Q902', '乙试验', 'Q9', '0', '1');
insert into scm_Supplyer (compid, vendid, shortname, vendType, useing) values ('01', 'V1', '青山水泥', '原料', '1');
insert into MM_Stock (stkid, factid, stkname, matid, curqty, onoff) values ('S01', '01', '1#水泥仓', 'C1', 0, 'Y');
insert into MM_IMP (IMPid, IMPdate, IMPtype, factid, vendid, matid, chk) values ('I1', getdate(), '01', '01', 'V1', 'C1', 'N');
insert into MM_IMPb (impid, stkid, recqty, discount, factqty) values ('I1', 'S01', 40, 0, 40);
insert into Am_FaClass (idno, pid, clsNO, clsName, clsLevel, enable, compid) values
  ('7', '', '01', '机械设备', '0', '1', '01'), ('8', '7', '02', '泵类', '1', '1', '01'),
  ('9', '8', '003', '输送泵', '2', '1', '01');
insert into Am_Card (compid, FACode, FAName, Fowner, bClsID, mClsID, sClsID, isList) values
  ('01', '010200001', '输送泵一号', '01', '7', '8', '9', '0');)";

class CaptionsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        dm->DeptID = QStringLiteral("Q9");
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
};

QString labelBeside(QWidget& screen, const QString& editorName) {
    auto* editor = screen.findChild<QWidget*>(editorName);
    QLabel* label = editor ? ui::labelOf(editor) : nullptr;
    return label ? label->text() : QStringLiteral("(no label beside %1)").arg(editorName);
}

// The captions of the columns a combo's drop-down list shows.
QStringList listColumns(QComboBox* combo) {
    QStringList out;
    auto* list = qobject_cast<QTreeView*>(combo->view());
    if (!list || list->header()->isHidden())
        return out;
    for (int c = 0; c < combo->model()->columnCount(); ++c)
        if (!list->isColumnHidden(c))
            out << combo->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

QStringList labelsOfGroup(QWidget& screen, const QString& title) {
    QStringList out;
    for (QGroupBox* group : screen.findChildren<QGroupBox*>())
        if (group->title() == title)
            for (QLabel* label : group->findChildren<QLabel*>()) out << label->text();
    return out;
}

// The text of the button of the cell editor that the lines grid opens on a field of its first row.
QString cellButton(ui::GridTableView* grid, const QString& field) {
    const QModelIndex at = grid->model()->index(grid->modelRowOf(0), grid->columnOfField(field));
    grid->setCurrentIndex(at);
    grid->edit(at);
    QWidget* editor = grid->indexWidget(at);
    auto* button = editor ? editor->findChild<QToolButton*>(QStringLiteral("btnEdit")) : nullptr;
    return button ? button->text() : QStringLiteral("(no button on %1)").arg(field);
}

template <class Screen>
Screen& as(QWidget& screen) {
    return dynamic_cast<Screen&>(screen);
}

struct CaptionCase {
    const char16_t* menu;
    std::function<QStringList(QWidget&)> shown;  // the texts of the place, after what fills it
    QStringList captions;                        // each stands among them
};

TEST_F(CaptionsTest, EachCaptionStandsOnItsScreenAsTheSystemGivesIt) {
    const auto staffColumns = [](std::initializer_list<QComboBox*> combos) {
        QStringList out;
        for (QComboBox* combo : combos) out << listColumns(combo);
        return out;
    };
    const QStringList staffCaptions{QStringLiteral("员工姓名"), QStringLiteral("员工代码")};
    const CaptionCase cases[] = {
        {u"合同异动资料维护",
         [](QWidget& s) {
             return QStringList{ui::labelOf(as<sales::TfrmSDorderBase>(s).edtordfactid)->text()};
         },
         {QStringLiteral("签约厂别")}},
        // The contract itself keeps its own caption of the same field.
        {u"签约合同管理",
         [](QWidget& s) {
             return QStringList{ui::labelOf(as<sales::TfrmSDorderBase>(s).edtordfactid)->text()};
         },
         {QStringLiteral("签约单位")}},
        {u"案件盈利评估",
         [](QWidget& s) {
             return QStringList{labelBeside(s, QStringLiteral("hzzgs")),
                                labelBeside(s, QStringLiteral("hzggs"))};
         },
         {QStringLiteral("客户与我方合作中的项目数(不含已结案)"),
          QStringLiteral("客户与我方合作过的项目数(含已结案)")}},
        {u"质量证明书",
         [](QWidget& s) {
             QGroupBox* group = as<quality::TfrmQMCertifier>(s).grpPressStatistics;
             QStringList out;
             for (QTabWidget* pages : s.findChildren<QTabWidget*>())
                 for (int i = 0; i < pages->count(); ++i)
                     if (pages->widget(i)->isAncestorOf(group))
                         out << pages->tabText(i) + QLatin1Char('/') + group->title();
             return out;
         },
         {QStringLiteral("抗压信息/抗压强度统计结果")}},
        {u"刷卡卡片设置",
         [&](QWidget& s) {
             auto& card = as<admin::TfrmPubCard>(s);
             card.spdQueryClick();
             return staffColumns({card.cbbempid});
         },
         staffCaptions},
        {u"黄砂试验",
         [&](QWidget& s) {
             auto& test = as<quality::TfrmQMtestBase>(s);
             test.spdQueryClick();
             return staffColumns({test.dblcbSYRY, test.dblcbJSRY, test.dblcbSHRY}) +
                    labelsOfGroup(s, QStringLiteral("筛分析"));
         },
         staffCaptions + staffCaptions + staffCaptions +
             QStringList{QStringLiteral("分计筛余重量"), QStringLiteral("分计筛余百分率"),
                         QStringLiteral("累计筛余百分率")}},
        {u"石子试验",
         [](QWidget& s) { return labelsOfGroup(s, QStringLiteral("筛分析")); },
         {QStringLiteral("分计筛余重量"), QStringLiteral("分计筛余百分率"),
          QStringLiteral("累计筛余百分率")}},
        {u"矿粉试验",
         [](QWidget& s) {
             return labelsOfGroup(s, QStringLiteral("7天对比样")) +
                    labelsOfGroup(s, QStringLiteral("7天试验样"));
         },
         {QStringLiteral("07KN"), QStringLiteral("07MPa"), QStringLiteral("7KN"), QStringLiteral("7MPa")}},
        {u"磅房进货作业",
         [](QWidget& s) {
             auto& intake = as<materials::TfrmMMimpPond>(s);
             intake.spdQueryClick();
             return QStringList{cellButton(intake.gdtvIMPb, QStringLiteral("recqty")),
                                cellButton(intake.gdtvIMPb, QStringLiteral("CarQty"))};
         },
         {QStringLiteral("取数"), QStringLiteral("取数")}},
        // The class columns hold class ids; they show each class's number and name.
        {u"资产新增",
         [](QWidget& s) {
             auto& cards = as<assets::TfrmAmAdd>(s);
             cards.spdQueryClick();
             QStringList out;
             for (const char* field : {"bClsID", "mClsID", "sClsID"})
                 out << cards.gdtv->displayText(0, cards.gdtv->columnOfField(QString::fromLatin1(field)));
             return out;
         },
         {QStringLiteral("01 机械设备"), QStringLiteral("02 泵类"), QStringLiteral("003 输送泵")}},
    };
    for (const CaptionCase& c : cases) {
        const QString menu = QString::fromUtf16(c.menu);
        std::unique_ptr<QWidget> screen = test::openMenuWidget(*dm, menu);
        ASSERT_TRUE(screen) << menu.toStdString();
        QStringList shown = c.shown(*screen);
        for (const QString& caption : c.captions) {
            EXPECT_TRUE(shown.removeOne(caption))
                << menu.toStdString() << ": " << caption.toStdString() << " not among "
                << shown.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(user->texts().isEmpty())
            << menu.toStdString() << ": " << user->texts().join(QLatin1Char('|')).toStdString();
        user->clear();
    }
}

// The drop-down shows each driver's name and code apart; choosing a row in it stores that
// driver's code, the combo showing name and code.
TEST_F(CaptionsTest, StaffDropDownChoosesThePersonOfTheRowTaken) {
    auto f = test::openMenuScreen<admin::TfrmPubCard>(*dm, QStringLiteral("刷卡卡片设置"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    QComboBox* combo = f->cbbempid;
    ASSERT_EQ(combo->count(), 2);
    QStringList rows;
    for (int r = 0; r < combo->count(); ++r)
        rows << combo->model()->index(r, 1).data().toString() + QLatin1Char('/') +
                    combo->model()->index(r, 2).data().toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("张师傅/D001"), QStringLiteral("李师傅/D002")}));

    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    combo->showPopup();
    auto* list = qobject_cast<QTreeView*>(combo->view());
    ASSERT_TRUE(list && list->isVisible());
    // The row is taken where the user points: the name column of the second driver.
    list->setCurrentIndex(combo->model()->index(1, 1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(f->qryMain.value(QStringLiteral("empid")).toString(), QStringLiteral("D002"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("李师傅  D002"));
}

}  // namespace
