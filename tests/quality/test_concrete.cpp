// The concrete specimens: the register's pick of the unconfirmed task sheets of a day, the cube
// test's load rule and strength conversions, and the impermeability test's pressure log (ids,
// saved report, deleted with it, another station's id, rights).
#include "framework/ui/chart.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbnavigator.h"
#include "quality/UQMAntiFilter.h"
#include "quality/UQMAntiPress.h"
#include "quality/UQMStrengthJudge.h"
#include "quality/UQMantiFold.h"
#include "quality/UQMconcreteSample.h"
#include "tests/quality/qualitytest.h"

#include <QToolButton>

using namespace torva;

namespace {

using quality::TfrmQMAntiFilter;
using quality::TfrmQMantiFold;
using quality::TfrmQMAntiPress;
using quality::TfrmQMconcreteSample;

// The four sheets separate the two conditions of the pick. Q9P1 with chk1 'N' and Q9P2 with chk1
// null both count as unconfirmed on 1 May; Q9P3 shares that day but is 'Y'; Q9P4 is 'N' but a day
// later. Each sheet left out therefore has one reason for it, so a wrong row in the list points at
// the condition that broke.
constexpr char16_t kSheets[] =
    uR"(insert into crm_customer (custid, longname) values ('Q9C', '青山建设');
insert into pd_shiph (compid, factid, shipid, shipdate, custid, engname, workpart, formulaid, stgid, slump, preQty, chk1) values
  ('01', '01', 'Q9P1', '20260501', 'Q9C', '青山花园', '基础', 'PB01', 'C30', '180', 12, 'N'),
  ('01', '01', 'Q9P2', '20260501', 'Q9C', '青山大桥', '桥墩', 'PB02', 'C40', '160', 8, null),
  ('01', '01', 'Q9P3', '20260501', 'Q9C', '已确认', '楼板', 'PB03', 'C25', '180', 6, 'Y'),
  ('01', '01', 'Q9P4', '20260502', 'Q9C', '次日', '楼板', 'PB04', 'C25', '180', 6, 'N');)";

// Shared base for the specimen tests: opens a screen by its menu caption with its list already
// queried, stores two specimens, and types into a field the way an operator does, ending with
// Enter.
class ConcreteTest : public test::QualityTest {
protected:
    // Returns null when the screen does not open. A gtest ASSERT cannot be used in a function that
    // returns a value, so each caller asserts the pointer before using it.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& caption, test::MenuRights rights = {}) {
        // The query runs before the screen is handed over because the tests add a record straight
        // away. A test that must see the dates a screen starts with calls openMenuScreen itself
        // and queries later.
        auto f = test::openMenuScreen<Screen>(*dm, caption, rights);
        if (f)
            f->spdQueryClick();
        return f;
    }
    // A specimen group of 2026-05-01 for the tests to pick.
    void specimen() {
        // Q9D2 is sampled a day after Q9D1, so a test set to either day has one specimen to find
        // and one to leave out. Both are stored at 09:00 while the tests enter midnight, so the
        // pick has to compare days and not moments.
        run(QStringLiteral(
            "insert into QS_HNTQYJL (DemoNo, QYRQ, RWDBH, GCMC, WTDW, GCBW, QDDJ, SKBH, PHBBH, SKCC) values "
            "('Q9D1', '2026-05-01 09:00:00', 'Q9P1', '青山花园', '青山建设', '基础', 'C30', 'SK1', 'PB01', "
            "'100*100*100'), ('Q9D2', '2026-05-02 09:00:00', 'Q9P4', '次日', '青山建设', '楼板', 'C25', "
            "'SK2', "
            "'PB04', '150*150*150')"));
    }
    // The cube computation is started by Enter in a load field. Filling the first two loads with
    // plain typing and the third with this helper therefore gives one computation per set of
    // three.
    static void typeEnter(QWidget* screen, QLineEdit* field, const QString& text) {
        type(field, text);
        pressEnter(screen, field);
    }
};

