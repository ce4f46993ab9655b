/*
 * Edits the water-permeability test reports of concrete in QS_KSSY together with the log lines of
 * each report in QS_KSSY_SYJL. The constructor lays out the editors and the log grid, FormCreate
 * applies the user's rights to the log, and FormShow fills the staff choices. openLog loads the
 * lines of the report reportShown names and is called again after the report changes. A new line
 * is written by insertLine inside beforePost, and the flag lineWritten_ carries that fact to
 * afterPost. The report must be stored before it can take lines.
 */
#include "quality/UQMAntiFilter.h"

#include "framework/core/Udm.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

constexpr char16_t kLogSql[] = uR"(select * from QS_KSSY_SYJL where bgbh = :bgbh order by id)";
// A report without lines gives 0, so its first line gets id 1.
constexpr char16_t kLastIdSql[] = uR"(select coalesce(max(id), 0) from QS_KSSY_SYJL where bgbh = :bgbh)";
constexpr char16_t kLineTakenSql[] = uR"(select count(*) from QS_KSSY_SYJL where bgbh = :bgbh and id = :id)";
constexpr char16_t kStoredSql[] = uR"(select count(*) from QS_KSSY where BGBH = :bgbh)";
constexpr char16_t kDeleteLogSql[] = uR"(delete from QS_KSSY_SYJL where bgbh = :bgbh)";
// The values used in earlier reports serve as the choices of the box, without nulls and empty
// texts.
constexpr char16_t kBasesSql[] =
    uR"(select distinct JYYJ from QS_KSSY where JYYJ is not null and JYYJ <> '' order by JYYJ)";
constexpr char16_t kEquipmentSql[] =
    uR"(select distinct JYSB from QS_KSSY where JYSB is not null and JYSB <> '' order by JYSB)";
constexpr char16_t kSaveFirst[] = u"请先保存主表数据!";
// Another station taking the drawn id is retried this often before the error stands.
constexpr int kDraws = 5;

void fillFrom(ui::DbComboBox* box, db::Connection& con, const QString& sql) {
    box->clear();
    for (const db::Row& row : con.select(sql).rows) box->addItem(row.at(0).toString());
    box->refresh();
}

}  // namespace

