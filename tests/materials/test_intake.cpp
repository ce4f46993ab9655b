// Raw-material intake: the confirmation with its order totals and silo stock, the truck intake
// over a weighbridge standing in as a pseudo-terminal, the ship intake's net, the confirmation
// screen's tick and the test requests.
#include "framework/core/inifile.h"
#include "framework/db/storedproc.h"
#include "framework/lib/pondlink.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "materials/UMMimpPond.h"
#include "materials/UMMinBoat.h"
#include "materials/UMMinConfirm.h"
#include "materials/UMMsywt.h"
#include "materials/materialspub.h"
#include "tests/materials/materialstest.h"
#include "tests/support/indicator.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace torva;

namespace {

using torva::test::Indicator;
using torva::test::waitFor;

// Both silos hold C1 and start at 0, so the stock read later comes from the intakes alone. B1 and
// B2 differ only in closed, 0 against null, which decides whether the confirmation screen offers
// them.
constexpr char16_t kRows[] =
    uR"(insert into scm_Supplyer (compid, vendid, shortname, vendType, useing) values ('01', 'V1', '青山水泥', '原料', '1');
insert into MM_Stock (stkid, factid, stkname, matid, curqty, onoff) values
  ('S01', '01', '1#水泥仓', 'C1', 0, 'Y'), ('S02', '01', '2#水泥仓', 'C1', 0, 'Y');
insert into MM_BuyApply (Buyid, factid, vendid, matid, matName, buyQty, matPrice, tranPrice, chk, closed) values
  ('B1', '01', 'V1', 'C1', '水泥', 100, 400, 20, 1, 0), ('B2', '01', 'V1', 'C1', '水泥', 100, 400, 20, 1, null);)";

// An intake starts unconfirmed with chk N. Its lines all go to silo S01, and priorId ties a line
// to its purchase order.
constexpr char16_t kIntakeSql[] =
    uR"(insert into MM_IMP (IMPid, IMPdate, IMPtype, factid, vendid, matid, chk) values (:id, :day, '01', '01', 'V1', 'C1', 'N'))";
constexpr char16_t kLineSql[] =
    uR"(insert into MM_IMPb (impid, stkid, factqty, priorId) values (:id, 'S01', :qty, :buyid))";

class IntakeTest : public test::MaterialsTest {
protected:
    void SetUp() override {
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
    }
    // Stores a header with one line for each pair of quantity and order number. A null order
    // number makes a line that is tied to no order, the case the confirmation refuses. The default
    // day is worked out at each call, so it is the current time.
    void intake(const QString& id, std::initializer_list<std::pair<double, QVariant>> lines,
                const QDateTime& day = QDateTime::currentDateTime()) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kIntakeSql),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("day"), day}}));
        for (const auto& [qty, buyid] : lines)
            EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kLineSql), {{QStringLiteral("id"), id},
                                                                    {QStringLiteral("qty"), qty},
                                                                    {QStringLiteral("buyid"), buyid}}));
    }
    // MM_IMPConfirm; the refusal's text, empty when it ran.
    QString confirm(const QString& id, const char* chk) {
        // Calls the procedure directly, without a screen, with Y to confirm and N to withdraw.
        db::StoredProc proc(dm->dbcon, QStringLiteral("MM_IMPConfirm"));
        proc.addParam(QStringLiteral("@impid"), db::ParamType::Text, 30, db::ParamDir::Input, id);
        proc.addParam(QStringLiteral("@chk"), db::ParamType::Text, 1, db::ParamDir::Input,
                      QString::fromLatin1(chk));
        proc.addParam(QStringLiteral("@updid"), db::ParamType::Text, 10, db::ParamDir::Input,
                      QStringLiteral("0001"));
        // Only DbError becomes a returned text, so a test can compare the refusal with an expected
        // message. Any other exception reaches the test framework as a failure.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // Reads the received quantity and the two received costs that the procedure keeps on the
    // order. The small tolerance allows for sums of decimal fractions in floating point.
    void expectOrder(const char* buyid, double qty, double matCost, double tranCost) {
        db::ResultSet r;
        EXPECT_DB(
            r = dm->dbcon.select(
                QStringLiteral("select recQty, recMatCost, recTranCost from MM_BuyApply where Buyid = :b"),
                {{QStringLiteral("b"), QString::fromLatin1(buyid)}}));
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_NEAR(r.rows[0][0].toDouble(), qty, 1e-9) << buyid;
        EXPECT_NEAR(r.rows[0][1].toDouble(), matCost, 1e-9) << buyid;
        EXPECT_NEAR(r.rows[0][2].toDouble(), tranCost, 1e-9) << buyid;
    }
    // A null stock would also read as 0 here, as would a silo number that does not exist.
    double silo(const char* stkid) {
        return stored(QStringLiteral("select curqty from MM_Stock where stkid = :s"),
                      {{QStringLiteral("s"), QString::fromLatin1(stkid)}})
            .toDouble();
    }
    // The flag is trimmed so that padding in the column does not upset the comparison.
    QString chkOf(const QString& id) {
        return stored(QStringLiteral("select chk from MM_IMP where IMPid = :i"), {{QStringLiteral("i"), id}})
            .toString()
            .trimmed();
    }
};

