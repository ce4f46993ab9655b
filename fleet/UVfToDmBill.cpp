/*
 * Makes a stores issue for a repair order: the user completes one header row, and a stored
 * procedure then makes the lines. TfrmVfMakeBillBase carries the common course, and TfrmVfToDmBill
 * supplies the fields, defaults, required list and procedure call. On first show the lists are
 * loaded and an unposted header row is filled from newDefaults. OK checks the required fields,
 * posts the header and calls fillLines in one transaction. RepairOrderNo and EquipmentCode must be
 * set before the dialog is shown, because newDefaults copies them into the row.
 */
#include "fleet/UVfToDmBill.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

namespace torva::fleet {

namespace {

// The condition is never true, so the result has the table's columns but no rows, ready for
// newHeader to append one.
constexpr char16_t kEmptyHeaderSql[] = uR"(select * from Dm_TiaoZhenDanZd where 1 = 2)";
constexpr char16_t kReasonsSql[] = uR"(select code, codename from pub_BaseData where ctype = '领料原因设置')";

// With these values a refusal appears as an error box, and a successful issue closes without a
// message.
constexpr MakeBillSpec kSpec{kEmptyHeaderSql, true, nullptr};

}  // namespace

TfrmVfMakeBillBase::TfrmVfMakeBillBase(QWidget* parent, const MakeBillSpec& spec)
    : forms::TfrmBaseSDI(parent),
      qryMain(this),
      dsMain(&qryMain, this),
      qryFactory(this),
      qryDepartment(this),
      qryEmployee(this),
      qryWarehouse(this),
      block(new QGridLayout(pnlClient), &dsMain, 2, QStringLiteral("dbedt")),
      spec_(spec) {
    for (db::Dataset* d : {&qryMain, &qryFactory, &qryDepartment, &qryEmployee, &qryWarehouse})
        d->setConnection(&dmod().dbcon);
}

// Must be called last in the derived constructor: it takes rows 4 and 5 below the fields added
// there, and the label search at its end finds only editors that already exist. The warehouse
// combo is not bound to the header; its choice goes to fillLines. The red labels depend on Tag
// while OK checks requiredFields, so the two have to be kept in step.
void TfrmVfMakeBillBase::finishBlock() {
    cbbWarehouse = new QComboBox(pnlClient);
    cbbWarehouse->setObjectName(QStringLiteral("cbbWarehouse"));
    cbbWarehouse->setProperty("Tag", 1);
    block.place(4, 0, QStringLiteral("仓库编号"), cbbWarehouse);
    block.add<ui::DbEdit>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();
    // The labels of the fields OK requires are red.
    for (QWidget* editor : pnlClient->findChildren<QWidget*>())
        if (QLabel* label = editor->property("Tag").toInt() == 1 ? ui::labelOf(editor) : nullptr)
            label->setStyleSheet(QStringLiteral("color: red"));
    pnlClient->setMinimumWidth(560);
}

void TfrmVfMakeBillBase::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    // A second FormShow would replace the user's entries with fresh defaults and ask for another
    // bill number.
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// Finds the editor by its object name, the block's prefix plus the field: "factid" leads to
// "dbedtfactid". The prefix must therefore match the one given to block in the constructor.
void TfrmVfMakeBillBase::showItems(db::Dataset& list, const char* field) {
    ui::showLookupItems(list, findChild<ui::DbLookupCombo*>(QStringLiteral("dbedt") + QLatin1String(field)),
                        nullptr, QLatin1String(field));
}

QString TfrmVfMakeBillBase::value(const char* field) const {
    return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
}

void TfrmVfMakeBillBase::FormShow() {
    {
        ui::BusyCursor busy;
        lib::LoadFactories(qryFactory);
        lib::LoadDepartments(qryDepartment);
        lib::LoadEmployees(qryEmployee);
        lib::LoadWarehouses(qryWarehouse);
        loadLists();
    }
    showItems(qryFactory, "factid");
    cbbWarehouse->clear();
    // The text shows code and name, but the item's data is the code alone: "W1" and "Main" give
    // "W1 Main" with data "W1". If the list did not open, the combo stays empty.
    for (int r = 0; qryWarehouse.active() && r < qryWarehouse.recordCount(); ++r)
        cbbWarehouse->addItem(qryWarehouse.cell(r, 1).toString().trimmed() + QStringLiteral(" ") +
                                  qryWarehouse.cell(r, 2).toString().trimmed(),
                              qryWarehouse.cell(r, 1).toString().trimmed());
    // Qt selects the first item added to an empty combo; clearing that makes the user choose a
    // warehouse before OK accepts.
    cbbWarehouse->setCurrentIndex(-1);
    newHeader(newDefaults());
}

// The empty header result with one new row holding the values.
void TfrmVfMakeBillBase::newHeader(const Values& values) {
    // Also used after a refusal to rebuild the row from the saved values. The row is left
    // unposted, so the editors can work on it and btnOKClick can post it.
    qryMain.close();
    qryMain.setSQL(QString::fromUtf16(spec_.emptyHeaderSql));
    qryMain.open();
    qryMain.append();
    for (const auto& [field, value] : values) qryMain.setValue(field, value);
}

// The header and its lines are written together: a refusal rolls the header back too, shows the
// server's text and keeps the dialog open with the values entered, so no header is left without
// lines.
void TfrmVfMakeBillBase::btnOKClick() {
    if (!qryMain.active())
        return;
    const QString whid = cbbWarehouse->currentData().toString().trimmed();
    // An empty name in the list stands for the warehouse, which is no header field. Values are
    // trimmed, so blanks count as missing, and the first missing one stops OK before anything is
    // written.
    for (const char* field : requiredFields())
        if ((*field ? value(field) : whid).isEmpty()) {
            ui::warning(QString::fromUtf16(ui::kRequiredRefusal));
            return;
        }
    // Copies every field, including those without an editor, before the post, since a rollback in
    // the database does not bring the dataset's unposted row back.
    Values entered;
    for (const db::FieldDef& f : qryMain.fieldDefs()) entered.emplace_back(f.name, qryMain.value(f.name));
    try {
        // If post or fillLines throws, this object is destroyed before the catch block runs, so
        // the header is rebuilt after the rollback.
        db::Transaction transaction(dmod().dbcon);
        if (qryMain.editing())
            qryMain.post();
        fillLines(whid);
        transaction.commit();
    } catch (const db::DbError& e) {
        newHeader(entered);
        if (spec_.refusalAsError)
            ui::errorBox(e.message());
        else
            ui::warning(e.message());
        return;
    }
    if (spec_.doneMessage)
        ui::information(QString::fromUtf16(spec_.doneMessage));
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmVfMakeBillBase::btnCancelClick() {
    // Drops the unposted header row before the dialog closes.
    if (qryMain.editing())
        qryMain.cancel();
    forms::TfrmBaseSDI::btnCancelClick();
}

TfrmVfToDmBill::TfrmVfToDmBill(QWidget* parent) : TfrmVfMakeBillBase(parent, kSpec), qryReason(this) {
    setObjectName(QStringLiteral("frmVfToDmBill"));
    setWindowTitle(QStringLiteral("生成领料单"));
    qryReason.setConnection(&dmod().dbcon);

    block.add<ui::DbDateEdit>(0, 0, QStringLiteral("领料日期"), QStringLiteral("llrq"));
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("帐载日期"), QStringLiteral("zzrq"));
    block.add<ui::DbEdit>(1, 0, QStringLiteral("领料单编号"), QStringLiteral("djbh"), true)->keepReadOnly =
        true;
    block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("领料部门"), QStringLiteral("deptid"));
    block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("领料人员"), QStringLiteral("llry"), true);
    block.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("领料批号"), QStringLiteral("llph"), false, btnLlph,
                                    QStringLiteral("btnLlph"));
    block.add<ui::DbLookupCombo>(3, 1, QStringLiteral("领料原因"), QStringLiteral("llyy"), true);
    finishBlock();
}