TfrmQMAntiFilter::TfrmQMAntiFilter(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_KSSY"), QStringLiteral("JYRQ"),
                         QStringLiteral("检验日期")),
      qryKSSYJL(this) {
    setObjectName(QStringLiteral("frmQMAntiFilter"));
    setWindowTitle(QStringLiteral("混凝土抗渗试验"));
    gdtv->addColumns({{u"报告编号", u"BGBH", 120},
                      {u"检验日期", u"JYRQ", 90},
                      {u"取样编号", u"DemoNO", 120},
                      {u"工程名称", u"GCMC", 140},
                      {u"强度等级", u"QDDJ", 70},
                      {u"抗渗等级", u"KSBH", 70},
                      {u"结论", u"JL", 160}});
    // Column 1 is JYRQ, counted from 0 in the list above; moving that column means changing this
    // index.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    edtBGBH = block.add<ui::DbEdit>(0, 0, QStringLiteral("报告编号"), QStringLiteral("BGBH"), true);
    edtBGBH->keepReadOnly = true;
    dtpQYRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("取样日期"), QStringLiteral("QYRQ"));
    dtpJYRQ = block.add<ui::DbDateEdit>(0, 2, QStringLiteral("检验日期"), QStringLiteral("JYRQ"));
    dtpCXRQ = block.add<ui::DbDateEdit>(1, 0, QStringLiteral("成型日期"), QStringLiteral("CXRQ"));
    for (ui::DbDateEdit* d : {dtpQYRQ, dtpJYRQ, dtpCXRQ}) d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    lkpDemoNO = block.addWithButton<ui::DbEdit>(1, 1, QStringLiteral("取样编号"), QStringLiteral("DemoNO"),
                                                false, lkpDemoNOButton, QStringLiteral("lkpDemoNOButton"));
    lkpDemoNO->keepReadOnly = true;
    cbbLQ = block.add<ui::DbComboBox>(1, 2, QStringLiteral("龄期(天)"), QStringLiteral("LQ"));
    cbbLQ->addItems({QStringLiteral("7"), QStringLiteral("28")});
    const std::pair<const char16_t*, const char16_t*> copied[] = {
        {u"任务单编号", u"RWDBH"}, {u"工程名称", u"GCMC"}, {u"委托单位", u"WTDW"}, {u"施工部位", u"GCBW"},
        {u"强度等级", u"QDDJ"},    {u"试块编号", u"SKBH"}, {u"配比编号", u"PHBBH"}};
    // Places count on through a grid three wide: 6 is row 2, column 0, and the seventh field at 12
    // is row 4, column 0. That is why the next box starts at row 4, column 1; another copied field
    // would collide with it.
    int at = 6;
    for (const auto& [caption, field] : copied) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    cbbKSBH = block.add<ui::DbComboBox>(4, 1, QStringLiteral("抗渗等级"), QStringLiteral("KSBH"));
    cbbKSBH->addItems(
        {QStringLiteral("S6"), QStringLiteral("S8"), QStringLiteral("S10"), QStringLiteral("S12")});
    cbbJYYJ = block.add<ui::DbComboBox>(4, 2, QStringLiteral("检验依据"), QStringLiteral("JYYJ"));
    cbbJYSB = block.add<ui::DbComboBox>(5, 0, QStringLiteral("检验设备"), QStringLiteral("JYSB"));
    // The lists hold earlier values, so a new basis or device has to be typed in.
    for (ui::DbComboBox* box : {cbbJYYJ, cbbJYSB}) box->setEditable(true);
    block.add<ui::DbEdit>(5, 1, QStringLiteral("结论"), QStringLiteral("JL"), false, 2);
    lkpJYR = block.add<ui::DbLookupCombo>(6, 0, QStringLiteral("检验人"), QStringLiteral("JYR"));
    lkpUSR = block.add<ui::DbLookupCombo>(6, 1, QStringLiteral("记录人"), QStringLiteral("USR"));
    lkpCHK_MAN = block.add<ui::DbLookupCombo>(6, 2, QStringLiteral("审核人"), QStringLiteral("CHK_MAN"));
    block.stretchEditorColumns();
    addPeople({lkpJYR, lkpUSR, lkpCHK_MAN});

    auto* logBox = new QGroupBox(QStringLiteral("试验记录"), pnlMain);
    auto* logLayout = new QVBoxLayout(logBox);
    navKSSYJL = new ui::DbNavigator(logBox);
    navKSSYJL->setObjectName(QStringLiteral("navKSSYJL"));
    navKSSYJL->setDataset(&qryKSSYJL);
    logLayout->addWidget(navKSSYJL);
    auto* grid = new ui::Grid(logBox);
    tvKSSYJL = grid->view();
    tvKSSYJL->setObjectName(QStringLiteral("tvKSSYJL"));
    tvKSSYJL->setDataset(&qryKSSYJL);
    // Read-only because insertLine draws the number.
    tvKSSYJL->addColumn(QStringLiteral("序号"), QStringLiteral("id"), 50).readOnly = true;
    tvKSSYJL->addColumn(QStringLiteral("水压力(MPa)"), QStringLiteral("SYL"), 90);
    ui::GridColumn& state = tvKSSYJL->addColumn(QStringLiteral("渗水情况"), QStringLiteral("SSQK"), 90);
    state.editor = ui::EditorKind::Combo;
    state.comboItems = {QStringLiteral("渗水"), QStringLiteral("不渗水")};
    tvKSSYJL->addColumn(QStringLiteral("值班人"), QStringLiteral("ZBR"), 90).editor =
        ui::EditorKind::LookupCombo;
    tvKSSYJL->addColumn(QStringLiteral("加压时间(HH:MM)"), QStringLiteral("JYSJ"), 110).editor =
        ui::EditorKind::Time;
    tvKSSYJL->addColumn(QStringLiteral("备注"), QStringLiteral("BZ"), 200);
    tvKSSYJL->applyColumns();
    logLayout->addWidget(grid, 1);
    panel->addWidget(logBox, 1);

    qryKSSYJL.setConnection(&dm().dbcon);
    qryKSSYJL.setSQL(QString::fromUtf16(kLogSql));
    // Refuses the line before it is created, so the user does not fill in a row that could not be
    // kept.
    qryKSSYJL.beforeInsert.add([this](db::Dataset&) {
        if (!reportStored(reportShown()))
            throw db::RefusedError(QString::fromUtf16(kSaveFirst));
    });
    qryKSSYJL.beforePost.add([this](db::Dataset&) { qryKSSYJLBeforePost(); });
    // The line written by the post's own insert is not written again.
    qryKSSYJL.afterPost.add([this](db::Dataset& d) {
        // Read-only was set by insertLine and is lifted here, or the log would stay locked after
        // the first new line. After the post of an edited line the flag is false and nothing is
        // touched.
        if (lineWritten_) {
            d.setReadOnly(false);
            navKSSYJL->updateButtons();
        }
        lineWritten_ = false;
    });

    connect(lkpDemoNOButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { lkpDemoNOPropertiesButtonClick(); }); });
}