TEST_F(IntakeTest, ConfirmationKeepsOrderTotalsAndSiloStockAndWithdrawalUndoesThem) {
    intake(QStringLiteral("I1"), {{30.32, QStringLiteral("B1")}, {29.68, QStringLiteral("B1")}});
    intake(QStringLiteral("I2"), {{10, QStringLiteral("B1")}, {5, QVariant()}});
    // One line of I2 has no order, and that refuses the whole intake. Its other line of 10 must
    // not be booked either: B1 stands at 60 after I1 is confirmed, not at 70.
    EXPECT_EQ(confirm(QStringLiteral("I2"), "Y"), QStringLiteral("明细表中有采购单号为空，不能确认！"));
    EXPECT_EQ(chkOf(QStringLiteral("I2")), QStringLiteral("N"));

    EXPECT_EQ(confirm(QStringLiteral("I1"), "Y"), QString());
    EXPECT_EQ(chkOf(QStringLiteral("I1")), QStringLiteral("Y"));
    // The two lines add up to 30.32 + 29.68 = 60. At B1's prices that makes 60 × 400 = 24000 for
    // material and 60 × 20 = 1200 for transport.
    expectOrder("B1", 60, 24000.00, 1200.00);
    EXPECT_NEAR(silo("S01"), 60, 1e-9);

    EXPECT_EQ(confirm(QStringLiteral("I1"), "N"), QString());
    EXPECT_EQ(chkOf(QStringLiteral("I1")), QStringLiteral("N"));
    // Withdrawal takes off exactly what the confirmation had added, so the totals and the silo are
    // back at their starting value.
    expectOrder("B1", 0, 0, 0);
    EXPECT_NEAR(silo("S01"), 0, 1e-9);

    // A closed month of the plant refuses both ways.
    run(QStringLiteral(
            "insert into SYS_CloseAccount (factid, cayymm, syscode, closed) values ('01', '%1', 'MM', '1')")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMM"))));
    // The intake is dated now and the closing row carries the current month for plant 01, so the
    // two match. The flag must still be N after the refusal.
    EXPECT_EQ(confirm(QStringLiteral("I1"), "Y"), QString::fromUtf16(materials::kMonthClosed));
    EXPECT_EQ(chkOf(QStringLiteral("I1")), QStringLiteral("N"));
}

TEST_F(IntakeTest, TruckIsWeighedThroughTheWeighbridgeAndItsNetStoredAtSave) {
    Indicator indicator;
    ASSERT_TRUE(indicator.ok());
    const QString iniPath = folder() + QStringLiteral("/pond.ini");
    // The row in MM_pond names port 3, and this entry points COM3 to the pseudo-terminal of the
    // indicator. The existing row of the plant is deleted first, which leaves one set of port
    // settings.
    core::IniFile(iniPath).writeString(QStringLiteral("MSCOMM"), QStringLiteral("COM3"), indicator.path());
    run(QStringLiteral(
        "delete from MM_pond where FactID = '01'; "
        "insert into MM_pond (FactID, pondname, port, rate, parity, begbit, endbit, inputmode, bits, "
        "flag, seq) values ('01', '地磅', '3', '9600', 'N', '8', '1', 'Text', '7', '=', '正')"));

    auto f = open<materials::TfrmMMimpPond>(QStringLiteral("磅房进货作业"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->btnOpen->text(), QStringLiteral("开启地磅连线"));
    EXPECT_EQ(f->btnClose->text(), QStringLiteral("关闭地磅连线"));
    // The path has to be set before the open button is clicked, because opening the port needs the
    // COM3 entry.
    f->pond->setIniPath(iniPath);
    f->btnOpen->click();
    ASSERT_TRUE(f->pond->isOpen()) << qPrintable(user->texts().join(QLatin1Char('|')));
    // The reading arrives asynchronously, so each step waits until the label shows it before a
    // button uses it. The label drops needless zeros: 045.62 is shown as 45.62 and 015.30 as 15.3.
    const auto weigh = [&](const char* frame, const char* shown) {
        indicator.send(frame);
        ASSERT_TRUE(waitFor([&] { return f->lblshow->text() == QLatin1String(shown); })) << frame;
    };
    weigh("ST,GS,=045.62kg", "45.62");
    indicator.send("=12.340");  // seven characters: nothing changes
    // The condition is never true, so this waits out the full 300 milliseconds and gives the short
    // frame time to arrive. Checking at once would prove nothing.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(f->lblshow->text(), QStringLiteral("45.62"));

    f->spdQueryClick();
    f->spdAddClick();
    f->qryMain.setValue(QStringLiteral("vendid"), QStringLiteral("V1"));
    f->qryMain.setValue(QStringLiteral("matid"), QStringLiteral("C1"));
    const QString number = f->qryMain.value(QStringLiteral("IMPid")).toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("01JH"))) << number.toStdString();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("IMPtype")).toString(), QStringLiteral("01"));
    // The header is saved before the lines are appended. The test stops if the header is still in
    // edit, since the weighing steps build on it.
    f->spdSaveClick();
    ASSERT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    user->clear();

    // Appends a line with everything but the weights, which are left to the buttons. The discount
    // is checked before anything is set, so its 0 is the default of a new line.
    const auto newLine = [&](const char* plate) {
        f->qryIMPb.append();
        EXPECT_DOUBLE_EQ(f->qryIMPb.value(QStringLiteral("discount")).toDouble(), 0);
        f->qryIMPb.setValue(QStringLiteral("stkid"), QStringLiteral("S01"));
        f->qryIMPb.setValue(QStringLiteral("ShipCarID"), QString::fromUtf8(plate));
        f->qryIMPb.setValue(QStringLiteral("VendShipid"), QStringLiteral("FH1"));
        f->qryIMPb.setValue(QStringLiteral("ShipQty"), 30);
    };
    const auto net = [&] { return f->qryIMPb.value(QStringLiteral("factqty")).toDouble(); };

    // Gross then tare with the default discount 0: the net stays the gross until its button.
    newLine("浙A1");
    // The gross button takes the 45.62 on the label, sets the net to the same value and stamps
    // inTime. The tare button below stamps outTime.
    f->colRecQtyPropertiesButtonClick();
    EXPECT_NEAR(net(), 45.62, 1e-9);
    EXPECT_FALSE(f->qryIMPb.value(QStringLiteral("inTime")).isNull());
    weigh("ST,GS,=015.30kg", "15.3");
    f->colCarQtyPropertiesButtonClick();
    EXPECT_NEAR(net(), 45.62, 1e-9);
    EXPECT_FALSE(f->qryIMPb.value(QStringLiteral("outTime")).isNull());
    // Only the net button takes the tare off here: 45.62 − 15.30 = 30.32.
    f->colFactqtyPropertiesButtonClick();
    EXPECT_NEAR(net(), 30.32, 1e-9);
    // Gross again after the tare: discount 0, net the gross.
    weigh("ST,GS,=046.00kg", "46");
    f->qryIMPb.setValue(QStringLiteral("discount"), 0.5);
    // The tare of 15.3 is still in the line, yet the new gross clears the typed discount and makes
    // the net 46.00 again.
    f->colRecQtyPropertiesButtonClick();
    EXPECT_DOUBLE_EQ(f->qryIMPb.value(QStringLiteral("discount")).toDouble(), 0);
    EXPECT_NEAR(net(), 46.00, 1e-9);
    // The line is dropped unsaved, so it cannot mix with the next ones.
    f->qryIMPb.cancel();

    // Saved without the net button: the save takes the tare off.
    weigh("ST,GS,=045.62kg", "45.62");
    newLine("浙A2");
    f->colRecQtyPropertiesButtonClick();
    weigh("ST,GS,=015.30kg", "15.3");
    f->colCarQtyPropertiesButtonClick();
    // The net still stands at the gross of 45.62 when the line is posted. The stored row, found by
    // its plate, must hold 45.62 − 15.30 = 30.32.
    EXPECT_DB(f->qryIMPb.post());
    EXPECT_NEAR(stored(QStringLiteral("select factqty from MM_IMPb where ShipCarID = :p"),
                       {{QStringLiteral("p"), QStringLiteral("浙A2")}})
                    .toDouble(),
                30.32, 1e-9);

    // A typed discount before the tare: the tare button takes both off.
    weigh("ST,GS,=045.62kg", "45.62");
    newLine("浙A3");
    f->colRecQtyPropertiesButtonClick();
    // The discount is typed after the gross, because the gross button would set it back to 0. With
    // a discount present the tare button works out the net itself: 45.62 − 15.30 − 0.5 = 29.82.
    f->qryIMPb.setValue(QStringLiteral("discount"), 0.5);
    weigh("ST,GS,=015.30kg", "15.3");
    f->colCarQtyPropertiesButtonClick();
    EXPECT_NEAR(net(), 29.82, 1e-9);
    // Without a delivery-note number the line is refused and stays in edit.
    f->qryIMPb.setValue(QStringLiteral("VendShipid"), QVariant());
    // The refusal comes as an exception from post, and the line stays open for correction. It then
    // needs an explicit cancel before the screen is closed.
    EXPECT_THROW(f->qryIMPb.post(), db::RefusedError);
    EXPECT_TRUE(f->qryIMPb.editing());
    f->qryIMPb.cancel();

    // Closing the screen releases the port.
    f->close();
    lib::PondLink other;
    // The second link reads the same COM3 entry, so it competes for the very port the screen had
    // open.
    other.setIniPath(iniPath);
    EXPECT_TRUE(other.openPort(dm->dbcon, dm->FactID)) << qPrintable(user->texts().join(QLatin1Char('|')));
}

