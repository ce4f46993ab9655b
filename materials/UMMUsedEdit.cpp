/*
 * Maintains the hand-entered lines of one consumption document, whose number is fixed when the
 * form is made. Lines can change in two ways. The detail page sends its entry to a stored
 * procedure and then refreshes the grid. Edits made directly in the grid pass through dataset
 * handlers, which check the line, note the silos it affects and refresh their stock afterwards.
 * The mode field links the New, Edit and Save buttons, telling the save which operation to ask
 * for.
 */
#include "materials/UMMUsedEdit.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/lib/UAmPub.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "materials/materialspub.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace torva::materials {

namespace {

// FormCreate reads this result by position, the silo number from column 0 and the name from column
// 1, so the column order matters.
constexpr char16_t kSilosSql[] =
    uR"(select stkid, stkname from MM_Stock where onoff = 'Y' and factid = :factid order by stkid)";
constexpr char16_t kHandLinesSql[] =
    uR"(select ID, Useid, stkid, matid, matName, matSpec, CurrentQty, UseQty, StdQty, wcsl, cType, compid, updid, updtime
from MM_UsedB where Useid = :useid and ctype = :ctype order by ID)";
constexpr char16_t kHandMixRowsSql[] =
    uR"(select * from MM_UsedBF where useid = :useid and ctype = :ctype order by ID)";
constexpr char16_t kHeadSql[] = uR"(select Factid, Usedate from MM_Used where Useid = :useid)";
constexpr char16_t kSiloMatSql[] = uR"(select matid from MM_Stock where stkid = :stkid)";
constexpr char16_t kOtherHandLineSql[] =
    uR"(select count(*) from MM_UsedB where Useid = :useid and stkid = :stkid and matid = :matid and cType = :ctype
and ID <> :id)";
const QString kGap = QStringLiteral("   ");

}  // namespace

void refuseClosedDocument(const QString& useid) {
    const db::ResultSet head =
        dmod().dbcon.select(QString::fromUtf16(kHeadSql), {{QStringLiteral("useid"), useid.trimmed()}});
    // The row is read by position: plant first, then date, as kHeadSql selects them.
    if (!head.rows.empty() && monthClosed(head.rows[0][0].toString(), head.rows[0][1].toDateTime()))
        throw db::RefusedError(QString::fromUtf16(kMonthClosed));
}

