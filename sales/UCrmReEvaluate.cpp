/*
 * Keeps the scoring items of the customer evaluations and, under the current item, its answer
 * options, as a master dataset and a detail dataset tied by IDNO. The constructor builds the
 * widgets and hangs numbering, the guard on deletion and the removal of options onto dataset
 * events, so those rules also hold for writes that do not start from a button here. A query opens
 * the items, then the options, and last reads the mark totals; posting an item reads the totals
 * again.
 */
#include "sales/UCrmReEvaluate.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/UCRMcust.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// The condition brings its own leading space and the order does not, so spdQueryClick adds one
// before the order. With a class chosen the text becomes select * from CRM_EvaluateZd where
// IdClass = :idclass order by IDNO.
constexpr char16_t kItemsSql[] = uR"(select * from CRM_EvaluateZd)";
constexpr char16_t kClassCondition[] = uR"( where IdClass = :idclass)";
constexpr char16_t kItemOrder[] = uR"(order by IDNO)";
// Both subqueries aggregate without grouping and give one row each, so their join is one row even
// when there are no items. Initial items of 30 and 45 marks give omark 75 beside the constant 100;
// a class without items gives null.
constexpr char16_t kMarksSql[] =
    uR"(select tmark, omark, emark from (select 100 as TMark, sum(idmark) OMark from CRM_EvaluateZd where idclass = '初评') as a,
(select sum(idmark) emark from CRM_EvaluateZd where idclass = '结评') as b)";
// An empty item table gives 0: the first item is numbered 0, the next 1.
constexpr char16_t kNextIdnoSql[] = uR"(select max(IDNO) + 1 from CRM_EvaluateZd)";
constexpr char16_t kOptionsSql[] = uR"(select * from CRM_EvaluateMx where IDNO = :idno order by sidno)";
// The maximum runs over the whole option table, so numbers continue across items: after options 1
// and 2 of one item, the first option of another gets 3.
constexpr char16_t kNextSidnoSql[] = uR"(select coalesce(max(sidno), 0) + 1 idno from CRM_EvaluateMx)";
constexpr char16_t kItemUsedSql[] = uR"(select count(*) from CRM_CustEvaluateMx where IDNO = :idno)";
constexpr char16_t kDeleteOptionsSql[] = uR"(delete from CRM_EvaluateMx where IDNO = :key)";

const char16_t kItemTypes[] = u"客户评分类别设置";
const char16_t kAskDelete[] = u"确定要删除当前项目吗？";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除!";

// Turns the null sum of a class without items into 0. The default number format drops trailing
// zeros, so 75.0 reads 75 while 12.5 stays 12.5.
QString markText(const QVariant& v) {
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toDouble());
}

}  // namespace

