// The audit result of the stores documents as their panels show it: the read-only 审核结果 editor
// of every document screen reads as the list's column does, by the name of the list "审核结果".
#include "framework/forms/UbaseData.h"
#include "framework/forms/UbaseGridBill.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QDate>

using namespace torva;

namespace {

class AuditResultTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
};

// Each screen's header table gets an audited document A1 and an unaudited one A0, dated today,
// of the login company (and factory and kind, where the list is narrowed by them).
TEST_F(AuditResultTest, PanelShowsTheAuditResultAsTheListDoes) {
    struct Screen {
        int node;
        const char* caption;
        const char* table;
        const char* key;
        const char* date;
        const char* more;  // further columns of the list's narrowing, with their values
        const char* values;
    };
    const Screen screens[] = {
        {6401, "请购作业", "Dm_QingGouZd", "qgdh", "qgrq", ", factid", ", '01'"},
        {6402, "请购需求分析", "Dm_QGXuQiuFenXiZd", "djbh", "fxrq", "", ""},
        {6321, "询价(议比价)单", "Dm_QGXunJiaDanZd", "djbh", "xjrq", "", ""},
        {6322, "采购作业", "Dm_PurchaseZd", "purid", "pudate", ", factid", ", '01'"},
        {6325, "进货单", "Dm_JinHuoDanZd", "jhdh", "jhrq", ", factid, zzrq", ", '01', :day"},
        {6301, "领料作业", "Dm_TiaoZhenDanZd", "djbh", "llrq", ", djlx, factid, zzrq", ", '1', '01', :day"},
        {6306, "调拨作业", "Dm_DiaoBoDanZd", "djbh", "dbrq", ", djlx, factid, zzrq", ", '1', '01', :day"},
        {6341, "库存盘点作业", "Dm_PanDianDanZd", "djbh", "pdrq", ", factid, zzrq", ", '01', :day"},
    };
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.caption);
        for (const char* row : {"'A1', '1'", "'A0', '0'"})
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral("insert into %1 (%2, shjg, %3, compid%4) values (%5, :day, '01'%6)")
                    .arg(QLatin1String(s.table), QLatin1String(s.key), QLatin1String(s.date),
                         QLatin1String(s.more), QLatin1String(row), QLatin1String(s.values)),
                {{QStringLiteral("day"), today}}));
        std::unique_ptr<QWidget> widget = test::openMenuWidget(*dm, s.node);
        auto* form = dynamic_cast<forms::TfrmBaseGridBill*>(widget.get());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(s.caption));
        EXPECT_DB(form->spdQueryClick());
        auto* editor = form->pnlMain->findChild<ui::DbLookupCombo*>(QStringLiteral("edtshjg"));
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->isEnabled());
        const int column = form->gdtv->columnOfField(QStringLiteral("shjg"));
        ASSERT_GE(column, 0);
        for (const auto& [number, shown] : {std::pair{"A1", "已审核"}, std::pair{"A0", "未审核"}}) {
            SCOPED_TRACE(number);
            ASSERT_TRUE(form->qryMain.locate({QString::fromLatin1(s.key)}, {QString::fromLatin1(number)}));
            EXPECT_EQ(form->gdtv->displayText(form->qryMain.recNo(), column).toStdString(), shown);
            EXPECT_EQ(editor->currentText().toStdString(), shown);
        }
    }
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
