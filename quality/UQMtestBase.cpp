/*
 * Gives laboratory test forms their shared frame: a list of one day's tests, an editor for the
 * current one, a page with its sample's data, and the staff and report wiring. The test lives in
 * qryMain; a derived form registers further datasets through addTestRows, and these follow it by
 * test number through query, add, edit, cancel, save and delete. Saving and deleting span several
 * tables, so each runs in one transaction. Input handlers registered with onExit, onEnter and
 * enterMovesTo all run from eventFilter, where calculations such as twoRunsEnter start. Calculated
 * values go into the dataset through put, so they are saved with the row they belong to.
 */
#include "quality/UQMtestBase.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UpubMaths.h"
#include "framework/lib/staffcombo.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace torva::quality {

namespace {

// The table name is filled in with arg because SQL cannot bind an identifier as a parameter; the
// dates stay bound parameters.
constexpr char16_t kTestsSql[] =
    uR"(select * from %1 where SYRQ >= :bdate and SYRQ < :eafter order by SYRQ desc)";
constexpr char16_t kStaffSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
// The alias gives the column the spelling used in the field lists of
// btnDemoNOPropertiesButtonClick.
constexpr char16_t kSamplePickSql[] =
    uR"(select DemoNo as DemoNO, MatID, PZGG from QS_YCQYJL
where matType = :kind and QYRQ >= :bdate and QYRQ < :eafter order by DemoNo)";
constexpr char16_t kSampleSql[] = uR"(select * from QS_YCQYJL where DemoNo = :demono)";
constexpr char16_t kStoredSql[] = uR"(select count(*) from %1 where SYBH = :sybh)";
constexpr char16_t kDeleteRowsSql[] = uR"(delete from %1 where sybh = :sybh)";

constexpr char16_t kNotANumber[] = u"输入的数据必须为数字型！";
constexpr char16_t kLossApart[] = u"两次试验的烧失量之差超过0.5%，所以试验不合格";

// The day is a half-open range, from its midnight up to but excluding the next one, so a record
// stamped 23:59:59 still belongs to it and one stamped 00:00 the day after does not.
db::Params dayParams(const QDate& day) {
    return {{QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
            {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}};
}

}  // namespace

// Turns a decimal into whole millionths so that limits compare exactly. In binary floating point
// 10.3 - 9.8 may miss 0.5 by a tiny amount; here it is 10300000 - 9800000 = 500000, the same as
// exactUnits(0.5).
long long exactUnits(long double value) {
    return std::llround(value * 1000000.0L);
}

// Tells whether value lies more than a tenth away from the mean total / count. Value and total
// must be in the same units, as exactUnits gives them.
bool beyondTenPercent(long long value, long long total, int count) {
    // The bound is relative to the mean: a mean of zero is the division by zero it stands for.
    if (total == 0)
        lib::DivideNumbers(1, 0);
    // Both sides are multiplied by 10 * count, which keeps the test in whole numbers. With a total
    // of 300 over 3 values, 110 gives |330 - 300| * 10 = 300, not above 300, so exactly ten
    // percent still passes; 111 gives 330 and fails.
    return std::llabs(count * value - total) * 10 > std::llabs(total);
}

