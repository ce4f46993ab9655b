// A save and the write that follows from it are stored together or not at all: the contract
// change with its history record, a return line and a count line with their silos' stock, on every
// way the screen posts them. A test trigger makes the second write fail; then the first is not
// stored either, the message is shown and the row stays in edit with what was typed.
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "materials/UMMStockChk.h"
#include "materials/UMMback.h"
#include "sales/USDorder_Change.h"
#include "tests/materials/materialstest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace torva;

namespace {

// Contract HT01; returns R1, R2, R3 of May 2026 with one line each on S01, S02, S03; the May count
// K1 with its lines on S04, S05, S06, each counted at its book value.
constexpr char16_t kRows[] =
    uR"(insert into crm_customer (custid, longname, shortname, useing, compid) values ('C01', '甲建设工程公司', '甲建设', '1', '01');
insert into SD_Ordh (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, SendAddr, orddate, ordh38, placetype,
  ordh39, ordchk, closed) values
  ('HT01', '01', '01', '01', 'C01', '甲建设工程公司', '一号工程', '一号路', '20260510', '20270131', '01', '月底', 'Y', '0');
insert into MM_Stock (stkid, factid, stkname, matid, unit, curqty, onoff) values
  ('S01', '01', '1#仓', 'C1', 'T', 0, 'Y'), ('S02', '01', '2#仓', 'C1', 'T', 0, 'Y'), ('S03', '01', '3#仓', 'C1', 'T', 0, 'Y'),
  ('S04', '01', '4#仓', 'C1', 'T', 0, 'Y'), ('S05', '01', '5#仓', 'C1', 'T', 0, 'Y'), ('S06', '01', '6#仓', 'C1', 'T', 0, 'Y');
insert into MM_StkInit (initstkid, factid, stkid, matid, initqty, initStkdate) values
  ('Q1', '01', 'S01', 'C1', 100, '2026-05-01 08:00:00'), ('Q2', '01', 'S02', 'C1', 50, '2026-05-01 08:00:00'),
  ('Q3', '01', 'S03', 'C1', 30, '2026-05-01 08:00:00'), ('Q4', '01', 'S04', 'C1', 80, '2026-05-01 08:00:00'),
  ('Q5', '01', 'S05', 'C1', 60, '2026-05-01 08:00:00'), ('Q6', '01', 'S06', 'C1', 40, '2026-05-01 08:00:00');
insert into MM_BACK (BAKid, BakDate, vendid, factid) values ('R1', '2026-05-20 00:00:00', 'V1', '01'),
  ('R2', '2026-05-21 00:00:00', 'V1', '01'), ('R3', '2026-05-22 00:00:00', 'V1', '01');
insert into MM_BACKb (bakid, stkid, matid, BAKqty) values ('R1', 'S01', 'C1', 5), ('R2', 'S02', 'C1', 4),
  ('R3', 'S03', 'C1', 3);
insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, chktype) values ('K1', '01', '202605', '2026-05-28 10:00:00', '例行盘点');
insert into MM_StkChkB (Chkid, stkid, matid, accountqty, Chkqty, adqty) values ('K1', 'S04', 'C1', 80, 80, 0),
  ('K1', 'S05', 'C1', 60, 60, 0), ('K1', 'S06', 'C1', 40, 40, 0);)";

// Both trigger bodies raise this text and the test looks for it in the message shown, so a save
// that fails for some other reason does not pass as the planned failure.
const QString kAbort = QStringLiteral("测试中止写入");