// Follows one register record from its defaults through the sheet pick to the save. The screen is
// opened without the fixture's helper so that the starting date can be checked before any query
// has run.
TEST_F(ConcreteTest, RegisterTakesAnUnconfirmedSheetOfItsDate) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kSheets)));
    auto f = test::openMenuScreen<TfrmQMconcreteSample>(*dm, QStringLiteral("混凝土取样记录"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bdate->value().date(), QDate::currentDate());
    // Moves the screen from today to the day of the sheets. The new record's number and dates are
    // expected to follow this date and not the clock: the number below starts with 01QY and then
    // 260501.
    f->bdate->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    EXPECT_TRUE(m.value(QStringLiteral("DemoNo")).toString().startsWith(QStringLiteral("01QY260501")));
    EXPECT_EQ(m.value(QStringLiteral("USR")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(m.value(QStringLiteral("FACTID")).toString(), QStringLiteral("01"));
    // Three separate date fields are filled from the screen's date when the record is added, and
    // just the day is compared, so a time of day in them does not matter.
    for (const char* day : {"PHRQ", "QYRQ", "QYSJ"})
        EXPECT_EQ(m.value(QString::fromLatin1(day)).toDateTime().date(), QDate(2026, 5, 1)) << day;

    // The dialog opens inside the button's click, so its handler must be in place beforehand. The
    // handler picks Q9P2 and also writes the list it was offered into this variable, which must
    // outlive the click.
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("shipid"), QStringLiteral("Q9P2"), &offered));
    f->btnShipidButton->click();
    // Newest first; the confirmed sheet and the next day's are not offered.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Q9P2"), QStringLiteral("Q9P1")}));
    // Left the register's field, right the value of sheet Q9P2. The values pass from differently
    // named columns: slump '160' arrives in TLD, preQty 8 in CHSL as "8", and the customer's long
    // name, reached through custid, in WTDW.
    const std::pair<const char*, const char*> taken[] = {
        {"RWDBH", "Q9P2"}, {"GCMC", "青山大桥"}, {"WTDW", "青山建设"}, {"GCBW", "桥墩"},
        {"PHBBH", "PB02"}, {"QDDJ", "C40"},      {"TLD", "160"},       {"CHSL", "8"}};
    for (const auto& [field, value] : taken)
        EXPECT_EQ(m.value(QString::fromLatin1(field)).toString(), QString::fromUtf8(value)) << field;
    // Drops what the dialog left behind, so the list compared after the save holds the messages of
    // the save alone.
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(f->qryMain.recordCount(), 1);
    // This test stores no staff itself; the ids rest on the data the fixture starts with. One
    // person must be in the list and two must be left out of it.
    const QStringList staff = columnValues(f->qryEmployee, QStringLiteral("empid"));
    EXPECT_TRUE(staff.contains(QStringLiteral("Q901")));
    EXPECT_FALSE(staff.contains(QStringLiteral("Q904")));
    EXPECT_FALSE(staff.contains(QStringLiteral("Q905")));
}

