/*
 * Puts demand analyses on a generic bill form configured by kSpec and carries their lines on to an
 * inquiry. Lines are not added by hand: the import dialog supplies them, SpeedButton1Click runs a
 * procedure over them and SpeedButton2Click turns them into inquiries. All three work in the
 * database, so the line dataset is reopened afterwards to show the result. Edits are gated by
 * CheckEditFlag for header steps and line deletes, and by dstDetailBeforePost for line posts; a
 * check refuses by throwing RefusedError. Two fields decide what may still change: shjg in the
 * header and xjdh in the current line.
 */
#include "stores/UDmQingGouXuQiuFenXi.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "stores/UDmChainOpen.h"
#include "stores/UdmImportData.h"

#include <QDate>
#include <QHBoxLayout>
#include <QToolButton>

namespace torva::stores {

namespace {

// The %1 leaves room for an optional condition such as kPersonFilter. It stands between the where
// clause and the order by, so whatever is put there must begin with its own " and".
constexpr char16_t kListSql[] =
    uR"(select * from Dm_QGXuQiuFenXiZd where compid = :compid and fxrq >= :bdate and fxrq < :edate%1 order by djbh)";
constexpr char16_t kPersonFilter[] = u" and fxry = :fxry";
// Used by ShowBill. It has no date or company condition, so an analysis is found whatever range
// the list is showing.
constexpr char16_t kOneSql[] = uR"(select * from Dm_QGXuQiuFenXiZd where djbh = :djbh)";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_QGXuQiuFenXiMx where djbh = :djbh order by itemid)";
constexpr char16_t kDetailKey[] = u"TDmQGXuQiuFXiDetail";
// No posting month and no factory; lines come from the import and are deleted, saved or cancelled.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"fxry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"fxrq",
                                .monthField = nullptr,
                                .linesTable = u"Dm_QGXuQiuFenXiMx",
                                .deleteProc = u"PDm_QGXuQiuFenXi_Delete",
                                .deleteParam = u"@djbh",
                                .widthsKey = kDetailKey,
                                .zzrqOnAdd = false,
                                .factoryOnAdd = false,
                                .linesNeedHeader = false,
                                .reopenLines = true,
                                .keyOnNewLine = false,
                                .lineTools = forms::kLineDelete | forms::kLineSave | forms::kLineCancel};
// Inquiry lines keep the number of their analysis in fxdh; CheckDeleteFlag needs only to know
// whether the count is above zero.
constexpr char16_t kUsedSql[] = uR"(select count(*) from Dm_QGXunJiaDanMx where fxdh = :djbh)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from scm_Supplyer where compid = :compid order by vendid)";

const char16_t kUsed[] = u"此需求分析单已经生成询价单，不能编辑！";
const char16_t kLineUsed[] = u"此项已经生成询价单，不能再编辑！";
const char16_t kSaveFirst[] = u"表单数据尚未保存，转入数据之前系统将会自动保存目前编辑的表单数据，是否保存？";
const char16_t kReplace[] = u"此需求分析单已经存在明细数据，重新转入会覆盖原有数据！是否重新转入？";
const char16_t kTransferred[] = u"转询价单操作成功！请双击“询价单”列，系统将自动调出对应的询价单详细数据！";

// Some fields appear twice, such as whid and matid: one column shows the stored code, the other is
// a lookup on the same value. A field name therefore does not identify a column, and the code
// below finds columns by caption. A caption changed here must also be changed in the constructor,
// lineButton and FormShow.
constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"请购厂别", u"factid", 60, ui::EditorKind::Text, true},
    {u"厂别名称", u"factid", 90, ui::EditorKind::LookupCombo, true},
    {u"请购单号", u"lydh", 110, ui::EditorKind::ButtonEdit, true},
    {u"请购单项次", u"sitemid", 60, ui::EditorKind::Text, false},
    {u"请购部门", u"qgbm", 80, ui::EditorKind::LookupCombo, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::Text, true},
    {u"仓库名称", u"whid", 90, ui::EditorKind::LookupCombo, true},
    {u"库位编号", u"storeid", 70, ui::EditorKind::Text, true},
    {u"库位名称", u"storeid", 90, ui::EditorKind::LookupCombo, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::Text, true},
    {u"物料名称", u"matid", 120, ui::EditorKind::LookupCombo, true},
    {u"请购数量", u"qgqty", 70, ui::EditorKind::Text, true},
    {u"库存数量", u"kcqty", 70, ui::EditorKind::Text, true},
    {u"可用数量", u"kyqty", 70, ui::EditorKind::Text, true},
    {u"单位", u"unitid", 50, ui::EditorKind::LookupCombo, true},
    {u"采购数量", u"cgqty", 70, ui::EditorKind::Text, false},
    {u"厂商编码", u"csbm", 80, ui::EditorKind::ButtonEdit, false},
    {u"厂商名称", u"csbm", 100, ui::EditorKind::LookupCombo, true},
    {u"交货日期", u"jhrq", 90, ui::EditorKind::Date, false},
    {u"使用日期", u"syrq", 90, ui::EditorKind::Date, true},
    {u"请购用途", u"qgyt", 100, ui::EditorKind::Text, true},
    {u"询价单号", u"xjdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false}};

}  // namespace

