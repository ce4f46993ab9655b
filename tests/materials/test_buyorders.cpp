// Raw-material purchase orders: entry with its defaults, supplier products and amounts; approval
// and closing by ticks in the list, their filters and the refused close.
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "materials/UMMbuyApply.h"
#include "materials/UMMbuyClose.h"
#include "materials/UMMbuyConfirm.h"
#include "tests/materials/materialstest.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QKeyEvent>
#include <QToolButton>

using namespace torva;

namespace {

// Each supplier tests one part of the filter: V1 is a raw-material supplier in use, V2 has another
// vendType and V3 has useing 0. S1 belongs to V3, so it must not turn up among the products
// offered for V1.
constexpr char16_t kRows[] =
    uR"(insert into scm_Supplyer (compid, vendid, shortname, vendType, useing) values
  ('01', 'V1', '青山水泥', '原料', '1'), ('01', 'V2', '联华五金', '物料', '1'), ('01', 'V3', '旧砂场', '原料', '0');
insert into SCM_Supplyer_product (vendid, matid, matname, matSpec) values
  ('V1', 'C1', '水泥', 'P.O 42.5'), ('V1', 'F1', '粉煤灰', 'II级'), ('V3', 'S1', '中砂', '中砂');)";

// Plant, supplier, material and quantity are fixed, and only the number, the day and the two flags
// vary. Prices and amounts stay unset.
constexpr char16_t kOrderSql[] =
    uR"(insert into MM_BuyApply (Buyid, Buydate, factid, vendid, matid, buyQty, chk, closed)
values (:id, :day, '01', 'V1', 'C1', 10, :chk, :closed))";

class BuyOrdersTest : public test::MaterialsTest {
protected:
    // The rows go in after the base set-up, because run works through the dm connection.
    void SetUp() override {
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
    }

    // An order days ago; a null flag is stored empty.
    void order(const char* id, int daysAgo, QVariant chk, QVariant closed) {
        // The day counts back from the current date, so the screens' date ranges, which also start
        // from today, give the same result whenever the test runs.
        EXPECT_DB(dm->dbcon.exec(
            QString::fromUtf16(kOrderSql),
            {{QStringLiteral("id"), QString::fromLatin1(id)},
             {QStringLiteral("day"), QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(9, 30))},
             {QStringLiteral("chk"), chk},
             {QStringLiteral("closed"), closed}}));
    }

    // Changes a cell through the grid's model, the way an editor in the list would, so the
    // screen's own handling of the tick runs. An ASSERT in here leaves only this helper; the
    // calling test goes on.
    static void tick(forms::TfrmBaseGrid& f, const QString& buyid, const QString& field, int value) {
        // locate makes the order the current record, and recNo then gives the row for the index
        // below. Without it the tick would land on whichever row was current.
        ASSERT_TRUE(f.qryMain.locate({QStringLiteral("Buyid")}, {buyid}));
        QAbstractItemModel* model = f.gdtv->model();
        const QModelIndex at = model->index(f.qryMain.recNo(), f.gdtv->columnOfField(field));
        // setData does not have to respect the item flags, so the right to edit is checked on its
        // own before the value is written.
        ASSERT_TRUE(model->flags(at) & Qt::ItemIsEditable) << field.toStdString();
        ASSERT_TRUE(model->setData(at, value, Qt::EditRole));
    }
};

}  // namespace

