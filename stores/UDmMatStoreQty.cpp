/*
 * Lets a user ask for stock figures through one stored filter row and shows what the procedure
 * returns. FormShow opens that row or starts a new one with defaults, and the editors work on it
 * through dsMain. spdQueryClick posts the row first, passes its values to the procedure, moves the
 * result into qryResult and lets showColumns fit the grid to the same switches. A post ends the
 * edit, so qryMainAfterPost turns automatic editing on again. The handlers that change or send the
 * filter do nothing until FormShow has opened it.
 */
#include "stores/UDmMatStoreQty.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// FormShow works on the current row after opening, or appends when there is none, so it counts on
// at most one row for a company and user.
constexpr char16_t kFilterSql[] =
    uR"(select * from Dm_MatStoreQtyParm where compid = :compid and userid = :userid)";
// The code comes first as the key and the second column is the text to show. Joining a null name
// with || would make the whole text null, hence the coalesce: factory 01 without a name still
// reads as its code.
constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factid || ' ' || coalesce(factname, '') from pub_factory where compid = :compid order by factid)";
// The left join keeps a warehouse whose factory row is missing; its text then starts with an empty
// factory name.
constexpr char16_t kWarehousesSql[] =
    uR"(select w.whid, coalesce(f.factname, '') || ' ' || w.whid || ' ' || coalesce(w.whname, '')
from DM_WareHouseZd w left join pub_factory f on f.compid = w.compid and f.factid = w.factid
where w.compid = :compid order by w.factid, w.whid)";
// showClassNames reads these columns by position (0 id, 1 clsNO, 2 clsName), so their order must
// not change.
constexpr char16_t kClassesSql[] = uR"(select id, clsNO, clsName from DM_MatClass order by clsNO)";

// The result columns: caption, field, width, and which switch shows them (W warehouse, S location,
// B batch, M movements while "仅显示账载数据" is off; empty always).
struct ResultColumn {
    const char16_t* caption;
    const char16_t* field;
    int width;
    char shownBy;
};
// The order here is the order on screen. A 0 in the last place is the null character, not the
// digit, and falls to the default case of showColumns, which keeps the column visible.
constexpr ResultColumn kColumns[] = {{u"项次", u"idno", 40, 0},
                                     {u"厂别代号", u"factid", 60, 0},
                                     {u"厂别名称", u"factname", 90, 0},
                                     {u"物料编码", u"matid", 90, 0},
                                     {u"物料名称", u"mCnName", 140, 0},
                                     {u"仓库编号", u"whid", 70, 'W'},
                                     {u"仓库名称", u"whname", 100, 'W'},
                                     {u"库位编号", u"storeid", 70, 'S'},
                                     {u"库位名称", u"storename", 100, 'S'},
                                     {u"批号", u"bno", 110, 'B'},
                                     {u"期初数量", u"sqty", 80, 'M'},
                                     {u"期初金额", u"samt", 80, 'M'},
                                     {u"进货数量", u"iqty", 80, 'M'},
                                     {u"进货金额", u"iamt", 80, 'M'},
                                     {u"领料数量", u"oqty", 80, 'M'},
                                     {u"退货数量", u"rqty", 80, 'M'},
                                     {u"退货金额", u"ramt", 80, 'M'},
                                     {u"报废数量", u"bqty", 80, 'M'},
                                     {u"拨入数量", u"brqty", 80, 'M'},
                                     {u"拨入金额", u"bramt", 80, 'M'},
                                     {u"拨出数量", u"bcqty", 80, 'M'},
                                     {u"拨出金额", u"bcamt", 80, 'M'},
                                     {u"帐载数量", u"zzqty", 80, 0},
                                     {u"帐载金额", u"zzamt", 80, 0},
                                     {u"单位", u"munitid", 50, 0},
                                     {u"单位名称", u"uname", 60, 0},
                                     {u"大类", u"bclsname", 90, 0},
                                     {u"中类", u"mclsname", 90, 0},
                                     {u"细类", u"sclsname", 90, 0}};