// Builds the controls once. The lookup datasets are only constructed here; FormShow fills them.
TfrmDmQingGouXuQiuFenXi::TfrmDmQingGouXuQiuFenXi(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryEmployee(this),
      qryFactory(this),
      qryUnit(this),
      qryDept(this),
      qrySupplier(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryLocation(this) {
    setObjectName(QStringLiteral("frmDmQingGouXuQiuFenXi"));
    setWindowTitle(QStringLiteral("请购需求分析"));
    gdtv->addColumns({{u"单据编号", u"djbh", 110},
                      {u"分析日期", u"fxrq", 90},
                      {u"分析部门", u"xqbm", 80},
                      {u"分析人员", u"fxry", 70},
                      {u"审核人员", u"shry", 70},
                      {u"审核日期", u"shrq", 90},
                      {u"审核结果", u"shjg", 60},
                      {u"更新人员", u"updid", 70},
                      {u"更新日期", u"updtime", 120},
                      {u"备注信息", u"bzxx", 150}});

    QHBoxLayout* filterRow = addFilter(QStringLiteral("分析日期"), QStringLiteral("分析人员工号"));
    // Each row holds the member that receives the button, its object name, its caption and its
    // click handler, so the loop can build the three buttons alike.
    const std::tuple<QToolButton**, const char16_t*, const char16_t*, void (TfrmDmQingGouXuQiuFenXi::*)()>
        actions[] = {
            {&btnImport, u"btnImport", u"转入(&I)", &TfrmDmQingGouXuQiuFenXi::btnImportClick},
            {&SpeedButton1, u"SpeedButton1", u"建议(&U)", &TfrmDmQingGouXuQiuFenXi::SpeedButton1Click},
            {&SpeedButton2, u"SpeedButton2", u"转询价单(&N)", &TfrmDmQingGouXuQiuFenXi::SpeedButton2Click}};
    for (const auto& [button, name, caption, handler] : actions) {
        *button = new QToolButton(pnlMain);
        (*button)->setObjectName(QString::fromUtf16(name));
        (*button)->setText(QString::fromUtf16(caption));
        // Inserts before the last item of the row. With 5 items the first button goes to index 4
        // and the old last item moves to 5; the next button then goes to 5, so the buttons keep
        // the order of the table.
        filterRow->insertWidget(filterRow->count() - 1, *button);
        // The handler is copied into the lambda because the click comes long after the local array
        // is gone. Calling through the member pointer still dispatches virtually, so an override
        // in a derived form is reached.
        connect(*button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    }

    ui::EditorGrid block = addHeader(false);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("分析日期"), QStringLiteral("fxrq"));
    dblcbDept = block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("分析部门"), QStringLiteral("xqbm"), true);
    dblcbPerson =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("分析人员"), QStringLiteral("fxry"), true);
    block.add<ui::DbEdit>(1, 1, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    addAuditResult(block, 1, 2);
    // Not typed by the user: CheckEditFlag writes updid when an edited header is saved.
    block.add<ui::DbEdit>(2, 0, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(2, 1, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("需求分析明细"), kLineColumns);
    // The index is used without a test, so this caption has to exist in kLineColumns. The change
    // of visibility is followed by applyColumns.
    gdtvDetail->column(gdtvDetail->columnOfCaption(u"可用数量")).visible = false;
    gdtvDetail->applyColumns();
    gdtvDetail->setAutoEdit(true);
    connectLists({&qryEmployee, &qryFactory, &qryUnit, &qryDept, &qrySupplier, &qryMaterial, &qryWarehouse,
                  &qryLocation});

    // A double click opens the document behind either number. The supplier code column is left
    // out, because its handler changes the line instead of opening something. The row argument is
    // ignored, since lineButton works on the current record of qryDetail.
    connect(gdtvDetail, &ui::GridTableView::cellDoubleClicked, this, [this](int, int column) {
        if (column == gdtvDetail->columnOfCaption(u"请购单号") ||
            column == gdtvDetail->columnOfCaption(u"询价单号"))
            forms::runHandler([this, column] { lineButton(column); });
    });
    // The number is set before the dialog is shown. The dialog is modal, so btnImportClick can
    // reread the lines as soon as this call returns.
    runImport = [this](const QString& number) {
        TfrmDmImportData dialog(this);
        dialog.AnalysisNo = number;
        ui::runModal(dialog);
    };
}

// Compares captions because csbm stands behind both the supplier code and the supplier name
// column. A column without a handler falls through and nothing happens.
void TfrmDmQingGouXuQiuFenXi::lineButton(int column) {
    const QString caption = gdtvDetail->column(column).caption;
    if (caption == QStringLiteral("厂商编码"))
        csbmPropertiesButtonClick();
    else if (caption == QStringLiteral("请购单号"))
        lydhPropertiesButtonClick();
    else if (caption == QStringLiteral("询价单号"))
        xjdhPropertiesButtonClick();
}

// The base form is shown first, then each list is loaded before it is handed to the controls that
// display it. qryDept serves the header combo, the list and the lines from one load.
void TfrmDmQingGouXuQiuFenXi::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, gdtv, QStringLiteral("fxry"));
    lib::LoadFactories(qryFactory);
    lib::LoadUnits(qryUnit);
    lib::LoadDepartments(qryDept);
    ui::showLookupItems(qryDept, dblcbDept, gdtv, QStringLiteral("xqbm"));
    dmod().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier, company);
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryLocation);
    setLineLookups({{u"厂别名称", &qryFactory},
                    {u"请购部门", &qryDept},
                    {u"仓库名称", &qryWarehouse},
                    {u"库位名称", &qryLocation},
                    {u"物料名称", &qryMaterial},
                    {u"单位", &qryUnit},
                    {u"厂商名称", &qrySupplier}});
    // Location columns are shown only where DM_Store_Enable is on; both the code and the name
    // column follow the same switch.
    for (const char16_t* caption : {u"库位编号", u"库位名称"})
        gdtvDetail->column(gdtvDetail->columnOfCaption(caption)).visible = dmod().DM_Store_Enable;
    gdtvDetail->applyColumns();
}

