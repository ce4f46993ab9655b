/*
 * Maintains material master records picked through a tree of classes. A click on the tree sets
 * SelectedClass, spdQueryClick loads that class's materials into qryMain, and the stock, unit,
 * vendor and photo datasets follow qryMain by matid. Stock, unit and vendor rows are edited and
 * posted on their own, while a changed photo waits for the material: qryMainBeforePost gives it
 * its key and spdSaveClick posts it after the material. The three result pages share
 * SpeedButton2Click, which tells them apart by the current tab. The constructor must build the
 * pages before FormShow fills their lookups by column number.
 */
#include "stores/UDmMatTree.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/platform/jpeg.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// The whole class table is loaded, because the tree shows it and qryMainBeforePost walks up it to
// find a material's upper classes.
constexpr char16_t kClassesSql[] = uR"(select * from dm_MatClass)";
// Colours already in use serve as suggestions for the colour box, blanks and nulls left out.
constexpr char16_t kColorsSql[] =
    uR"(select distinct mColor from Dm_Material where coalesce(mColor, '') <> '')";
// The list of a class and its sub-classes, by the level of the class in the tree.
constexpr char16_t kMaterialsOfBigClassSql[] =
    uR"(select * from dm_Material where 1 = 1 and bClsId = :cls order by matid)";
// A material stores its own class in mClsId and the classes at level 0 and 1 above it in bClsId
// and zClsId. This lets one equality test find the materials of a whole branch.
constexpr char16_t kMaterialsOfMiddleClassSql[] =
    uR"(select * from dm_Material where 1 = 1 and zClsId = :cls order by matid)";
constexpr char16_t kMaterialsOfClassSql[] =
    uR"(select * from dm_Material where 1 = 1 and mClsId = :cls order by matid)";
constexpr char16_t kStoreSql[] = uR"(select * from DM_Mat_Store where matid = :matid order by factid, whid)";
constexpr char16_t kUnitSql[] =
    uR"(select * from DM_Mat_Unit where matid = :matid order by sunitid, tunitid)";
constexpr char16_t kVendSql[] = uR"(select * from DM_Mat_Vend where matid = :matid order by vendid)";
// Photos are kept by company as well as by material, unlike the other detail lists.
constexpr char16_t kPhotoSql[] = uR"(select * from Dm_Mat_Photo where matid = :matid and compid = :compid)";
constexpr char16_t kMaterialExistsSql[] = uR"(select count(*) from Dm_Material where matid = :matid)";
// Change times come from the server, so workstations with different clocks still write comparable
// values.
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";

const char16_t kNoClassToQuery[] = u"请选您要查询的类别！";
const char16_t kNoClassToAdd[] = u"请先选择您要添加的物料所属类别，然后再进行此操作！";
const char16_t kClassHasChildren[] = u"您选择要添加的物料类别含有子类，不能再含有子类的类别中增加物料！";
const char16_t kCodeExists[] = u"物料编码已经存在！";
const char16_t kFirstRecord[] = u"已经是第一条记录！";
const char16_t kLastRecord[] = u"已经是最后一条记录！";
const char16_t kAskDelete[] = u"确定要删除当前记录吗？";
const char16_t kNotJpeg[] = u"请选择JPEG格式的图片！";
// 8 MiB, or 8388608 bytes. A larger file is not read at all and gets the same message as a file
// that is not a JPEG.
constexpr qint64 kMaxPhotoBytes = 8 * 1024 * 1024;