// The log follows the screen's rights to add, edit and delete.
void TfrmQMAntiFilter::FormCreate() {
    TfrmQMconcreteBase::FormCreate();
    const forms::HandOver& ctx = forms::handOver();
    navKSSYJL->btnAppend->setVisible(ctx.CanAdd);
    navKSSYJL->btnEdit->setVisible(ctx.CanEdit);
    navKSSYJL->btnDelete->setVisible(ctx.CanDelete);
    tvKSSYJL->setAutoEdit(ctx.CanEdit);
    // Save and cancel stay as long as the user may add or edit; with the delete right alone there
    // is no line to save.
    if (!ctx.CanAdd && !ctx.CanEdit) {
        navKSSYJL->btnPost->setVisible(false);
        navKSSYJL->btnCancel->setVisible(false);
    }
}

void TfrmQMAntiFilter::FormShow() {
    TfrmQMconcreteBase::FormShow();
    // The staff query has to be open before its rows are turned into choices.
    openStaff();
    std::vector<std::pair<QVariant, QString>> staff = ui::lookupItems(qryEmployee);
    // Column 3 is ZBR, counted from 0 after id, SYL and SSQK; the index depends on the order in
    // the constructor. The columns are applied again so that the grid takes up the choices.
    tvKSSYJL->column(3).lookupItems = staff;
    tvKSSYJL->applyColumns();
}

void TfrmQMAntiFilter::afterQuery() {
    openLog();
}

// A new report counts as none shown, even if its number is already filled in, because its lines
// would have no stored report to belong to.
QString TfrmQMAntiFilter::reportShown() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
        return {};
    return qryMain.value(QStringLiteral("BGBH")).toString();
}

// The database is asked, not the list, so a report another station has deleted in the meantime
// counts as not stored. An empty number is answered without a query.
bool TfrmQMAntiFilter::reportStored(const QString& bgbh) {
    return !bgbh.isEmpty() &&
           dm().dbcon.scalar(QString::fromUtf16(kStoredSql), {{QStringLiteral("bgbh"), bgbh}}).toInt() > 0;
}

// The log has its own query with the number bound as a parameter, so callers run this whenever the
// report in view has changed.
void TfrmQMAntiFilter::openLog() {
    dm().OpenBizQuery(QString::fromUtf16(kLogSql), qryKSSYJL, {{QStringLiteral("bgbh"), reportShown()}});
}

void TfrmQMAntiFilter::qryKSSYJLBeforePost() {
    const QString bgbh = reportShown();
    // Checked again although beforeInsert did so: the report may have been deleted while the line
    // was being typed, and edited lines do not pass beforeInsert at all.
    if (!reportStored(bgbh))
        throw db::RefusedError(QString::fromUtf16(kSaveFirst));
    // An edited line keeps its id and is written by the ordinary post.
    if (qryKSSYJL.state() != db::Dataset::State::Insert)
        return;
    // Set before the call, as insertLine reads the report number from the row.
    qryKSSYJL.setValue(QStringLiteral("bgbh"), bgbh);
    insertLine();
}