TEST_F(BuyOrdersTest, OrderIsAddedWithItsDefaultsAndTheSuppliersProducts) {
    order("P-OLD", 10, 0, 0);
    order("P-NEW", 1, 0, 0);
    order("P-MID", 3, 0, 0);
    auto f = open<materials::TfrmMMbuyApply>(QStringLiteral("采购单"));
    ASSERT_TRUE(f);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f->dtpBegin->value().date(), today.addDays(-7));
    EXPECT_EQ(f->dtpEnd->value().date(), today);
    f->spdQueryClick();
    // P-OLD is ten days old and falls before today minus 7. The other two come newest first, one
    // day before three, although they were inserted in another order.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("Buyid")), (QStringList{"P-NEW", "P-MID"}));
    // Suppliers of raw materials in use only.
    QStringList suppliers;
    // The item data holds the supplier's key, not the shown name. V2 drops out by its type and V3
    // because it is not in use.
    for (int i = 0; i < f->dblcbVendid->count(); ++i) suppliers << f->dblcbVendid->itemData(i).toString();
    EXPECT_EQ(suppliers, QStringList{"V1"});

    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const QString number = f->dbedtBuyid->text();
    // The date part of the number is that of the first day of the range, today minus 7, and not of
    // today. Buydate is checked against the same day below.
    EXPECT_TRUE(
        number.startsWith(QStringLiteral("01CG") + today.addDays(-7).toString(QStringLiteral("yyMMdd"))))
        << number.toStdString();
    const std::pair<const char*, const char*> defaults[] = {
        {"factid", "01"},      {"BuyEmpid", "0001"}, {"Buytype", "01"}, {"TaxType", "01"},
        {"DeliverType", "01"}, {"Unit", "01"},       {"chk", "0"},      {"closed", "0"}};
    for (const auto& [field, value] : defaults)
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(value))
            << field;
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Buydate")).toDateTime().date(), today.addDays(-7));
    // The field holds the code 01, while the box must show the text that belongs to it.
    EXPECT_EQ(f->dblcbBuytype->currentText(), QStringLiteral("计划采购"));

    // No supplier is chosen yet, so the button must answer with the message alone. No dialog
    // script is registered at this point.
    f->btnMatID->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kChooseSupplierFirst)});
    f->dblcbVendid->setCurrentIndex(f->dblcbVendid->findData(QStringLiteral("V1")));
    // setCurrentIndex from code does not emit activated, which Qt keeps for a choice by the user.
    // The signal is sent by hand so the screen takes V1 over.
    Q_EMIT f->dblcbVendid->activated(f->dblcbVendid->currentIndex());
    QStringList offered;
    // The script is registered before the click because the click opens the dialog. It writes its
    // list through the pointer, so offered has to live until the click has returned.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("matid"), QStringLiteral("F1"), &offered));
    f->btnMatID->click();
    EXPECT_EQ(offered, (QStringList{"C1", "F1"}));
    // Taking one row fills the key, the name and the specification together.
    EXPECT_EQ(f->edtMatID->text(), QStringLiteral("F1"));
    EXPECT_EQ(f->dbedtMatName->text(), QStringLiteral("粉煤灰"));
    EXPECT_EQ(f->dbedtMatSpec->text(), QStringLiteral("II级"));
}