// Counts the parents above an item, so a top class is 0 and its child is 1. A null item also gives
// 0, which is why classLevel tests for null first.
int itemLevel(const QTreeWidgetItem* item) {
    int level = 0;
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

// Shows the wait cursor for as long as the object lives, also when an exception leaves the block.
// Qt stacks override cursors, so each set needs exactly one restore, and copying is ruled out for
// that reason.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// Builds the pages, links the detail datasets to the material list and connects the handlers.
// Classes and lookup lists are loaded later, in FormShow.
TfrmMatTree::TfrmMatTree(QWidget* parent)
    : forms::TfrmBaseTree(parent),
      qryClass(this),
      qryStore(this),
      qryUnit(this),
      qryVend(this),
      qryPhoto(this),
      qryUnits(this),
      qryFactories(this),
      qryWarehouses(this),
      qrySuppliers(this),
      qryStoreMx(this),
      qryPurHis(this),
      qryPrice(this) {
    setObjectName(QStringLiteral("frmMatTree"));
    setWindowTitle(QStringLiteral("物料主档设置"));
    // Classes are kept on their own screen: the tree's node menu has nothing to offer here.
    for (QAction* a : {N19, N4, N1, N2}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    tvLeft->setDataset(&qryClass, QStringLiteral("id"), QStringLiteral("pid"), QStringLiteral("clsNO"));
    tvLeft->setDisplayCaption(QStringLiteral("类别编号"));
    tvLeft->addColumn(QStringLiteral("类别名称"), QStringLiteral("clsName"), 120);
    // A click just records the class. A double click begins with a click, so SelectedClass is
    // already up to date when the double-click handler runs the query.
    connect(tvLeft, &QTreeWidget::itemClicked, this,
            [this] { forms::runHandler([this] { tvLeftClick(); }); });
    connect(tvLeft, &QTreeWidget::itemDoubleClicked, this,
            [this] { forms::runHandler([this] { tvLeftDblClick(); }); });
    btnList->show();
    spdColWidth->show();
    connect(btnList, &QToolButton::clicked, this, [this] { forms::runHandler([this] { btnListClick(); }); });
    connect(spdColWidth, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { spdColWidthClick(); }); });

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new QTabWidget(pnlMain);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    panel->addWidget(PageControl2);
    tsMatList = new QWidget(PageControl2);
    tsMatList->setObjectName(QStringLiteral("tsMatList"));
    auto* listPage = new QVBoxLayout(tsMatList);
    listPage->setContentsMargins(0, 0, 0, 0);
    auto* listGrid = new ui::Grid(tsMatList);
    dgvMaterial = listGrid->view();
    dgvMaterial->setObjectName(QStringLiteral("dgvMaterial"));
    dgvMaterial->setDataset(&qryMain);
    // The list is for choosing; a material is edited on the detail page.
    dgvMaterial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgvMaterial->addColumns({{u"物料编码", u"matid", 100},
                             {u"物料简称", u"msname", 100},
                             {u"中文名称", u"mCnName", 160},
                             {u"物料规格", u"matSP", 120},
                             {u"主计量单位", u"mUnitId", 70},
                             {u"条形码", u"txm", 100},
                             {u"创建日期", u"cdate", 90}});
    listPage->addWidget(listGrid);
    PageControl2->addTab(tsMatList, QStringLiteral("物料列表"));
    connect(dgvMaterial, &ui::GridTableView::cellDoubleClicked, this,
            [this] { forms::runHandler([this] { dgvMaterialCellDblClick(); }); });
    // Has to run before the two connections below: it creates PageControl4, and with the pages
    // added first, their insertion does not set off the change handlers.
    buildDetailPage();
    connect(PageControl2, &QTabWidget::currentChanged, this,
            [this] { forms::runHandler([this] { PageControl2Change(); }); });
    connect(PageControl4, &QTabWidget::currentChanged, this,
            [this] { forms::runHandler([this] { PageControl4Change(); }); });

    qryClass.setConnection(&dm().dbcon);
    qryClass.setReadOnly(true);
    const std::pair<db::Dataset*, const char16_t*> details[] = {
        {&qryStore, kStoreSql}, {&qryUnit, kUnitSql}, {&qryVend, kVendSql}, {&qryPhoto, kPhotoSql}};
    for (const auto& [detail, sql] : details) {
        detail->setConnection(&dm().dbcon);
        detail->setSQL(QString::fromUtf16(sql));
        // The :matid parameter of each detail query follows the current row of qryMain, so moving
        // in the material list brings up that material's details.
        detail->setMaster(&qryMain, {{QStringLiteral("matid"), QStringLiteral("matid")}});
    }
    // The company has no part in the master link, so it is set once here. The list may show
    // another company's material, yet the photo looked up is the current company's.
    qryPhoto.setParam(QStringLiteral("compid"), dm().CompID);
    // The photo is left out of this loop: it gets its keys in qryMainBeforePost, when the
    // material's code is final.
    for (db::Dataset* detail : {&qryStore, &qryUnit, &qryVend}) {
        detail->onNewRecord.add([this](db::Dataset& d) {
            d.setValue(QStringLiteral("matid"), qryMain.value(QStringLiteral("matid")));
        });
        // Runs for new and changed rows alike and costs one extra query to the server for each
        // post.
        detail->beforePost.add([this](db::Dataset& d) {
            d.setValue(QStringLiteral("updid"), dm().UserID);
            d.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
        });
    }
    // A photo loaded or cleared during an edit must not outlive that edit, or it would be saved
    // with a later one.
    qryMain.afterCancel.add([this](db::Dataset&) { dropPhotoEdit(); });
    // The picture label is not bound to data, so it is redrawn on each of these four signals.
    // showPhoto works from the current state alone, which makes repeated calls harmless.
    connect(&qryPhoto, &db::Dataset::reset, this, [this] { showPhoto(); });
    connect(&qryPhoto, &db::Dataset::stateChanged, this, [this] { showPhoto(); });
    connect(&qryPhoto, &db::Dataset::currentChanged, this, [this] { showPhoto(); });
    connect(&qryPhoto, &db::Dataset::rowChanged, this, [this] { showPhoto(); });
}

