// Walking across the documents of several wings as a user does: what a screen shows for its
// current row (lines read by hand, a history) comes back with the row that 撤销 and 删除 make
// current, without a click on it.
#include "framework/ui/dateedit.h"
#include "materials/UMMmaterial.h"
#include "quality/UQMBomAdjust.h"
#include "quality/UQMBomDesign.h"
#include "quality/UQMworkCheck.h"
#include "tests/quality/qualitytest.h"

#include <QToolButton>

#include <functional>

using namespace torva;

namespace {

// Two documents of today on each laboratory screen, the second of two lines; two materials, the
// second with two months of settlements.
constexpr char16_t kRows[] =
    uR"(insert into QS_PHBSJZD (BGBH, FACTID, SJRQ) values ('Q9B1', '01', :older), ('Q9B2', '01', :today);
insert into QS_PHBSJMX (bgbh, matType, matID, matName) values
  ('Q9B2', '水泥', 'C1', '水泥'), ('Q9B2', '黄砂', 'S1', '中砂');
insert into QS_PHBTZZD (TZBH, FACTID, TZRQ, diameter) values ('Q9T1', '01', :older, '5-25'), ('Q9T2', '01', :today, '5-25');
insert into QS_PHBTZMX (TZBH, matid, matName) values ('Q9T2', 'C1', '水泥'), ('Q9T2', 'S1', '中砂');
insert into QS_KPJD (JDBH, FACTID, JDRQ, SQDBH) values ('Q9K1', '01', :older, 'Q9T1'), ('Q9K2', '01', :today, 'Q9T2');
insert into MM_Material (matid, matname, matspec, matType, imunit, useing) values
  ('C1', '水泥', 'P.O 42.5', '水泥', 'T', '1'), ('S1', '中砂', '中砂', '黄砂', 'T', '1');
insert into MM_Calc (calcid, calcyymm, factid) values ('J2', '202611', '01'), ('J1', '202610', '01');
insert into MM_Calcb (calcid, matid, lastqty, inqty, useqty, nowqty, nowprice, nowcost) values
  ('J2', 'S1', 50, 200, 180, 70, 400, 28000), ('J1', 'S1', 0, 100, 50, 50, 410, 20500);)";

class WalkingTest : public test::QualityTest {
protected:
    void SetUp() override {
        QualityTest::SetUp();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        EXPECT_DB(dm->dbcon.execScript(
            QString::fromUtf16(kRows)
                .replace(QStringLiteral(":today"), QStringLiteral("'%1 09:00:00'").arg(today))
                .replace(QStringLiteral(":older"), QStringLiteral("'%1 08:00:00'").arg(today))));
    }
};

struct RowScreen {
    const char16_t* caption;
    const char* key;    // the list's key field
    const char* shown;  // the document (material) with two lines
    // The lines (history rows) the screen shows for its current row.
    std::function<db::Dataset&(forms::TfrmBaseGrid&)> lines;
};

template <class Screen, db::Dataset Screen::*member>
db::Dataset& linesOf(forms::TfrmBaseGrid& f) {
    return static_cast<Screen&>(f).*member;
}

const RowScreen kScreens[] = {
    {u"配合比申请单", "BGBH", "Q9B2",
     linesOf<quality::TfrmQMBomDesign, &quality::TfrmQMBomDesign::qryDetail>},
    {u"调整配合比", "TZBH", "Q9T2", linesOf<quality::TfrmQMBomAdjust, &quality::TfrmQMBomAdjust::qryDetail>},
    {u"开盘鉴定", "JDBH", "Q9K2",
     linesOf<quality::TfrmQMworkCheck, &quality::TfrmQMworkCheck::qryAdjustLines>},
    {u"原料设定", "matid", "S1", linesOf<materials::TfrmMMmaterial, &materials::TfrmMMmaterial::qryHistory>},
};

TEST_F(WalkingTest, WhatARowShowsComesBackWithItAfterCancelAndDelete) {
    for (const RowScreen& s : kScreens) {
        const QString caption = QString::fromUtf16(s.caption);
        SCOPED_TRACE(caption.toStdString());
        auto f = test::openMenuScreen<forms::TfrmBaseGrid>(*dm, caption);
        ASSERT_TRUE(f);
        f->spdQueryClick();
        const QString key = QString::fromLatin1(s.key);
        const QString shown = QString::fromLatin1(s.shown);
        ASSERT_TRUE(f->qryMain.locate({key}, {shown}));
        f->gdtvCellClick();
        db::Dataset& lines = s.lines(*f);
        ASSERT_EQ(lines.recordCount(), 2);

        user->clear();
        f->spdAdd->click();
        ASSERT_TRUE(f->qryMain.editing());
        f->spdCancel->click();
        EXPECT_EQ(f->qryMain.value(key).toString().trimmed(), shown);
        EXPECT_EQ(lines.recordCount(), 2);

        // Deleting the other row lands on this one: its lines show.
        ASSERT_TRUE(f->qryMain.locate({key}, {shown}));
        const int at = f->qryMain.recNo();
        f->qryMain.setRecNo(at == 0 ? 1 : 0);
        f->gdtvCellClick();
        EXPECT_EQ(lines.recordCount(), 0);
        user->answer(ui::mbOK);
        f->spdDelete->click();
        ASSERT_EQ(f->qryMain.recordCount(), 1) << user->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->qryMain.value(key).toString().trimmed(), shown);
        EXPECT_EQ(lines.recordCount(), 2);
    }
}

}  // namespace
