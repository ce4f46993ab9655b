#pragma once
// The laboratory's screens opened from their menu nodes on the real databases, with the lookup
// dialogs scripted and the grid reports printing into the test's folder.
#include "framework/forms/UbaseData.h"
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/handover.h"
#include "framework/report/output.h"
#include "framework/report/report.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

namespace torva::test {

class QualityTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        forms::TfrmBaseGrid::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
        QDir().mkpath(forms::TfrmBaseGrid::reportFolder());
        report::registerGridReporting();
        // The laboratory's staff: two testers and a driver of the laboratory, one of another
        // department; the login user works in the laboratory.
        run(QStringLiteral(
            "insert into HR_employee (compid, empid, empname, deptid, driver, onoff) values "
            "('01', 'Q901', '甲试验', 'Q9', '0', '1'), ('01', 'Q902', '乙试验', 'Q9', null, '1'), "
            "('01', 'Q903', '丙司机', 'Q9', '1', '1'), ('01', 'Q904', '丁离职', 'Q9', '0', '0'), "
            "('01', 'Q905', '戊销售', 'Q8', '0', '1')"));
        dm->DeptID = QStringLiteral("Q9");
    }
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        forms::TfrmBaseGrid::setReportFolder(QString());
        report::setPrinterSetup({});
        DbTest::TearDown();
    }

    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    void run(const QString& sql, const db::Params& params = {}) { EXPECT_DB(dm->dbcon.exec(sql, params)); }

    static QStringList columnValues(db::Dataset& d, const QString& field) {
        QStringList out;
        const int c = d.fieldIndex(field);
        for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString().trimmed();
        return out;
    }

    static void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }

    // The lookup dialog's script: keeps what it offered in the key column, then takes the row with
    // this key (none: cancels).
    ScriptedUser::DialogScript lookup(const QString& keyField, const QString& key,
                                      QStringList* offered = nullptr) {
        return [keyField, key, offered](QDialog& d) {
            auto& dialog = static_cast<forms::TfrmbaseData&>(d);
            if (offered)
                *offered = columnValues(dialog.qryHelp, keyField);
            if (key.isEmpty() || !dialog.qryHelp.locate({keyField}, {key})) {
                dialog.btnCancel->click();
                return;
            }
            dialog.btnOk->click();
        };
    }

    // Enter in a field, as the keyboard gives it, and the events it leads to.
    static void pressEnter(QWidget* screen, QWidget* field) {
        QApplication::setActiveWindow(screen);
        field->setFocus();
        QApplication::processEvents();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

}  // namespace torva::test
