#pragma once
// TfrmQMtestBase: what the laboratory's raw-material test screens share. The tests of one test
// date (SYRQ) in the screen's table, newest first; the defaults of a new test (tester, report
// date, plant, sampling moment, test date and number); the pick of the tested sample among the
// samples of the screen's kind (QS_YCQYJL.matType) taken on the test's sampling date, and the
// sample page that shows that QS_YCQYJL row read-only; the staff of the login user's department
// (HR_employee) in the tester, calculator and checker lists. A test may carry rows of its own
// (strength or sieve rows keyed by sybh), which are edited with it and added, saved and deleted
// with it in one transaction. The computations of the screens read their inputs through
// numberIn, write their results through put, run on leaving a field (onExit) and may move the
// cursor on Enter (enterMovesTo).
#include "framework/forms/UbaseGrid.h"
#include "framework/ui/dbform.h"

#include <QPointer>
#include <QTime>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DateEdit;
}

namespace torva::quality {

// A value's exact decimal for the bounds of the test rules: units of 10^-6. Inputs are typed
// with fewer decimals than that, so 5.7 + 5.7 + 6.6 is exactly three times 6.0 here.
long long exactUnits(long double value);
// Whether a value lies more than 10 % off the mean of count values summing to total, compared
// in exact decimals: |count × v − total| × 10 > total. A zero total throws the library's
// division error.
bool beyondTenPercent(long long value, long long total, int count);
// hh:mm of a time of day ("8:05", "08:05" or "08:05:30"); nothing for another text.
std::optional<QTime> timeOfDay(const QString& text);
// from → to as hh:mm; a time before from is on the next day (22:30 → 03:10 gives 04:40).
QString timeSpan(const QTime& from, const QTime& to);

class TfrmQMtestBase : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    // table: the screen's test table; kind: the sample kind it tests; plantField: the field that
    // keeps the login plant (CBDH, or Factid on the admixture test).
    TfrmQMtestBase(QWidget* parent, QString table, QString kind, QString plantField = QStringLiteral("CBDH"));

    ui::DateEdit* bdate = nullptr;  // the test date of the query
    ui::DbEdit* dbedtSYBH = nullptr;
    ui::DbDateEdit* dbdtQYRQ = nullptr;
    ui::DbEdit* btnDemoNO = nullptr;
    QToolButton* btnDemoNOButton = nullptr;
    QTabWidget* pgcTest = nullptr;  // the sample page first, then the screen's pages
    QWidget* tsSample = nullptr;    // 试样信息
    ui::DbDateEdit* dbdtBGRQ = nullptr;
    ui::DbLookupCombo *dblcbSYRY = nullptr, *dblcbJSRY = nullptr, *dblcbSHRY = nullptr;

    db::Dataset qryEmployee;  // staff of the login user's department
    db::Dataset qrySample;    // the tested sample
    ui::DataSource dsSample;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdCancelClick() override;
    void spdDeleteClick() override;
    void gdtvCellClick() override;
    void spdSaveClick() override;
    void spdPreviewClick() override;
    void spdPrintClick() override;
    void gdtvKeyDown(int key) override;
    void N10Click() override;  // 报表设计
    void btnDemoNOPropertiesButtonClick();
    // The sample panel shows the sample of the number shown; an empty number leaves it as it was.
    void refreshSample();

    // The grid reports' datasets: those of the list-and-edit base, the sample (rdSample), the
    // staff (rdEmployee) and what the screen adds to reportDatasets.
    forms::GridReportSource testReportSource();
    std::vector<std::pair<QString, db::Dataset*>> reportDatasets;