// Q_INVOKABLE lets this be called by name through the meta-object. An unknown number gives an
// empty list.
void TfrmDmQingGouXuQiuFenXi::ShowBill(const QString& number) {
    openList(QString::fromUtf16(kOneSql), {{QStringLiteral("djbh"), number.trimmed()}});
}

// Proposes the current user as the analyst; the header combo can still change it.
void TfrmDmQingGouXuQiuFenXi::SetNewDefaults() {
    qryMain.setValue(QStringLiteral("fxry"), dmod().UserID);
}

// The header: its audit, for a delete then the inquiries made from it; a save that passes stamps
// the updater. The line delete: the line's inquiry, then the audit.
void TfrmDmQingGouXuQiuFenXi::CheckEditFlag(forms::BillStep step) {
    switch (step) {
        case forms::BillStep::Edit:
            lib::CheckBillAudited(text(qryMain, "shjg"));
            break;
        case forms::BillStep::Save:
            lib::CheckBillAudited(text(qryMain, "shjg"));
            // The stamp goes in only while the header is being edited, so a save with no edit
            // pending leaves the last updater and time alone.
            if (qryMain.editing()) {
                qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
                qryMain.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
            }
            break;
        case forms::BillStep::Delete:
            lib::CheckBillAudited(text(qryMain, "shjg"));
            // Comes after the audit check, so an audited analysis is refused without querying the
            // inquiry lines.
            CheckDeleteFlag();
            break;
        case forms::BillStep::LineDelete:
            lib::CheckHeaderSaved(qryMain);
            CheckLineUsed();
            lib::CheckBillAudited(text(qryMain, "shjg"));
            break;
        // Other steps get no check from this form.
        default:
            break;
    }
}

