// A new document starts with no lines of its own, on the screens whose lines follow their header:
// the lines of the document current before stay as they are, and a line stored under a new header
// that is then dropped goes with it.
#include "admin/UScmSuppler.h"
#include "fleet/UVfSheBeiBaoXiuDan.h"
#include "fleet/UVfYhgl.h"
#include "framework/ui/dateedit.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QToolButton>
#include <functional>

using namespace torva;

namespace {

// Fuel sheet J9901, repair request BX1 and supplier 01G0001, two lines each, and the people and
// vehicle a new repair request names.
constexpr char16_t kDocuments[] =
    uR"(insert into hr_employee (compid, empid, empname, deptid, factid, onoff) values ('01', 'D001', '王建国', '05', '01', '1'), ('01', 'E003', '周主管', '05', '01', '1');
insert into pub_car (compid, carid, cphm, sycb, useing) values ('01', 'C01', '沪A0001', '01', '1');
insert into Vf_YhglZd (JYDH, JYRQ, factid, compid) values ('J9901', '2026-11-05 00:00:00', '01', '01');
insert into Vf_YhglMx (JYDH, itemid, SBBM, JYSJ, BCJY, SCLC, BCLC) values
  ('J9901', 1, 'C01', '2026-11-05 09:00:00', 40, 10000, 10300), ('J9901', 2, 'C01', '2026-11-05 15:00:00', 30, 10300, 10500);
insert into Vf_SbbxZd (bxdh, bxrq, factid, sscb, sbbm, sjgh, qxsm, jxsm, wxzg, dqzt, jjcd, compid) values
  ('BX1', '2026-11-10 00:00:00', '01', '01', 'C01', 'D001', '刹车跑偏', '刹车片磨损', 'E003', '01', '02', '01');
insert into Vf_SbbxMx (bxdh, itemid, jxry, jcgs, jcnr) values ('BX1', 1, 'D001', 2, '查机油'), ('BX1', 2, 'D001', 1, '查轮胎');
insert into scm_Supplyer (compid, vendid, shortname, vendType, useing) values ('01', '01G0001', '青山水泥', '原料', '1');
insert into SCM_Supplyer_product (compid, vendid, matid, matname) values ('01', '01G0001', 'C01', '水泥'), ('01', '01G0001', 'S01', '中砂');)";

// Describes one screen for the shared test. The functions take the common base form and cast it to
// its own class, so node and casts of an entry must belong together: a wrong pair would make the
// static_cast undefined behaviour.
struct Screen {
    const char* caption;
    int node;
    const char* key;         // the header's number, which its lines carry
    const char* document;    // the document of two lines
    const char* linesTable;  // where its lines are stored
    std::function<db::Dataset&(forms::TfrmBaseGrid&)> lines;
    std::function<void(forms::TfrmBaseGrid&)> query;
    std::function<void(forms::TfrmBaseGrid&)> fill;  // what a new header needs to be saved
};

// The script's fuel sheet and repair request are dated 5 and 10 November 2026. The range has to be
// set before the query, which would otherwise run with the dates the screen opened with.
void inNovember(forms::DateRange& range, forms::TfrmBaseGrid& form) {
    range.from->setValue(QDateTime(QDate(2026, 11, 1), QTime(0, 0)));
    range.to->setValue(QDateTime(QDate(2026, 11, 30), QTime(0, 0)));
    form.spdQueryClick();
}

// The order matters: the second test takes the repair request by its index 1.
const Screen kScreens[] = {
    {"加油单录入", 7150, "JYDH", "J9901", "Vf_YhglMx",
     [](forms::TfrmBaseGrid& f) -> db::Dataset& { return static_cast<fleet::TfrmVfYhgl&>(f).dstDetail; },
     [](forms::TfrmBaseGrid& f) { inNovember(static_cast<fleet::TfrmVfYhgl&>(f).filter, f); },
     [](forms::TfrmBaseGrid&) {}},
    {"设备报修单", 7101, "bxdh", "BX1", "Vf_SbbxMx",
     [](forms::TfrmBaseGrid& f) -> db::Dataset& {
         return static_cast<fleet::TfrmVfSheBeiBaoXiuDan&>(f).qryDetail;
     },
     [](forms::TfrmBaseGrid& f) { inNovember(static_cast<fleet::TfrmVfSheBeiBaoXiuDan&>(f).filter, f); },
     [](forms::TfrmBaseGrid& f) {
         // These eight fields let a new request be saved. The other two screens need nothing
         // filled in, so their functions are empty.
         const std::pair<const char*, const char*> values[] = {
             {"sscb", "01"},       {"sbbm", "C01"},  {"sjgh", "D001"}, {"qxsm", "漏油"},
             {"jxsm", "油封老化"}, {"wxzg", "E003"}, {"dqzt", "01"},   {"jjcd", "01"}};
         for (const auto& [field, value] : values)
             f.qryMain.setValue(QString::fromLatin1(field), QString::fromUtf8(value));
     }},
    {"供应商管理", 1110, "vendid", "01G0001", "SCM_Supplyer_product",
     [](forms::TfrmBaseGrid& f) -> db::Dataset& { return static_cast<admin::TfrmScmSuppler&>(f).qryProduct; },
     [](forms::TfrmBaseGrid& f) { f.spdQueryClick(); }, [](forms::TfrmBaseGrid&) {}},
};

class DocumentLinesTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kDocuments)));
    }
    // Leaves the form with the two-line document as its current record, the starting point of both
    // tests.
    std::unique_ptr<forms::TfrmBaseGrid> open(const Screen& s) {
        auto form = test::openMenuScreen<forms::TfrmBaseGrid>(*dm, s.node);
        // The empty pointer is handed back so that the caller's ASSERT_TRUE ends the test there,
        // before the query would use it.
        if (!form)
            return form;
        s.query(*form);
        EXPECT_TRUE(form->qryMain.locate({QString::fromLatin1(s.key)}, {QString::fromLatin1(s.document)}));
        return form;
    }
    // Reads the stored lines and not the form's dataset, each row as one text with all its
    // columns. Two readings are equal only if no cell has changed and no line came or went.
    QStringList lines(const Screen& s, const QString& number) {
        QStringList out;
        db::ResultSet rs;
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the table above; the document number is bound.
        EXPECT_DB(rs = dm->dbcon.select(QStringLiteral("select * from %1 where %2 = :k")
                                            .arg(QLatin1String(s.linesTable), QLatin1String(s.key)),
                                        {{QStringLiteral("k"), number}}));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << v.toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        // The select gives no order, so the rows are sorted to make two readings comparable.
        out.sort();
        return out;
    }
};

TEST_F(DocumentLinesTest, ANewDocumentShowsNoLinesAndLeavesTheOthersAsTheyAre) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.caption);
        auto form = open(s);
        ASSERT_TRUE(form);
        // The reference stays good through the steps below because the dataset belongs to the
        // form, which lives until the end of the pass.
        db::Dataset& shown = s.lines(*form);
        ASSERT_EQ(shown.recordCount(), 2);
        // Taken before the new document is begun. The same reading after the save must match it,
        // which would show a line moved to the new number or overwritten.
        const QStringList before = lines(s, QString::fromLatin1(s.document));
        ASSERT_EQ(before.size(), 2);

        form->spdAdd->click();
        ASSERT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
        EXPECT_TRUE(shown.isEmpty());
        // The number is there as soon as the record is added, before any save, so it can be used
        // to look for stray lines later.
        const QString number = form->qryMain.value(QString::fromLatin1(s.key)).toString().trimmed();
        EXPECT_FALSE(number.isEmpty());
        s.fill(*form);
        user->clear();
        form->spdSave->click();
        // Exactly one message is expected, so a complaint about a required field would fail here
        // too.
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
        EXPECT_FALSE(form->qryMain.editing());
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_TRUE(lines(s, number).isEmpty());
        EXPECT_EQ(lines(s, QString::fromLatin1(s.document)), before);

        // Going back to the old document must bring its two lines back to the screen, which shows
        // that they were put aside and not deleted.
        ASSERT_TRUE(form->qryMain.locate({QString::fromLatin1(s.key)}, {QString::fromLatin1(s.document)}));
        EXPECT_EQ(shown.recordCount(), 2);
    }
}

// A repair request takes lines before it is saved; dropping the request drops them.
TEST_F(DocumentLinesTest, ALineOfADroppedRequestGoesWithIt) {
    // Index 1 is the repair request, which the cast below relies on.
    const Screen& s = kScreens[1];
    auto form = open(s);
    ASSERT_TRUE(form);
    auto& request = static_cast<fleet::TfrmVfSheBeiBaoXiuDan&>(*form);
    form->spdAdd->click();
    const QString number = form->qryMain.value(QStringLiteral("bxdh")).toString().trimmed();
    // The line is added while the request itself is still in Insert state and has no stored
    // header.
    request.spdDNew->click();
    ASSERT_EQ(request.qryDetail.state(), db::Dataset::State::Insert);
    request.qryDetail.setValue(QStringLiteral("jcnr"), QStringLiteral("查油封"));
    request.spdDSave->click();
    ASSERT_EQ(lines(s, number).size(), 1);
    EXPECT_EQ(request.qryDetail.value(QStringLiteral("itemid")).toInt(), 1);

    // Cancelling has to do more than drop the edit buffer: it must also delete the line stored
    // above, or that line would be left without a header.
    form->spdCancel->click();
    EXPECT_TRUE(lines(s, number).isEmpty());
    EXPECT_EQ(dm->dbcon
                  .scalar(QStringLiteral("select count(*) from Vf_SbbxZd where bxdh = :k"),
                          {{QStringLiteral("k"), number}})
                  .toInt(),
              0);
    // Back on the request current before, with its own lines.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("bxdh")).toString(), QStringLiteral("BX1"));
    // The count on the screen and the count in the database are both checked, since the lines of
    // BX1 could be right in one and wrong in the other.
    EXPECT_EQ(request.qryDetail.recordCount(), 2);
    EXPECT_EQ(lines(s, QStringLiteral("BX1")).size(), 2);
}

}  // namespace