// A new line takes the report's largest id + 1, read just before it is written; when another
// station took that id in between, the id is drawn again.
void TfrmQMAntiFilter::insertLine() {
    const QString bgbh = qryKSSYJL.value(QStringLiteral("bgbh")).toString();
    QStringList names, marks;
    db::Params values;
    // The statement is built from the dataset's own fields, so a column added to the table is
    // included without a change here. Fields id, bgbh and SYL would give "(id, bgbh, SYL) values
    // (:id, :bgbh, :SYL)".
    for (int i = 0; i < qryKSSYJL.fieldCount(); ++i) {
        const QString name = qryKSSYJL.field(i).name();
        names << name;
        marks << QLatin1Char(':') + name;
        values.set(name, qryKSSYJL.field(i).value());
    }
    const QString insert = QStringLiteral("insert into QS_KSSY_SYJL (%1) values (%2)")
                               .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The loop has no end condition: it leaves by the return after a successful insert or by the
    // rethrow below.
    for (int draw = 1;; ++draw) {
        const int id =
            dm().dbcon.scalar(QString::fromUtf16(kLastIdSql), {{QStringLiteral("bgbh"), bgbh}}).toInt() + 1;
        // An optional hook, called between drawing the id and writing the line, which is the gap
        // where another station can take the same id.
        if (lineIdDrawn)
            lineIdDrawn(bgbh, id);
        values.set(QStringLiteral("id"), id);
        try {
            dm().dbcon.exec(insert, values);
        } catch (const db::DbError&) {
            // The error itself is not examined; whether the id now exists decides if it was a
            // clash. With largest id 4 this station draws 5; if another wrote 5 first, the next
            // round reads 5 and tries 6.
            const bool taken = dm().dbcon
                                   .scalar(QString::fromUtf16(kLineTakenSql),
                                           {{QStringLiteral("bgbh"), bgbh}, {QStringLiteral("id"), id}})
                                   .toInt() > 0;
            // Another kind of failure goes up at once, and so does the clash on the fifth draw.
            if (!taken || draw >= kDraws)
                throw;
            continue;
        }
        // The drawn id is put into the row so that the grid shows what was stored.
        qryKSSYJL.setValue(QStringLiteral("id"), id);
        lineWritten_ = true;
        // The row is already in the table, so the post that is still running must not insert it a
        // second time; afterPost takes the lock off again.
        qryKSSYJL.setReadOnly(true);
        return;
    }
}

void TfrmQMAntiFilter::spdAddClick() {
    // Noted before the base add, because the state afterwards does not tell whether the list had
    // been open; the defaults are set when it was.
    const bool open = qryMain.active();
    forms::TfrmBaseGrid::spdAddClick();
    if (!open || qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // The test date and the report number are taken from the same day, while the sampling date
    // starts as today.
    const QDateTime day = queryDay();
    qryMain.setValue(QStringLiteral("USR"), dm().UserID);
    qryMain.setValue(QStringLiteral("QYRQ"), today);
    qryMain.setValue(QStringLiteral("JYRQ"), day);
    qryMain.setValue(QStringLiteral("LQ"), QStringLiteral("28"));
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    qryMain.setValue(QStringLiteral("BGBH"), newNumber(day));
    // Read anew for each added report, so values from reports saved in the meantime are offered
    // too.
    fillFrom(cbbJYYJ, dm().dbcon, QString::fromUtf16(kBasesSql));
    fillFrom(cbbJYSB, dm().dbcon, QString::fromUtf16(kEquipmentSql));
    // reportShown gives no number for a new report, so the lines of the previous one leave the
    // grid.
    openLog();
}

void TfrmQMAntiFilter::spdSaveClick() {
    TfrmQMconcreteBase::spdSaveClick();
    // After a save that did not go through, the report is still being edited and the log is left
    // as it is.
    if (qryMain.state() == db::Dataset::State::Browse)
        openLog();
}

void TfrmQMAntiFilter::spdCancelClick() {
    TfrmQMconcreteBase::spdCancelClick();
    // Cancelling a new report brings an earlier one back into view, and the log has to follow it.
    if (qryMain.active())
        openLog();
}

// The report and its log go together in one transaction.
void TfrmQMAntiFilter::spdDeleteClick() {
    // Read before the delete, since afterwards the cursor no longer stands on this report.
    const QString bgbh = reportShown();
    if (bgbh.isEmpty()) {
        TfrmQMconcreteBase::spdDeleteClick();
        return;
    }
    try {
        // Started before the base click so that the report's delete belongs to it; the return
        // below leaves without a commit.
        db::Transaction transaction(dm().dbcon);
        TfrmQMconcreteBase::spdDeleteClick();
        // The base click gives no result, so the stored row tells whether the delete took place.
        // The log lines are removed once the report is known to be gone.
        if (reportStored(bgbh))
            return;  // refused, or the user said no
        dm().dbcon.exec(QString::fromUtf16(kDeleteLogSql), {{QStringLiteral("bgbh"), bgbh}});
        transaction.commit();
    } catch (const db::DbError& e) {
        // The transaction has already ended at this point, so the list is read again with the
        // report back in it.
        qryMain.refresh();
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    // Reached after a commit and after a failure alike, so the log matches the report now at the
    // cursor.
    openLog();
}

}  // namespace torva::quality