// The 取数 buttons of gross and tare take the reading whether or not MM_EDIT_POND lets the
// weights be typed; only with it on does the cell take typed text.
TEST_F(IntakeTest, WeightButtonsTakeTheReadingWhetherOrNotWeightsAreTyped) {
    intake(QStringLiteral("I1"), {{40, QStringLiteral("B1")}});
    for (const bool typed : {false, true}) {
        // The parameter is written before the screen is opened, and each pass opens a new screen,
        // so no setting carries over from the pass before.
        run(QStringLiteral("update VuzSys.SYS_Parm set pValue1 = '%1' where pEnName = 'MM_EDIT_POND'")
                .arg(typed ? 1 : 0));
        auto f = open<materials::TfrmMMimpPond>(QStringLiteral("磅房进货作业"));
        ASSERT_TRUE(f);
        f->spdQueryClick();
        ASSERT_EQ(f->qryIMPb.recordCount(), 1);
        for (const auto& [field, reading] : {std::pair{"recqty", 45.62}, std::pair{"CarQty", 15.3}}) {
            // The label is filled directly, so this test needs no port: the buttons take whatever
            // the label shows.
            f->lblshow->setText(QString::number(reading));
            // A row of the grid need not have the number of its record, so modelRowOf translates
            // record 0 into the model's row.
            const QModelIndex at = f->gdtvIMPb->model()->index(
                f->gdtvIMPb->modelRowOf(0), f->gdtvIMPb->columnOfField(QString::fromLatin1(field)));
            f->gdtvIMPb->setCurrentIndex(at);
            // The dataset is put into edit before the cell's editor opens. The editor is then
            // fetched by its cell to reach the text field and the button inside it.
            f->qryIMPb.edit();
            f->gdtvIMPb->edit(at);
            QWidget* editor = f->gdtvIMPb->indexWidget(at);
            ASSERT_TRUE(editor) << field << " typed " << typed;
            auto* button = editor->findChild<QToolButton*>(QStringLiteral("btnEdit"));
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), QStringLiteral("取数"));
            // The setting changes only whether the text field is read-only. The button below has
            // to deliver the reading in both passes.
            EXPECT_EQ(editor->findChild<QLineEdit*>()->isReadOnly(), !typed) << field;
            button->click();
            EXPECT_NEAR(f->qryIMPb.value(QString::fromLatin1(field)).toDouble(), reading, 1e-9) << field;
        }
        // Cancelling drops both readings, so the second pass starts again from the stored line.
        f->qryIMPb.cancel();
    }
}