// Asks the database about the whole analysis: two inquiry lines made from it give 2 and the delete
// is refused, none gives 0 and it goes on.
void TfrmDmQingGouXuQiuFenXi::CheckDeleteFlag() {
    if (dmod()
            .dbcon.scalar(QString::fromUtf16(kUsedSql), {{QStringLiteral("djbh"), text(qryMain, "djbh")}})
            .toInt() > 0)
        throw db::RefusedError(QString::fromUtf16(kUsed));
}

// Reads the loaded line, not the database, so it sees a new inquiry number only once qryDetail has
// been reopened.
void TfrmDmQingGouXuQiuFenXi::CheckLineUsed() {
    if (!text(qryDetail, "xjdh").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kLineUsed));
}

// The dialog gets nothing but the number, so pending header edits are posted first. Answering
// anything but yes to either question ends the import before the dialog opens.
void TfrmDmQingGouXuQiuFenXi::btnImportClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (qryMain.editing()) {
        if (ui::question(QString::fromUtf16(kSaveFirst)) != ui::mbYes)
            return;
        qryMain.post();
        SetBrowseButtons();
    }
    // Asked only when lines exist, because importing again replaces them; an analysis without
    // lines goes straight to the dialog.
    if (qryDetail.active() && !qryDetail.isEmpty() && ui::question(QString::fromUtf16(kReplace)) != ui::mbYes)
        return;
    runImport(text(qryMain, "djbh"));
    qryDetail.reopen();
}

// The inner block ends the busy cursor and the procedure object before the lines are reread. A
// database error is not caught here: it leaves the method, and the reopen is skipped.
void TfrmDmQingGouXuQiuFenXi::SpeedButton1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    {
        ui::BusyCursor busy;
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_QGAdvice"));
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                      text(qryMain, "djbh"));
        proc.execute();
    }
    qryDetail.reopen();
}

void TfrmDmQingGouXuQiuFenXi::SpeedButton2Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    try {
        ui::BusyCursor busy;
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_QZhuanXunJiaDan"));
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 20, db::ParamDir::Input,
                      text(qryMain, "djbh"));
        // Factory, company and user are those of the session; only the analysis number is taken
        // from the header.
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().FactID);
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().CompID);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
        proc.execute();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    // Must come before the message, which tells the user to double click the inquiry number
    // column: the numbers have to be on screen by then.
    qryDetail.reopen();
    ui::information(QString::fromUtf16(kTransferred));
}

// An audited analysis refuses line posts as it refuses header edits.
void TfrmDmQingGouXuQiuFenXi::dstDetailBeforePost() {
    lib::CheckHeaderSaved(qryMain);
    lib::CheckBillAudited(text(qryMain, "shjg"));
    CheckLineUsed();
    // Numbering comes last, so a line that one of the checks refuses is not given a number.
    numberLine();
}

void TfrmDmQingGouXuQiuFenXi::csbmPropertiesButtonClick() {
    if (!qryDetail.active() || qryDetail.isEmpty())
        return;
    // The picker writes csbm into the line, so a frozen line is refused before the user chooses a
    // supplier and not only when the line is posted.
    lib::CheckBillAudited(text(qryMain, "shjg"));
    CheckLineUsed();
    lib::PickSupplierDS(qryDetail, QStringLiteral("csbm"));
}

void TfrmDmQingGouXuQiuFenXi::lydhPropertiesButtonClick() {
    if (!qryDetail.active() || qryDetail.isEmpty() || text(qryDetail, "lydh").isEmpty())
        return;
    OpenChainDocument(this, QStringLiteral("请购作业"), text(qryDetail, "lydh"));
}

// A line without an inquiry has an empty xjdh and the click does nothing. The caption passed on
// selects the kind of document to open.
void TfrmDmQingGouXuQiuFenXi::xjdhPropertiesButtonClick() {
    if (!qryDetail.active() || qryDetail.isEmpty() || text(qryDetail, "xjdh").isEmpty())
        return;
    OpenChainDocument(this, QStringLiteral("询价(议比价)单"), text(qryDetail, "xjdh"));
}

}  // namespace torva::stores