// Creates the detail page: editors on the left, photo and record buttons on the right, and a
// second row of tabs below. It assigns the widget members that FormShow and the handlers use
// later.
void TfrmMatTree::buildDetailPage() {
    tsMatDetail = new QWidget(PageControl2);
    tsMatDetail->setObjectName(QStringLiteral("tsMatDetail"));
    auto* page = new QVBoxLayout(tsMatDetail);
    page->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout();
    page->addLayout(top);

    auto* editors = new QWidget(tsMatDetail);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(0, 0, 0, 0);
    // The prefix forms the editors' object names, such as edtmUnitId, by which FormShow finds the
    // unit boxes.
    ui::EditorGrid block(grid, &dsMain, 3, QStringLiteral("edt"));
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Required here, as a material is kept by its code.
    edtmatid = block.add<ui::DbEdit>(QStringLiteral("物料编码"), QStringLiteral("matid"), true);
    block.add<ui::DbEdit>(QStringLiteral("助记码"), QStringLiteral("mzjm"));
    block.add<ui::DbEdit>(QStringLiteral("物料简称"), QStringLiteral("msname"));
    block.add<ui::DbEdit>(QStringLiteral("中文名称"), QStringLiteral("mCnName"));
    block.add<ui::DbEdit>(QStringLiteral("英文名称"), QStringLiteral("mEnName"));
    block.add<ui::DbEdit>(QStringLiteral("物料规格"), QStringLiteral("matSP"));
    // These field names are repeated in FormShow, where the boxes get their items; a unit field
    // added here must be added there too.
    const std::pair<const char16_t*, const char16_t*> units[] = {
        {u"主计量单位", u"mUnitId"}, {u"请购单位", u"qgUnitId"}, {u"采购单位", u"cgUnitId"},
        {u"进货单位", u"jhUnitId"},  {u"库存单位", u"kcUnitId"}, {u"出库单位", u"ckUnitId"}};
    for (const auto& [label, field] : units)
        block.add<ui::DbLookupCombo>(QString::fromUtf16(label), QString::fromUtf16(field));
    block.add<ui::DbDateEdit>(QStringLiteral("创建日期"), QStringLiteral("cdate"));
    block.add<ui::DbComboBox>(QStringLiteral("标准成本科目"), QStringLiteral("bzcbkm"))->setEditable(true);
    block.add<ui::DbComboBox>(QStringLiteral("销项成本"), QStringLiteral("xxcb"))->setEditable(true);
    block.add<ui::DbEdit>(QStringLiteral("条形码"), QStringLiteral("txm"));
    block.addCheck(QStringLiteral("批号管制"), QStringLiteral("phgz"));
    block.addCheck(QStringLiteral("序号管制"), QStringLiteral("xhgz"));
    const std::pair<const char16_t*, const char16_t*> groups[] = {
        {u"请购群组", u"qgqz"}, {u"采购群组", u"cgqz"}, {u"进货群组", u"jhqz"},
        {u"库存群组", u"kcqz"}, {u"出库群组", u"ckqz"}, {u"维修群组", u"wxqz"}};
    for (const auto& [label, field] : groups)
        block.add<ui::DbEdit>(QString::fromUtf16(label), QString::fromUtf16(field));
    cbbmColor = block.add<ui::DbComboBox>(QStringLiteral("物料主颜色"), QStringLiteral("mColor"));
    // A colour not in the list may be typed. Once saved, it is among the suggestions the next time
    // FormShow loads them.
    cbbmColor->setEditable(true);
    block.stretchEditorColumns();
    top->addWidget(editors, 1);

    auto* side = new QVBoxLayout();
    top->addLayout(side);
    side->addWidget(new QLabel(QStringLiteral("物料照片"), tsMatDetail));
    matPhoto = new QLabel(tsMatDetail);
    matPhoto->setObjectName(QStringLiteral("matPhoto"));
    matPhoto->setFixedSize(160, 140);
    matPhoto->setFrameShape(QFrame::Box);
    matPhoto->setScaledContents(true);
    // QLabel has no double-click signal, so eventFilter catches the event.
    matPhoto->installEventFilter(this);
    matPhoto->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* photoMenu = new QMenu(matPhoto);
    actPhotoLoad = photoMenu->addAction(QStringLiteral("载入照片"));
    actPhotoClear = photoMenu->addAction(QStringLiteral("清除照片"));
    connect(actPhotoLoad, &QAction::triggered, this,
            [this] { forms::runHandler([this] { PhotoLoadClick(); }); });
    connect(actPhotoClear, &QAction::triggered, this,
            [this] { forms::runHandler([this] { PhotoClearClick(); }); });
    connect(matPhoto, &QWidget::customContextMenuRequested, this, [this, photoMenu](const QPoint& at) {
        // Set each time the menu opens, because the material may have entered or left edit state
        // since the last time.
        actPhotoLoad->setEnabled(qryMain.editing());
        actPhotoClear->setEnabled(qryMain.editing());
        photoMenu->popup(matPhoto->mapToGlobal(at));
    });
    side->addWidget(matPhoto);
    auto* moves = new QHBoxLayout();
    // The table holds the addresses of the button members, as the buttons themselves do not exist
    // until the loop creates them.
    const std::tuple<QToolButton**, const char16_t*, const char16_t*, void (TfrmMatTree::*)()> navigation[] =
        {{&BitBtn1, u"BitBtn1", u"|<", &TfrmMatTree::BitBtn1Click},
         {&BitBtn2, u"BitBtn2", u"<", &TfrmMatTree::BitBtn2Click},
         {&BitBtn3, u"BitBtn3", u">", &TfrmMatTree::BitBtn3Click},
         {&BitBtn4, u"BitBtn4", u">|", &TfrmMatTree::BitBtn4Click}};
    for (const auto& [button, name, text, handler] : navigation) {
        *button = new QToolButton(tsMatDetail);
        (*button)->setObjectName(QString::fromUtf16(name));
        (*button)->setText(QString::fromUtf16(text));
        moves->addWidget(*button);
        connect(*button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    }
    side->addLayout(moves);
    side->addStretch();

    PageControl4 = new QTabWidget(tsMatDetail);
    PageControl4->setObjectName(QStringLiteral("PageControl4"));
    page->addWidget(PageControl4, 1);

    tsProps = new QWidget(PageControl4);
    tsProps->setObjectName(QStringLiteral("tsProps"));
    auto* propsGrid = new QGridLayout(tsProps);
    ui::EditorGrid props(propsGrid, &dsMain, 4, QStringLiteral("edt"));
    props.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 1; i <= 20; ++i)
        props.add<ui::DbEdit>(QStringLiteral("物料属性%1").arg(i), QStringLiteral("prop%1").arg(i));
    // Twenty properties in four columns fill rows 0 to 4, so the memo takes row 5. Changing the
    // number of properties or columns means moving it.
    props.add<ui::DbMemo>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 4);
    props.stretchEditorColumns();
    PageControl4->addTab(tsProps, QStringLiteral("物料属性"));

    // FormShow attaches lookups by position: factory is column 0, warehouse 1 and unit 5. A column
    // inserted before these shifts the numbers there.
    tsStore = gridPage(QStringLiteral("库存属性"), dgvStore, &qryStore,
                       {{&spdDEdit, u"spdDEdit", u"修改", &TfrmMatTree::spdDEditClick},
                        {&spdDDel, u"spdDDel", u"删除", &TfrmMatTree::spdDDelClick},
                        {&spdDSave, u"spdDSave", u"保存", &TfrmMatTree::spdDSaveClick},
                        {&spdDCancel, u"spdDCancel", u"取消", &TfrmMatTree::spdDCancelClick}});
    dgvStore->setObjectName(QStringLiteral("dgvStore"));
    const std::pair<const char16_t*, const char16_t*> store[] = {
        {u"厂别", u"factid"},      {u"仓库", u"whid"},       {u"最大库存量", u"maxno"},
        {u"最低库存量", u"minno"}, {u"安全存量", u"safeno"}, {u"单位", u"unitid"}};
    for (const auto& [caption, field] : store)
        dgvStore->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 90);
    for (int i = 1; i <= 10; ++i)
        dgvStore->addColumn(QStringLiteral("特色代码%1").arg(i), QStringLiteral("tsdm%1").arg(i), 80);

    tsUnit = gridPage(QStringLiteral("单位转换明细"), dgvUnit, &qryUnit,
                      {{&SpeedButton3, u"SpeedButton3", u"修改", &TfrmMatTree::SpeedButton3Click},
                       {&SpeedButton4, u"SpeedButton4", u"删除", &TfrmMatTree::SpeedButton4Click},
                       {&SpeedButton5, u"SpeedButton5", u"保存", &TfrmMatTree::SpeedButton5Click},
                       {&SpeedButton6, u"SpeedButton6", u"取消", &TfrmMatTree::SpeedButton6Click}});
    dgvUnit->setObjectName(QStringLiteral("dgvUnit"));
    dgvUnit->addColumn(QStringLiteral("源单位"), QStringLiteral("sunitid"), 70).editor =
        ui::EditorKind::ButtonEdit;
    // The same field is shown twice: column 0 holds the editable unit code and column 1 gets the
    // unit's name from the lookup in FormShow. It is read-only so that the code is changed in one
    // place. Columns 2 and 3 do the same for the target unit.
    dgvUnit->addColumn(QStringLiteral("源单位名称"), QStringLiteral("sunitid"), 80).readOnly = true;
    dgvUnit->addColumn(QStringLiteral("目标单位"), QStringLiteral("tunitid"), 70).editor =
        ui::EditorKind::ButtonEdit;
    dgvUnit->addColumn(QStringLiteral("目标单位名称"), QStringLiteral("tunitid"), 80).readOnly = true;
    dgvUnit->addColumn(QStringLiteral("转换比率"), QStringLiteral("zhbl"), 80);
    dgvUnit->addColumn(QStringLiteral("备注"), QStringLiteral("bzxx"), 160);
    // The handlers' names do not match the grid positions: the source unit is column 0 and the
    // target unit column 2. Other columns have no pick dialog.
    connect(dgvUnit, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        forms::runHandler([this, column] {
            if (column == 0)
                dgvUnitColumn2PropertiesButtonClick();
            else if (column == 2)
                dgvUnitColumn3PropertiesButtonClick();
        });
    });

    tsVend = gridPage(QStringLiteral("客户/供应商明细"), dgvVend, &qryVend,
                      {{&SpeedButton7, u"SpeedButton7", u"修改", &TfrmMatTree::SpeedButton7Click},
                       {&SpeedButton8, u"SpeedButton8", u"删除", &TfrmMatTree::SpeedButton8Click},
                       {&SpeedButton9, u"SpeedButton9", u"保存", &TfrmMatTree::SpeedButton9Click},
                       {&SpeedButton10, u"SpeedButton10", u"取消", &TfrmMatTree::SpeedButton10Click}});
    dgvVend->setObjectName(QStringLiteral("dgvVend"));
    // vendid appears twice here as well, as code in column 0 and as name in column 1. The unit is
    // column 6, a number FormShow relies on.
    const std::pair<const char16_t*, const char16_t*> vend[] = {
        {u"厂商代号", u"vendid"},    {u"厂商名称", u"vendid"},  {u"厂商类型", u"vType"},
        {u"厂商物料编码", u"vCode"}, {u"最大供应量", u"maxno"}, {u"最小供应量", u"minno"},
        {u"单位", u"unitid"}};
    for (const auto& [caption, field] : vend)
        dgvVend->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 90);
    dgvVend->column(1).readOnly = true;
    for (int i = 1; i <= 10; ++i)
        dgvVend->addColumn(QStringLiteral("特色代码%1").arg(i), QStringLiteral("tsdm%1").arg(i), 80);

    // Created under PageControl4 for the moment; gridPage moves it to the page it builds.
    auto* stockFilters = new QWidget(PageControl4);
    auto* stockLine = new QHBoxLayout(stockFilters);
    stockLine->setContentsMargins(0, 0, 0, 0);
    stockLine->addWidget(new QLabel(QStringLiteral("仓库"), stockFilters));
    edtWhid = new QLineEdit(stockFilters);
    edtWhid->setObjectName(QStringLiteral("edtWhid"));
    stockLine->addWidget(edtWhid);
    // Without a dataset the page is a result page: its grid stays unbound until SpeedButton2Click
    // attaches the result of a query.
    tsStoreMx = gridPage(QStringLiteral("库存明细"), dgvStoreMx, nullptr,
                         {{&btnQueryStock, u"btnQueryStock", u"查询(&Q)", &TfrmMatTree::SpeedButton2Click}},
                         stockFilters);
    dgvStoreMx->setObjectName(QStringLiteral("dgvStoreMx"));

    // Builds a from-to pair of date editors and stores them in the members passed by reference.
    // The purchase and price pages each have their own pair, so their periods can differ.
    auto dateFilters = [this](ui::DateEdit*& from, ui::DateEdit*& to, const QString& fromName,
                              const QString& toName) {
        auto* filters = new QWidget(PageControl4);
        auto* line = new QHBoxLayout(filters);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new QLabel(QStringLiteral("日期从"), filters));
        from = new ui::DateEdit(filters);
        from->setObjectName(fromName);
        line->addWidget(from);
        line->addWidget(new QLabel(QStringLiteral("到"), filters));
        to = new ui::DateEdit(filters);
        to->setObjectName(toName);
        line->addWidget(to);
        return filters;
    };
    tsPurHis = gridPage(QStringLiteral("历史采购单价明细"), dgvPurHis, nullptr,
                        {{&btnQueryPurHis, u"btnQueryPurHis", u"查询(&Q)", &TfrmMatTree::SpeedButton2Click}},
                        dateFilters(dtpBegin, dtpEnd, QStringLiteral("dtpBegin"), QStringLiteral("dtpEnd")));
    dgvPurHis->setObjectName(QStringLiteral("dgvPurHis"));
    tsPrice =
        gridPage(QStringLiteral("结存单价明细"), dgvPrice, nullptr,
                 {{&btnQueryPrice, u"btnQueryPrice", u"查询(&Q)", &TfrmMatTree::SpeedButton2Click}},
                 dateFilters(dtpBegin2, dtpEnd2, QStringLiteral("dtpBegin2"), QStringLiteral("dtpEnd2")));
    dgvPrice->setObjectName(QStringLiteral("dgvPrice"));
    // gridPage sets edit triggers just for grids with a dataset, so the three result grids are
    // made read-only here.
    for (ui::GridTableView* result : {dgvStoreMx, dgvPurHis, dgvPrice})
        result->setEditTriggers(QAbstractItemView::NoEditTriggers);

    PageControl2->addTab(tsMatDetail, QStringLiteral("物料明细"));
}