TEST_F(IntakeTest, ShipLineStoresDeliveryQuantityTimesFactorWhicheverCameFirst) {
    auto f = open<materials::TfrmMMinBoat>(QStringLiteral("船运进货作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("DeliverType")).toString(), QStringLiteral("02"));
    f->qryMain.setValue(QStringLiteral("vendid"), QStringLiteral("V1"));
    f->qryMain.setValue(QStringLiteral("matid"), QStringLiteral("C1"));
    f->spdSaveClick();
    ASSERT_FALSE(f->qryMain.editing());
    // The two passes set the silo before and after quantity and factor. Both must end at 100 ×
    // 0.98 = 98, so the net may not depend on the order of entry. On this screen discount
    // multiplies, while the truck screen subtracts it.
    for (const bool siloFirst : {true, false}) {
        f->qryIMPb.append();
        if (siloFirst)
            f->qryIMPb.setValue(QStringLiteral("stkid"), QStringLiteral("S02"));
        f->qryIMPb.setValue(QStringLiteral("ShipQty"), 100);
        f->qryIMPb.setValue(QStringLiteral("discount"), 0.98);
        if (!siloFirst) {
            f->qryIMPb.setValue(QStringLiteral("stkid"), QStringLiteral("S02"));
            // With the silo set last, the net and the supplier taken from the header are already
            // in the line before it is posted.
            EXPECT_NEAR(f->qryIMPb.value(QStringLiteral("factqty")).toDouble(), 98, 1e-9);
            EXPECT_EQ(f->qryIMPb.value(QStringLiteral("ShipVendid")).toString(), QStringLiteral("V1"));
        }
        f->qryIMPb.setValue(QStringLiteral("ShipCarID"),
                            siloFirst ? QStringLiteral("船1") : QStringLiteral("船2"));
        f->qryIMPb.setValue(QStringLiteral("VendShipid"), QStringLiteral("FH"));
        EXPECT_DB(f->qryIMPb.post());
    }
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_IMPb where factqty = 98")).toInt(), 2);

    f->qryIMPb.append();
    for (const auto& [field, value] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"stkid", QStringLiteral("S02")},
                                                                 {"ShipQty", 10},
                                                                 {"ShipCarID", QStringLiteral("船3")},
                                                                 {"VendShipid", QStringLiteral("FH")}})
        f->qryIMPb.setValue(QString::fromLatin1(field), value);
    // The exception is caught by hand because its message is compared as well. ADD_FAILURE covers
    // the case that post returns without refusing.
    try {
        f->qryIMPb.post();
        ADD_FAILURE() << "a factor of 0 was saved";
    } catch (const db::RefusedError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(materials::kShipFactorMissing));
    }
    f->qryIMPb.cancel();

    // Deleting the header takes its lines.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_IMPb")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_IMP")).toInt(), 0);
}

