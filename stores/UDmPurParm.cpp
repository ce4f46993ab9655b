/*
 * Shows the parameters of one factory at a time and lets permitted users change part of them. The
 * factory list is the master of two parameter datasets, one editable and one read-only, linked by
 * compid and factid, so moving to another factory row changes both. The constructor sets up grids,
 * links and rights without opening anything; the first showEvent runs FormShow, which opens the
 * factories and then the parameters. The editable grid and the field editors share dstSysParm, so
 * they stand on the same row. New rows get their factory and stamp in dstSysParmBeforePost, and
 * btnOKClick posts a pending edit.
 */
#include "stores/UDmPurParm.h"

#include "framework/core/Udm.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// The left join keeps a factory whose company row is missing; it is listed with an empty company
// name. Both compid and factid must stay in the select, because the parameter datasets are linked
// through them.
constexpr char16_t kFactoriesSql[] =
    uR"(select pf.compid, longname, factid, factname from pub_factory as pf left join pub_company as pc
on pf.compid = pc.compid order by pf.compid, factid)";
constexpr char16_t kReadOnlySql[] =
    uR"(select * from VDm_Sys_Parm_ReadOnly where compid =:compid and factid =:factid)";
// The rows of VDm_Sys_Parm_RW, read from its table so that edits are written back to it.
constexpr char16_t kEditableSql[] =
    uR"(select * from SYS_Parm where compid =:compid and factid =:factid and coalesce(pReadOnly, '0') <> '1'
order by parmno)";

const char16_t kFactoryKey[] = u"TfrmDmPurParm";
// Both parameter grids load their widths under this one key, which works because addParmColumns
// gives them the same columns.
const char16_t kDetailKey[] = u"TfrmDmPurParmDetail";
const char16_t kReadOnlyNote[] =
    u"系统提示：帐套参数只允许在新建帐套时设定，一旦帐套起用后，帐套参数将不能再修改，只供参考！";

// The columns of both parameter lists.
void addParmColumns(ui::GridTableView* view) {
    // The grid columns are all read-only, so values are edited on the detail tab and not in the
    // lists.
    const std::tuple<const char16_t*, const char16_t*, int> columns[] = {
        {u"参数编号", u"ParmNo", 70},
        {u"参数英文名称", u"pEnName", 160},
        {u"参数中文简称", u"pCnName", 160},
        {u"类型", u"pType", 60},
        {u"参数使用第几个值", u"pUseVal", 60},
        {u"值1", u"pValue1", 70},
        {u"值2", u"pValue2", 70},
        {u"值3", u"pValue3", 70},
        {u"在哪里使用", u"pUse", 160},
        {u"参数描述", u"pDesc", 200}};
    for (const auto& [caption, field, width] : columns)
        view->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).readOnly = true;
    // pType holds a number and is shown as text: 2 appears as "数字". The constructor repeats these
    // four pairs for the editor on the detail tab, so a new type has to be added in both places.
    view->column(view->columnOfField(QStringLiteral("pType"))).editor = ui::EditorKind::LookupCombo;
    view->column(view->columnOfField(QStringLiteral("pType"))).lookupItems = {{1, QStringLiteral("布尔值")},
                                                                              {2, QStringLiteral("数字")},
                                                                              {3, QStringLiteral("文字")},
                                                                              {4, QStringLiteral("日期")}};
    view->applyColumns();
}

}  // namespace