// The dataset must be in an editable state, because the function finishes by writing three fields.
// The checks come before those writes, so a refused line keeps its values. Lines of another cType
// skip the silo checks but still get the month check, the difference and the stamp.
void checkUsedLine(db::Dataset& lines) {
    refuseClosedDocument(text(lines, "Useid"));
    const QString stkid = text(lines, "stkid");
    const QString matid = text(lines, "matid");
    if (text(lines, "cType") == QString::fromUtf16(kHandLine)) {
        const QVariant held =
            dmod().dbcon.scalar(QString::fromUtf16(kSiloMatSql), {{QStringLiteral("stkid"), stkid}});
        // A lookup that yields no value is refused in the same way as a silo holding another
        // material.
        if (!held.isValid() || held.toString().trimmed() != matid)
            throw db::RefusedError(QStringLiteral("库别%1不存放原材%2！").arg(stkid, matid));
        const QVariant id = lines.value(QStringLiteral("ID"));
        if (dmod()
                .dbcon
                .scalar(QString::fromUtf16(kOtherHandLineSql),
                        {{QStringLiteral("useid"), text(lines, "Useid")},
                         {QStringLiteral("stkid"), stkid},
                         {QStringLiteral("matid"), matid},
                         {QStringLiteral("ctype"), QString::fromUtf16(kHandLine)},
                         {QStringLiteral("id"), id.isNull() ? QVariant(-1) : id}})
                .toInt() > 0)
            throw db::RefusedError(QStringLiteral("该库别已有手工补录数据！"));
    }
    const double use = lines.value(QStringLiteral("UseQty")).toDouble();
    const double std = lines.value(QStringLiteral("StdQty")).toDouble();
    // The difference is rounded to four decimals, as many as the grid and the detail page show:
    // 12.5 used against a standard of 12.3456 gives 0.1544. Using less than the standard gives a
    // negative value.
    lines.setValue(QStringLiteral("wcsl"), std::round((use - std) * 10000.0) / 10000.0);
    lines.setValue(QStringLiteral("updid"), dmod().UserID);
    lines.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

TfrmMMUsedEdit::TfrmMMUsedEdit(const QString& useid, QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      UseID(useid.trimmed()),
      qryStock(this),
      qryPHBBH(this),
      qrySilo(this),
      qryMaterial(this) {
    setObjectName(QStringLiteral("frmMMUsedEdit"));
    setWindowTitle(QStringLiteral("原材耗用-手工补录"));
    // The OK button serves as the exit. Grid edits still open are posted on the way out, see
    // btnOKClick.
    btnOK->setText(QStringLiteral("退出(&X)"));
    btnCancel->hide();

    auto* layout = new QVBoxLayout(pnlClient);
    auto* tools = new QHBoxLayout;
    const std::pair<QToolButton**, const char16_t*> buttons[] = {{&spdDNew, u"新增(&A)"},
                                                                 {&spdDEdit, u"修改(&E)"},
                                                                 {&spdDDel, u"删除(&D)"},
                                                                 {&spdDSave, u"保存(&S)"},
                                                                 {&spdDCancel, u"取消(&C)"}};
    // These names are matched to the buttons above by position, so both lists must keep the same
    // order.
    const char* names[] = {"spdDNew", "spdDEdit", "spdDDel", "spdDSave", "spdDCancel"};
    int at = 0;
    for (const auto& [button, text] : buttons) {
        *button = new QToolButton(pnlClient);
        (*button)->setObjectName(QString::fromLatin1(names[at++]));
        (*button)->setText(QString::fromUtf16(text));
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(*button);
    }
    tools->addStretch();
    layout->addLayout(tools);

    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsStock = new QWidget(pgcMain);
    auto* stockGrid = new ui::Grid(tsStock);
    stockGrid->setMinimumSize(640, 280);
    (new QVBoxLayout(tsStock))->addWidget(stockGrid);
    gdtvStock = stockGrid->view();
    gdtvStock->setObjectName(QStringLiteral("gdtvStock"));
    gdtvStock->setDataset(&qryStock);
    gdtvStock->addColumns({{u"库别代号", u"stkid", 80},
                           {u"材料编号", u"matid", 70},
                           {u"材料名称", u"matName", 110},
                           {u"材料规格", u"matSpec", 100},
                           {u"实际用量(吨)", u"UseQty", 90},
                           {u"标准用量(吨)", u"StdQty", 90},
                           {u"录入方式", u"cType", 70}});
    for (const char* field : {"UseQty", "StdQty"}) {
        ui::GridColumn& c = gdtvStock->column(gdtvStock->columnOfField(QString::fromLatin1(field)));
        c.displayFormat = QStringLiteral(",0.0000");
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    gdtvStock->column(gdtvStock->columnOfField(QStringLiteral("cType"))).readOnly = true;
    gdtvStock->applyColumns();
    pgcMain->addTab(tsStock, QStringLiteral("依库别耗用"));

    tsPHBBH = new QWidget(pgcMain);
    auto* mixGrid = new ui::Grid(tsPHBBH);
    (new QVBoxLayout(tsPHBBH))->addWidget(mixGrid);
    gdtvPHBBH = mixGrid->view();
    gdtvPHBBH->setObjectName(QStringLiteral("gdtvPHBBH"));
    gdtvPHBBH->setDataset(&qryPHBBH);
    gdtvPHBBH->addColumns({{u"生产拌台", u"fscbt", 60},
                           {u"配合比编号", u"fphbno", 90},
                           {u"材料编号", u"matid", 70},
                           {u"砼标号", u"ftpz", 60},
                           {u"生产方量", u"fbcfsc", 70},
                           {u"配比用量(吨)", u"pbqty", 90},
                           {u"实际用量(吨)", u"qty", 90}});
    gdtvPHBBH->applyColumns();
    pgcMain->addTab(tsPHBBH, QStringLiteral("依配比耗用"));
    // The index refers to the order of the addTab calls. A tab inserted before this one would
    // shift it and the wrong page would be hidden.
    pgcMain->setTabVisible(1, false);  // loaded, not shown

    tsDetail = new QWidget(pgcMain);
    auto* form = new QFormLayout(tsDetail);
    cbStkid = new QComboBox(tsDetail);
    cbStkid->setObjectName(QStringLiteral("cbStkid"));
    cbMatid = new QComboBox(tsDetail);
    cbMatid->setObjectName(QStringLiteral("cbMatid"));
    edtStdQty = new QDoubleSpinBox(tsDetail);
    edtStdQty->setObjectName(QStringLiteral("edtStdQty"));
    edtUseQty = new QDoubleSpinBox(tsDetail);
    edtUseQty->setObjectName(QStringLiteral("edtUseQty"));
    // Four decimals match the grid's format, and the range keeps negative quantities from being
    // entered.
    for (QDoubleSpinBox* box : {edtStdQty, edtUseQty}) {
        box->setDecimals(4);
        box->setRange(0, 100000);
    }
    form->addRow(QStringLiteral("库别"), cbStkid);
    form->addRow(QStringLiteral("原材料"), cbMatid);
    form->addRow(QStringLiteral("标准用量(吨)"), edtStdQty);
    form->addRow(QStringLiteral("实际用量(吨)"), edtUseQty);
    pgcMain->addTab(tsDetail, QStringLiteral("详细资料"));
    layout->addWidget(pgcMain, 1);

    for (db::Dataset* d : {&qryStock, &qryPHBBH, &qrySilo, &qryMaterial}) d->setConnection(&dmod().dbcon);
    for (db::Dataset* d : {&qryStock, &qryPHBBH}) {
        // New grid rows get the document number and the hand-line type, the two values FormShow
        // filters by. Without them a row would not come back on the next load.
        d->onNewRecord.add([this](db::Dataset& lines) {
            lines.setValue(QStringLiteral("useid"), UseID);
            lines.setValue(QStringLiteral("cType"), QString::fromUtf16(kHandLine));
            lines.setValue(QStringLiteral("compid"), dmod().CompID);
        });
    }
    qryStock.beforePost.add([this](db::Dataset&) { qryStockBeforePost(); });
    qryStock.afterPost.add([this](db::Dataset&) { refreshSilos(touched_); });
    // The silo is noted before the delete, because the row is gone by the time afterDelete needs
    // to know whose stock to refresh.
    qryStock.beforeDelete.add([this](db::Dataset& d) {
        refuseClosedDocument(UseID);
        touched_ = QStringList{text(d, "stkid")};
    });
    qryStock.afterDelete.add([this](db::Dataset&) { refreshSilos(touched_); });
    qryPHBBH.beforePost.add([this](db::Dataset&) { qryPHBBHBeforePost(); });
    qryPHBBH.beforeDelete.add([this](db::Dataset&) { refuseClosedDocument(UseID); });

    const std::pair<QToolButton*, void (TfrmMMUsedEdit::*)()> handlers[] = {
        {spdDNew, &TfrmMMUsedEdit::spdDNewClick},
        {spdDEdit, &TfrmMMUsedEdit::spdDEditClick},
        {spdDDel, &TfrmMMUsedEdit::spdDDelClick},
        {spdDSave, &TfrmMMUsedEdit::spdDSaveClick},
        {spdDCancel, &TfrmMMUsedEdit::spdDCancelClick}};
    // The lambda copies the member pointer, since the local array it comes from no longer exists
    // when a click arrives. The call through the pointer is virtual, so a derived form's override
    // is the one that runs.
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    // While the constructor runs, the virtual call reaches this class's FormCreate even if a
    // derived form overrides it.
    forms::runHandler([this] { FormCreate(); });
}

void TfrmMMUsedEdit::FormCreate() {
    dmod().OpenBizQuery(QString::fromUtf16(kSilosSql), qrySilo, {{QStringLiteral("factid"), dmod().FactID}});
    cbStkid->clear();
    // An item shows number and name but carries the bare number as its data: silo 03 appears as
    // 03, a gap and its name, while runEdit sends 03. If the query did not open, the list stays
    // empty.
    for (int r = 0; qrySilo.active() && r < qrySilo.recordCount(); ++r)
        cbStkid->addItem(
            qrySilo.cell(r, 0).toString().trimmed() + kGap + qrySilo.cell(r, 1).toString().trimmed(),
            qrySilo.cell(r, 0).toString().trimmed());
    lib::LoadGenQuery(qryMaterial, QStringLiteral("原材资料"));
    cbMatid->clear();
    for (int r = 0; qryMaterial.active() && r < qryMaterial.recordCount(); ++r)
        cbMatid->addItem(
            qryMaterial.cell(r, 0).toString().trimmed() + kGap + qryMaterial.cell(r, 1).toString().trimmed(),
            qryMaterial.cell(r, 0).toString().trimmed());
    setEditing(false);
}

void TfrmMMUsedEdit::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    // Qt can deliver a show event more than once, for example after the window was hidden. The
    // flag keeps a later one from reloading the lines.
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// Both datasets are opened with the same key, the document number and the hand-line type, so lines
// transferred automatically do not appear here.
void TfrmMMUsedEdit::FormShow() {
    const db::Params key{{QStringLiteral("useid"), UseID},
                         {QStringLiteral("ctype"), QString::fromUtf16(kHandLine)}};
    dmod().OpenBizQuery(QString::fromUtf16(kHandLinesSql), qryStock, key);
    dmod().OpenBizQuery(QString::fromUtf16(kHandMixRowsSql), qryPHBBH, key);
    pgcMain->setCurrentWidget(tsStock);
}

void TfrmMMUsedEdit::btnOKClick() {
    // Open edits are posted before the base class handles the click. An exception from a post
    // skips that call, and the rest of the closing with it.
    for (db::Dataset* d : {&qryStock, &qryPHBBH})
        if (d->editing())
            d->post();
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmMMUsedEdit::qryStockBeforePost() {
    checkUsedLine(qryStock);
    // An edit may move a line to another silo, and then both need their stock refreshed. Moving a
    // line from silo 03 to 05 notes 05 from the current row and 03 from the stored one. A new line
    // has no earlier silo.
    touched_ = QStringList{text(qryStock, "stkid")};
    const int column = qryStock.fieldIndex(QStringLiteral("stkid"));
    if (qryStock.state() == db::Dataset::State::Edit && column >= 0)
        touched_ << qryStock.storedCell(qryStock.recNo(), column).toString().trimmed();
}

// Mix rows get the month check and the stamp but no silo check, and they note no silo for a stock
// refresh.
void TfrmMMUsedEdit::qryPHBBHBeforePost() {
    refuseClosedDocument(UseID);
    qryPHBBH.setValue(QStringLiteral("updid"), dmod().UserID);
    qryPHBBH.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

// Switches the buttons between browsing and entry; the callers set mode themselves and must keep
// the two in step.
void TfrmMMUsedEdit::setEditing(bool editing) {
    for (QToolButton* b : {spdDNew, spdDEdit, spdDDel}) b->setEnabled(!editing);
    for (QToolButton* b : {spdDSave, spdDCancel}) b->setEnabled(editing);
}

// Loads the current grid line into the detail page, which is where runEdit takes its values from.
// With no line the page stays as it was.
void TfrmMMUsedEdit::copyCurrentLine() {
    if (!qryStock.active() || qryStock.isEmpty())
        return;
    cbStkid->setCurrentIndex(cbStkid->findData(text(qryStock, "stkid")));
    cbMatid->setCurrentIndex(cbMatid->findData(text(qryStock, "matid")));
    edtStdQty->setValue(qryStock.value(QStringLiteral("StdQty")).toDouble());
    edtUseQty->setValue(qryStock.value(QStringLiteral("UseQty")).toDouble());
}

void TfrmMMUsedEdit::spdDNewClick() {
    // The detail fields are not cleared, so a new entry starts from whatever they last held.
    mode = 1;
    pgcMain->setCurrentWidget(tsDetail);
    setEditing(true);
}

void TfrmMMUsedEdit::spdDEditClick() {
    copyCurrentLine();
    mode = 2;
    pgcMain->setCurrentWidget(tsDetail);
    setEditing(true);
}

// The flag uses the same numbers as mode: 1 adds, 2 changes, 3 deletes. The values come from the
// detail page and not from the grid row, so that page must be filled first. The call goes past
// qryStock, so its post and delete handlers play no part, and the caller has to refresh the
// dataset.
void TfrmMMUsedEdit::runEdit(int flag) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PMM_UsedBEditData"));
    proc.addParam(QStringLiteral("@useid"), db::ParamType::Text, 30, db::ParamDir::Input, UseID);
    proc.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 10, db::ParamDir::Input,
                  cbStkid->currentData().toString());
    proc.addParam(QStringLiteral("@matid"), db::ParamType::Text, 10, db::ParamDir::Input,
                  cbMatid->currentData().toString());
    proc.addParam(QStringLiteral("@useQty"), db::ParamType::Number, 0, db::ParamDir::Input,
                  edtUseQty->value());
    proc.addParam(QStringLiteral("@stdQty"), db::ParamType::Number, 0, db::ParamDir::Input,
                  edtStdQty->value());
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
    proc.execute();
}

// A refused save keeps the mode and the detail page, so the entry can be corrected.
void TfrmMMUsedEdit::spdDSaveClick() {
    if (mode != 1 && mode != 2)
        return;
    try {
        runEdit(mode);
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    // Reached only after the procedure succeeded. The refresh brings the stored line into the grid
    // before the form returns to browsing.
    qryStock.refresh();
    pgcMain->setCurrentWidget(tsStock);
    mode = 0;
    setEditing(false);
    ui::information(QString::fromUtf16(kSavedHandLine));
}

void TfrmMMUsedEdit::spdDDelClick() {
    if (!qryStock.active() || qryStock.isEmpty())
        return;
    // The deletion is also described by the detail fields, so they must hold the current line
    // before runEdit(3). This also lets the user see the line on that page's fields later.
    copyCurrentLine();
    mode = 3;
    if (ui::question(QString::fromUtf16(kAskDeleteHandLine)) != ui::mbYes) {
        mode = 0;
        return;
    }
    try {
        runEdit(3);
    } catch (const db::DbError& e) {
        // Unlike a failed save, a failed delete leaves no entry to correct, so the form goes
        // straight back to browsing.
        mode = 0;
        ui::errorBox(QStringLiteral("数据删除失败，错误信息：") + e.message());
        return;
    }
    mode = 0;
    qryStock.refresh();
    ui::information(QString::fromUtf16(kDeletedHandLine));
}

void TfrmMMUsedEdit::spdDCancelClick() {
    // Nothing was sent to the database, so leaving the mode is enough and the grid needs no
    // refresh.
    mode = 0;
    setEditing(false);
    pgcMain->setCurrentWidget(tsStock);
}

}  // namespace torva::materials