// Runs one open record through a table of loads and then through the three ways a computation can
// end early: a missing load, a void set and a grade without a number. Each part starts from the
// fields the previous one left, so the order of the parts matters.
TEST_F(ConcreteTest, CubeLoadRuleAndStrengths) {
    auto f = open<TfrmQMAntiPress>(QStringLiteral("混凝土抗压试验"));
    ASSERT_TRUE(f);
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    EXPECT_TRUE(m.value(QStringLiteral("BGBH")).toString().startsWith(QStringLiteral("01KY")));
    EXPECT_EQ(m.value(QStringLiteral("LQ")).toString(), QStringLiteral("28"));
    EXPECT_EQ(m.value(QStringLiteral("JCR")).toString(), QStringLiteral("0001"));
    struct Case {
        const char *size, *grade, *h1, *h2, *h3, *load, *strength, *converted, *percent;
    };
    // The loads are compared with the middle one. 600, 620, 640 lie within 15 % (93), so the mean
    // 620 counts: 620000 / 22500 gives 27.6, which is 92 % of C30. With 500, 600, 600 one load is
    // 100 away and the limit is 90, so the middle 600 replaces the mean. A 100 mm cube gives 62.0,
    // multiplied by 0.95 to 58.9. The product 31.0 x 0.95 = 29.45 is expected as 29.4, so changing
    // the rounding breaks that row.
    const Case cases[] = {
        {"150*150*150", "C30", "600", "620", "640", "620", "27.6", "27.6", "92"},
        {"100*100*100", "C30", "600", "620", "640", "620", "62.0", "58.9", "196"},
        {"150*150*150", "C30", "600", "610", "700", "637", "28.3", "28.3", "94"},
        {"150*150*150", "C30", "500", "600", "600", "600", "26.7", "26.7", "89"},
        {"150*150*150", "C25", "510", "600", "690", "600", "26.7", "26.7", "107"},  // exactly 15 % stays
        {"100*100*100", "C25", "300", "310", "320", "310", "31.0", "29.4", "118"},
        {"150*150*150", "C100", "2400", "2450", "2500", "2450", "108.9", "108.9", "109"},
        {"150*150*150", "C7.5", "150", "150", "150", "150", "6.7", "6.7", "89"},
        {"", "C30", "600", "620", "640", "620", "", "", ""},  // no size: the load result only
    };
    // The same record serves every row, so size and grade are set before the loads: the Enter in
    // the third field reads them. The last row has no size, and its three empty results also show
    // that the strengths of the row before it are cleared.
    for (const Case& c : cases) {
        m.setValue(QStringLiteral("SKCC"), QString::fromLatin1(c.size));
        m.setValue(QStringLiteral("QDDJ"), QString::fromLatin1(c.grade));
        type(f->HZ[0], QString::fromLatin1(c.h1));
        type(f->HZ[1], QString::fromLatin1(c.h2));
        typeEnter(f.get(), f->HZ[2], QString::fromLatin1(c.h3));
        EXPECT_EQ(f->PJHZ->text(), QString::fromLatin1(c.load)) << c.h1 << c.h3 << c.grade;
        EXPECT_EQ(f->QDDBZ->text(), QString::fromLatin1(c.strength)) << c.h1 << c.h3 << c.grade;
        EXPECT_EQ(f->ZHBZQD->text(), QString::fromLatin1(c.converted)) << c.h1 << c.h3 << c.grade;
        EXPECT_EQ(f->DDSJQD->text(), QString::fromLatin1(c.percent)) << c.h1 << c.h3 << c.grade;
    }
    // No row may have asked the void question. This is what tests the row at exactly 15 %: for
    // 510, 600, 690 the mean and the middle load are both 600, so the numbers alone could not tell
    // which branch ran.
    EXPECT_TRUE(user->texts().isEmpty());

    // A missing load empties the results and computes nothing.
    typeEnter(f.get(), f->HZ[2], QString());
    EXPECT_TRUE(f->PJHZ->text().isEmpty());

    // Both other loads beyond 15 %: the void question; 否 keeps the loads, 是 empties them.
    m.setValue(QStringLiteral("SKCC"), QStringLiteral("150*150*150"));
    // 15 % of the middle load 600 is 90. The load 500 is 100 below it and 720 is 120 above it, so
    // neither the mean nor the middle load may be used.
    type(f->HZ[0], QStringLiteral("500"));
    type(f->HZ[1], QStringLiteral("600"));
    user->answer(ui::mbNo);
    typeEnter(f.get(), f->HZ[2], QStringLiteral("720"));
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].text, QStringLiteral("有两组荷载值和中间荷载值差大于15%，作废?"));
    EXPECT_EQ(user->messages[0].caption, QStringLiteral("提示！"));
    EXPECT_EQ(f->HZ[0]->text(), QStringLiteral("500"));
    EXPECT_TRUE(f->PJHZ->text().isEmpty());
    // Enter alone, with no new text, asks again because the refusal kept the three loads. This
    // time the set is voided and the fields are emptied.
    user->answer(ui::mbYes);
    pressEnter(f.get(), f->HZ[2]);
    for (const QLineEdit* load : f->HZ) EXPECT_TRUE(load->text().isEmpty());
    EXPECT_TRUE(f->PJHZ->text().isEmpty());

    // A grade without a number stops on the conversion message after the load result.
    m.setValue(QStringLiteral("QDDJ"), QStringLiteral("CXX"));
    type(f->HZ[0], QStringLiteral("600"));
    type(f->HZ[1], QStringLiteral("620"));
    // Two void questions are still recorded; without clearing them the count of one message below
    // could not hold.
    user->clear();
    typeEnter(f.get(), f->HZ[2], QStringLiteral("640"));
    EXPECT_EQ(user->texts().size(), 1);
    EXPECT_EQ(f->PJHZ->text(), QStringLiteral("620"));
    EXPECT_TRUE(f->DDSJQD->text().isEmpty());
}