// The procedure takes its switches as one-character text, in the same form as the filter row
// stores them.
QString on(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

// Besides being the title, this text is the name under which column widths are read and saved, so
// both calls must get the same value.
QString TfrmDmMatStoreQty::caption() {
    return QStringLiteral("分仓存量查询");
}

// Builds the widgets and connects the handlers without reading data; the queries wait for
// FormShow.
TfrmDmMatStoreQty::TfrmDmMatStoreQty(QWidget* parent)
    : forms::TfrmBase(parent), qryFactory(this), qryWarehouse(this), qryClass(this), qryResult(this) {
    setObjectName(QStringLiteral("frmDmMatStoreQty"));
    // qryResult gets no connection because it runs no SQL of its own: spdQueryClick fills it from
    // the procedure's result.
    for (db::Dataset* d : {&qryMain, &qryFactory, &qryWarehouse, &qryClass}) d->setConnection(&dmod().dbcon);
    qryMain.setSQL(QString::fromUtf16(kFilterSql));

    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* filter = new QWidget(pnlClient);
    filter->setObjectName(QStringLiteral("pnlFilter"));
    auto* grid = new QGridLayout(filter);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 4);
    factid = block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别"), QStringLiteral("factid"));
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("日期"), QStringLiteral("ddate"));
    whid = block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("仓库"), QStringLiteral("whid"));
    matid = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("物料编码"), QStringLiteral("matid"), false,
                                            btnMatid, QStringLiteral("btnMatid"));
    block.add<ui::DbEdit>(1, 1, QStringLiteral("物料名称"), QStringLiteral("matName"));
    BClsID = block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("大类"), QStringLiteral("BClsID"), false,
                                             btnBClsID, QStringLiteral("btnBClsID"));
    MClsID = block.addWithButton<ui::DbEdit>(2, 1, QStringLiteral("中类"), QStringLiteral("MClsID"), false,
                                             btnMClsID, QStringLiteral("btnMClsID"));
    SClsID = block.addWithButton<ui::DbEdit>(2, 2, QStringLiteral("细类"), QStringLiteral("SClsID"), false,
                                             btnSClsID, QStringLiteral("btnSClsID"));
    // A material code may be typed, but the class fields hold ids and change through their pick
    // buttons, where a new upper class also clears the classes below it.
    for (ui::DbEdit* e : {matid, BClsID, MClsID, SClsID}) e->setReadOnly(e != matid);
    lblBCls = new QLabel(filter);
    lblMCls = new QLabel(filter);
    lblSCls = new QLabel(filter);
    lblBCls->setObjectName(QStringLiteral("lblBCls"));
    lblMCls->setObjectName(QStringLiteral("lblMCls"));
    lblSCls->setObjectName(QStringLiteral("lblSCls"));
    block.place(3, 0, {}, lblBCls);
    block.place(3, 1, {}, lblMCls);
    block.place(3, 2, {}, lblSCls);
    TWHID = block.addCheck(1, 2, QStringLiteral("仓库"), QStringLiteral("TWHID"));
    TStoreID = block.addCheck(1, 3, QStringLiteral("库位"), QStringLiteral("TStoreID"));
    TBNO = block.addCheck(2, 3, QStringLiteral("批号"), QStringLiteral("TBNO"));
    TZData = block.addCheck(0, 3, QStringLiteral("仅显示账载数据"), QStringLiteral("TZData"));
    block.stretchEditorColumns();
    layout->addWidget(filter);

    auto* body = new QHBoxLayout();
    auto* resultGrid = new ui::Grid(pnlClient);
    gdtvResult = resultGrid->view();
    gdtvResult->setObjectName(QStringLiteral("gdtvResult"));
    gdtvResult->setDataset(&qryResult);
    for (const ResultColumn& c : kColumns) {
        ui::GridColumn& column =
            gdtvResult->addColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.field), c.width);
        column.readOnly = true;
        // Movement columns and the two book columns, zzqty and zzamt, show two decimals; the
        // prefix test is needed because the book columns carry no 'M'.
        if (c.shownBy == 'M' || QString::fromUtf16(c.field).startsWith(QLatin1String("zz")))
            column.displayFormat = QStringLiteral("0.00");
    }
    gdtvResult->applyColumns();
    body->addWidget(resultGrid, 1);
    cxDBImage1 = new lib::MaterialPhoto(pnlClient);
    cxDBImage1->setObjectName(QStringLiteral("cxDBImage1"));
    cxDBImage1->setFixedSize(160, 120);
    connect(cxDBImage1, &lib::MaterialPhoto::doubleClicked, this,
            [this] { forms::runHandler([this] { cxDBImage1DblClick(); }); });
    body->addWidget(cxDBImage1, 0, Qt::AlignTop);
    layout->addLayout(body, 1);

    qryResult.setReadOnly(true);
    cxDBImage1->follow(qryResult);
    // The pick handlers do not refresh the class labels themselves; a changed filter row reaches
    // them through this signal.
    connect(&dsMain, &ui::DataSource::changed, this, [this] { showClassNames(); });
    // This table copies the button pointers, so it has to come after the addWithButton calls that
    // create the buttons.
    const std::pair<QToolButton*, void (TfrmDmMatStoreQty::*)()> buttons[] = {
        {btnMatid, &TfrmDmMatStoreQty::matidPropertiesButtonClick},
        {btnBClsID, &TfrmDmMatStoreQty::BClsIDPropertiesButtonClick},
        {btnMClsID, &TfrmDmMatStoreQty::MClsIDPropertiesButtonClick},
        {btnSClsID, &TfrmDmMatStoreQty::SClsIDPropertiesButtonClick},
        {spdColWidth, &TfrmDmMatStoreQty::spdColWidthClick}};
    // The handler is copied into the lambda, since the table it comes from is gone once the
    // constructor returns.
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

