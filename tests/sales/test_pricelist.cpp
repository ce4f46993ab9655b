// The price list, the surcharge items and the sales plan as the menu opens them: required
// fields, plant prices that follow the product, printing through the shipped reports, and plan
// rows typed into the grid.
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/report/output.h"
#include "framework/report/report.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "sales/USDDir_Price_Mon.h"
#include "sales/USDPriceSet.h"
#include "sales/USalePlan.h"
#include "tests/support/menuscreen.h"
#include "tests/support/outsidetools.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

using namespace torva;
using test::pdfText;

namespace {

// Opens the screens of menu nodes 2150, 2151 and 2152 on a test database, works them through their
// buttons, editors and datasets, and checks what reaches the tables, the user's messages and a
// printed PDF. The fixture loads the same rows before each test, and open() hands back a screen
// whose query has already run. The tests then read results back by SQL, so they see what was
// stored and not just what the screen holds. Report folder, reporting hooks and printer setup
// outlive a screen, so the fixture resets them after each test.
constexpr char kData[] = R"(
insert into sd_Price (stgid, strength, stdprice, sugprice) values ('C25', 'C25', 340, 330);
insert into sd_Price (stgid, strength, stdprice, sugprice) values ('C30', 'C30', 365, 355);
insert into SD_PriceA (stgid, factid, yyyymm, ndprice) values ('C25', '01', '202611', 335);
insert into SD_PriceA (stgid, factid, yyyymm, ndprice) values ('C30', '01', '202611', 360);
insert into SD_PriceA (stgid, factid, yyyymm, ndprice) values ('C30', '01', '202612', 365);
insert into hr_employee (compid, empid, empname, isSaler, onoff) values ('01', 'S001', '孙立', '1', '1');
insert into hr_employee (compid, empid, empname, isSaler, onoff) values ('01', 'E001', '钱红', '0', '1');
)";

class PriceTest : public test::DbTest {
protected:
    // The base class goes first because the script needs its database connection. The report
    // folder is set under the test's own folder before a screen is opened, so template paths
    // resolve there.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf8(kData)));
        forms::TfrmBaseGrid::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
        report::registerGridReporting();
    }
    // These settings are shared by all screens of the process. Without the reset, the next test
    // would inherit this test's folder, hooks and PDF printer.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        forms::customReporting() = forms::CustomReporting{};
        forms::TfrmBaseGrid::setReportFolder(QString());
        report::setPrinterSetup({});
        DbTest::TearDown();
    }
    // Opens the screen of a seeded menu node as the main window does, with every right.
    template <class T>
    std::unique_ptr<T> open(int node) {
        std::unique_ptr<T> f = test::openMenuScreen<T>(*dm, node, {true, true, true, false, true, true});
        if (f)
            f->spdQueryClick();
        return f;
    }
    // The path is captured by value because the callback runs later, when the report prints and
    // the caller's string may be gone. It stays in force until TearDown replaces it.
    void printTo(const QString& pdf) {
        report::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
    }
    QVariant scalar(const QString& sql) { return dm->dbcon.scalar(sql); }
};