// Gives the cases a database with known stock and a switch that makes one table refuse one kind of
// write. The trigger has a fixed name, so abortWrites must be followed by allowWrites on the same
// table before it is called again.
class SaveTogetherTest : public test::MaterialsTest {
protected:
    void SetUp() override {
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
        // The silos are inserted with curqty 0, so their stock has to be worked out from the
        // opening quantities and the returns before a case can compare it. S01 opens at 100 and
        // has 5 returned, which gives the 95 its case starts from; S04 has no difference in its
        // count and stays at 80.
        for (const char* s : {"S01", "S02", "S03", "S04", "S05", "S06"}) {
            db::StoredProc proc(dm->dbcon, QStringLiteral("MM_StockRefresh"));
            proc.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 20, db::ParamDir::Input,
                          QString::fromLatin1(s));
            EXPECT_DB(proc.execute());
        }
    }
    bool pg() const { return dm->dbcon.engine() == db::Engine::PostgreSQL; }
    // Every insert or update (event) of table fails with kAbort until allowWrites.
    void abortWrites(const QString& event, const QString& table) {
        // PostgreSQL needs a function for the trigger to call. allowWrites drops only the trigger
        // and leaves the function behind, so the function is written with "or replace" to let the
        // next case define it again.
        if (pg()) {
            EXPECT_DB(
                dm->dbcon.exec(QStringLiteral("create or replace function abort_for_test() returns trigger "
                                              "language plpgsql as $$ begin raise exception '%1'; end $$")
                                   .arg(kAbort)));
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral("create trigger abort_for_test before %1 on %2 for each row execute function "
                               "abort_for_test()")
                    .arg(event, table)));
        } else {
            // In SQLite, raise(abort) undoes only the failing statement and leaves an open
            // transaction open. The first write therefore disappears only if the code being tested
            // rolls it back itself.
            EXPECT_DB(
                dm->dbcon.exec(QStringLiteral("create trigger VuzDb.abort_for_test before %1 on %2 begin "
                                              "select raise(abort, '%3'); end")
                                   .arg(event, table, kAbort)));
        }
    }
    void allowWrites(const QString& table) {
        // PostgreSQL names a trigger within its table, so the drop must say which table; SQLite
        // names it within the schema, so table is not used there.
        EXPECT_DB(dm->dbcon.exec(pg() ? QStringLiteral("drop trigger abort_for_test on ") + table
                                      : QStringLiteral("drop trigger VuzDb.abort_for_test")));
    }
    QString text(const QString& sql) { return stored(sql).toString().trimmed(); }
    // The stock goes through a double, so a value the database returns as 95.000 reads "95" and
    // can be compared as plain text on both engines.
    QString silo(const char* stkid) {
        return QString::number(stored(QStringLiteral("select curqty from MM_Stock where stkid = :s"),
                                      {{QStringLiteral("s"), QString::fromLatin1(stkid)}})
                                   .toDouble());
    }
    // Moves a grid's cursor to the row showing text in column, as a click does.
    static void leaveFor(ui::GridTableView* view, int column, const QString& text) {
        // Rows are searched in the order shown and the first match wins. The text must therefore
        // belong to a row other than the one being edited, or the cursor would not leave it and
        // nothing would be posted.
        for (int r = 0; r < view->viewRowCount(); ++r)
            if (view->cellText(r, column) == text) {
                // cellText counts rows as the view shows them, while the index needs the model's
                // row, hence the conversion through modelRowOf.
                view->setCurrentIndex(view->model()->index(view->modelRowOf(r), column));
                return;
            }
        // This failure does not stop the test by itself; the loop's check for exactly one message
        // then ends it, because no save was attempted.
        ADD_FAILURE() << "no row shows " << text.toStdString();
    }
};

}  // namespace