// Runs the base setup first and then fixes the toolbar: editing, printing and audit buttons have
// no use for a filter row, so just query, clear, column widths and quit are switched on here.
void TfrmDmMatStoreQty::FormCreate() {
    forms::TfrmBase::FormCreate();
    setWindowTitle(caption());
    pnlQry->hide();
    for (QToolButton* b : {spdAdd, spdAddSub, spdEdit, spdDelete, spdRefresh, spdSave, spdCancel, spdPreview,
                           spdPrint, spdExcel, spdAudit, spdAntiAudit, spdSMS, btnList})
        b->hide();
    for (QToolButton* b : {spdQuery, spdClear, spdColWidth, spdQuit}) {
        b->show();
        b->setEnabled(true);
    }
}

// The screen's own show: the caption stays the screen's whatever the menu text.
void TfrmDmMatStoreQty::FormShow() {
    // The base FormShow is not called; this one step is taken from the base and the rest is done
    // below.
    forms::TfrmBase::EnterAsTab();
    forms::HandOver& ctx = forms::handOver();
    // Both hooks are tested before use because either may be unset, and the menu panel is hidden
    // only when it is showing.
    if (ctx.menuPanelVisible && ctx.menuPanelVisible() && ctx.setMenuPanelVisible)
        ctx.setMenuPanelVisible(false);
    setWindowTitle(caption());
    lblTitle->setText(caption());
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    dmod().OpenBizQuery(QString::fromUtf16(kFactoriesSql), qryFactory, company);
    ui::showLookupItems(qryFactory, factid, nullptr, QStringLiteral("factid"));
    dmod().OpenBizQuery(QString::fromUtf16(kWarehousesSql), qryWarehouse, company);
    ui::showLookupItems(qryWarehouse, whid, nullptr, QStringLiteral("whid"));
    // Must be open before showClassNames at the end of this method, which would otherwise leave
    // the labels blank.
    dmod().OpenBizQuery(QString::fromUtf16(kClassesSql), qryClass);

    dmod().OpenBizQuery(
        QString::fromUtf16(kFilterSql), qryMain,
        {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("userid"), dmod().UserID}});
    if (!qryMain.active())
        return;
    // On first use the row exists only in memory with these defaults: current factory, today,
    // split by warehouse, book figures only. A query, clear or quit stores it; closing the window
    // otherwise drops it.
    if (qryMain.isEmpty()) {
        qryMain.append();
        const std::pair<const char*, QVariant> defaults[] = {
            {"compid", dmod().CompID},      {"userid", dmod().UserID},
            {"factid", dmod().FactID},      {"ddate", QDateTime(QDate::currentDate(), QTime(0, 0))},
            {"TWHID", QStringLiteral("1")}, {"TStoreID", QStringLiteral("0")},
            {"TBNO", QStringLiteral("0")},  {"TZData", QStringLiteral("1")}};
        for (const auto& [field, value] : defaults) qryMain.setValue(QString::fromLatin1(field), value);
    } else {
        qryMain.edit();
    }
    // After a query has posted the row, typing in an editor must be able to start a new edit by
    // itself.
    dsMain.setAutoEdit(true);
    showClassNames();
}

// Cancels before the base closes. When spdQuitClick has already posted the filter, no edit is open
// and nothing is lost.
void TfrmDmMatStoreQty::FormClose() {
    if (qryMain.editing())
        qryMain.cancel();
    forms::TfrmBase::FormClose();
}

