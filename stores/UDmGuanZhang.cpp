/*
 * Serves two kinds of document with one form: the monthly closing, whose lines a stored procedure
 * computes, and the opening balance, whose lines are typed in. The constructor builds everything
 * both need, and applyKind then sets words, columns, bands and buttons for the kind that opening()
 * reports. Handlers ask opening() again before they act, since the buttons of both kinds are
 * registered. An opening line also needs a batch number, which comes from the header or is drawn
 * for the line, depending on the batch type.
 */
#include "stores/UDmGuanZhang.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QToolButton>

namespace torva::stores {

namespace {

// Newest document numbers come first. There is no factory condition, so the list covers all
// factories of the company; the end date itself is excluded.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_GuanZhangZd where djlx = :djlx and compid = :compid and gzrq >= :bdate
and gzrq < :edate%1 order by djbh desc)";
constexpr char16_t kPersonFilter[] = u" and gzry = :gzry";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_GuanZhangMx where djbh = :djbh order by itemid)";
// Neither audited nor guarded by a month: the closing document is what closes the month.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"gzry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"gzrq",
                                .monthField = nullptr,
                                .linesTable = u"Dm_GuanZhangMx",
                                .deleteProc = u"PDm_GuanZhangDelete",
                                .deleteParam = u"@djbh",
                                .audited = false,
                                .auditButtons = false,
                                .byKind = true,
                                .kindRequired = true,
                                .zzrqOnAdd = false,
                                .stampOnAdd = false,
                                .bandedLines = true,
                                .listDays = 60};
constexpr char16_t kCompaniesSql[] = uR"(select compid, shortname from pub_company order by compid)";

const char16_t kRecompute[] = u"已经存在明细数据，重新计算会覆盖原有明细数据，是否继续？";
const char16_t kNoBatch[] = u"物料：%1 未设置批号，不能保存！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";

constexpr char16_t kQtyFormat[] = u",0.00;-,0.00";

// Describes a column for both kinds of document at once. The constructor takes caption, field,
// width and band from it, and applyKind the rest.
struct LineColumn {
    const char16_t* caption;
    const char16_t* field;
    int width;
    // Index into the list of band titles that applyKind sets, from 0 to 11; a new band needs a
    // title in both lists there.
    int band;
    bool onOpening;  // shown (and editable) on the opening screen
    // Also consulted for closing documents, where a lookup stays a lookup and any other editor
    // becomes plain text.
    ui::EditorKind openingEditor;
};
// Bands: 0 the line, then one per pair of figures.
constexpr LineColumn kLineColumns[] = {{u"项次", u"itemid", 40, 0, true, ui::EditorKind::Text},
                                       {u"物料编码", u"matid", 90, 0, true, ui::EditorKind::ButtonEdit},
                                       {u"物料名称", u"matid", 120, 0, false, ui::EditorKind::LookupCombo},
                                       {u"仓库编号", u"whid", 70, 0, true, ui::EditorKind::ButtonEdit},
                                       {u"仓库名称", u"whid", 90, 0, true, ui::EditorKind::LookupCombo},
                                       {u"储位编号", u"storeid", 70, 0, true, ui::EditorKind::ButtonEdit},
                                       {u"储位名称", u"storeid", 80, 0, false, ui::EditorKind::LookupCombo},
                                       {u"单位", u"unitid", 50, 0, true, ui::EditorKind::LookupCombo},
                                       {u"批号", u"BNO", 100, 0, false, ui::EditorKind::Text},
                                       {u"起初数量", u"sqty", 80, 1, false, ui::EditorKind::Text},
                                       {u"起初成本", u"samt", 80, 1, false, ui::EditorKind::Text},
                                       {u"进货数量", u"iqty", 80, 2, false, ui::EditorKind::Text},
                                       {u"进货成本", u"iamt", 80, 2, false, ui::EditorKind::Text},
                                       {u"退料数量", u"rqty", 80, 3, false, ui::EditorKind::Text},
                                       {u"退料成本", u"ramt", 80, 3, false, ui::EditorKind::Text},
                                       {u"拨入数量", u"brqty", 80, 4, false, ui::EditorKind::Text},
                                       {u"拨入成本", u"bramt", 80, 4, false, ui::EditorKind::Text},
                                       {u"拨出数量", u"bcqty", 80, 5, false, ui::EditorKind::Text},
                                       {u"拨出成本", u"bcamt", 80, 5, false, ui::EditorKind::Text},
                                       {u"领料数量", u"oqty", 80, 6, false, ui::EditorKind::Text},
                                       {u"领料成本", u"oamt", 80, 6, false, ui::EditorKind::Text},
                                       {u"报废数量", u"bfqty", 80, 7, false, ui::EditorKind::Text},
                                       {u"报废成本", u"bfamt", 80, 7, false, ui::EditorKind::Text},
                                       {u"调整数量", u"tqty", 80, 8, false, ui::EditorKind::Text},
                                       {u"调整成本", u"tamt", 80, 8, false, ui::EditorKind::Text},
                                       {u"帐载数量", u"zzqty", 80, 9, false, ui::EditorKind::Text},
                                       {u"帐载成本", u"zzamt", 80, 9, false, ui::EditorKind::Text},
                                       {u"帐载单价", u"price", 70, 9, false, ui::EditorKind::Text},
                                       {u"盘点数量", u"pdqty", 80, 10, false, ui::EditorKind::Text},
                                       {u"盘点成本", u"pdamt", 80, 10, false, ui::EditorKind::Text},
                                       {u"结存数量", u"eqty", 80, 11, true, ui::EditorKind::Text},
                                       {u"结存成本", u"eamt", 80, 11, true, ui::EditorKind::Text},
                                       {u"结存单价", u"eprice", 70, 11, true, ui::EditorKind::Text}};

}  // namespace