TEST_F(SaveTogetherTest, SaveAndItsConsequenceAreStoredTogetherOnEveryPath) {
    // The forms live outside the cases because the type, save, kept and stored steps of one case
    // all work on the same open form. Opening a form again replaces the earlier one; change is
    // opened once and is still needed after the loop.
    std::unique_ptr<sales::TfrmSDorder_Change> change;
    std::unique_ptr<materials::TfrmMMback> back;
    std::unique_ptr<materials::TfrmMMStockChk> count;
    const auto openReturn = [&](const char* bakid) {
        back = open<materials::TfrmMMback>(QStringLiteral("退料作业"));
        ASSERT_TRUE(back);
        // The range must cover 20 to 22 May, the dates of R1 to R3, or the locate below finds
        // nothing.
        back->dtpBegin->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
        back->dtpEnd->setValue(QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
        back->spdQueryClick();
        ASSERT_TRUE(back->qryMain.locate({QStringLiteral("BAKid")}, {QString::fromLatin1(bakid)}));
    };
    // The header is edited first when its save is to post the line.
    const auto newReturnLine = [&](const char* bakid, const char* stkid, double qty, bool editHeader) {
        openReturn(bakid);
        if (editHeader)
            back->spdEditClick();
        // The new line is left unposted, so it exists only in the dataset until the case's save
        // step. It joins the return that openReturn made current.
        back->qryBAKb.append();
        back->qryBAKb.setValue(QStringLiteral("stkid"), QString::fromLatin1(stkid));
        back->qryBAKb.setValue(QStringLiteral("BAKqty"), qty);
    };
    // Joins the number of lines and the silo's stock, so one comparison covers both writes. Adding
    // 2 to R1 turns "1|95" into "2|93"; a line stored without its stock would read "2|95".
    const auto returnLine = [&](const char* bakid, const char* stkid) -> QString {
        return text(QStringLiteral("select count(*) from MM_BACKb where bakid = '%1'")
                        .arg(QLatin1String(bakid))) +
               u'|' + silo(stkid);
    };
    const auto countLine = [&](const char* stkid, double counted, bool editHeader) {
        count = open<materials::TfrmMMStockChk>(QStringLiteral("盘点作业"));
        ASSERT_TRUE(count);
        count->dtpMonth->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
        count->spdQueryClick();
        if (editHeader)
            count->spdEditClick();
        ASSERT_TRUE(count->qryStkChkB.locate({QStringLiteral("stkid")}, {QString::fromLatin1(stkid)}));
        // The row must be located before the button is clicked, since the edit applies to the
        // current row. The typed quantity then stays unposted for the save step.
        count->navStkChkB->btnEdit->click();
        count->qryStkChkB.setValue(QStringLiteral("Chkqty"), counted);
    };
    // Joins the counted quantity and the silo's stock. Each silo has a single count line in the
    // test rows, so stkid alone finds it.
    const auto counted = [&](const char* stkid) -> QString {
        return QString::number(stored(QStringLiteral("select Chkqty from MM_StkChkB where stkid = :s"),
                                      {{QStringLiteral("s"), QString::fromLatin1(stkid)}})
                                   .toDouble()) +
               u'|' + silo(stkid);
    };
    // Looks at the form's dataset rather than the database: a row that fell back to browsing, or
    // was reloaded with its old quantity, fails here.
    const auto countKept = [&](double typed) {
        return count->qryStkChkB.state() == db::Dataset::State::Edit &&
               count->qryStkChkB.value(QStringLiteral("Chkqty")).toDouble() == typed;
    };
    // A new line is still in Insert, not Edit, after a failed post.
    const auto returnKept = [&](double typed) {
        return back->qryBAKb.state() == db::Dataset::State::Insert &&
               back->qryBAKb.value(QStringLiteral("BAKqty")).toDouble() == typed;
    };

    struct Case {
        const char* what;
        QString event, table;  // of the second write
        // type leaves the input unsaved, and save runs twice, first against the trigger and then
        // without it, so it must work again from the state the failure left.
        std::function<void()> type, save;
        std::function<bool()> kept;
        std::function<QString()> stored;
        // Both are in the form that stored returns, with the first write's value before the bar
        // and the second's after it.
        QString before, after;
    };
    // Each case has its own contract, return or silo, so what one case stores does not shift the
    // starting figures of a later one. The deletion case has no typed row to keep; it checks
    // instead that the line is back in the dataset, and its stock goes from 27 to 30 once the 3
    // returned are taken off.
    const Case cases[] = {
        {"contract change with a reason, saved", QStringLiteral("insert"), QStringLiteral("sd_Ordhtx"),
         [&] {
             change = open<sales::TfrmSDorder_Change>(QStringLiteral("合同变更管理"));
             ASSERT_TRUE(change);
             change->edtOrdid->setText(QStringLiteral("HT01"));
             change->spdQueryClick();
             change->spdEditClick();
             change->qryMain.setValue(QStringLiteral("EngName"), QStringLiteral("一号工程二期"));
             change->memReason->setPlainText(QStringLiteral("工程改名"));
         },
         [&] { change->spdSave->click(); },
         [&] {
             return change->qryMain.editing() &&
                    change->qryMain.value(QStringLiteral("EngName")).toString() ==
                        QStringLiteral("一号工程二期");
         },
         [&]() -> QString {
             // History rows are counted by the reason typed, so a result of 1 also shows that the
             // failed try left no row and the second try wrote just one.
             return text(QStringLiteral("select EngName from SD_Ordh where ordid = 'HT01'")) + u'|' +
                    text(QStringLiteral("select count(*) from sd_Ordhtx where otxmemo = '工程改名'"));
         },
         QStringLiteral("一号工程|0"), QStringLiteral("一号工程二期|1")},
        {"return line, leaving the row", QStringLiteral("update"), QStringLiteral("MM_Stock"),
         [&] { newReturnLine("R1", "S01", 2, false); },
         [&] { leaveFor(back->gdtvBAKb, 1, QStringLiteral("C1")); }, [&] { return returnKept(2); },
         [&] { return returnLine("R1", "S01"); }, QStringLiteral("1|95"), QStringLiteral("2|93")},
        {"return line, the header's save", QStringLiteral("update"), QStringLiteral("MM_Stock"),
         [&] { newReturnLine("R2", "S02", 1, true); }, [&] { back->spdSave->click(); },
         [&] { return returnKept(1); }, [&] { return returnLine("R2", "S02"); }, QStringLiteral("1|46"),
         QStringLiteral("2|45")},
        {"return line deleted", QStringLiteral("update"), QStringLiteral("MM_Stock"),
         [&] { openReturn("R3"); }, [&] { forms::runHandler([&] { back->qryBAKb.remove(); }); },
         [&] { return back->qryBAKb.recordCount() == 1; }, [&] { return returnLine("R3", "S03"); },
         QStringLiteral("1|27"), QStringLiteral("0|30")},
        {"count line, its navigator", QStringLiteral("update"), QStringLiteral("MM_Stock"),
         [&] { countLine("S04", 78, false); }, [&] { count->navStkChkB->btnPost->click(); },
         [&] { return countKept(78); }, [&] { return counted("S04"); }, QStringLiteral("80|80"),
         QStringLiteral("78|78")},
        {"count line, leaving the row", QStringLiteral("update"), QStringLiteral("MM_Stock"),
         [&] { countLine("S05", 61, false); },
         [&] { leaveFor(count->gdtvStkChkB, 0, QStringLiteral("S04")); }, [&] { return countKept(61); },
         [&] { return counted("S05"); }, QStringLiteral("60|60"), QStringLiteral("61|61")},
        {"count line, the header's save", QStringLiteral("update"), QStringLiteral("MM_Stock"),
         [&] { countLine("S06", 39.5, true); }, [&] { count->spdSave->click(); },
         [&] { return countKept(39.5); }, [&] { return counted("S06"); }, QStringLiteral("40|40"),
         QStringLiteral("39.5|39.5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.type();
        // Confirms the starting figures and that typing alone has stored nothing.
        ASSERT_EQ(c.stored(), c.before);
        // The trigger is added after type, so that only the save can run into it.
        abortWrites(c.event, c.table);
        // Messages from opening and typing are dropped, so the count below belongs to the save
        // alone.
        user->clear();
        c.save();
        // Exactly one message is required: none would mean the failure was swallowed, two that it
        // was reported at more than one level.
        ASSERT_EQ(user->messages.size(), 1u) << user->texts().join(u'|').toStdString();
        EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")));
        EXPECT_TRUE(user->messages[0].text.contains(kAbort)) << user->messages[0].text.toStdString();
        // The main check: the first write had already been made when the second failed, yet the
        // database reads as before.
        EXPECT_EQ(c.stored(), c.before);
        EXPECT_TRUE(c.kept());

        allowWrites(c.table);
        user->clear();
        // The same save is repeated without typing anything again, which shows that the kept row
        // is still usable and not merely displayed.
        c.save();
        // Only error messages are ruled out here; a successful save may show others.
        EXPECT_TRUE(user->texts().filter(QStringLiteral("产生异常")).isEmpty())
            << user->texts().join(u'|').toStdString();
        EXPECT_EQ(c.stored(), c.after);
    }
    // The reason went with the change it was recorded for.
    EXPECT_TRUE(change->memReason->toPlainText().isEmpty());
}