// Picks a specimen on two screens, each set to a different sampling day, so each specimen is once
// the right answer and once the row that must be missing. The second half also covers saving
// without a report number.
TEST_F(ConcreteTest, TestsPickTheSpecimensOfTheirSamplingDate) {
    specimen();
    auto f = open<TfrmQMAntiPress>(QStringLiteral("混凝土抗压试验"));
    ASSERT_TRUE(f);
    f->spdAddClick();
    // The pick is limited by the sampling date of the open record, not by the screen's query
    // range, so the date is entered before the button is pressed.
    f->qryMain.setValue(QStringLiteral("QYRQ"), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("DemoNO"), QStringLiteral("Q9D1"), &offered));
    f->lkpDemoNOButton->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9D1")});
    // Besides the project data, the cube size comes over from the specimen. It matters beyond
    // display, because the strength computation reads it from this record.
    const std::pair<const char*, const char*> taken[] = {
        {"DemoNO", "Q9D1"}, {"RWDBH", "Q9P1"}, {"GCMC", "青山花园"}, {"WTDW", "青山建设"},   {"GCBW", "基础"},
        {"QDDJ", "C30"},    {"SKBH", "SK1"},   {"PHBBH", "PB01"},    {"SKCC", "100*100*100"}};
    for (const auto& [field, value] : taken)
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), QString::fromUtf8(value)) << field;

    // The flexural test: no number is drawn, so the typed number is required.
    auto fold = open<TfrmQMantiFold>(QStringLiteral("混凝土抗折试验"));
    ASSERT_TRUE(fold);
    fold->spdAddClick();
    fold->qryMain.setValue(QStringLiteral("QYRQ"), QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    // The list variable is used again for the second dialog. The comparison below needs it to hold
    // that dialog's row alone, without Q9D1 from the first.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("DemoNO"), QStringLiteral("Q9D2"), &offered));
    fold->lkpDemoNOButton->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9D2")});
    EXPECT_EQ(fold->qryMain.value(QStringLiteral("GCMC")).toString(), QStringLiteral("次日"));
    user->clear();
    // A refused save leaves the record open with the picked data in it. Typing the number and
    // saving again therefore stores the same record, and the stored DemoNO Q9D2 shows that the
    // pick survived the refusal.
    fold->spdSaveClick();
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Warning);
    type(fold->edtBGBH, QStringLiteral("Q9KZ1"));
    user->clear();
    fold->spdSaveClick();
    EXPECT_EQ(stored(QStringLiteral("select DemoNO from QS_KZSY where BGBH = 'Q9KZ1'")).toString(),
              QStringLiteral("Q9D2"));
}