// Builds one tab: a line of optional filters and buttons above a grid. The grid is handed back
// through the reference and the page is returned, so callers can later compare it with the current
// tab. With a dataset the grid can be edited in place and has a row for new entries.
QWidget* TfrmMatTree::gridPage(const QString& title, ui::GridTableView*& grid, db::Dataset* dataset,
                               std::initializer_list<ToolSpec> tools, QWidget* filters) {
    auto* page = new QWidget(PageControl4);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout();
    if (filters) {
        filters->setParent(page);
        line->addWidget(filters);
    }
    // t.button is the address of a form member, which this loop fills with the new button.
    for (const ToolSpec& t : tools) {
        *t.button = new QToolButton(page);
        (*t.button)->setObjectName(QString::fromUtf16(t.name));
        (*t.button)->setText(QString::fromUtf16(t.text));
        (*t.button)->setAutoRaise(true);
        line->addWidget(*t.button);
        // The handler is copied, since the tool list is a temporary that ends with the call while
        // the connection lives on.
        connect(*t.button, &QToolButton::clicked, this,
                [this, h = t.handler] { forms::runHandler([&] { (this->*h)(); }); });
    }
    line->addStretch();
    layout->addLayout(line);
    auto* box = new ui::Grid(page);
    grid = box->view();
    if (dataset) {
        grid->setDataset(dataset);
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        grid->setAutoEdit(true);
        grid->setNewItemRowVisible(true);
        grid->setAppendingAllowed(true);
    }
    layout->addWidget(box);
    PageControl4->addTab(page, title);
    return page;
}