// The factories are read through dbcon and the parameters through conSys. The two connections are
// the reason the lists are tied by a master link in the form and not by a join.
TfrmDmPurParm::TfrmDmPurParm(QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      qryFactory(this, &dmod().dbcon),
      dstSysParm(this, &dmod().conSys),
      dstReadOnly(this, &dmod().conSys),
      dsSysParm(&dstSysParm, this) {
    setObjectName(QStringLiteral("frmDmPurParm"));
    setWindowTitle(QStringLiteral("系统参数设置"));
    pnlClient->setMinimumSize(1000, 560);
    // Taken over once, while the form is being built, and before the lines below that set
    // dstSysParm and dsSysParm from it. Changing CanEdit later has no effect on them.
    CanEdit = forms::handOver().CanEdit;

    auto* layout = new QHBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(pnlClient);
    layout->addWidget(splitter);

    auto* factoryGrid = new ui::Grid(splitter);
    dgvFactory = factoryGrid->view();
    dgvFactory->setObjectName(QStringLiteral("dgvFactory"));
    dgvFactory->setDataset(&qryFactory);
    // std::tuple deduces its types by value, so the captions become plain pointers and all four
    // entries have one type, as the braced list requires.
    for (const auto& [caption, field, width] :
         {std::tuple{u"厂别代号", u"factid", 60}, std::tuple{u"厂别名称", u"factname", 100},
          std::tuple{u"公司名称", u"longname", 140}, std::tuple{u"公司编码", u"compid", 60}})
        dgvFactory->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).readOnly = true;
    splitter->addWidget(factoryGrid);

    pgcParm = new QTabWidget(splitter);
    pgcParm->setObjectName(QStringLiteral("pgcParm"));
    splitter->addWidget(pgcParm);
    // Gives the extra width to the tabs when the window grows; the factory list has no stretch of
    // its own.
    splitter->setStretchFactor(1, 1);

    tsList = new QWidget(pgcParm);
    tsList->setObjectName(QStringLiteral("tsList"));
    auto* listLayout = new QVBoxLayout(tsList);
    auto* listGrid = new ui::Grid(tsList);
    dgvDetail = listGrid->view();
    dgvDetail->setObjectName(QStringLiteral("dgvDetail"));
    dgvDetail->setDataset(&dstSysParm);
    addParmColumns(dgvDetail);
    listLayout->addWidget(listGrid);
    pgcParm->addTab(tsList, QStringLiteral("物流、维修系统控制参数"));

    tsDetail = new QWidget(pgcParm);
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    auto* detailLayout = new QVBoxLayout(tsDetail);
    auto* navigator = new ui::DbNavigator(tsDetail);
    navigator->setObjectName(QStringLiteral("navDetail"));
    navigator->setDataset(&dstSysParm);
    detailLayout->addWidget(navigator);
    auto* editors = new QWidget(tsDetail);
    auto* grid = new QGridLayout(editors);
    // The editors are bound to the data source and not straight to the dataset, so its auto-edit
    // setting below decides whether typing can start an edit.
    ui::EditorGrid block(grid, &dsSysParm, 2, QStringLiteral("edt"));
    block.add<ui::DbEdit>(0, 0, QStringLiteral("参数编号"), QStringLiteral("ParmNo"));
    block.add<ui::DbEdit>(0, 1, QStringLiteral("参数英文名称"), QStringLiteral("pEnName"));
    block.add<ui::DbEdit>(1, 0, QStringLiteral("参数中文简称"), QStringLiteral("pCnName"));
    auto* type = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("类型"), QStringLiteral("pType"));
    type->setItems({{1, QStringLiteral("布尔值")},
                    {2, QStringLiteral("数字")},
                    {3, QStringLiteral("文字")},
                    {4, QStringLiteral("日期")}});
    auto* value1 = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("值1"), QStringLiteral("pValue1"));
    // The keys are the texts "0" and "1", unlike the numeric keys of the type list above.
    value1->setItems(
        {{QStringLiteral("0"), QStringLiteral("否")}, {QStringLiteral("1"), QStringLiteral("是")}});
    block.add<ui::DbEdit>(2, 1, QStringLiteral("值2"), QStringLiteral("pValue2"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("值3"), QStringLiteral("pValue3"));
    block.add<ui::DbDateEdit>(3, 1, QStringLiteral("值4"), QStringLiteral("pValue4"));
    for (int i = 5; i <= 9; ++i)
        block.add<ui::DbEdit>(2 + i / 2, (i + 1) % 2, QStringLiteral("值%1").arg(i),
                              QStringLiteral("pValue%1").arg(i));
    // The loop above puts value 9 in row 2 + 9 / 2 = 6, so row 7 is the first free one. More
    // values in the loop would need these rows moved down.
    block.add<ui::DbEdit>(7, 0, QStringLiteral("参数使用第几个值"), QStringLiteral("pUseVal"));
    block.add<ui::DbEdit>(7, 1, QStringLiteral("繁体名称"), QStringLiteral("pNameCHT"));
    block.add<ui::DbEdit>(8, 0, QStringLiteral("英文名称"), QStringLiteral("pNameENG"));
    block.add<ui::DbMemo>(9, 0, QStringLiteral("在哪里使用"), QStringLiteral("pUse"), false, 2);
    block.add<ui::DbMemo>(10, 0, QStringLiteral("参数描述"), QStringLiteral("pDesc"), false, 2);
    block.stretchEditorColumns();
    detailLayout->addWidget(editors, 1);
    pgcParm->addTab(tsDetail, QStringLiteral("参数明细"));

    tsReadOnly = new QWidget(pgcParm);
    tsReadOnly->setObjectName(QStringLiteral("tsReadOnly"));
    auto* roLayout = new QVBoxLayout(tsReadOnly);
    auto* note = new QLabel(QString::fromUtf16(kReadOnlyNote), tsReadOnly);
    note->setObjectName(QStringLiteral("lblReadOnlyNote"));
    note->setWordWrap(true);
    roLayout->addWidget(note);
    auto* roGrid = new ui::Grid(tsReadOnly);
    dgvReadOnly = roGrid->view();
    dgvReadOnly->setObjectName(QStringLiteral("dgvReadOnly"));
    dgvReadOnly->setDataset(&dstReadOnly);
    addParmColumns(dgvReadOnly);
    roLayout->addWidget(roGrid);
    pgcParm->addTab(tsReadOnly, QStringLiteral("帐套参数"));

    btnDetailWidth = new QPushButton(QStringLiteral("列宽(&L)"), pnlBottom);
    btnDetailWidth->setObjectName(QStringLiteral("btnDetailWidth"));
    // Puts the button in front of the existing ones. If the panel had no box layout, the cast
    // would give null and the button would stay a child of the panel without a managed place.
    if (auto* bottom = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
        bottom->insertWidget(0, btnDetailWidth);
    connect(btnDetailWidth, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnDetailWidthClick(); }); });

    // The parameters follow the factory row; account-set rows are only shown, and without the edit
    // right nothing is written.
    const std::vector<std::pair<QString, QString>> links = {
        {QStringLiteral("compid"), QStringLiteral("compid")},
        {QStringLiteral("factid"), QStringLiteral("factid")}};
    // A row whose pReadOnly is null counts as editable, because the coalesce in the query turns it
    // into '0'.
    dstSysParm.setSQL(QString::fromUtf16(kEditableSql));
    // Edits go to the table SYS_Parm, with company, factory and the English name given as the
    // fields that identify a row.
    dstSysParm.setUpdateTable(QStringLiteral("SYS_Parm"), {QStringLiteral("compid"), QStringLiteral("factid"),
                                                           QStringLiteral("pEnName")});
    // The linked names are also the parameter names :compid and :factid in both queries, so
    // renaming one means renaming the other.
    dstSysParm.setMaster(&qryFactory, links);
    // The right is applied twice: the dataset refuses changes, and the data source does not start
    // an edit from the editors.
    dstSysParm.setReadOnly(!CanEdit);
    dsSysParm.setAutoEdit(CanEdit);
    dstSysParm.beforePost.add([this](db::Dataset&) { dstSysParmBeforePost(); });
    dstReadOnly.setSQL(QString::fromUtf16(kReadOnlySql));
    dstReadOnly.setMaster(&qryFactory, links);
    dstReadOnly.setReadOnly(true);
    for (ui::GridTableView* view : {dgvDetail, dgvReadOnly})
        connect(view, &ui::GridTableView::cellDoubleClicked, this,
                [this] { forms::runHandler([this] { dgvDetailCellDblClick(); }); });
}