TfrmCrmReEvaluate::TfrmCrmReEvaluate(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryMx(this), qrySum(this), qryType(this) {
    setObjectName(QStringLiteral("frmCrmReEvaluate"));
    setWindowTitle(QStringLiteral("评分参数设置"));

    // The cast is unchecked: the query panel must already have a QHBoxLayout when this constructor
    // body runs.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbIdClass = new QComboBox(pnlQry);
    cbbIdClass->setObjectName(QStringLiteral("cbbIdClass"));
    cbbIdClass->addItems({QString(), QStringLiteral("初评"), QStringLiteral("结评")});
    // Index 1 is 初评, so the first query shows the initial items unless the user picks another
    // class.
    cbbIdClass->setCurrentIndex(1);
    query->insertWidget(0, new QLabel(QStringLiteral("项目类型"), pnlQry));
    query->insertWidget(1, cbbIdClass);

    gdtv->addColumns({{u"评分项目编号", u"IDNO", 90},
                      {u"项目类型", u"IdClass", 70},
                      {u"评分项目描述", u"IDDesc", 240},
                      {u"评分项目类别", u"IDType", 100},
                      {u"满分", u"IDMark", 70}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    dbedtIDNO = block.add<ui::DbEdit>(0, 0, QStringLiteral("评分项目编号"), QStringLiteral("IDNO"));
    dbedtIDNO->keepReadOnly = true;
    dbcbbIdClass =
        block.add<ui::DbComboBox>(0, 1, QStringLiteral("项目类型"), QStringLiteral("IdClass"), true);
    dbcbbIdClass->addItems({QString(), QStringLiteral("初评"), QStringLiteral("结评")});
    dbedtIDDesc =
        block.add<ui::DbEdit>(1, 0, QStringLiteral("评分项目描述"), QStringLiteral("IDDesc"), true, 2);
    dblcbIDType =
        block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("评分项目类别"), QStringLiteral("IDType"));
    dbedtIDMark = block.add<ui::DbEdit>(2, 1, QStringLiteral("满分"), QStringLiteral("IDMark"), true);
    // Holding the addresses of the member pointers lets one loop create the three boxes and store
    // them in their members. They take rows 3, 4 and 5, below the editors in rows 0 to 2.
    const std::tuple<QLineEdit**, const char16_t*, const char16_t*> marks[] = {
        {&edtTMark, u"edtTMark", u"所有项目总分数"},
        {&edtOMark, u"edtOMark", u"初评已分配分数"},
        {&edtEMark, u"edtEMark", u"结评已分配分数"}};
    int row = 3;
    for (const auto& [edit, name, label] : marks) {
        *edit = new QLineEdit(editors);
        (*edit)->setObjectName(QString::fromUtf16(name));
        (*edit)->setReadOnly(true);
        block.place(row++, 0, QString::fromUtf16(label), *edit);
    }
    panel->addWidget(editors);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    const forms::LinesPage lines =
        forms::makeLinesPage(pgcDetail, new ui::GridTableView,
                             {{&spdDNew, u"spdDNew", u"新增(&A)", [this] { spdDNewClick(); }},
                              {&spdDEdit, u"spdDEdit", u"修改(&E)", [this] { spdDEditClick(); }},
                              {&spdDDel, u"spdDDel", u"删除(&D)", [this] { spdDDelClick(); }},
                              {&spdDSave, u"spdDSave", u"保存(&S)", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消(&C)", [this] { spdDCancelClick(); }}});
    tsMx = lines.page;
    tsMx->setObjectName(QStringLiteral("tsMx"));
    gdtvMx = lines.grid;
    gdtvMx->setObjectName(QStringLiteral("gdtvMx"));
    gdtvMx->setDataset(&qryMx);
    gdtvMx->setAutoEdit(true);
    gdtvMx->addColumn(QStringLiteral("编号"), QStringLiteral("sidno"), 60).readOnly = true;
    gdtvMx->addColumn(QStringLiteral("项目得分描述"), QStringLiteral("SIDDesc"), 240);
    gdtvMx->addColumn(QStringLiteral("得分"), QStringLiteral("SMark"), 70).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    pgcDetail->addTab(tsMx, QStringLiteral("评分项目得分明细"));
    panel->addWidget(pgcDetail, 1);

    qryType.setReadOnly(true);
    qrySum.setReadOnly(true);
    qryMx.setConnection(&dm().dbcon);
    qryMx.setSQL(QString::fromUtf16(kOptionsSql));
    qryMx.setMaster(&qryMain, {{QStringLiteral("idno"), QStringLiteral("IDNO")}});
    qryMx.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("IDNO"), qryMain.value(QStringLiteral("IDNO")));
    });
    // The number is drawn at posting and only for an insert, so a cancelled line uses none up and
    // a changed option keeps its own.
    qryMx.beforePost.add([this](db::Dataset& d) {
        if (d.state() == db::Dataset::State::Insert)
            d.setValue(QStringLiteral("sidno"), dm().dbcon.scalar(QString::fromUtf16(kNextSidnoSql)).toInt());
    });
    // An item being added has no options yet; they come back when it is posted or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) { qryMx.close(); });
    // An item an evaluation has scored stays; checked in the delete's own transaction.
    qryMain.afterWrite.add([this](db::Dataset& d) {
        // The editing() test passes over posted inserts and updates and leaves the delete, where
        // the row's IDNO is still needed for the count. A single scored row is enough to refuse.
        if (!d.editing() && dm().dbcon
                                    .scalar(QString::fromUtf16(kItemUsedSql),
                                            {{QStringLiteral("idno"), d.value(QStringLiteral("IDNO"))}})
                                    .toInt() > 0)
            throw db::RefusedError(QString::fromUtf16(kUsed));
    });
    crmDeleteDetails(qryMain, QStringLiteral("IDNO"), {QString::fromUtf16(kDeleteOptionsSql)});
}

void TfrmCrmReEvaluate::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // The code list has to be loaded before its entries can be handed to the lookup editor and to
    // the IDType column of the grid.
    lib::LoadBaseData(qryType, QString::fromUtf16(kItemTypes));
    ui::showLookupItems(qryType, dblcbIDType, gdtv, QStringLiteral("IDType"));
}

void TfrmCrmReEvaluate::spdQueryClick() {
    QString sql = QString::fromUtf16(kItemsSql);
    db::Params params;
    if (!cbbIdClass->currentText().isEmpty()) {
        sql += QString::fromUtf16(kClassCondition);
        params.set(QStringLiteral("idclass"), cbbIdClass->currentText());
    }
    sql += QLatin1Char(' ') + QString::fromUtf16(kItemOrder);
    dm().OpenBizQuery(sql, qryMain, params);
    if (qryMain.active())
        SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dm().ReadColWidths(*gdtv, windowTitle());
    // The options take their key from the current item, so they open only once the items are open.
    // They can be closed here because afterInsert closes them when an item is added.
    if (!qryMx.active() && qryMain.active())
        qryMx.open();
    dm().ReadColWidths(*gdtvMx, windowTitle() + QStringLiteral("Mx"));
    ReadMarks();
}

// Empty boxes mean that the totals could not be read; 0 means that a class has no marks assigned
// yet.
void TfrmCrmReEvaluate::ReadMarks() {
    dm().OpenBizQuery(QString::fromUtf16(kMarksSql), qrySum);
    const bool read = qrySum.active() && !qrySum.isEmpty();
    edtTMark->setText(read ? markText(qrySum.value(QStringLiteral("tmark"))) : QString());
    edtOMark->setText(read ? markText(qrySum.value(QStringLiteral("omark"))) : QString());
    edtEMark->setText(read ? markText(qrySum.value(QStringLiteral("emark"))) : QString());
}

void TfrmCrmReEvaluate::spdColWidthClick() {
    // The focused grid decides whose widths are saved. The name, title plus Mx, must match the one
    // spdQueryClick reads, or the saved widths are not found again.
    if (gdtvMx->hasFocus())
        dm().SaveColWidths(*gdtvMx, windowTitle() + QStringLiteral("Mx"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

void TfrmCrmReEvaluate::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    // Only an insert is numbered, so a changed item keeps the number its options refer to. With 7
    // as the highest IDNO the new item gets 8; on an empty table max is null, null plus 1 stays
    // null, and toInt makes it 0.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("IDNO"), dm().dbcon.scalar(QString::fromUtf16(kNextIdnoSql)).toInt());
}

void TfrmCrmReEvaluate::qryMainAfterPost() {
    forms::TfrmBaseGrid::qryMainAfterPost();
    // The post may have changed an item's marks or its class, and either one shifts the totals.
    ReadMarks();
}

void TfrmCrmReEvaluate::spdDNewClick() {
    forms::appendLine(qryMx);
}

void TfrmCrmReEvaluate::spdDEditClick() {
    forms::editLine(qryMx);
}

void TfrmCrmReEvaluate::spdDDelClick() {
    forms::removeLineAsking(qryMx, QString::fromUtf16(kAskDelete));
}

void TfrmCrmReEvaluate::spdDSaveClick() {
    forms::postLine(qryMx);
}

void TfrmCrmReEvaluate::spdDCancelClick() {
    forms::cancelLine(qryMx);
}

}  // namespace torva::sales
