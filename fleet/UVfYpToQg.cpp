#include "fleet/UVfYpToQg.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>

namespace torva::fleet {

namespace {

constexpr char16_t kEmptyHeaderSql[] = uR"(select * from Dm_QingGouZd where 1 = 2)";
constexpr char16_t kTypesSql[] = uR"(select code, codename from pub_BaseData where ctype = '请购类型设置')";

const char16_t kRequired[] = u"红色部分为必输项，不能为空";

}  // namespace

TfrmVfYpToQg::TfrmVfYpToQg(QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      qryMain(this),
      dsMain(&qryMain, this),
      qryFactory(this),
      qryEmployee(this),
      qryWarehouse(this),
      qryDepartment(this),
      qryType(this) {
    setObjectName(QStringLiteral("frmVfYpToQg"));
    setWindowTitle(QStringLiteral("产生物料计划请购单"));
    for (db::Dataset* d : {&qryMain, &qryFactory, &qryEmployee, &qryWarehouse, &qryDepartment, &qryType})
        d->setConnection(&dmod().dbcon);

    auto* grid = new QGridLayout(pnlClient);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    block.add<ui::DbDateEdit>(0, 0, QStringLiteral("请购日期"), QStringLiteral("qgrq"));
    block.add<ui::DbLookupCombo>(0, 1, QStringLiteral("请购部门"), QStringLiteral("qgbm"), true);
    block.add<ui::DbDateEdit>(1, 0, QStringLiteral("使用日期"), QStringLiteral("yjrq"));
    block.add<ui::DbEdit>(1, 1, QStringLiteral("请购单号"), QStringLiteral("qgdh"), true)->keepReadOnly =
        true;
    block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("请购人员"), QStringLiteral("qgry"), true);
    block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("采购部门"), QStringLiteral("cgbm"));
    block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    block.add<ui::DbLookupCombo>(3, 1, QStringLiteral("请购类型"), QStringLiteral("qglx"), true);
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

void TfrmVfYpToQg::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmVfYpToQg::FormShow() {
    {
        ui::BusyCursor busy;
        lib::LoadFactories(qryFactory);
        lib::LoadEmployees(qryEmployee);
        lib::LoadWarehouses(qryWarehouse);
        lib::LoadDepartments(qryDepartment);
        dmod().OpenBizQuery(QString::fromUtf16(kTypesSql), qryType);
    }
    const auto lookup = [this](db::Dataset& list, const char* field) {
        ui::showLookupItems(list,
                            findChild<ui::DbLookupCombo*>(QStringLiteral("dbedt") + QLatin1String(field)),
                            nullptr, QLatin1String(field));
    };
    lookup(qryFactory, "factid");
    lookup(qryDepartment, "qgbm");
    lookup(qryDepartment, "cgbm");
    lookup(qryEmployee, "qgry");
    lookup(qryType, "qglx");
    cbbWarehouse->clear();
    for (int r = 0; qryWarehouse.active() && r < qryWarehouse.recordCount(); ++r)
        cbbWarehouse->addItem(qryWarehouse.cell(r, 1).toString().trimmed() + QStringLiteral(" ") +
                                  qryWarehouse.cell(r, 2).toString().trimmed(),
                              qryWarehouse.cell(r, 1).toString().trimmed());
    cbbWarehouse->setCurrentIndex(-1);

    const QDateTime now = QDateTime::currentDateTime();
    RequisitionNo = dmod().NewBillNo(QStringLiteral("请购作业"), FactID, now);
    newHeader({{QStringLiteral("qgrq"), QDateTime(now.date(), QTime(0, 0))},
               {QStringLiteral("factid"), FactID},
               {QStringLiteral("qgdh"), RequisitionNo},
               {QStringLiteral("compid"), dmod().CompID},
               {QStringLiteral("sfja"), QStringLiteral("0")},
               {QStringLiteral("updid"), dmod().UserID},
               {QStringLiteral("qglx"), QStringLiteral("1")},
               {QStringLiteral("updtime"), now}});
}

void TfrmVfYpToQg::newHeader(const std::vector<std::pair<QString, QVariant>>& values) {
    qryMain.close();
    qryMain.setSQL(QString::fromUtf16(kEmptyHeaderSql));
    qryMain.open();
    qryMain.append();
    for (const auto& [field, value] : values) qryMain.setValue(field, value);
}

// The header and its lines are written together: a refusal rolls the header back too, shows the
// server's text and keeps the dialog open with the values entered, so no header is left without
// lines.
void TfrmVfYpToQg::btnOKClick() {
    if (!qryMain.active())
        return;
    const auto value = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    const QString whid = cbbWarehouse->currentData().toString().trimmed();
    if (value("qgdh").isEmpty() || whid.isEmpty() || value("factid").isEmpty() || value("qgbm").isEmpty() ||
        value("qgry").isEmpty() || value("qglx").isEmpty()) {
        ui::warning(QString::fromUtf16(kRequired));
        return;
    }
    std::vector<std::pair<QString, QVariant>> entered;
    for (const db::FieldDef& f : qryMain.fieldDefs()) entered.emplace_back(f.name, qryMain.value(f.name));
    RequisitionNo = RequisitionNo.trimmed();
    FactID = FactID.trimmed();
    YearMonth = YearMonth.trimmed();
    try {
        db::Transaction transaction(dmod().dbcon);
        if (qryMain.editing())
            qryMain.post();
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_SbYpbyQingGou"));
        proc.addParam(QStringLiteral("@qgdh"), db::ParamType::Text, 30, db::ParamDir::Input, value("qgdh"));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, FactID);
        proc.addParam(QStringLiteral("@yymm"), db::ParamType::Text, 6, db::ParamDir::Input, YearMonth);
        proc.addParam(QStringLiteral("@whid"), db::ParamType::Text, 10, db::ParamDir::Input, whid);
        proc.execute();
        transaction.commit();
    } catch (const db::DbError& e) {
        newHeader(entered);
        ui::warning(e.message());
        return;
    }
    ui::information(QStringLiteral("操作成功!"));
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmVfYpToQg::btnCancelClick() {
    if (qryMain.editing())
        qryMain.cancel();
    forms::TfrmBaseSDI::btnCancelClick();
}

}  // namespace torva::fleet
