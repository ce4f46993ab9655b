// The chart helper over a real dataset: categories and values in row order, empty values as 0,
// lines on a left and a right axis, and the chart following the dataset's changes.
#include "framework/ui/chart.h"
#include "tests/support/testdb.h"

#include <QChart>

using namespace torva;

namespace {

constexpr char16_t kTable[] =
    uR"(create table VuzDb.t_chart (k varchar(10) not null, amt numeric(18,2), qty numeric(18,3), primary key (k)))";

class ChartTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kTable)));
        EXPECT_DB(dm->dbcon.execScript(
            QStringLiteral("insert into t_chart values ('202611', 2800.5, 70); insert into t_chart values "
                           "('202610', 2050, null)")));
        q = std::make_unique<db::Dataset>(nullptr, &dm->dbcon);
        q->setSQL(QStringLiteral("select k, amt, qty from t_chart order by k"));
        EXPECT_DB(q->open());
    }
    void TearDown() override {
        q.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<db::Dataset> q;
};

}  // namespace

TEST_F(ChartTest, BarsAndLinesShowTheRowsInOrderAndFollowTheDataset) {
    ui::DataChart bars(ui::DataChart::Kind::Bars, QStringLiteral("k"),
                       {{QStringLiteral("qty"), QStringLiteral("存量")}});
    EXPECT_TRUE(bars.categories().isEmpty());  // no dataset yet
    bars.setDataset(q.get());
    EXPECT_EQ(bars.categories(), (QStringList{"202610", "202611"}));
    EXPECT_EQ(bars.values(0), (std::vector<double>{0, 70}));
    EXPECT_EQ(bars.chart()->series().size(), 1);

    ui::DataChart lines(ui::DataChart::Kind::Lines, QStringLiteral("k"),
                        {{QStringLiteral("amt"), QStringLiteral("金额")},
                         {QStringLiteral("qty"), QStringLiteral("当月数量")}});
    lines.setDataset(q.get());
    EXPECT_EQ(lines.values(0), (std::vector<double>{2050, 2800.5}));
    EXPECT_EQ(lines.chart()->series().size(), 2);
    EXPECT_EQ(lines.chart()->axes(Qt::Vertical).size(), 2);  // amount left, quantity right

    // New rows, changed rows and a closed dataset are drawn again.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_chart values ('202612', 10, 5)")));
    EXPECT_DB(q->refresh());
    EXPECT_EQ(bars.categories(), (QStringList{"202610", "202611", "202612"}));
    q->first();
    q->edit();
    q->setValue(QStringLiteral("qty"), 12.5);
    EXPECT_DB(q->post());
    EXPECT_EQ(bars.values(0), (std::vector<double>{12.5, 70, 5}));
    q->close();
    EXPECT_TRUE(lines.categories().isEmpty());
    q.reset();  // the chart lets go of a dataset that is gone
    lines.reload();
    EXPECT_TRUE(lines.values(0).empty());
}

TEST_F(ChartTest, RecordsGivenDrawInTheirOrderAndSkipTheOthers) {
    ui::DataChart bars(ui::DataChart::Kind::Bars, QStringLiteral("k"),
                       {{QStringLiteral("amt"), QStringLiteral("金额")}});
    bars.setDataset(q.get());
    std::vector<int> shown{1, 0};
    bars.setRecords([&shown] { return shown; });
    EXPECT_EQ(bars.categories(), (QStringList{"202611", "202610"}));
    EXPECT_EQ(bars.values(0), (std::vector<double>{2800.5, 2050}));
    shown = {0, 7};  // a record that is no longer there is left out
    bars.reload();
    EXPECT_EQ(bars.categories(), QStringList{"202610"});
    bars.setRecords(nullptr);
    EXPECT_EQ(bars.categories(), (QStringList{"202610", "202611"}));
}