TEST_F(IntakeTest, ConfirmationTickIsRefusedForAnUntiedLineAndNeedsTheEditRight) {
    intake(QStringLiteral("I1"), {{30.32, QStringLiteral("B1")}, {29.68, QStringLiteral("B1")}});
    intake(QStringLiteral("I2"), {{10, QStringLiteral("B1")}, {5, QVariant()}});
    // Selects the intake, runs the cell-click handler and ticks the first column. The handler is
    // called by hand because locate moves the record without a click. The result of setData is not
    // checked, since the helper also serves the intake whose tick is refused.
    const auto tick = [](materials::TfrmMMinConfirm& f, const QString& id) {
        ASSERT_TRUE(f.qryMain.locate({QStringLiteral("IMPid")}, {id}));
        f.gdtvCellClick();
        QAbstractItemModel* model = f.gdtv->model();
        const QModelIndex at = model->index(f.qryMain.recNo(), 0);
        ASSERT_TRUE(model->flags(at) & Qt::ItemIsEditable);
        model->setData(at, QStringLiteral("1"), Qt::EditRole);
    };
    {
        auto f = open<materials::TfrmMMinConfirm>(QStringLiteral("进货确认作业"));
        ASSERT_TRUE(f);
        f->spdQueryClick();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("IMPid")).size(), 2);
        // The order list offers only orders whose closing flag is 0.
        ASSERT_TRUE(f->qryMain.locate({QStringLiteral("IMPid")}, {QStringLiteral("I2")}));
        f->gdtvCellClick();
        // B2 is approved too, but its closed is null rather than 0, so only B1 is offered.
        EXPECT_EQ(columnValues(f->qryOrder, QStringLiteral("Buyid")), QStringList{"B1"});
        tick(*f, QStringLiteral("I2"));
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("明细表中有采购单号为空，不能确认！")});
        EXPECT_EQ(chkOf(QStringLiteral("I2")), QStringLiteral("N"));
        // After the refusal the row must not stay in edit, otherwise the next tick would start
        // with an unfinished change.
        EXPECT_FALSE(f->qryMain.editing());
        tick(*f, QStringLiteral("I1"));
        EXPECT_EQ(chkOf(QStringLiteral("I1")), QStringLiteral("Y"));
        expectOrder("B1", 60, 24000.00, 1200.00);
        EXPECT_NEAR(silo("S01"), 60, 1e-9);
        // Once the intake is confirmed its lines are locked, since the order totals and the silo
        // already count them.
        EXPECT_FALSE(f->gdtvIMPb->isEnabled());
    }
    // The same screen without the edit right still lists the intakes, but the tick cell of its
    // first row cannot be changed.
    auto readOnly = open<materials::TfrmMMinConfirm>(QStringLiteral("进货确认作业"), false);
    ASSERT_TRUE(readOnly);
    readOnly->spdQueryClick();
    QAbstractItemModel* model = readOnly->gdtv->model();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(IntakeTest, TestRequestTakesTheIntakeAndListsOnlyItsDay) {
    intake(QStringLiteral("I1"), {{30, QStringLiteral("B1")}});
    run(QStringLiteral("insert into QS_SYWTD (WTBH, WTRQ) values ('OLD', '2020-01-01 09:00:00')"));
    auto f = open<materials::TfrmMMsywt>(QStringLiteral("原材试验委托单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // The stored request belongs to another day and must not be listed, so the list starts empty.
    EXPECT_TRUE(f->qryMain.isEmpty());
    f->spdAddClick();
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("WTBH")).toString().startsWith(QStringLiteral("01WT")));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("FACTID")).toString(), QStringLiteral("01"));
    // The script picks I1 by its key when the lookup opens. One choice then fills the intake
    // number, the material and the supplier of the request.
    user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("IMPid"), QStringLiteral("I1")));
    f->btnImpidButton->click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("IMPORTID")).toString(), QStringLiteral("I1"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("matID")).toString(), QStringLiteral("C1"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Vendid")).toString(), QStringLiteral("V1"));
    EXPECT_EQ(f->qrySupplier.recordCount(), 1);
    f->spdSaveClick();
    // The request stores the supplier's short name in WTCS, not only the key V1.
    EXPECT_EQ(stored(QStringLiteral("select WTCS from QS_SYWTD where IMPORTID = 'I1'")).toString(),
              QStringLiteral("青山水泥"));
    f->spdQueryClick();
    // The new request is found by the day's query, while OLD still stays out.
    EXPECT_EQ(f->qryMain.recordCount(), 1);
}

}  // namespace