// Reads a time with or without seconds. The result is optional because 0:00 is a valid time and
// must stay distinct from empty or unreadable text, which gives nullopt.
std::optional<QTime> timeOfDay(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Elapsed time as HH:mm, with seconds cut off. An end earlier than the start counts as the next
// day: from 23:30 to 00:15 is -1395 minutes, plus 1440 makes 45, shown as 00:45. Equal times give
// 00:00, not a full day.
QString timeSpan(const QTime& from, const QTime& to) {
    int minutes = (from.secsTo(to) / 60) % (24 * 60);
    if (minutes < 0)
        minutes += 24 * 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

TfrmQMtestBase::TfrmQMtestBase(QWidget* parent, QString table, QString kind, QString plantField)
    : forms::TfrmBaseGrid(parent),
      qryEmployee(this),
      qrySample(this),
      dsSample(&qrySample, this),
      table_(std::move(table)),
      kind_(std::move(kind)),
      plantField_(std::move(plantField)) {
    // The cast is unchecked, so pnlQry must already have a QHBoxLayout when this constructor runs.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    bdate = new ui::DateEdit(pnlQry);
    bdate->setObjectName(QStringLiteral("bdate"));
    bdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    query->insertWidget(0, new QLabel(QStringLiteral("试验日期"), pnlQry));
    query->insertWidget(1, bdate);

    gdtv->addColumns(
        {{u"试验日期", u"SYRQ", 90}, {u"试验编号", u"SYBH", 120}, {u"取样编号", u"DemoNO", 120}});
    gdtv->column(0).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(pnlMain);
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(6, 6, 6, 0);
    ui::EditorGrid head(topGrid, &dsMain, 3);
    // A test without a number (no numbering rule) is refused by the required-field check.
    dbedtSYBH = head.add<ui::DbEdit>(0, 0, QStringLiteral("试验编号"), QStringLiteral("SYBH"), true);
    dbedtSYBH->keepReadOnly = true;
    dbdtQYRQ = head.add<ui::DbDateEdit>(0, 1, QStringLiteral("取样日期"), QStringLiteral("QYRQ"));
    dbdtQYRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    dbdtQYRQ->keepReadOnly = true;
    btnDemoNO = head.addWithButton<ui::DbEdit>(0, 2, QStringLiteral("取样编号"), QStringLiteral("DemoNO"),
                                               false, btnDemoNOButton, QStringLiteral("btnDemoNOButton"));
    btnDemoNO->keepReadOnly = true;
    head.stretchEditorColumns();
    panel->addWidget(top);

    pgcTest = new QTabWidget(pnlMain);
    pgcTest->setObjectName(QStringLiteral("pgcTest"));
    panel->addWidget(pgcTest, 1);
    tsSample = new QWidget(pgcTest);
    tsSample->setObjectName(QStringLiteral("tsSample"));
    pgcTest->addTab(tsSample, QStringLiteral("试样信息"));
    auto* sampleGrid = new QGridLayout(tsSample);
    sampleGrid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid sample(sampleGrid, &dsSample, 3, QStringLiteral("smp"));
    const std::pair<const char16_t*, const char16_t*> sampleFields[] = {
        {u"委托编号", u"WTBH"}, {u"原料代号", u"MatID"},    {u"原料名称", u"CLMC"},    {u"品种规格", u"PZGG"},
        {u"供应厂商", u"CDCJ"}, {u"样品重量(kg)", u"YPSL"}, {u"代表重量(T)", u"DBSL"}, {u"出厂编号", u"CCBH"},
        {u"准用证号", u"ZYZH"}, {u"质保单编号", u"ZBDBH"},  {u"复试编号", u"FSBGBH"},  {u"取样地点", u"QYDD"},
        {u"检验项目", u"JYXM"}, {u"取样人", u"QYR"},        {u"记录人", u"JLR"}};
    for (const auto& [caption, field] : sampleFields)
        sample.add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field))->keepReadOnly = true;
    auto* remarks =
        ui::boundEditor<ui::DbMemo>(tsSample, &dsSample, QStringLiteral("BZ"), QStringLiteral("smpBZ"));
    remarks->keepReadOnly = true;
    // The fifteen fields above, three to a row, fill rows 0 to 4, which puts the remarks in row 5
    // and the stretch in row 6. Adding a sample field means moving both.
    sample.place(5, 0, QStringLiteral("备注"), remarks, 3);
    sample.stretchEditorColumns();
    sampleGrid->setRowStretch(6, 1);

    auto* bottom = new QWidget(pnlMain);
    auto* bottomGrid = new QGridLayout(bottom);
    bottomGrid->setContentsMargins(6, 0, 6, 6);
    ui::EditorGrid foot(bottomGrid, &dsMain, 4);
    dbdtBGRQ = foot.add<ui::DbDateEdit>(0, 0, QStringLiteral("报告日期"), QStringLiteral("BGRQ"));
    dbdtBGRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dblcbSYRY = foot.add<ui::DbLookupCombo>(0, 1, QStringLiteral("试验人"), QStringLiteral("SYRY"));
    dblcbJSRY = foot.add<ui::DbLookupCombo>(0, 2, QStringLiteral("计算人"), QStringLiteral("JSRY"));
    dblcbSHRY = foot.add<ui::DbLookupCombo>(0, 3, QStringLiteral("审核人"), QStringLiteral("SHRY"));
    foot.stretchEditorColumns();
    panel->addWidget(bottom);

    qrySample.setConnection(&dm().dbcon);
    qrySample.setSQL(QString::fromUtf16(kSampleSql));
    qrySample.setReadOnly(true);
    // The sample belongs to another table and is shown for reference, so neither the dataset nor
    // its data source lets the user change it here.
    dsSample.setAutoEdit(false);
    // Report layouts find these datasets by the names given here, so renaming one breaks the
    // layouts that use it.
    reportDatasets.push_back({QStringLiteral("rdSample"), &qrySample});
    reportDatasets.push_back({QStringLiteral("rdEmployee"), &qryEmployee});

    connect(btnDemoNOButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnDemoNOPropertiesButtonClick(); }); });
}