// Helpers for the pressure lines, which hang on a report by its number. Lines are entered through
// the navigator's own buttons, while the check of their ids reads the table, so what is compared
// is what was stored and not what the screen shows.
class PressureLog : public ConcreteTest {
protected:
    // Saves right after adding because the log takes no line before its report is stored. The
    // messages of that save remain recorded, so a test that compares messages clears them first.
    std::unique_ptr<TfrmQMAntiFilter> savedReport(test::MenuRights rights = {}) {
        auto f = open<TfrmQMAntiFilter>(QStringLiteral("混凝土抗渗试验"), rights);
        if (!f)
            return f;
        f->spdAddClick();
        f->spdSaveClick();
        return f;
    }
    QString report(TfrmQMAntiFilter& f) { return f.qryMain.value(QStringLiteral("BGBH")).toString(); }
    // Sets no id: the screen has to draw it between the append and the post. The values go into
    // the dataset directly, so the grid's cell editors play no part here.
    void addLine(TfrmQMAntiFilter& f, const QString& pressure) {
        f.navKSSYJL->btnAppend->click();
        f.qryKSSYJL.setValue(QStringLiteral("SYL"), pressure);
        f.qryKSSYJL.setValue(QStringLiteral("SSQK"), QStringLiteral("不渗水"));
        f.navKSSYJL->btnPost->click();
    }
    QStringList ids(const QString& bgbh) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(
            rs = dm->dbcon.select(QStringLiteral("select id from QS_KSSY_SYJL where bgbh = :b order by id"),
                                  {{QStringLiteral("b"), bgbh}}));
        for (const db::Row& row : rs.rows) out << row.at(0).toString();
        return out;
    }
};