// Loads the lookup lists and the class tree and sets the date ranges back to their defaults. No
// materials are loaded until the user queries a class.
void TfrmMatTree::FormShow() {
    forms::TfrmBaseTree::FormShow();
    {
        BusyCursor busy;
        lib::LoadUnits(qryUnits);
        lib::LoadFactories(qryFactories);
        lib::LoadWarehouses(qryWarehouses);
        lib::LoadSuppliers(qrySuppliers);
        // One unit list is built once and shared by the six unit boxes.
        const auto units = ui::lookupItems(qryUnits);
        for (const char* field : {"mUnitId", "qgUnitId", "cgUnitId", "jhUnitId", "kcUnitId", "ckUnitId"})
            if (auto* combo = findChild<ui::DbLookupCombo*>(QStringLiteral("edt") + QLatin1String(field)))
                combo->setItems(units);
        // Each list is (code, name) but the warehouses', which is (factory, code, name).
        ui::showLookupItems(qryFactories, dgvStore, 0);
        // The last two numbers are the columns of the lookup list: key in 1, name in 2. The other
        // lists leave them out because their key comes first.
        ui::showLookupItems(qryWarehouses, dgvStore, 1, 1, 2);
        ui::showLookupItems(qryUnits, dgvStore, 5);
        // Applied once after the grid's lookups have all been attached; the same goes for the two
        // grids below.
        dgvStore->applyColumns();
        ui::showLookupItems(qryUnits, dgvUnit, 1);
        ui::showLookupItems(qryUnits, dgvUnit, 3);
        dgvUnit->applyColumns();
        ui::showLookupItems(qrySuppliers, dgvVend, 1);
        ui::showLookupItems(qryUnits, dgvVend, 6);
        dgvVend->applyColumns();
        lib::FillComboFromSQL(QString::fromUtf16(kColorsSql), cbbmColor);
        dm().OpenBizQuery(QString::fromUtf16(kClassesSql), qryClass);
    }
    // Both periods run from 30 days ago to today, so on 31 March they start on 1 March.
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(QDateTime(today.addDays(-30), QTime(0, 0)));
    dtpEnd->setValue(QDateTime(today, QTime(0, 0)));
    dtpBegin2->setValue(QDateTime(today.addDays(-30), QTime(0, 0)));
    dtpEnd2->setValue(QDateTime(today, QTime(0, 0)));
}

// Gives the depth of a class in the tree, or -1 when the id is null or the tree has no such class.
int TfrmMatTree::classLevel(const QVariant& id) const {
    const QTreeWidgetItem* item = id.isNull() ? nullptr : tvLeft->itemForKey(id);
    return item ? itemLevel(item) : -1;
}

void TfrmMatTree::tvLeftClick() {
    // The id is read from the current row of qryClass, not from the clicked item, so this relies
    // on the tree keeping the dataset on the clicked class. With no classes loaded the earlier
    // choice stays.
    if (qryClass.active() && !qryClass.isEmpty())
        SelectedClass = qryClass.value(QStringLiteral("id"));
}

void TfrmMatTree::tvLeftDblClick() {
    spdQueryClick();
}

// Loads the materials of the chosen class and, for the two top levels, of the classes below it.
void TfrmMatTree::spdQueryClick() {
    if (SelectedClass.isNull()) {
        ui::warning(QString::fromUtf16(kNoClassToQuery));
        return;
    }
    const int level = classLevel(SelectedClass);
    // Level 0 searches bClsId and level 1 searches zClsId, which covers their branches. Any other
    // level, also -1 for a class not in the tree, searches mClsId and finds just the materials
    // filed directly under that class.
    const char16_t* sql = level == 0   ? kMaterialsOfBigClassSql
                          : level == 1 ? kMaterialsOfMiddleClassSql
                                       : kMaterialsOfClassSql;
    dm().OpenBizQuery(QString::fromUtf16(sql), qryMain, {{QStringLiteral("cls"), SelectedClass}});
    if (!qryMain.active())
        return;
    // The bare window title is also what widthKey returns for dgvMaterial, so this reads the
    // widths that spdColWidthClick saved.
    dm().ReadColWidths(*dgvMaterial, windowTitle());
    // With the detail page already in front no tab change will follow, so the widths of its grids
    // are read here.
    if (PageControl2->currentWidget() == tsMatDetail) {
        readGridWidths(dgvStore);
        readGridWidths(pageGrid());
    }
    SetBrowseButtons();
}