void TfrmQMtestBase::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // This date serves twice: spdQueryClick lists the tests of that day, and spdAddClick gives it
    // to a new test as SYRQ.
    bdate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// Registers a dataset whose rows belong to the test. The sql needs a :sybh parameter and the table
// a sybh column, since rows are opened, created and deleted by that number. The address of rows is
// kept, so the dataset must live as long as the form uses it.
void TfrmQMtestBase::addTestRows(db::Dataset& rows, const QString& table, const QString& sql) {
    rows.setConnection(&dm().dbcon);
    rows.setSQL(sql);
    rows.setMaster(&qryMain, {{QStringLiteral("sybh"), QStringLiteral("SYBH")}});
    testRows_.push_back({&rows, table});
}

QWidget* TfrmQMtestBase::addPage(const QString& caption) {
    auto* page = new QWidget(pgcTest);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    // The trailing stretch pushes the groups to the top of the page; addGroup relies on it being
    // the last item.
    layout->addStretch(1);
    pgcTest->addTab(page, caption);
    return page;
}

// The page must come from addPage, because its layout is cast to QVBoxLayout and its last item is
// taken to be the stretch.
ui::EditorGrid TfrmQMtestBase::addGroup(QWidget* page, const QString& title, ui::DataSource& source,
                                        int pairsPerRow) {
    auto* group = new QGroupBox(title, page);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Inserts just before the stretch: the first group goes in at index 0, the next at index 1, so
    // groups appear in the order they are added.
    layout->insertWidget(layout->count() - 1, group);
    ui::EditorGrid block(grid, &source, pairsPerRow);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return block;
}

// Loads the active staff of the user's own department once and offers the same list for tester,
// calculator and reviewer.
void TfrmQMtestBase::openStaff() {
    dm().OpenBizQuery(QString::fromUtf16(kStaffSql), qryEmployee, {{QStringLiteral("deptid"), dm().DeptID}});
    lib::ShowStaffItems(qryEmployee, {dblcbSYRY, dblcbJSRY, dblcbSHRY});
}

void TfrmQMtestBase::spdQueryClick() {
    if (bdate->isEmpty())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kTestsSql).arg(table_), qryMain, dayParams(bdate->value().date()));
    // Without an open list there is no test to take a number from, so the staff, rows and sample
    // are left alone.
    if (!qryMain.active())
        return;
    // The staff list is kept between queries; it is loaded here only while it is not yet open.
    if (!qryEmployee.active())
        openStaff();
    openRows();
    SetBrowseButtons();
    refreshSample();
}