    const QString& testTable() const { return table_; }
    const QString& sampleKind() const { return kind_; }

protected:
    // The screen's presets of a new test, after the common defaults and the start of its rows.
    virtual void newTestPresets() {}
    // Rows of the test in table, read by sql with the parameter sybh and following the main query.
    void addTestRows(db::Dataset& rows, const QString& table, const QString& sql);
    // A page of pgcTest, after the sample page, whose groups stack from the top.
    QWidget* addPage(const QString& caption);
    // A titled group of page with editors of source in rows of pairsPerRow label-editor pairs.
    ui::EditorGrid addGroup(QWidget* page, const QString& title, ui::DataSource& source, int pairsPerRow = 3);

    // The handler runs when the user leaves the field (not when a message box or menu takes the
    // focus for a moment); errors show as warnings.
    void onExit(QWidget* field, std::function<void()> handler);
    // The handler runs when Enter is pressed in the field, before the Tab it stands for.
    void onEnter(QWidget* field, std::function<void()> handler);
    // Enter in field opens the page of target and puts the cursor there; the focus ends there,
    // after the Tab that Enter stands for has run the field's exit computation.
    void enterMovesTo(QWidget* field, QWidget* target);
    // Puts the cursor in target (opening its page) once the current key or focus change is done;
    // the last request wins.
    void focusLater(QWidget* target);

    // A two-run rule (loss on ignition, clay, clay lumps): on Enter in a run's after-mass, that
    // run's result (m − m′) ÷ m × 100 and the cursor on run 2's after-mass; run 2 then writes the
    // mean of the two shown results unless they lie bound or more apart.
    struct TwoRuns {
        ui::DbEdit *mass1, *after1, *result1, *mass2, *after2, *result2, *mean;
        long double bound;
        QString apart;              // the warning when the runs lie too far apart
        bool wholeNumbers = false;  // the masses are read as whole numbers
        bool firstAlways = false;   // run 1 acts even with an empty input
        QString notANumber;         // the conversion message; empty: "输入的数据必须为数字型！"
        QString firstNotANumber;    // run 1's, when it differs
    };
    void twoRunsEnter(const TwoRuns& rule, int run);
    // The loss on ignition of the mineral admixtures, two runs 0.5 apart failing.
    struct LossOnIgnition {
        ui::DbEdit *mass1, *ignited1, *result1, *mass2, *ignited2, *result2, *mean;
    };
    void lossOnIgnitionEnter(const LossOnIgnition& fields, int run);
    // The group 烧失量 of a mineral admixture's test on page: in each of two runs the specimen mass
    // (SSL_SYZ1/2), the mass after ignition (SSL_SHZ1/2) and the loss (SSL1/2), then their mean
    // (SSL_JG).
    LossOnIgnition addLossOnIgnitionGroup(QWidget* page);
    // A new test's specimen masses: each field takes the whole number of its system parameter.
    void presetFromParameters(std::initializer_list<std::pair<const char*, const char*>> fieldParameters);
    // A whole number in an input field (nothing when empty); another text throws invalid_argument.
    static std::optional<long long> wholeIn(const QLineEdit* field);
    // Each field of the form that holds a computed result is shown only.
    static void showOnly(std::initializer_list<ui::FieldLink*> fields);

    // The number in an input field; nothing when it is empty. A text that is not a number throws
    // the library's conversion error.
    static std::optional<long double> numberIn(const QLineEdit* field);
    // Writes a computed text (empty: no value) into the row the editor shows, while it is edited.
    static void put(const ui::DbEdit* field, const QString& text);
    static bool editingRowOf(const ui::FieldLink* field);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TestRows {
        db::Dataset* rows;
        QString table;
    };
    void startRows(const QVariant& sybh);
    void openRows();
    void postTest();
    bool stored(const QString& sybh);
    void openStaff();

    QString table_, kind_, plantField_;
    std::vector<TestRows> testRows_;
    std::map<QObject*, std::function<void()>> exits_, enters_;
    std::map<QObject*, QPointer<QWidget>> enterMoves_;
    QPointer<QWidget> focusTarget_;
    bool focusPending_ = false;
};

}  // namespace torva::quality