TEST_F(BuyOrdersTest, AmountsFollowQuantityAndPricesToTheCentAtEnterAndAtSave) {
    auto f = open<materials::TfrmMMbuyApply>(QStringLiteral("采购单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    f->dblcbVendid->setCurrentIndex(f->dblcbVendid->findData(QStringLiteral("V1")));
    Q_EMIT f->dblcbVendid->activated(f->dblcbVendid->currentIndex());
    // The type helper sends textEdited as well as setting the text, since setText alone does not
    // emit it.
    type(f->dbedtMatPrice, QStringLiteral("420"));
    type(f->dbedtTranPrice, QStringLiteral("18.6"));
    type(f->edtBuyQty, QStringLiteral("35.5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the event may live on the stack and the
    // amounts can be read at once: 35.5 × 420 = 14910 and 35.5 × 18.6 = 660.30.
    QCoreApplication::sendEvent(f->edtBuyQty, &enter);
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("buyMatCost")).toDouble(), 14910.00);
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("buyTranCost")).toDouble(), 660.30);

    // A changed quantity without Enter: the save works the amounts out again.
    type(f->edtBuyQty, QStringLiteral("40"));
    // The number is kept from before the save and identifies the stored row afterwards. The new
    // amounts are 40 × 420 = 16800 and 40 × 18.6 = 744.
    const QString number = f->dbedtBuyid->text();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    db::ResultSet saved;
    EXPECT_DB(
        saved = dm->dbcon.select(
            QStringLiteral(
                "select buyMatCost, buyTranCost, chk, closed, updid from MM_BuyApply where Buyid = :id"),
            {{QStringLiteral("id"), number}}));
    // Stops here unless exactly one row came back, because the lines below index it directly.
    ASSERT_EQ(saved.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(saved.rows[0][0].toDouble(), 16800.00);
    EXPECT_DOUBLE_EQ(saved.rows[0][1].toDouble(), 744.00);
    EXPECT_EQ(saved.rows[0][2].toInt(), 0);
    EXPECT_EQ(saved.rows[0][3].toInt(), 0);
    EXPECT_EQ(saved.rows[0][4].toString(), QStringLiteral("0001"));

    // Cents round half away from zero; a missing price leaves its amount empty.
    user->clear();
    f->spdEditClick();
    // 0.125 × 1 is exactly half a cent, and 0.125 has an exact binary form, so no representation
    // error blurs the case. Rounding half to even would give 0.12 instead of 0.13.
    type(f->edtBuyQty, QStringLiteral("0.125"));
    type(f->dbedtMatPrice, QStringLiteral("1"));
    type(f->dbedtTranPrice, QString());
    f->spdSaveClick();
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select buyMatCost from MM_BuyApply")).toDouble(), 0.13);
    EXPECT_TRUE(stored(QStringLiteral("select buyTranCost from MM_BuyApply")).isNull());
}

TEST_F(BuyOrdersTest, ApprovedOrderIsNeitherEditedNorDeleted) {
    order("P1", 1, 0, 0);
    auto f = open<materials::TfrmMMbuyApply>(QStringLiteral("采购单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Approved on another workstation after the list was read.
    run(QStringLiteral("update MM_BuyApply set chk = 1 where Buyid = 'P1'"));
    // The list still holds chk 0 for P1, so both buttons can refuse only by looking at the stored
    // flag. Relying on the loaded row would let the edit start.
    f->spdEditClick();
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Browse);
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kApprovedNoEdit),
                                          QString::fromUtf16(materials::kApprovedNoDelete)}));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_BuyApply")).toInt(), 1);
}

// A has both flags 1 and B is approved but open. C has no closing flag and D no approval flag, so
// C is missing from both closing lists and D from both approval lists. E has both flags 0 and
// would match either filter for 0 if its date were inside the range.
TEST_F(BuyOrdersTest, FiltersListOnlyFlagsThatAreExactlyOneOrZero) {
    order("A", 1, 1, 1);
    order("B", 1, 1, 0);
    order("C", 1, 0, QVariant());
    order("D", 1, QVariant(), 0);
    order("E", 30, 0, 0);  // before the range
    // The orders listed together carry the same time, and the expected lists put the higher number
    // first: B before A, D before B.
    const std::tuple<const char16_t*, int, QStringList> cases[] = {{u"采购审核", 0, {"C"}},
                                                                   {u"采购审核", 1, {"B", "A"}},
                                                                   {u"采购结案", 0, {"D", "B"}},
                                                                   {u"采购结案", 1, {"A"}}};
    for (const auto& [screen, flag, listed] : cases) {
        auto f = open<materials::TfrmMMbuyFlags>(QString::fromUtf16(screen));
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->pnlMain->isVisible());
        EXPECT_EQ(f->cbbFlag->currentText(), QStringLiteral("否"));
        // The entry is found by its data value, 0 or 1, so the test does not depend on its
        // position in the box.
        f->cbbFlag->setCurrentIndex(f->cbbFlag->findData(flag));
        f->spdQueryClick();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("Buyid")), listed)
            << QString::fromUtf16(screen).toStdString() << flag;
    }
}