void TfrmQMtestBase::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base class may leave the dataset outside insert state; the values below would then land
    // in an existing test.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // A new test has no sample chosen yet, so the one shown for the previous test is closed.
    qrySample.close();
    const QDateTime now = QDateTime::currentDateTime();
    // The test date follows the queried day, not the clock, so a test entered under an earlier
    // date shows up in that day's list. The time is cut to midnight.
    const QDateTime day =
        bdate->isEmpty() ? QDateTime(now.date(), QTime(0, 0)) : QDateTime(bdate->value().date(), QTime(0, 0));
    qryMain.setValue(QStringLiteral("SYRY"), dm().UserID);
    qryMain.setValue(QStringLiteral("BGRQ"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(plantField_, dm().FactID);
    qryMain.setValue(QStringLiteral("QYRQ"), now);
    qryMain.setValue(QStringLiteral("SYRQ"), day);
    const QString number = dm().NewBillNo(windowTitle().trimmed(), dm().FactID, day);
    // A missing number is stored as null rather than as empty text, and startRows passes the same
    // null on to the rows.
    qryMain.setValue(QStringLiteral("SYBH"), number.isEmpty() ? QVariant() : QVariant(number));
    startRows(qryMain.value(QStringLiteral("SYBH")));
    // Presets come last, when the test has its number and its rows are already being inserted, so
    // a derived form can fill either.
    newTestPresets();
}

// The rows of a new test: a fresh row of each kind carrying its number.
void TfrmQMtestBase::startRows(const QVariant& sybh) {
    for (const TestRows& r : testRows_) {
        r.rows->close();
        // The number is set while the dataset is closed, so the open that follows already selects
        // by it.
        r.rows->setParam(QStringLiteral("sybh"), sybh);
        r.rows->open();
        r.rows->append();
        r.rows->setValue(QStringLiteral("sybh"), sybh);
    }
}

void TfrmQMtestBase::spdEditClick() {
    if (!qryMain.active())
        return;
    forms::TfrmBaseGrid::spdEditClick();
    if (!qryMain.editing())
        return;
    // The test's rows enter edit state together with the test, because postTest skips a dataset
    // that is not being edited.
    for (const TestRows& r : testRows_) {
        if (!r.rows->active())
            continue;
        // A test may have been stored without a row in this table; one is started with the test's
        // number so its fields can be filled in.
        if (r.rows->isEmpty()) {
            r.rows->append();
            r.rows->setValue(QStringLiteral("sybh"), qryMain.value(QStringLiteral("SYBH")));
        } else {
            r.rows->edit();
        }
    }
}

void TfrmQMtestBase::spdCancelClick() {
    // The rows are cancelled before the test, while it still holds the number they belong to.
    for (const TestRows& r : testRows_)
        if (r.rows->editing())
            r.rows->cancel();
    forms::TfrmBaseGrid::spdCancelClick();
    // Back on the test shown, with its rows.
    if (qryMain.active())
        openRows();
}

// The rows of the test shown, read again.
void TfrmQMtestBase::openRows() {
    for (const TestRows& r : testRows_) {
        // With an empty list the number is null, which equals nothing in an SQL comparison.
        r.rows->setParam(QStringLiteral("sybh"),
                         qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("SYBH")));
        dm().OpenBizQuery(r.rows->sql(), *r.rows, r.rows->params());
    }
}

// The test's rows are written first and the test last, in one transaction. When any write fails
// nothing is stored: rows already written are put back into the state the user left them in, so
// the save can be tried again or cancelled.
void TfrmQMtestBase::postTest() {
    struct Written {
        db::Dataset* rows;
        bool inserted;
        std::vector<QVariant> values;
    };
    std::vector<Written> written;
    try {
        // Declared inside the try block, so that on a failure the transaction is destroyed before
        // the handler below starts and the refresh there reads the state after the rollback.
        db::Transaction transaction(dm().dbcon);
        for (const TestRows& r : testRows_) {
            if (!r.rows->editing())
                continue;
            // State and values are copied before post, which ends the insert or edit and with it
            // the knowledge of which one it was.
            Written w{r.rows, r.rows->state() == db::Dataset::State::Insert, {}};
            for (int i = 0; i < r.rows->fieldCount(); ++i) w.values.push_back(r.rows->field(i).value());
            r.rows->post();
            // Added only after a successful post: the dataset whose own post failed is not in the
            // list and gets no restoring.
            written.push_back(std::move(w));
        }
        qryMain.post();
        transaction.commit();
    } catch (const db::DbError&) {
        for (const Written& w : written) {
            w.rows->refresh();
            // A row that was inserted is gone after the rollback and has to be appended again; one
            // that was edited still exists and is reopened for editing, unless the refresh finds
            // it missing.
            if (w.inserted || w.rows->isEmpty())
                w.rows->append();
            else
                w.rows->edit();
            // Values go back by field position, in the order they were copied.
            for (int i = 0; i < int(w.values.size()); ++i) w.rows->field(i).setValue(w.values[size_t(i)]);
        }
        // Rethrown so that spdSaveClick reports the failure and keeps the form in its editing
        // state.
        throw;
    }
}