void TfrmDmMatStoreQty::spdQueryClick() {
    if (!qryMain.active())
        return;
    // Posting first keeps the filter for the next run and makes the values read below the stored
    // ones.
    if (qryMain.editing())
        qryMain.post();
    // A null field comes out as an empty string, so the procedure gets text for every filter field
    // read this way.
    const auto text = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    // Anything other than "1", a null included, counts as switched off.
    const auto flag = [this](const char* field) {
        return on(qryMain.value(QString::fromLatin1(field)).toString().trimmed() == QLatin1String("1"));
    };
    using db::ParamDir;
    using db::ParamType;
    db::StoredProc proc(dmod().dbcon, QStringLiteral("rpt_Dm_Mat_Qty"));
    const QDateTime day = qryMain.fieldByName(QStringLiteral("ddate")).asDateTime();
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, text("factid"));
    // The day goes as text without its time, so 5 March 2024 14:30 is sent as 2024-03-05. An empty
    // or invalid date falls back to today.
    proc.addParam(QStringLiteral("@ddate"), ParamType::Text, 30, ParamDir::Input,
                  (day.isValid() ? day.date() : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")));
    proc.addParam(QStringLiteral("@whid"), ParamType::Text, 30, ParamDir::Input, text("whid"));
    proc.addParam(QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input, text("matid"));
    proc.addParam(QStringLiteral("@matname"), ParamType::Text, 100, ParamDir::Input, text("matName"));
    proc.addParam(QStringLiteral("@BClsid"), ParamType::Text, 10, ParamDir::Input, text("BClsID"));
    proc.addParam(QStringLiteral("@MClsid"), ParamType::Text, 10, ParamDir::Input, text("MClsID"));
    // The parameter for the smallest class has a different name from the field: @CClsID carries
    // SClsID.
    proc.addParam(QStringLiteral("@CClsID"), ParamType::Text, 10, ParamDir::Input, text("SClsID"));
    proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, 3);
    proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, QString());
    // These three switches go to the procedure and also drive showColumns, so the visible columns
    // match the breakdown asked for. TZData is not sent; it just hides movement columns on the
    // screen.
    proc.addParam(QStringLiteral("@tWhid"), ParamType::Text, 1, ParamDir::Input, flag("TWHID"));
    proc.addParam(QStringLiteral("@tStoreID"), ParamType::Text, 1, ParamDir::Input, flag("TStoreID"));
    proc.addParam(QStringLiteral("@tBNO"), ParamType::Text, 1, ParamDir::Input, flag("TBNO"));
    proc.open();
    qryResult.openResult(proc.takeResult());
    // Widths are read before showColumns, which sets the visibility and applies the columns last.
    dmod().ReadColWidths(*gdtvResult, caption());
    showColumns();
}

// Shows or hides columns by the switches in the filter row. With TWHID 1, TStoreID 0, TBNO 0 and
// TZData 1, the warehouse columns appear while location, batch and movement columns are hidden,
// leaving the book quantity and amount. It runs after a query, so ticking a switch alone does not
// change the grid.
void TfrmDmMatStoreQty::showColumns() {
    const auto isOn = [this](const char* field) {
        return qryMain.active() &&
               qryMain.value(QString::fromLatin1(field)).toString().trimmed() == QLatin1String("1");
    };
    const bool byWh = isOn("TWHID"), byStore = isOn("TStoreID"), byBno = isOn("TBNO"),
               bookOnly = isOn("TZData");
    for (const ResultColumn& c : kColumns) {
        // Columns are found by field name, not by their place in kColumns; a field the grid lacks
        // is skipped.
        const int at = gdtvResult->columnOfField(QString::fromUtf16(c.field));
        if (at < 0)
            continue;
        bool shown = true;
        switch (c.shownBy) {
            case 'W':
                shown = byWh;
                break;
            case 'S':
                shown = byStore;
                break;
            case 'B':
                shown = byBno;
                break;
            case 'M':
                // This switch works in reverse: ticking it hides the movements.
                shown = !bookOnly;
                break;
            default:
                break;
        }
        gdtvResult->column(at).visible = shown;
    }
    gdtvResult->applyColumns();
}