void TfrmMatTree::spdAddClick() {
    if (SelectedClass.isNull()) {
        ui::warning(QString::fromUtf16(kNoClassToAdd));
        return;
    }
    const QTreeWidgetItem* node = tvLeft->itemForKey(SelectedClass);
    // Materials belong to classes at the end of a branch. A class the tree does not know has no
    // node and is let through.
    if (node && node->childCount() > 0) {
        ui::warning(QString::fromUtf16(kClassHasChildren));
        return;
    }
    forms::TfrmBaseTree::spdAddClick();
    // The base call may end without a new row, and the values below must not be written into an
    // existing material.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("compid"), dm().CompID);
    // The upper classes are not set here; qryMainBeforePost works them out from this one.
    qryMain.setValue(QStringLiteral("mClsId"), SelectedClass);
    qryMain.setValue(QStringLiteral("cdate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    PageControl2->setCurrentWidget(tsMatDetail);
    // An earlier edit may have left the code locked.
    edtmatid->setEnabled(true);
}

void TfrmMatTree::spdEditClick() {
    forms::TfrmBaseTree::spdEditClick();
    if (qryMain.state() != db::Dataset::State::Edit)
        return;
    // The code of a stored material stays fixed, because its stock, unit, vendor and photo rows
    // refer to it. spdSaveClick and spdAddClick unlock it.
    edtmatid->setEnabled(false);
    PageControl2->setCurrentWidget(tsMatDetail);
}

void TfrmMatTree::spdSaveClick() {
    // Checked before the base save, so that a missing required field leaves the edit open and
    // touches nothing.
    if (const QString refusal = ui::checkRequired(this); !refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    // Posts the material, which also runs qryMainBeforePost and so puts the key into a pending
    // photo. If this throws, the photo post below is skipped and its edit stays open for another
    // try.
    forms::TfrmBaseTree::spdSaveClick();
    if (qryPhoto.editing())
        qryPhoto.post();
    edtmatid->setEnabled(true);
}

// Checks and completes a material before it is written: its company, the uniqueness of its code,
// its upper classes and the key of a pending photo. An exception here stops the post.
void TfrmMatTree::qryMainBeforePost() {
    const bool adding = qryMain.state() == db::Dataset::State::Insert;
    // Read before the base handler runs, since that may overwrite it, and put back afterwards for
    // an existing material.
    const QVariant company = qryMain.value(QStringLiteral("compid"));
    forms::TfrmBaseTree::qryMainBeforePost();
    // The list holds every company's materials: a material keeps the company it was made for.
    if (!adding)
        qryMain.setValue(QStringLiteral("compid"), company);
    // Needed just for new materials, as the code cannot be changed in an edit. The count covers
    // every company, so a code is unique across them.
    if (adding && dm().dbcon
                          .scalar(QString::fromUtf16(kMaterialExistsSql),
                                  {{QStringLiteral("matid"), qryMain.value(QStringLiteral("matid"))}})
                          .toInt() > 0)
        throw db::RefusedError(QString::fromUtf16(kCodeExists));
    // The classes on the path of the material's class: level 0 and level 1 (none under a level-0 class).
    QHash<QString, QVariant> parentOf;
    // The map leads from a class id to its parent id. Cells are read by row number, which leaves
    // the current row of qryClass, and with it the tree's selection, where it is.
    const int idColumn = qryClass.fieldIndex(QStringLiteral("id"));
    const int pidColumn = qryClass.fieldIndex(QStringLiteral("pid"));
    for (int r = 0; qryClass.active() && r < qryClass.recordCount(); ++r)
        parentOf.insert(qryClass.cell(r, idColumn).toString(), qryClass.cell(r, pidColumn));
    // Walks from the material's class up to the top, putting each class in front. If class 7 lies
    // under 3 and 3 under 1, the path is 1, 3, 7. The walk ends at a null parent or an unknown id,
    // so a top class needs a null pid. The limit of 8 stops it when parents form a circle.
    QVariantList path;
    for (QVariant id = qryMain.value(QStringLiteral("mClsId")); !id.isNull() && path.size() < 8;
         id = parentOf.value(id.toString()))
        path.prepend(id);
    // value() gives a null variant past the end of the list. Path 1, 3, 7 stores 1 and 3; a
    // material filed directly under class 1 stores 1 and null.
    qryMain.setValue(QStringLiteral("bClsId"), path.value(0));
    qryMain.setValue(QStringLiteral("zClsId"), path.value(1));
    // The photo loaded while the material was edited belongs to the material posted now.
    if (qryPhoto.editing()) {
        // For a new material the code may be typed after the photo was loaded, so the key is
        // copied at this late point.
        qryPhoto.setValue(QStringLiteral("matid"), qryMain.value(QStringLiteral("matid")));
        qryPhoto.setValue(QStringLiteral("compid"), dm().CompID);
    }
}

// Runs after a material edit is cancelled. Without a pending photo there is nothing to undo.
void TfrmMatTree::dropPhotoEdit() {
    if (qryPhoto.editing())
        qryPhoto.cancel();
}

void TfrmMatTree::dgvMaterialCellDblClick() {
    PageControl2->setCurrentWidget(tsMatDetail);
}

void TfrmMatTree::btnListClick() {
    pgcLeft->setVisible(!pgcLeft->isVisible());
}

// Names a grid's stored widths by the window title plus a suffix, for example 物料主档设置MatUnit for
// the unit grid. The list has no suffix. Reading and saving both go through these names, so a
// changed suffix no longer finds widths saved before. An unknown grid gives an empty string.
QString TfrmMatTree::widthKey(const ui::GridTableView* grid) const {
    const std::pair<const ui::GridTableView*, const char*> suffixes[] = {
        {dgvMaterial, ""},           {dgvStore, "TreeStore"}, {dgvUnit, "MatUnit"}, {dgvVend, "TreeVend"},
        {dgvStoreMx, "TreeStoreMx"}, {dgvPurHis, "PurHis"},   {dgvPrice, "Price"}};
    for (const auto& [view, suffix] : suffixes)
        if (view == grid)
            return windowTitle() + QLatin1String(suffix);
    return {};
}

void TfrmMatTree::readGridWidths(ui::GridTableView* grid) {
    // The grid is null on the property page, and a result grid has no columns before its first
    // query.
    if (grid && grid->columnCount() > 0)
        dm().ReadColWidths(*grid, widthKey(grid));
}

// Finds the grid on the current lower tab by asking which one lies inside the page. The property
// page has none and gives null.
ui::GridTableView* TfrmMatTree::pageGrid() const {
    QWidget* page = PageControl4->currentWidget();
    for (ui::GridTableView* grid : {dgvStore, dgvUnit, dgvVend, dgvStoreMx, dgvPurHis, dgvPrice})
        if (page && page->isAncestorOf(grid))
            return grid;
    return nullptr;
}

void TfrmMatTree::spdColWidthClick() {
    for (ui::GridTableView* grid :
         {dgvMaterial, dgvStore, dgvUnit, dgvVend, dgvStoreMx, dgvPurHis, dgvPrice}) {
        // The grid with the focus is the one whose widths are saved; without one nothing happens.
        // This works from a toolbar button because a QToolButton does not take the focus when
        // clicked.
        if (grid->hasFocus()) {
            dm().SaveColWidths(*grid, widthKey(grid));
            return;
        }
    }
}

// Opening the detail page reads the widths of the stock grid, whichever lower tab is in front;
// other grids follow when their tab is chosen.
void TfrmMatTree::PageControl2Change() {
    if (PageControl2->currentWidget() == tsMatDetail)
        readGridWidths(dgvStore);
}

void TfrmMatTree::PageControl4Change() {
    readGridWidths(pageGrid());
}

// Starts an edit on one of the three detail lists; a row already being edited is left alone.
void TfrmMatTree::detailEdit(db::Dataset& detail) {
    if (!detail.active() || detail.editing())
        return;
    // An empty list takes its first row the same way.
    if (detail.isEmpty())
        detail.append();
    else
        detail.edit();
}

void TfrmMatTree::DeleteDetailItem(db::Dataset& detail) {
    if (!detail.active() || detail.isEmpty())
        return;
    // Asks first, because the row is removed at once and does not wait for the material to be
    // saved.
    if (ui::question(QString::fromUtf16(kAskDelete)) == ui::mbYes)
        detail.remove();
}

// Writes the detail row on its own, separately from the material. The beforePost handler from the
// constructor adds user and time.
void TfrmMatTree::detailSave(db::Dataset& detail) {
    if (detail.editing())
        detail.post();
}

void TfrmMatTree::detailCancel(db::Dataset& detail) {
    if (detail.editing())
        detail.cancel();
}

// The next twelve handlers only tie buttons to datasets: the spdD buttons work on qryStore,
// SpeedButton3 to 6 on qryUnit and SpeedButton7 to 10 on qryVend, in the order edit, delete, save,
// cancel.
void TfrmMatTree::spdDEditClick() {
    detailEdit(qryStore);
}
void TfrmMatTree::spdDDelClick() {
    DeleteDetailItem(qryStore);
}
void TfrmMatTree::spdDSaveClick() {
    detailSave(qryStore);
}
void TfrmMatTree::spdDCancelClick() {
    detailCancel(qryStore);
}
void TfrmMatTree::SpeedButton3Click() {
    detailEdit(qryUnit);
}
void TfrmMatTree::SpeedButton4Click() {
    DeleteDetailItem(qryUnit);
}
void TfrmMatTree::SpeedButton5Click() {
    detailSave(qryUnit);
}
void TfrmMatTree::SpeedButton6Click() {
    detailCancel(qryUnit);
}
void TfrmMatTree::SpeedButton7Click() {
    detailEdit(qryVend);
}
void TfrmMatTree::SpeedButton8Click() {
    DeleteDetailItem(qryVend);
}
void TfrmMatTree::SpeedButton9Click() {
    detailSave(qryVend);
}
void TfrmMatTree::SpeedButton10Click() {
    detailCancel(qryVend);
}

// Serves the button in the first column, the source unit; the handler after it serves the target
// unit.
void TfrmMatTree::dgvUnitColumn2PropertiesButtonClick() {
    if (qryUnit.active())
        lib::PickUnitDS(qryUnit, QStringLiteral("sunitid"));
}

void TfrmMatTree::dgvUnitColumn3PropertiesButtonClick() {
    if (qryUnit.active())
        lib::PickUnitDS(qryUnit, QStringLiteral("tunitid"));
}

// Record navigation: a move past either end says so.

void TfrmMatTree::BitBtn1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // recNo counts from 0, so the first record is 0.
    if (qryMain.recNo() == 0)
        ui::warning(QString::fromUtf16(kFirstRecord));
    else
        qryMain.first();
}

void TfrmMatTree::BitBtn2Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (qryMain.recNo() == 0)
        ui::warning(QString::fromUtf16(kFirstRecord));
    else
        qryMain.prior();
}

void TfrmMatTree::BitBtn3Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // With five records the last one has number 4, hence the minus one.
    if (qryMain.recNo() == qryMain.recordCount() - 1)
        ui::warning(QString::fromUtf16(kLastRecord));
    else
        qryMain.next();
}