TEST_F(BuyOrdersTest, ApprovalTickIsStoredAtOnceAndNeedsTheEditRight) {
    order("P1", 1, 0, 0);
    {
        // The inner block destroys the screen without the edit right before the next one is opened
        // on the same order.
        auto f = open<materials::TfrmMMbuyConfirm>(QStringLiteral("采购审核"), false);
        ASSERT_TRUE(f);
        f->spdQueryClick();
        const QModelIndex at = f->gdtv->model()->index(0, f->gdtv->columnOfField(QStringLiteral("chk")));
        EXPECT_FALSE(f->gdtv->model()->flags(at) & Qt::ItemIsEditable);
    }
    auto f = open<materials::TfrmMMbuyConfirm>(QStringLiteral("采购审核"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Only the tick can be changed in the list.
    const QModelIndex qty = f->gdtv->model()->index(0, f->gdtv->columnOfField(QStringLiteral("buyQty")));
    EXPECT_FALSE(f->gdtv->model()->flags(qty) & Qt::ItemIsEditable);
    tick(*f, QStringLiteral("P1"), QStringLiteral("chk"), 1);
    // Browse state and a disabled save button together show that the tick left no pending change
    // behind.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Browse);
    EXPECT_FALSE(f->spdSave->isEnabled());
    // Joining the flag and the user in one SQL value checks in a single read that the tick also
    // recorded who set it.
    EXPECT_EQ(
        stored(QStringLiteral("select chk || '/' || updid from MM_BuyApply where Buyid = 'P1'")).toString(),
        QStringLiteral("1/0001"));
    tick(*f, QStringLiteral("P1"), QStringLiteral("chk"), 0);
    EXPECT_EQ(stored(QStringLiteral("select chk from MM_BuyApply where Buyid = 'P1'")).toInt(), 0);
    EXPECT_TRUE(user->texts().isEmpty());
}

TEST_F(BuyOrdersTest, UnapprovedOrderIsNotClosedAndItsBoxGoesBackToZero) {
    order("P1", 1, 0, 0);
    order("P2", 1, 1, 0);
    auto f = open<materials::TfrmMMbuyClose>(QStringLiteral("采购结案"));
    ASSERT_TRUE(f);
    // The filter starts at 否, so both orders are listed, as both have closed 0.
    f->spdQueryClick();
    tick(*f, QStringLiteral("P1"), QStringLiteral("closed"), 1);
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kCloseUnapproved)});
    // The refused tick leaves the row in Edit with closed set back to 0. Since toInt also reads a
    // null as 0, isNull is checked separately below.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Edit);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("closed")).toInt(), 0);
    EXPECT_FALSE(f->qryMain.value(QStringLiteral("closed")).isNull());
    f->spdSaveClick();
    // The value is compared as text because a null would give an empty string here, whereas toInt
    // would pass it as 0.
    EXPECT_EQ(stored(QStringLiteral("select closed from MM_BuyApply where Buyid = 'P1'")).toString(),
              QStringLiteral("0"));

    // An approved order closes at once; an approval ticked here goes with the toolbar's save.
    user->clear();
    tick(*f, QStringLiteral("P2"), QStringLiteral("closed"), 1);
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("select closed from MM_BuyApply where Buyid = 'P2'")).toInt(), 1);
    // On this screen chk behaves differently from closed: the tick stays pending, the save button
    // becomes enabled, and only the save writes it. The stored 1/0 shows that approving P1 did not
    // close it.
    tick(*f, QStringLiteral("P1"), QStringLiteral("chk"), 1);
    EXPECT_TRUE(f->spdSave->isEnabled());
    f->spdSaveClick();
    EXPECT_EQ(
        stored(QStringLiteral("select chk || '/' || closed from MM_BuyApply where Buyid = 'P1'")).toString(),
        QStringLiteral("1/0"));
}