TEST_F(PriceTest, AnEmptyRequiredFieldRefusesTheSave) {
    struct Case {
        int node;
        QStringList fields;  // editors filled in order; the last one is left empty
    };
    // Each screen appears twice with a different field in last place, so two of its required
    // fields are tested: cbStrength and edtStdPrice on 2150, cbAddClass and edtAddName on 2151.
    const Case cases[] = {
        {2150, {QStringLiteral("edtStgid"), QStringLiteral("edtStdPrice"), QStringLiteral("cbStrength")}},
        {2150, {QStringLiteral("edtStgid"), QStringLiteral("cbStrength"), QStringLiteral("edtStdPrice")}},
        {2151,
         {QStringLiteral("edtAddID"), QStringLiteral("edtAddName"), QStringLiteral("edtAddMoney"),
          QStringLiteral("cbAddClass")}},
        {2151,
         {QStringLiteral("edtAddID"), QStringLiteral("cbAddClass"), QStringLiteral("edtAddMoney"),
          QStringLiteral("edtAddName")}},
    };
    for (const Case& c : cases) {
        auto f = open<forms::TfrmBaseGrid>(c.node);
        const QString table = c.node == 2150 ? QStringLiteral("sd_Price") : QStringLiteral("sd_addPrice");
        const int before = scalar(QStringLiteral("select count(*) from ") + table).toInt();
        f->spdAddClick();
        // The bound i + 1 < size stops before the last name. With three fields, indexes 0 and 1
        // are filled and index 2 stays empty.
        for (int i = 0; i + 1 < c.fields.size(); ++i) {
            QWidget* w = f->findChild<QWidget*>(c.fields[i]);
            ASSERT_TRUE(w) << c.fields[i].toStdString();
            // Qt emits textEdited for typing but not for setText, so the signal is sent by hand to
            // make the editor behave as if the user had typed 12.
            if (auto* edit = qobject_cast<ui::DbEdit*>(w)) {
                edit->setText(QStringLiteral("12"));
                Q_EMIT edit->textEdited(edit->text());
            } else if (auto* combo = qobject_cast<ui::DbComboBox*>(w)) {
                // setEditText has no effect on a combo box that is not editable, so a fixed list
                // ends on its first entry. An editable one ends on C35, which replaces whatever
                // the two calls before it left there.
                combo->setEditText(QStringLiteral("泵车加价"));
                combo->setCurrentIndex(0);
                if (combo->isEditable())
                    combo->setEditText(QStringLiteral("C35"));
            }
        }
        // Drops messages from opening and adding, since the check below compares the whole list
        // and allows just the one from the save.
        user->clear();
        f->spdSaveClick();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")}) << c.node;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table).toInt(), before);
    }
}

TEST_F(PriceTest, PlantPricesFollowTheProduct) {
    auto f = open<sales::TfrmSDDir_Price_Mon>(2150);
    ASSERT_EQ(f->qryMain.recordCount(), 2);
    // The first product is current after the query, so one of the three seeded plant prices is
    // listed.
    EXPECT_EQ(f->qryPriceA.recordCount(), 1);  // C25
    // Record numbers start at 0 here, so 1 is the second product, C30, which has prices for 202611
    // and 202612.
    f->qryMain.setRecNo(1);
    ASSERT_EQ(f->qryPriceA.recordCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(f->qryPriceA.cell(row, f->qryPriceA.fieldIndex(QStringLiteral("stgid"))).toString(),
                  QStringLiteral("C30"));
    EXPECT_EQ(f->tvPriceA->column(0).lookupItems.size(), 1u);  // the plants
    EXPECT_EQ(f->tvPriceA->column(1).comboItems.value(0), lib::YearMonths().value(0));
    EXPECT_FALSE(f->tvPriceA->column(3).visible);  // pump prices are kept, not shown
    EXPECT_FALSE(f->tvPriceA->autoEdit());         // browsing

    // Under 修改 a new plant price takes the product's code.
    f->spdEditClick();
    EXPECT_TRUE(f->tvPriceA->autoEdit());
    // The product code is deliberately not set on the new row. The count of 3 for C30 below, two
    // seeded rows and this one, is reached only if posting fills it in.
    f->qryPriceA.append();
    f->qryPriceA.setValue(QStringLiteral("factid"), QStringLiteral("01"));
    f->qryPriceA.setValue(QStringLiteral("yyyymm"), QStringLiteral("202701"));
    f->qryPriceA.setValue(QStringLiteral("ndprice"), 370);
    f->qryPriceA.post();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SD_PriceA where stgid = 'C30'")).toInt(), 3);
    f->spdCancelClick();

    // A new product stores itself before its plant prices.
    f->spdAddClick();
    f->qryMain.setValue(QStringLiteral("stgid"), QStringLiteral("C40"));
    // C40 is still an unsaved product with nothing but its code when the plant price is posted.
    // The post has to fail and leave no price row behind for a product that was not stored.
    f->qryPriceA.append();
    f->qryPriceA.setValue(QStringLiteral("factid"), QStringLiteral("01"));
    f->qryPriceA.setValue(QStringLiteral("yyyymm"), QStringLiteral("202701"));
    EXPECT_THROW(f->qryPriceA.post(), db::RefusedError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SD_PriceA where stgid = 'C40'")).toInt(), 0);
    // The refused price row is still pending, so it is dropped before the product it belongs to.
    f->qryPriceA.cancel();
    f->spdCancelClick();

    // A plant price names its plant and month.
    f->spdEditClick();
    f->qryPriceA.append();
    f->qryPriceA.setValue(QStringLiteral("ndprice"), 380);
    EXPECT_THROW(f->qryPriceA.post(), db::RefusedError);
}

TEST_F(PriceTest, ThePriceListPrintsThroughItsReport) {
    auto f = open<sales::TfrmSDDir_Price_Mon>(2150);
    ASSERT_EQ(f->cbbReport->currentText(), QStringLiteral("报价单"));
    EXPECT_TRUE(QFile::exists(f->templatePath()));
    const QString pdf = QDir(folder()).filePath(QStringLiteral("price.pdf"));
    // Must come before the print click, which is when the printer is set up.
    printTo(pdf);
    f->spdPrintClick();
    EXPECT_EQ(user->texts(), QStringList{});
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("报价单")));
    EXPECT_TRUE(text.contains(QStringLiteral("商品代号")));
    // The seeded 365 has to appear with two decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("365.00"))) << text.toStdString();
}