void TfrmMatTree::BitBtn4Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (qryMain.recNo() == qryMain.recordCount() - 1)
        ui::warning(QString::fromUtf16(kLastRecord));
    else
        qryMain.last();
}

// A double click on the photo is handled here and goes no further; other events take the base
// path.
bool TfrmMatTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == matPhoto && event->type() == QEvent::MouseButtonDblClick) {
        forms::runHandler([this] { matPhotoDblClick(); });
        return true;
    }
    return forms::TfrmBaseTree::eventFilter(watched, event);
}

void TfrmMatTree::matPhotoDblClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::TfrmDmShowBigPhoto dialog(this);
    // The dialog gets the material's code rather than the picture held in qryPhoto.
    lib::LoadMaterialPhoto(dialog, qryMain.value(QStringLiteral("matid")).toString());
    ui::runModal(dialog);
}

// Puts a JPEG from disk into the photo row without storing it. The material must be in edit,
// because the row is written when the material is saved.
void TfrmMatTree::PhotoLoadClick() {
    if (!qryMain.editing())
        return;
    QFileDialog dialog(this, QStringLiteral("选择照片"), QString(),
                       QStringLiteral("JPEG图片 (*.jpg *.jpeg)"));
    dialog.setObjectName(QStringLiteral("dlgPhoto"));
    // Qt's own dialog is used so that the button texts set below apply on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QFile file(dialog.selectedFiles().front());
    QByteArray bytes;
    // The size is tested before reading, so a huge file is not pulled into memory.
    if (file.size() <= kMaxPhotoBytes && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The name filter says nothing about the content, so the bytes are decoded as a test. A file
    // that is too large, unreadable or not a JPEG ends here with the photo unchanged.
    if (bytes.isEmpty() || platform::decodeJpeg(bytes).isNull()) {
        ui::warning(QString::fromUtf16(kNotJpeg));
        return;
    }
    // Normally the dataset follows the material; when it is closed it is opened here for the
    // current code.
    if (!qryPhoto.active()) {
        qryPhoto.setParam(QStringLiteral("matid"), qryMain.value(QStringLiteral("matid")));
        qryPhoto.open();
    }
    // A material without a photo gets a new row, one with a photo has its row changed. Loading
    // again during the same edit just replaces the bytes.
    if (!qryPhoto.editing()) {
        if (qryPhoto.isEmpty())
            qryPhoto.append();
        else
            qryPhoto.edit();
    }
    // The row is stored with the material's save.
    qryPhoto.setValue(QStringLiteral("mPhoto"), bytes);
}

void TfrmMatTree::PhotoClearClick() {
    // A photo row that was appended but not yet stored can be cleared as well, hence the test for
    // an open edit beside the one for an empty dataset.
    if (!qryMain.editing() || !qryPhoto.active() || (qryPhoto.isEmpty() && !qryPhoto.editing()))
        return;
    if (!qryPhoto.editing())
        qryPhoto.edit();
    // The row stays and its picture becomes null; like a loaded photo, this is stored with the
    // material.
    qryPhoto.setValue(QStringLiteral("mPhoto"), QVariant());
}

void TfrmMatTree::showPhoto() {
    QImage picture;
    // The edit test lets a newly appended photo show before it is stored. A null or unreadable
    // picture decodes to a null image and clears the label.
    if (qryPhoto.active() && (qryPhoto.editing() || !qryPhoto.isEmpty()))
        picture = platform::decodeJpeg(qryPhoto.fieldByName(QStringLiteral("mPhoto")).asBytes());
    if (picture.isNull())
        matPhoto->clear();
    else
        matPhoto->setPixmap(QPixmap::fromImage(picture));
}

// Rebuilds the columns from the fields of the attached dataset, because the query decides which
// fields come back. The old columns go first, so a repeated query does not add them twice.
void TfrmMatTree::CreateColumns(ui::GridTableView& grid) {
    grid.clearColumns();
    grid.createColumnsFromFields();
    grid.applyColumns();
}

// Runs the query for whichever result page is in front and shows it in that page's grid.
void TfrmMatTree::SpeedButton2Click() {
    // A material still being added is not in the database yet, so there is nothing to query for
    // it.
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
        return;
    QWidget* page = PageControl4->currentWidget();
    const bool purchases = page == tsPurHis;
    const bool stock = page == tsStoreMx;
    // One procedure serves the three pages, told apart by this number: 1 for stock, 2 for purchase
    // prices, 3 for balance prices. It also decides which dates, grid and dataset are used below.
    const int flag = purchases ? 2 : stock ? 1 : 3;
    // The stock page has no dates of its own: it sends the purchase-history dates.
    const ui::DateEdit* from = flag == 3 ? dtpBegin2 : dtpBegin;
    const ui::DateEdit* to = flag == 3 ? dtpEnd2 : dtpEnd;
    ui::GridTableView* target = purchases ? dgvPurHis : stock ? dgvStoreMx : dgvPrice;
    db::Dataset& result = purchases ? qryPurHis : stock ? qryStoreMx : qryPrice;

    db::StoredProc proc(dm().dbcon, QStringLiteral("PDm_QueryStoreQty"));
    using db::ParamDir;
    using db::ParamType;
    const QString day = QStringLiteral("yyyy-MM-dd");
    proc.addParam(QStringLiteral("@compid"), ParamType::Text, 10, ParamDir::Input, dm().CompID);
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 10, ParamDir::Input, dm().FactID);
    // The warehouse box sits on the stock page, but its text is sent for the other two pages as
    // well.
    proc.addParam(QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input, edtWhid->text().trimmed());
    proc.addParam(QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input,
                  qryMain.value(QStringLiteral("matid")).toString());
    proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, flag);
    proc.addParam(QStringLiteral("@bdate"), ParamType::Text, 30, ParamDir::Input,
                  from->value().toString(day));
    proc.addParam(QStringLiteral("@edate"), ParamType::Text, 30, ParamDir::Input, to->value().toString(day));
    // The grids let go of their datasets before a result is replaced. Just the target is attached
    // again below, so the other two pages need a new query to show rows.
    for (ui::GridTableView* grid : {dgvStoreMx, dgvPurHis, dgvPrice}) grid->setDataset(nullptr);
    proc.open();
    result.openResult(proc.takeResult());
    // Must come before CreateColumns, which takes the columns from the attached dataset's fields.
    target->setDataset(&result);
    CreateColumns(*target);
}

}  // namespace torva::stores