// Takes one report through its whole life: two lines, a deletion, an edit, a collision with
// another station and finally the removal of the report. The expected ids build on each other from
// step to step.
TEST_F(PressureLog, LinesAreNumberedWithinTheirSavedReport) {
    auto f = savedReport();
    ASSERT_TRUE(f);
    const QString bgbh = report(*f);
    EXPECT_TRUE(bgbh.startsWith(QStringLiteral("01KS")));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("LQ")).toString(), QStringLiteral("28"));
    addLine(*f, QStringLiteral("0.1"));
    addLine(*f, QStringLiteral("0.2"));
    EXPECT_EQ(ids(bgbh), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(columnValues(f->qryKSSYJL, QStringLiteral("id")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Line 2 deleted: the next line is 2 again.
    ASSERT_TRUE(f->qryKSSYJL.locate({QStringLiteral("id")}, {2}));
    user->answer(ui::mbYes);
    f->navKSSYJL->deleteClick();
    addLine(*f, QStringLiteral("0.3"));
    EXPECT_EQ(ids(bgbh), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The ids read 1 and 2 both before and after, so they alone would also fit a deletion that did
    // nothing. The pressure 0.3 in place of 0.2 proves that number 2 belongs to the new line.
    EXPECT_EQ(stored(QStringLiteral("select SYL from QS_KSSY_SYJL where bgbh = :b and id = 2"),
                     {{QStringLiteral("b"), bgbh}})
                  .toString(),
              QStringLiteral("0.3"));
    // An edited line keeps its id.
    f->navKSSYJL->editClick();
    f->qryKSSYJL.setValue(QStringLiteral("BZ"), QStringLiteral("复核"));
    f->navKSSYJL->postClick();
    EXPECT_EQ(ids(bgbh), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // Another station took the drawn id: the line draws again.
    f->lineIdDrawn = [this](const QString& b, int id) {
        if (id == 3)
            run(QStringLiteral("insert into QS_KSSY_SYJL (bgbh, id, SYL) values (:b, 3, '0.9')"),
                {{QStringLiteral("b"), b}});
    };
    // The collision must be settled without a message to the user, so the record of messages has
    // to be empty before the line is added.
    user->clear();
    addLine(*f, QStringLiteral("0.4"));
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ids(bgbh), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4")}));
    f->lineIdDrawn = nullptr;

    // The report goes with its lines.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from QS_KSSY where BGBH = :b"), {{QStringLiteral("b"), bgbh}})
            .toInt(),
        0);
    EXPECT_TRUE(ids(bgbh).isEmpty());
}

// The time is typed into the log grid's cell through its mask and stored as HH:MM; an entry that
// is not a time of day leaves the stored time as it was.
TEST_F(PressureLog, TimeIsTypedThroughItsMaskAndStoredAsFiveCharacters) {
    auto f = savedReport();
    ASSERT_TRUE(f);
    // The screen is given a size and shown so that the grid lays out its cells and a real editor
    // can be opened in one of them.
    f->resize(900, 700);
    f->show();
    addLine(*f, QStringLiteral("0.1"));
    const QString bgbh = report(*f);
    const int column = f->tvKSSYJL->columnOfField(QStringLiteral("JYSJ"));
    ASSERT_GE(column, 0);
    EXPECT_EQ(f->tvKSSYJL->column(column).editor, ui::EditorKind::Time);
    // Typed without its colon, 0930 still lands on both sides of the mask's separator. 24:00 fits
    // the digits but is no time of day, and 9:7 leaves places unfilled, so both keep the 08:00 set
    // before the case. An emptied cell is a valid entry and stores null.
    const struct {
        const char* typed;
        const char* stored;  // nullptr: empty
    } cases[] = {{"0930", "09:30"}, {"23:59", "23:59"}, {"24:00", "08:00"}, {"9:7", "08:00"}, {"", nullptr}};
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        // Every case starts from 08:00, otherwise a refused entry could not be told from the value
        // of the case before. The update bypasses the screen, so the log is refreshed before it is
        // put into edit mode.
        run(QStringLiteral("update QS_KSSY_SYJL set JYSJ = '08:00' where bgbh = :b"),
            {{QStringLiteral("b"), bgbh}});
        f->navKSSYJL->refreshClick();
        f->navKSSYJL->editClick();
        const QModelIndex cell = f->tvKSSYJL->model()->index(f->tvKSSYJL->modelRowOf(0), column);
        f->tvKSSYJL->setCurrentIndex(cell);
        f->tvKSSYJL->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(f->tvKSSYJL->indexWidget(cell));
        ASSERT_TRUE(editor) << c.typed;
        EXPECT_EQ(editor->displayText(), QStringLiteral("08:00")) << c.typed;
        // With the whole text selected, the first key replaces it. The empty case has no key to
        // send, so Delete has to remove the selection.
        editor->selectAll();
        if (typed.isEmpty()) {
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(editor, &del);
        }
        // Keys are sent one at a time so that the mask sees each of them as it would from a
        // keyboard. For digits and the colon the Qt key code equals the character code, which is
        // why the character serves as both.
        for (const QChar ch : typed) {
            QKeyEvent key(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &key);
        }
        // Posts while the cell editor is still open, so the post itself has to fetch the text from
        // it. The value is then read from the table.
        f->navKSSYJL->postClick();
        const QVariant now = stored(QStringLiteral("select JYSJ from QS_KSSY_SYJL where bgbh = :b"),
                                    {{QStringLiteral("b"), bgbh}});
        if (c.stored)
            EXPECT_EQ(now.toString(), QString::fromLatin1(c.stored)) << c.typed;
        else
            EXPECT_TRUE(now.isNull()) << c.typed << " gave " << now.toString().toStdString();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);  // closes the editor
        QApplication::sendEvent(editor, &escape);
    }
}

// Tries to add a line in the two states in which a report is not stored: freshly added and
// cancelled. The dataset must also stay out of insert mode, since a refusal that left an empty
// line open would still get in the way.
TEST_F(PressureLog, LineOfAnUnsavedReportIsRefused) {
    auto f = open<TfrmQMAntiFilter>(QStringLiteral("混凝土抗渗试验"));
    ASSERT_TRUE(f);
    f->spdAddClick();
    user->clear();
    f->navKSSYJL->btnAppend->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先保存主表数据!")});
    EXPECT_NE(f->qryKSSYJL.state(), db::Dataset::State::Insert);
    // Cancelled, the report is gone and still takes no line.
    const QString bgbh = report(*f);
    f->spdCancelClick();
    user->clear();
    f->navKSSYJL->btnAppend->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先保存主表数据!")});
    EXPECT_TRUE(ids(bgbh).isEmpty());
}

// Compares a screen without add, edit and delete rights with one that has the default rights;
// without the second, buttons that are hidden for everybody would pass.
TEST_F(PressureLog, NavigatorFollowsTheRights) {
    test::MenuRights none;
    none.add = none.edit = none.remove = false;
    auto f = open<TfrmQMAntiFilter>(QStringLiteral("混凝土抗渗试验"), none);
    ASSERT_TRUE(f);
    // The screen is not shown in this test, so isVisible would be false for every button.
    // isVisibleTo tells whether the button would appear once the screen does.
    EXPECT_FALSE(f->navKSSYJL->btnAppend->isVisibleTo(f.get()));
    EXPECT_FALSE(f->navKSSYJL->btnEdit->isVisibleTo(f.get()));
    EXPECT_FALSE(f->navKSSYJL->btnDelete->isVisibleTo(f.get()));
    auto g = open<TfrmQMAntiFilter>(QStringLiteral("混凝土抗渗试验"));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->navKSSYJL->btnAppend->isVisibleTo(g.get()));
    EXPECT_TRUE(g->navKSSYJL->btnDelete->isVisibleTo(g.get()));
}

}  // namespace