// Puts the filter back to its defaults and stores it at once. TZData keeps the user's choice, and
// the rows of the last query stay in the grid until the next one.
void TfrmDmMatStoreQty::spdClearClick() {
    if (!qryMain.active())
        return;
    // After a query the row is no longer in edit state, and values can be set only while it is.
    if (!qryMain.editing())
        qryMain.edit();
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("ddate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    for (const char* field : {"whid", "matid", "matName"})
        qryMain.setValue(QString::fromLatin1(field), QString());
    qryMain.setValue(QStringLiteral("TWHID"), QStringLiteral("1"));
    qryMain.setValue(QStringLiteral("TStoreID"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("TBNO"), QStringLiteral("0"));
    // Classes are set to null, the same value the pick handlers use when they clear a lower class.
    for (const char* field : {"BClsID", "MClsID", "SClsID"})
        qryMain.setValue(QString::fromLatin1(field), QVariant());
    qryMain.post();
}

void TfrmDmMatStoreQty::qryMainAfterPost() {
    forms::TfrmBase::qryMainAfterPost();
    // Set after the base handler has run, so that whatever it does to the edit state, the filter
    // stays open for typing.
    dsMain.setAutoEdit(true);
}

void TfrmDmMatStoreQty::spdQuitClick() {
    // Must come before the base quit, as FormClose cancels an edit that is still open.
    if (qryMain.editing())
        qryMain.post();
    forms::TfrmBase::spdQuitClick();
}

void TfrmDmMatStoreQty::spdColWidthClick() {
    dmod().SaveColWidths(*gdtvResult, caption());
}

void TfrmDmMatStoreQty::matidPropertiesButtonClick() {
    if (qryMain.active())
        lib::PickMaterial(qryMain, QStringLiteral("matid"));
}

// A middle or small class belongs to one large class, so a new large class clears both. Picking
// the same class again, or leaving the dialog without a choice, keeps them.
void TfrmDmMatStoreQty::BClsIDPropertiesButtonClick() {
    if (!qryMain.active())
        return;
    const QVariant before = qryMain.value(QStringLiteral("BClsID"));
    if (lib::PickMaterialClass(qryMain, QStringLiteral("BClsID"), {}, {}) &&
        qryMain.value(QStringLiteral("BClsID")) != before) {
        qryMain.setValue(QStringLiteral("MClsID"), QVariant());
        qryMain.setValue(QStringLiteral("SClsID"), QVariant());
    }
}

void TfrmDmMatStoreQty::MClsIDPropertiesButtonClick() {
    if (!qryMain.active())
        return;
    const QVariant before = qryMain.value(QStringLiteral("MClsID"));
    // The large class already chosen is passed on to narrow the choice; it is empty when none is
    // set.
    if (lib::PickMaterialClass(qryMain, QStringLiteral("MClsID"),
                               qryMain.value(QStringLiteral("BClsID")).toString().trimmed(), {}) &&
        qryMain.value(QStringLiteral("MClsID")) != before)
        qryMain.setValue(QStringLiteral("SClsID"), QVariant());
}

// The lowest level has nothing below it to clear, so the result of the pick is not checked.
void TfrmDmMatStoreQty::SClsIDPropertiesButtonClick() {
    if (!qryMain.active())
        return;
    lib::PickMaterialClass(qryMain, QStringLiteral("SClsID"),
                           qryMain.value(QStringLiteral("BClsID")).toString().trimmed(),
                           qryMain.value(QStringLiteral("MClsID")).toString().trimmed());
}

// The filter stores class ids, while users know classes by number and name. For id 12 with number
// 0102 and name Bolts the label reads "0102 Bolts". An id that is not in the list, or a missing
// one, leaves the label empty.
void TfrmDmMatStoreQty::showClassNames() {
    const std::pair<QLabel*, const char*> labels[] = {
        {lblBCls, "BClsID"}, {lblMCls, "MClsID"}, {lblSCls, "SClsID"}};
    for (const auto& [label, field] : labels) {
        QString text;
        const QString id = qryMain.active() && !qryMain.isEmpty()
                               ? qryMain.value(QString::fromLatin1(field)).toString().trimmed()
                               : QString();
        if (!id.isEmpty() && qryClass.active())
            for (int r = 0; r < qryClass.recordCount(); ++r)
                if (qryClass.cell(r, 0).toString() == id)
                    text = qryClass.cell(r, 1).toString() + QLatin1Char(' ') + qryClass.cell(r, 2).toString();
        label->setText(text);
    }
}

void TfrmDmMatStoreQty::cxDBImage1DblClick() {
    // With no material under the photo there is no card to open.
    if (!cxDBImage1->material().isEmpty())
        lib::ShowMaterialCard(cxDBImage1->material());
}

}  // namespace torva::stores