std::vector<const char*> TfrmVfToDmBill::requiredFields() const {
    return {"djbh", "factid", "llry", "llyy", ""};
}

// Runs inside the base FormShow after the departments and employees are loaded, so only the
// reasons have to be read here.
void TfrmVfToDmBill::loadLists() {
    dmod().OpenBizQuery(QString::fromUtf16(kReasonsSql), qryReason);
    showItems(qryDepartment, "deptid");
    showItems(qryEmployee, "llry");
    showItems(qryReason, "llyy");
}

TfrmVfMakeBillBase::Values TfrmVfToDmBill::newDefaults() {
    // One time is taken for the number, the dates and updtime, so they cannot fall on different
    // days. The two dates are cut to midnight: at 14:30 they hold 00:00, while updtime keeps
    // 14:30.
    const QDateTime now = QDateTime::currentDateTime();
    IssueNo = dmod().NewBillNo(QStringLiteral("领料作业"), dmod().FactID, now);
    const QDateTime today(now.date(), QTime(0, 0));
    return {{QStringLiteral("llrq"), today},           {QStringLiteral("zzrq"), today},
            {QStringLiteral("factid"), dmod().FactID}, {QStringLiteral("djbh"), IssueNo},
            {QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("djlx"), QStringLiteral("1")},
            {QStringLiteral("updid"), dmod().UserID},  {QStringLiteral("updtime"), now},
            {QStringLiteral("wxdh"), RepairOrderNo},   {QStringLiteral("sbbm"), EquipmentCode}};
}

// Called by btnOKClick after the header is posted and before the commit. The procedure gets the
// issue number from the header row; a database error it raises undoes the header as well.
void TfrmVfToDmBill::fillLines(const QString& whid) {
    IssueNo = IssueNo.trimmed();
    RepairOrderNo = RepairOrderNo.trimmed();
    EquipmentCode = EquipmentCode.trimmed();
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_Dm_LingLiaoDan"));
    proc.addParam(QStringLiteral("@lldh"), db::ParamType::Text, 30, db::ParamDir::Input, value("djbh"));
    proc.addParam(QStringLiteral("@wxdh"), db::ParamType::Text, 30, db::ParamDir::Input, RepairOrderNo);
    proc.addParam(QStringLiteral("@sbbm"), db::ParamType::Text, 10, db::ParamDir::Input, EquipmentCode);
    proc.addParam(QStringLiteral("@whid"), db::ParamType::Text, 10, db::ParamDir::Input, whid);
    proc.execute();
}

}  // namespace torva::fleet