namespace {

using quality::TfrmQMStrengthJudge;

// First makes sure that three screens open with an active list, then checks that the evaluation
// screen hides its editing buttons and that its chart follows both the date range and the order of
// the grid.
TEST_F(ConcreteTest, FormOnlyScreensOpenAndTheEvaluationChartsTheListedRows) {
    for (const char* caption : {"混凝土实体回弹", "混凝土坍落度抽检", "质量检查表"}) {
        auto f = open<forms::TfrmBaseGrid>(QString::fromUtf8(caption));
        ASSERT_TRUE(f) << caption;
        EXPECT_TRUE(f->qryMain.active()) << caption;
    }
    // Q9K2 lies exactly on the end date used below and Q9K3 six days after it, so the list shows
    // that the last day is included and that later rows are left out.
    run(
        QStringLiteral("insert into QS_KYSY (BGBH, SYRQ, QDDJ, ZHBZQD, DDSJQD) values "
                       "('Q9K1', '2026-05-01 00:00:00', 'C30', '27.6', '92'), "
                       "('Q9K2', '2026-05-03 00:00:00', 'C30', '31.5', '105'), "
                       "('Q9K3', '2026-05-09 00:00:00', 'C30', '33.0', '110')"));
    auto f = test::openMenuScreen<TfrmQMStrengthJudge>(*dm, QStringLiteral("强度统计评定"));
    ASSERT_TRUE(f);
    for (QToolButton* b : {f->spdAdd, f->spdEdit, f->spdDelete, f->spdRefresh, f->spdSave, f->spdCancel})
        EXPECT_FALSE(b->isVisibleTo(f.get())) << b->objectName().toStdString();
    EXPECT_TRUE(f->spdQuery->isVisibleTo(f.get()));
    EXPECT_FALSE(f->pnlMain->isVisibleTo(f.get()));
    f->bdate->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->edate->setValue(QDateTime(QDate(2026, 5, 3), QTime(0, 0)));
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("BGBH")),
              (QStringList{QStringLiteral("Q9K1"), QStringLiteral("Q9K2")}));
    // One category per listed row, with ZHBZQD, given here as text, plotted as a number.
    // Categories and values have to stay in the same order, or a strength would appear under
    // another report.
    EXPECT_EQ(f->chtStrength->categories(), (QStringList{QStringLiteral("Q9K1"), QStringLiteral("Q9K2")}));
    EXPECT_EQ(f->chtStrength->values(0), (std::vector<double>{27.6, 31.5}));
    // Sorting the grid runs no new query, so the reversed categories show that the chart is
    // redrawn from the order in the grid.
    f->gdtv->sortBy(1, Qt::DescendingOrder);
    EXPECT_EQ(f->chtStrength->categories(), (QStringList{QStringLiteral("Q9K2"), QStringLiteral("Q9K1")}));
}

}  // namespace