// A window can receive several show events, for instance after being hidden, but the data is to be
// loaded once. The flag is set before FormShow runs, so a show event arriving during the load does
// not start it again.
void TfrmDmPurParm::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// The factories have to be open first, since their current row supplies the parameters of the
// other two queries. If they did not open, the parameter datasets stay closed.
void TfrmDmPurParm::FormShow() {
    dmod().OpenBizQuery(QString::fromUtf16(kFactoriesSql), qryFactory);
    dmod().ReadColWidths(*dgvFactory, QString::fromUtf16(kFactoryKey));
    if (!qryFactory.active())
        return;
    dstReadOnly.open();
    dstSysParm.open();
    dmod().ReadColWidths(*dgvDetail, QString::fromUtf16(kDetailKey));
    dmod().ReadColWidths(*dgvReadOnly, QString::fromUtf16(kDetailKey));
}

// Runs before each post but acts only on new rows. The company and factory have no editors on the
// form, so they are copied from the current factory row; without them a new parameter would belong
// to no factory. The user and time are stamped in the same step.
void TfrmDmPurParm::dstSysParmBeforePost() {
    if (dstSysParm.state() != db::Dataset::State::Insert)
        return;
    dstSysParm.setValue(QStringLiteral("compid"), qryFactory.value(QStringLiteral("compid")));
    dstSysParm.setValue(QStringLiteral("factid"), qryFactory.value(QStringLiteral("factid")));
    dstSysParm.setValue(QStringLiteral("updid"), dmod().UserID);
    dstSysParm.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

// Posts an edit still open in the editors before the base form handles OK. If the post throws, the
// base call is not reached.
void TfrmDmPurParm::btnOKClick() {
    if (dstSysParm.editing())
        dstSysParm.post();
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmDmPurParm::btnDetailWidthClick() {
    if (dgvFactory->hasFocus())
        dmod().SaveColWidths(*dgvFactory, QString::fromUtf16(kFactoryKey));
    else
        dmod().SaveColWidths(*dgvDetail, QString::fromUtf16(kDetailKey));
}

void TfrmDmPurParm::dgvDetailCellDblClick() {
    pgcParm->setCurrentWidget(tsDetail);
}

}  // namespace torva::stores