TEST_F(PriceTest, SalePlanRowsAreTypedIntoTheGridAndPrinted) {
    auto f = open<sales::TfrmSalePlan>(2152);
    EXPECT_TRUE(f->tvMain->newItemRowVisible());
    EXPECT_EQ(f->tvMain->column(1).comboItems, QStringList{QStringLiteral("S001")});  // salesmen only

    // Typing into the new-item row appends a plan row; moving on (here: posting) writes it, with
    // the salesman's name from the employee list.
    QAbstractItemModel* model = f->tvMain->model();
    // All three writes address row 0, the row being typed: month, salesman, then the figure in
    // column 3. Each is asserted because setData returns false when a value is not taken.
    ASSERT_TRUE(model->setData(model->index(0, 0), QStringLiteral("202612"), Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("S001"), Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(0, 3), 1200, Qt::EditRole));
    f->qryMain.post();
    EXPECT_EQ(scalar(QStringLiteral("select EmpName from SD_SalePlan where EmpID = 'S001'")).toString(),
              QStringLiteral("孙立"));
    EXPECT_EQ(f->tvMain->summaryValue(3).toDouble(), 1200.0);

    // A row without its salesman, or with one the employee list does not know, is refused and
    // stays to be mended; a changed salesman brings his own name.
    f->qryMain.append();
    f->qryMain.setValue(QStringLiteral("YYYYMM"), QStringLiteral("202612"));
    EXPECT_THROW(f->qryMain.post(), db::RefusedError);
    f->qryMain.setValue(QStringLiteral("EmpID"), QStringLiteral("X99"));
    EXPECT_THROW(f->qryMain.post(), db::RefusedError);
    EXPECT_TRUE(f->qryMain.editing());
    // E001 has isSaler '0' and is missing from the grid's list, yet the post accepts it, because
    // it checks the employee list and not the list of salesmen. The typed name 别人 is replaced by
    // the employee's own, 钱红.
    f->qryMain.setValue(QStringLiteral("EmpID"), QStringLiteral("E001"));
    f->qryMain.setValue(QStringLiteral("EmpName"), QStringLiteral("别人"));
    f->qryMain.post();
    EXPECT_EQ(scalar(QStringLiteral("select EmpName from SD_SalePlan where EmpID = 'E001'")).toString(),
              QStringLiteral("钱红"));

    // QFile::copy does not create missing directories, so the report folder must exist first. The
    // template has to be in place before the print click.
    QDir().mkpath(forms::TfrmBaseGrid::reportFolder());
    ASSERT_TRUE(
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/report/每月销售计划.rmf"),
                    f->templatePath()));
    const QString pdf = QDir(folder()).filePath(QStringLiteral("plan.pdf"));
    printTo(pdf);
    f->spdPrintClick();
    EXPECT_EQ(user->texts(), QStringList{});
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("每月销售计划")));
    EXPECT_TRUE(text.contains(QStringLiteral("孙立")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,200"))) << text.toStdString();
}

}  // namespace