// The save of the list-and-edit base, the test's rows written with the test; the message follows
// the last write.
void TfrmQMtestBase::spdSaveClick() {
    const QString refusal = CheckRequired();
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    if (qryMain.editing()) {
        try {
            postTest();
        } catch (const db::RefusedError&) {
            // A refusal goes on to the caller without a message from here, and the lines that
            // return the form to browsing are skipped.
            throw;
        } catch (const db::DbError& e) {
            ui::warning(QStringLiteral("产生异常:") + e.message());
            return;
        }
        ui::information(QStringLiteral("保存成功！"));
    }
    // Reached after a successful save or when nothing was being edited; a failed save returns
    // earlier, so the user can correct the input and try again.
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

forms::GridReportSource TfrmQMtestBase::testReportSource() {
    // Starts from the base class's report source and appends the datasets registered in
    // reportDatasets, so preview, print and design all see the same data.
    forms::GridReportSource source = reportSource();
    source.datasets.insert(source.datasets.end(), reportDatasets.begin(), reportDatasets.end());
    return source;
}

void TfrmQMtestBase::spdPreviewClick() {
    // The reporting functions are optional hooks, tested before they are called; preview and print
    // also need a current test.
    if (qryMain.active() && !qryMain.isEmpty() && forms::gridReporting().preview)
        forms::gridReporting().preview(testReportSource(), templatePath());
}

void TfrmQMtestBase::spdPrintClick() {
    if (qryMain.active() && !qryMain.isEmpty() && forms::gridReporting().print)
        forms::gridReporting().print(testReportSource(), templatePath());
}

void TfrmQMtestBase::gdtvKeyDown(int key) {
    // Unlike preview and print, the designer opens without a current test, since a layout can be
    // drawn without data.
    if (key == Qt::Key_F10 && forms::gridReporting().design)
        forms::gridReporting().design(testReportSource(), templatePath());
}

void TfrmQMtestBase::N10Click() {
    // With no report selected the designer gets an empty path instead of a template.
    if (forms::gridReporting().design)
        forms::gridReporting().design(
            testReportSource(), cbbReport->currentText().trimmed().isEmpty() ? QString() : templatePath());
}

bool TfrmQMtestBase::stored(const QString& sybh) {
    return dm().dbcon.scalar(QString::fromUtf16(kStoredSql).arg(table_), {{QStringLiteral("sybh"), sybh}})
               .toInt() > 0;
}

void TfrmQMtestBase::spdDeleteClick() {
    // With no linked tables, or a test not yet stored, there are no rows to remove along with it,
    // so the base class's delete is enough.
    if (testRows_.empty() || !qryMain.active() || qryMain.isEmpty() ||
        qryMain.state() == db::Dataset::State::Insert) {
        forms::TfrmBaseGrid::spdDeleteClick();
        return;
    }
    // Read before the delete, because afterwards the current row is no longer this test.
    const QString sybh =
        qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QStringLiteral("SYBH"))).toString();
    try {
        // Spans the base class's delete and the linked rows, so a failure among the rows brings
        // the test back too.
        db::Transaction transaction(dm().dbcon);
        forms::TfrmBaseGrid::spdDeleteClick();
        // The base class returns no result, so the database is asked whether the test is still
        // there. Returning here leaves the transaction uncommitted and the linked rows untouched.
        if (stored(sybh))
            return;  // refused, or the user said no
        for (const TestRows& r : testRows_)
            dm().dbcon.exec(QString::fromUtf16(kDeleteRowsSql).arg(r.table),
                            {{QStringLiteral("sybh"), sybh}});
        transaction.commit();
    } catch (const db::DbError& e) {
        // The list may already have dropped the test; reading it again shows what the database
        // holds after the rollback.
        qryMain.refresh();
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

void TfrmQMtestBase::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    refreshSample();
}

void TfrmQMtestBase::btnDemoNOPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // The choice is limited to samples of this form's kind taken on the day in QYRQ, not on the
    // day of the test.
    const QDate day = qryMain.value(QStringLiteral("QYRQ")).toDateTime().date();
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kSamplePickSql);
    d.LookupParams = dayParams(day);
    d.LookupParams.set(QStringLiteral("kind"), kind_);
    d.LookupSourceFields = QStringLiteral("DemoNO;MatID;PZGG");
    // Three columns are offered but only the sample number is written to the test; the sample's
    // other data is read through that number by refreshSample.
    d.LookupTargetFields = QStringLiteral("DemoNO");
    d.LookupCaptions = QStringLiteral("取样编号;原料代号;原料规格");
    d.LookupSearchField = QStringLiteral("DemoNO");
    d.LookupTitle = QStringLiteral("取样编号");
    d.ShowLookup(qryMain);
    refreshSample();
}

void TfrmQMtestBase::refreshSample() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString number = qryMain.value(QStringLiteral("DemoNO")).toString().trimmed();
    if (number.isEmpty())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kSampleSql), qrySample, {{QStringLiteral("demono"), number}});
}