// Creates the controls of both kinds. Nothing depends on the kind yet, because it is only set in
// FormCreate.
TfrmDmGuanZhang::TfrmDmGuanZhang(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryCompany(this),
      qryFactory(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryStore(this) {
    setObjectName(QStringLiteral("frmDmGuanZhang"));
    setWindowTitle(QStringLiteral("系统关帐"));
    gdtv->addColumns({{u"关帐单号", u"djbh", 110},
                      {u"关帐年月", u"yymm", 70},
                      {u"关帐日期", u"gzrq", 90},
                      {u"厂别代号", u"factid", 60},
                      {u"关帐人员", u"gzry", 70}});

    addFilter(QStringLiteral("关帐日期"), QStringLiteral("关帐人员工号"));

    ui::EditorGrid block = addHeader(false);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("关帐单号"), QStringLiteral("djbh"), true)->keepReadOnly =
        true;
    // A saved document keeps its month and factory, so a closure never moves under its lines.
    cbYymm = block.add<ui::DbComboBox>(0, 1, QStringLiteral("关帐年月"), QStringLiteral("yymm"), true);
    cbYymm->keyField = true;
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("关帐日期"), QStringLiteral("gzrq"));
    dblcbFactory =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    dblcbFactory->keyField = true;
    dblcbPerson = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("关帐人员"), QStringLiteral("gzry"));
    auto* lrrq = block.add<ui::DbDateEdit>(1, 2, QStringLiteral("录入日期"), QStringLiteral("lrrq"));
    lrrq->keepReadOnly = true;
    dblcbCompany = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("公司"), QStringLiteral("compid"));
    dblcbCompany->keepReadOnly = true;
    auto* bno = block.add<ui::DbEdit>(2, 1, QStringLiteral("起帐批号"), QStringLiteral("bNoZd"));
    bno->keepReadOnly = true;
    // Kept as a member because applyKind shows the batch number on opening documents only.
    edtBNoZd = bno;
    block.add<ui::DbEdit>(2, 2, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 0, QStringLiteral("更新日期"), QStringLiteral("updtime"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 1, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();

    auto* banded = new ui::GridBandedTableView();
    // The button pointers are filled in through their addresses, so this must run before applyKind
    // shows or hides them.
    const forms::LinesPage lines =
        forms::makeLinesPage(pnlMain, banded,
                             {{&SpeedButton1, u"SpeedButton1", u"计算(&A)", [this] { SpeedButton1Click(); }},
                              {&spdDNew, u"spdDNew", u"新增", [this] { spdDNewClick(); }},
                              {&spdDEdit, u"spdDEdit", u"修改", [this] { spdDEditClick(); }},
                              {&spdDSave, u"spdDSave", u"保存", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消", [this] { spdDCancelClick(); }}});
    banded->setObjectName(QStringLiteral("gdtvDetail"));
    banded->setDataset(&qryDetail);
    // Columns must be added in table order and without gaps, since applyKind later matches grid
    // column i with kLineColumns[i].
    for (const LineColumn& c : kLineColumns) {
        ui::GridColumn& column =
            banded->addColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.field), c.width);
        column.band = c.band;
        // Bands above 0 hold quantities, amounts and prices, which are right-aligned with a number
        // format; band 0 holds codes and names.
        if (c.band > 0) {
            column.displayFormat = QString::fromUtf16(kQtyFormat);
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    addLinesTab(lines.page, QStringLiteral("关帐明细"), banded);

    connectLists({&qryCompany, &qryFactory, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit, &qryStore});
    // Registered whatever the kind; the handlers themselves return at once on a closing document.
    setLineButtons({{QStringLiteral("matid"), [this] { matidPropertiesButtonClick(); }},
                    {QStringLiteral("whid"), [this] { whidPropertiesButtonClick(); }},
                    {QStringLiteral("storeid"), [this] { storeidPropertiesButtonClick(); }}});
}

void TfrmDmGuanZhang::FormCreate() {
    forms::TfrmBaseGridBill::FormCreate();
    Kind = QStringLiteral("2");
    // Comes last, when the controls and Kind are in place.
    applyKind();
}

// Rewrites the screen for the current kind from start to finish. Each setting is given a value for
// both kinds, so a second call with the other kind leaves nothing behind from the first.
void TfrmDmGuanZhang::applyKind() {
    const bool open = opening();
    const QString word = open ? QStringLiteral("起帐") : QStringLiteral("关帐");
    for (QLabel* label : findChildren<QLabel*>()) {
        QString t = label->text();
        if (t.contains(QStringLiteral("关帐")) || t.contains(QStringLiteral("起帐"))) {
            // Both words are replaced by the wanted one, so it works in either direction: 关帐日期
            // turns into 起帐日期 for an opening, and back again for a closing.
            t.replace(QStringLiteral("关帐"), word);
            t.replace(QStringLiteral("起帐"), word);
            label->setText(t);
        }
    }
    for (int i = 0; i < gdtv->columnCount(); ++i) {
        QString t = gdtv->column(i).caption;
        t.replace(QStringLiteral("关帐"), word);
        t.replace(QStringLiteral("起帐"), word);
        gdtv->column(i).caption = t;
    }
    gdtv->applyColumns();
    edtBNoZd->setVisible(open);
    // The label is a separate widget, found through its buddy link to the editor; without this
    // step it would stay visible beside an empty place.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == edtBNoZd)
            label->setVisible(open);
    // The lines grid is the banded one the constructor made.
    static_cast<ui::GridBandedTableView*>(gdtvDetail)->bands =
        open ? QStringList{QStringLiteral("起初明细"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                           QStringLiteral("起初")}
             : QStringList{QStringLiteral("关帐明细"), QStringLiteral("起初"), QStringLiteral("进货"),
                           QStringLiteral("退料"),     QStringLiteral("拨入"), QStringLiteral("拨出"),
                           QStringLiteral("领料"),     QStringLiteral("报废"), QStringLiteral("调整"),
                           QStringLiteral("帐载"),     QStringLiteral("盘点"), QStringLiteral("结存")};
    for (int i = 0; i < gdtvDetail->columnCount(); ++i) {
        // Pairs table and grid by position, which holds only while the constructor adds one column
        // for each entry in the same order.
        const LineColumn& c = kLineColumns[i];
        ui::GridColumn& column = gdtvDetail->column(i);
        // Put back from the table first, so the opening captions set below do not survive a change
        // to closing. Field eqty reads 结存数量 on a closing and 起初数量 on an opening.
        column.caption = QString::fromUtf16(c.caption);
        if (open) {
            column.visible = c.onOpening;
            // The caption is compared for the warehouse because whid has two columns: the code is
            // picked with a button, while the name beside it only follows.
            column.readOnly = QString::fromUtf16(c.field) == QLatin1String("itemid") ||
                              QString::fromUtf16(c.caption) == QLatin1String("仓库名称");
            column.editor = c.openingEditor;
            // An opening balance is stored in the same fields as a month's closing balance, so
            // only the captions differ between the kinds.
            if (column.fieldName == QLatin1String("eqty"))
                column.caption = QStringLiteral("起初数量");
            else if (column.fieldName == QLatin1String("eamt"))
                column.caption = QStringLiteral("起初成本");
            else if (column.fieldName == QLatin1String("eprice"))
                column.caption = QStringLiteral("起初单价");
        } else {
            // The closing lines are computed: all read-only, the warehouse by its name.
            column.visible = column.fieldName != QLatin1String("BNO") &&
                             QString::fromUtf16(c.caption) != QLatin1String("仓库编号");
            // Typed figures would be overwritten by the next calculation.
            column.readOnly = true;
            // A pick button has no use in a read-only column, so it becomes text, while lookups
            // remain to turn codes into names.
            column.editor = c.openingEditor == ui::EditorKind::LookupCombo ? ui::EditorKind::LookupCombo
                                                                           : ui::EditorKind::Text;
        }
        // Combined with the earlier decision, so the setting can only hide. With locations
        // enabled, 储位名称 still stays hidden on an opening because its onOpening is false.
        if (column.fieldName == QLatin1String("storeid"))
            column.visible = column.visible && dmod().DM_Store_Enable;
    }
    gdtvDetail->applyColumns();
    // Calculation belongs to closing documents and the line tools to openings, so the two sets are
    // never visible together.
    SpeedButton1->setVisible(!open);
    for (QToolButton* b : {spdDNew, spdDEdit, spdDSave, spdDCancel}) b->setVisible(open);
}

// Loads the lookup lists first and binds them afterwards.
void TfrmDmGuanZhang::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    dmod().OpenBizQuery(QString::fromUtf16(kCompaniesSql), qryCompany);
    ui::showLookupItems(qryCompany, dblcbCompany, nullptr, QStringLiteral("compid"));
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactory, gdtv, QStringLiteral("factid"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, gdtv, QStringLiteral("gzry"));
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryStore, true);
    lib::LoadUnits(qryUnit);
    lib::FillYearMonthCombo(cbYymm);
    // Columns are found by caption, so these must match kLineColumns. applyKind renames only the
    // three balance columns, which leaves the captions used here valid for both kinds.
    setLineLookups({{u"物料名称", &qryMaterial},
                    {u"仓库名称", &qryWarehouse},
                    {u"储位名称", &qryStore},
                    {u"单位", &qryUnit}});
    gdtvDetail->applyColumns();
}

// The entry date is today at midnight, without a time of day, and the current user is proposed as
// the person in charge.
void TfrmDmGuanZhang::SetNewDefaults() {
    qryMain.setValue(QStringLiteral("lrrq"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("gzry"), dmod().UserID);
}

void TfrmDmGuanZhang::qryMainBeforePost() {
    // Under batch type 1 an opening document has one batch number for all its lines, kept in the
    // header. It is set before the base handler runs, so it is stored with the same post. The
    // warehouse argument is blank because a header belongs to a factory and not to one warehouse.
    if (opening() && dmod().DM_BatchNumber_Type == 1)
        qryMain.setValue(QStringLiteral("bNoZd"),
                         lib::NewBatchNumber(QStringLiteral("起账批号"), text(qryMain, "factid"), QString()));
    forms::TfrmBaseGridBill::qryMainBeforePost();
}

// Has the database compute the closing lines and then reads them back. It does nothing on an
// opening document or without a current header.
void TfrmDmGuanZhang::SpeedButton1Click() {
    if (opening() || !qryMain.active() || qryMain.isEmpty())
        return;
    // The question comes up only when lines exist, and any answer other than yes leaves them
    // untouched.
    if (qryDetail.active() && !qryDetail.isEmpty() &&
        ui::question(QString::fromUtf16(kRecompute)) != ui::mbYes)
        return;
    // The procedure gets just the document's key, company, factory and month, so the header has to
    // be stored before it can work on it.
    lib::CheckHeaderSaved(qryMain);
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_GuanZhangCalcMx"));
    proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "djbh"));
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                  text(qryMain, "factid"));
    proc.addParam(QStringLiteral("@yymm"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "yymm"));
    proc.execute();
    // The lines were changed on the server, behind the dataset's back; closing and opening it runs
    // the lines query again.
    qryDetail.close();
    qryDetail.open();
}

// Appends the first day to the header's month: 202403 becomes 20240301, read as 1 March 2024. An
// empty or malformed month gives an invalid QDate, which callers must expect.
QDate TfrmDmGuanZhang::monthStart() {
    return QDate::fromString(text(qryMain, "yymm") + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

// Makes sure a line has its batch number before it is stored.
void TfrmDmGuanZhang::dstDetailBeforePost() {
    // A batch already on the line is kept, so posting it again draws no new number. Otherwise type
    // 2 draws one for the line's warehouse, type 3 leaves it blank, and the other types copy the
    // header's bNoZd.
    if (text(qryDetail, "BNO").isEmpty()) {
        if (dmod().DM_BatchNumber_Type == 2)
            qryDetail.setValue(QStringLiteral("BNO"),
                               lib::NewBatchNumber(QStringLiteral("起账批号"), text(qryMain, "factid"),
                                                   text(qryDetail, "whid")));
        else if (dmod().DM_BatchNumber_Type != 3)
            qryDetail.setValue(QStringLiteral("BNO"), text(qryMain, "bNoZd"));
    }
    // Still empty here means, for example, type 1 with no number in the header. The post is
    // refused with the material named, so the user can find the line.
    if (dmod().DM_BatchNumber_Type != 3 && text(qryDetail, "BNO").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoBatch).arg(text(qryDetail, "matid")));
    numberLine();
}

void TfrmDmGuanZhang::spdDNewClick() {}

void TfrmDmGuanZhang::spdDEditClick() {}

void TfrmDmGuanZhang::matidPropertiesButtonClick() {
    // Lines of a closing document are computed, so nothing may be picked into them; the other two
    // pick handlers start with the same test.
    if (!opening())
        return;
    lib::CheckHeaderSaved(qryMain);
    // The unit follows the material only after a successful pick; otherwise both stay as they are.
    if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
        qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
}

// The warehouses of the header's factory, whose warehouses the lines must be.
void TfrmDmGuanZhang::whidPropertiesButtonClick() {
    if (!opening())
        return;
    lib::CheckHeaderSaved(qryMain);
    // The factory is read from the header at the moment of the click, so the list fits the
    // document on screen.
    lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), text(qryMain, "factid"));
}

void TfrmDmGuanZhang::storeidPropertiesButtonClick() {
    if (!opening())
        return;
    lib::CheckHeaderSaved(qryMain);
    // A location is only meaningful inside a warehouse, so the user is asked to choose that first
    // and the line stays unchanged.
    if (text(qryDetail, "whid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoWarehouse));
        return;
    }
    lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
}

}  // namespace torva::stores