// 修改 on a day without intake has no row to edit: typing changes nothing and leaving asks nothing.
TEST_F(IntakeTest, EditOnADayWithoutIntakeStoresNothing) {
    auto f = open<materials::TfrmMMimpPond>(QStringLiteral("磅房进货作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    // The fixture stores no intake, so the query is open but has no rows. Both conditions are
    // needed for the case under test.
    ASSERT_TRUE(f->qryMain.isEmpty());
    f->spdEdit->click();
    const int supplier = f->dblcbVendid->findData(QStringLiteral("V1"));
    ASSERT_GE(supplier, 0);
    // Emitting activated stands for the user's choice of a supplier. The handler must not open a
    // new record in the empty list.
    Q_EMIT f->dblcbVendid->activated(supplier);
    EXPECT_FALSE(f->qryMain.editing());
    EXPECT_TRUE(f->qryMain.isEmpty());
    f->spdQuit->click();
    // An empty message list shows that leaving asked no question about unsaved changes.
    EXPECT_EQ(user->texts(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_IMP")).toInt(), 0);
}

TEST_F(IntakeTest, AnIntakeOfAClosedMonthCannotBeMovedOutOfIt) {
    intake(QStringLiteral("I1"), {{10, QStringLiteral("B1")}});
    run(QStringLiteral(
            "insert into SYS_CloseAccount (factid, cayymm, syscode, closed) values ('01', '%1', 'MM', '1')")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMM"))));
    auto f = open<materials::TfrmMMimpPond>(QStringLiteral("磅房进货作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("IMPid")}, {QStringLiteral("I1")}));
    f->qryMain.edit();
    // The new date lies in the next month, which has no closing row. A check of the new date alone
    // would let the intake through, so the refusal has to rest on the date stored before.
    f->qryMain.setValue(QStringLiteral("IMPdate"), QDateTime(QDate::currentDate().addMonths(1), QTime(0, 0)));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)});
    // This local variable hides the fixture's method of the same name, so the value is read
    // through dbcon directly.
    QVariant stored;
    EXPECT_DB(stored = dm->dbcon.scalar(QStringLiteral("select IMPdate from MM_IMP where IMPid = 'I1'")));
    EXPECT_EQ(stored.toDateTime().date(), QDate::currentDate());
}