// Holds one exit handler per field, a later call replacing the earlier one. A field may also have
// an Enter handler and an Enter target: Qt does not deliver an event twice to a filter installed
// repeatedly.
void TfrmQMtestBase::onExit(QWidget* field, std::function<void()> handler) {
    exits_[field] = std::move(handler);
    field->installEventFilter(this);
}

void TfrmQMtestBase::onEnter(QWidget* field, std::function<void()> handler) {
    enters_[field] = std::move(handler);
    field->installEventFilter(this);
}

void TfrmQMtestBase::enterMovesTo(QWidget* field, QWidget* target) {
    enterMoves_[field] = target;
    field->installEventFilter(this);
}

// Moves the focus once the current event has been dealt with, so that the key press in progress
// cannot move it elsewhere afterwards. Several requests before the timer fires share one timer,
// and the last target wins.
void TfrmQMtestBase::focusLater(QWidget* target) {
    focusTarget_ = target;
    if (focusPending_)
        return;
    focusPending_ = true;
    QTimer::singleShot(0, this, [this] {
        focusPending_ = false;
        QWidget* target = focusTarget_;
        if (!target)
            return;
        // Climbs from the target to the tab page containing it and brings that page forward first,
        // since a widget on a hidden page cannot take the keyboard.
        for (QWidget* w = target->parentWidget(); w; w = w->parentWidget())
            if (pgcTest->indexOf(w) >= 0)
                pgcTest->setCurrentWidget(w);
        target->setFocus(Qt::OtherFocusReason);
    });
}

bool TfrmQMtestBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto exit = exits_.find(watched);
        // Switching to another window or opening a popup also takes the focus, but the user has
        // not finished with the field, so the exit handler does not run.
        if (exit != exits_.end() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            forms::runHandler(exit->second);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto enter = enters_.find(watched); enter != enters_.end())
                forms::runHandler(enter->second);
            // Comes after the Enter handler, so a fixed target set with enterMovesTo overrides a
            // focus request made by that handler.
            if (const auto move = enterMoves_.find(watched); move != enterMoves_.end())
                focusLater(move->second);
        }
    }
    // The event is passed on in each case; the handlers above add to the field's own key and focus
    // handling without replacing it.
    return forms::TfrmBaseGrid::eventFilter(watched, event);
}

// Loss on ignition is a two-run calculation with a bound of 0.5. The list is positional and must
// match the member order of TwoRuns; the empty messages at the end select the general not-a-number
// text.
void TfrmQMtestBase::lossOnIgnitionEnter(const LossOnIgnition& f, int run) {
    twoRunsEnter({f.mass1, f.ignited1, f.result1, f.mass2, f.ignited2, f.result2, f.mean, 0.5L,
                  QString::fromUtf16(kLossApart), false, false, QString(), QString()},
                 run);
}

TfrmQMtestBase::LossOnIgnition TfrmQMtestBase::addLossOnIgnitionGroup(QWidget* page) {
    ui::EditorGrid loi = addGroup(page, QStringLiteral("烧失量"), dsMain, 3);
    LossOnIgnition f{};
    f.mass1 = loi.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量1(g)"), QStringLiteral("SSL_SYZ1"));
    f.ignited1 = loi.add<ui::DbEdit>(0, 1, QStringLiteral("灼烧后重量1(g)"), QStringLiteral("SSL_SHZ1"));
    f.result1 = loi.add<ui::DbEdit>(0, 2, QStringLiteral("烧失量1(%)"), QStringLiteral("SSL1"));
    f.mass2 = loi.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量2(g)"), QStringLiteral("SSL_SYZ2"));
    f.ignited2 = loi.add<ui::DbEdit>(1, 1, QStringLiteral("灼烧后重量2(g)"), QStringLiteral("SSL_SHZ2"));
    f.result2 = loi.add<ui::DbEdit>(1, 2, QStringLiteral("烧失量2(%)"), QStringLiteral("SSL2"));
    f.mean = loi.add<ui::DbEdit>(2, 0, QStringLiteral("平均值(%)"), QStringLiteral("SSL_JG"));
    return f;
}

// Each pair is a field of the test and the parameter that supplies its whole-number value. The
// test must be in insert or edit state when this is called.
void TfrmQMtestBase::presetFromParameters(
    std::initializer_list<std::pair<const char*, const char*>> fieldParameters) {
    for (const auto& [field, parameter] : fieldParameters)
        qryMain.setValue(QString::fromLatin1(field), core::ReadParmInt(QString::fromLatin1(parameter)));
}

// Handles Enter in the last input of run 1 or 2. Run 1 stores its own result and moves on; run 2
// stores its result, compares the two and writes the mean. Any run other than 1 is treated as the
// second.
void TfrmQMtestBase::twoRunsEnter(const TwoRuns& f, int run) {
    if (!qryMain.editing())
        return;
    ui::DbEdit* mass = run == 1 ? f.mass1 : f.mass2;
    ui::DbEdit* after = run == 1 ? f.after1 : f.after2;
    const bool filled = !mass->text().trimmed().isEmpty() && !after->text().trimmed().isEmpty();
    // Incomplete input is normally ignored silently. With firstAlways set, run 1 goes on
    // regardless, so a missing value can be reported to the user.
    if (!filled && !(run == 1 && f.firstAlways))
        return;
    const auto read = [&f](const QLineEdit* field) -> long double {
        if (!f.wholeNumbers)
            return lib::ReadNumber(field->text());
        const auto whole = wholeIn(field);
        // An empty field is turned into the same exception as unreadable text, so one handler
        // below covers both.
        if (!whole)
            throw std::invalid_argument("empty");
        return static_cast<long double>(*whole);
    };
    long double first = 0, second = 0;
    try {
        const long double m = read(mass);
        const long double m2 = read(after);
        // The result is the share of mass lost, in percent: 500 before and 495 after give 5 / 500
        // * 100 = 1.
        put(run == 1 ? f.result1 : f.result2,
            lib::FormatRoundEven(1, double(lib::DivideNumbers(m - m2, m) * 100)));
        if (run == 1) {
            focusLater(f.after2);
            return;
        }
        // Both results are read back from their editors, so the comparison and the mean use the
        // rounded figures the user sees, not the unrounded quotients.
        first = lib::ReadNumber(f.result1->text());
        second = lib::ReadNumber(f.result2->text());
    } catch (const std::invalid_argument&) {
        // A message for the first run takes precedence, then the calculation's general one, then
        // the default text.
        const QString message = run == 1 && !f.firstNotANumber.isEmpty() ? f.firstNotANumber
                                : !f.notANumber.isEmpty()                ? f.notANumber
                                                                         : QString::fromUtf16(kNotANumber);
        ui::warning(message);
        focusLater(after);
        return;
    }
    // The bound belongs to the failure.
    if (std::llabs(exactUnits(first) - exactUnits(second)) >= exactUnits(f.bound)) {
        // With a bound of 0.5, results of 1.5 and 1.0 differ by exactly 500000 units and end here;
        // 1.4 and 1.0 pass. Both run results stay in place, but the mean is not written.
        ui::warning(f.apart);
        return;
    }
    put(f.mean, lib::FormatRoundEven(1, double((first + second) / 2)));
}

// Separates three cases: empty gives nullopt, a whole number such as 12 gives its value, and
// anything else, such as 12.5, throws invalid_argument, which twoRunsEnter catches.
std::optional<long long> TfrmQMtestBase::wholeIn(const QLineEdit* field) {
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' 不是有效的整数值").arg(text).toStdString());
    return value;
}

// Bars typing into the editors only; put can still fill these fields because it writes to the
// dataset.
void TfrmQMtestBase::showOnly(std::initializer_list<ui::FieldLink*> fields) {
    for (ui::FieldLink* field : fields) field->keepReadOnly = true;
}

// Empty input gives nullopt, so a caller can tell a field left blank from an entered zero.
std::optional<long double> TfrmQMtestBase::numberIn(const QLineEdit* field) {
    if (field->text().trimmed().isEmpty())
        return std::nullopt;
    return lib::ReadNumber(field->text());
}

// Checks each link in turn, so a field without a source, or a source without a dataset, counts as
// not being edited.
bool TfrmQMtestBase::editingRowOf(const ui::FieldLink* field) {
    return field->source() && field->source()->dataset() && field->source()->dataset()->editing();
}

void TfrmQMtestBase::put(const ui::DbEdit* field, const QString& text) {
    if (!editingRowOf(field))
        return;
    // Writes to the dataset rather than the editor, which makes the value part of the row that
    // gets saved. Empty text becomes null, so clearing a result does not store an empty string.
    field->source()->dataset()->setValue(field->fieldName(), text.isEmpty() ? QVariant() : QVariant(text));
}

}  // namespace torva::quality
