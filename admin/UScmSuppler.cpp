/*
 * Edits suppliers together with the products each one delivers; qryProduct follows the current row
 * of qryMain through vendid. spdQueryClick opens the datasets, spdEditClick unlocks the product
 * grid, and storing or cancelling the supplier locks it again. A pending product row is posted or
 * cancelled before the supplier, because the supplier's own post or cancel makes qryProduct
 * read-only. When a product row is posted, its material name and size come from qryMaterial, a
 * list loaded by the last query.
 */
#include "admin/UScmSuppler.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace torva::admin {

namespace {

constexpr char16_t kProductsSql[] =
    uR"(select * from SCM_Supplyer_product where vendid = :vendid order by matid)";
constexpr char16_t kMaterialsSql[] = uR"(select * from MM_Material where useing = '1' order by matid)";
constexpr char16_t kMaterialLookupSql[] =
    uR"(select matid, matname, matspec from MM_Material where useing = '1' order by matid)";
// The change time is taken from the database server, so it does not depend on the clock of the
// workstation.
constexpr char16_t kServerTimeSql[] = uR"(select getdate() as dtime)";
constexpr char16_t kDeleteProductsSql[] = uR"(delete from SCM_Supplyer_product where vendid = :vendid)";

}  // namespace

TfrmScmSuppler::TfrmScmSuppler(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryProduct(this), qryMaterial(this) {
    setObjectName(QStringLiteral("frmScmSuppler"));
    setWindowTitle(QStringLiteral("供应商管理"));
    // std::pair turns each literal into a plain pointer, so captions of different lengths still
    // give one element type, which the braced list needs.
    for (const auto& [caption, field] : {std::pair{u"供应商编号", u"vendid"},
                                         {u"供应商名称", u"shortname"},
                                         {u"供应商类型", u"vendType"},
                                         {u"供应商全称", u"longname"},
                                         {u"法人", u"director"}})
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field));

    auto* panel = new QVBoxLayout(pnlMain);
    auto* form = new QFormLayout();
    panel->addLayout(form);
    ui::DataSource* ds = &dsMain;
    // A supplier without a number is refused: with no numbering rule the user types one.
    edtVendID = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("供应商编号"), QStringLiteral("edtvendid"),
                                            ds, QStringLiteral("vendid"), true);
    edtVendID->keyField = true;
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("供应商全称"), QStringLiteral("edtlongname"), ds,
                                QStringLiteral("longname"));
    auto* type = ui::addDbEditor<ui::DbComboBox>(
        form, QStringLiteral("供应商类型"), QStringLiteral("edtvendType"), ds, QStringLiteral("vendType"));
    type->addItems({QStringLiteral("原料"), QStringLiteral("物料"), QStringLiteral("外修厂商"),
                    QStringLiteral("供油厂商"), QStringLiteral("轮胎厂商")});
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("简称"), QStringLiteral("edtshortname"), ds,
                                QStringLiteral("shortname"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("地址"), QStringLiteral("edtaddr"), ds,
                                QStringLiteral("addr"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("法人"), QStringLiteral("edtdirector"), ds,
                                QStringLiteral("director"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("电话"), QStringLiteral("edtTel"), ds,
                                QStringLiteral("Tel"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("银行账号"), QStringLiteral("edtBankCardID"), ds,
                                QStringLiteral("BankCardID"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("开  户  行"), QStringLiteral("edtBankID"), ds,
                                QStringLiteral("BankID"));
    ui::addDbCheck(form, QStringLiteral("启用否"), QStringLiteral("chkuseing"), ds, QStringLiteral("useing"));
    ui::addDbCheck(form, QStringLiteral("是否也是运输厂商"), QStringLiteral("chkisTran"), ds,
                   QStringLiteral("isTran"));

    pgcProduct = new QTabWidget(pnlMain);
    pgcProduct->setObjectName(QStringLiteral("pgcProduct"));
    panel->addWidget(pgcProduct, 1);
    tsProduct = new QWidget(pgcProduct);
    tsProduct->setObjectName(QStringLiteral("tsProduct"));
    pgcProduct->addTab(tsProduct, QStringLiteral("供应商产品"));
    auto* page = new QVBoxLayout(tsProduct);
    page->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(tsProduct);
    gdtvProduct = grid->view();
    gdtvProduct->setObjectName(QStringLiteral("gdtvProduct"));
    gdtvProduct->setDataset(&qryProduct);
    gdtvProduct->addColumn(QStringLiteral("材料编号"), QStringLiteral("matid"), 100).editor =
        ui::EditorKind::ButtonEdit;
    gdtvProduct->addColumn(QStringLiteral("材料名称"), QStringLiteral("matname"), 140);
    gdtvProduct->addColumn(QStringLiteral("材料规格"), QStringLiteral("matSpec"), 100);
    gdtvProduct->addColumn(QStringLiteral("产地"), QStringLiteral("AREA"), 120);
    page->addWidget(grid);
    // The grid starts locked; spdEditClick unlocks it.
    setProductsEditable(false);

    // The clicked column is recognised by its field name, not its position, so columns can be
    // added or moved without changing this handler.
    connect(gdtvProduct, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (gdtvProduct->column(column).fieldName == QLatin1String("matid"))
            forms::runHandler([this] { colMatidButtonClick(); });
    });
    // Neither field has a column in the grid, so a new product row gets its supplier and company
    // here.
    qryProduct.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("vendid"), qryMain.value(QStringLiteral("vendid")));
        d.setValue(QStringLiteral("compid"), dm().CompID);
    });
    // Keeps the material the row had before the edit, for the comparison in qryProductBeforePost.
    qryProduct.beforeEdit.add([this](db::Dataset& d) { editedMatid_ = d.value(QStringLiteral("matid")); });
    // A new row has no earlier material. Clearing the value makes whatever code is entered count
    // as changed; otherwise the code left from the last edited row could match it and the name
    // would not be filled in.
    qryProduct.beforeInsert.add([this](db::Dataset&) { editedMatid_ = QVariant(); });
    qryProduct.beforePost.add([this](db::Dataset&) { qryProductBeforePost(); });
    // A deleted supplier takes its products along, so a later supplier of the same number starts
    // without them.
    auto deleted = std::make_shared<QVariant>();
    // Once the row is gone its number can no longer be read from qryMain, so it is noted
    // beforehand. Both handlers outlive the constructor and share the value through the shared
    // pointer.
    qryMain.beforeDelete.add([deleted](db::Dataset& d) { *deleted = d.value(QStringLiteral("vendid")); });
    qryMain.afterDelete.add([this, deleted](db::Dataset&) {
        dm().dbcon.exec(QString::fromUtf16(kDeleteProductsSql), {{QStringLiteral("vendid"), *deleted}});
        if (qryProduct.active())
            qryProduct.refresh();
    });
}

// Products belong to a supplier that is stored: they are edited while an existing supplier is
// being changed, and a new supplier gets its products once it is saved.
void TfrmScmSuppler::setProductsEditable(bool editable) {
    // The view settings and the dataset's read-only flag are switched together.
    // colMatidButtonClick tests that flag, so the pick button does nothing while the grid is
    // locked.
    gdtvProduct->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                          : QAbstractItemView::NoEditTriggers);
    gdtvProduct->setAutoEdit(editable);
    gdtvProduct->setNewItemRowVisible(editable);
    gdtvProduct->setAppendingAllowed(editable);
    qryProduct.setReadOnly(!editable);
}

void TfrmScmSuppler::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // Without a row in edit there is nothing to fill in, and no number is requested.
    if (!qryMain.editing())
        return;
    // The window title is passed as the key of the numbering rule, so changing the title also
    // changes which rule is asked for.
    qryMain.setValue(QStringLiteral("vendid"),
                     dm().NewBillNo(windowTitle(), dm().FactID, QDateTime::currentDateTime()));
    qryMain.setValue(QStringLiteral("vendType"), QStringLiteral("原料"));
    qryMain.setValue(QStringLiteral("useing"), QStringLiteral("1"));
}

void TfrmScmSuppler::spdEditClick() {
    forms::TfrmBaseGrid::spdEditClick();
    // The products are unlocked only if the base really put the supplier into edit and the product
    // query is open; in other cases this call locks them.
    setProductsEditable(qryMain.state() == db::Dataset::State::Edit && qryProduct.active());
}

void TfrmScmSuppler::spdSaveClick() {
    // A supplier refused for its required fields stores none of its products either.
    if (!CheckRequired().isEmpty()) {
        // The base save still runs and deals with the missing fields; the product row stays
        // unposted.
        forms::TfrmBaseGrid::spdSaveClick();
        return;
    }
    // This has to come before the supplier's save, since qryMainAfterPost makes qryProduct
    // read-only. An exception from this post also leaves the supplier unsaved.
    if (qryProduct.editing())
        qryProduct.post();
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmScmSuppler::spdCancelClick() {
    // The unfinished product row is dropped while qryProduct is still writable; cancelling the
    // supplier locks it.
    if (qryProduct.editing())
        qryProduct.cancel();
    forms::TfrmBaseGrid::spdCancelClick();
}

void TfrmScmSuppler::qryMainAfterPost() {
    forms::TfrmBaseGrid::qryMainAfterPost();
    // This also holds after a new supplier is saved: its products can be entered after the next
    // spdEditClick.
    setProductsEditable(false);
}

void TfrmScmSuppler::qryMainAfterCancel() {
    forms::TfrmBaseGrid::qryMainAfterCancel();
    setProductsEditable(false);
}

void TfrmScmSuppler::spdQueryClick() {
    // The link to the supplier is taken off while qryMain reloads and set again below, once
    // qryProduct has been opened for the current supplier.
    qryProduct.setMaster(nullptr, {});
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    // Without suppliers the parameter is null. In SQL a comparison with null matches no row, so
    // the query opens empty but active.
    dm().OpenBizQuery(QString::fromUtf16(kProductsSql), qryProduct,
                      {{QStringLiteral("vendid"),
                        qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("vendid"))}});
    qryProduct.setMaster(&qryMain, {{QStringLiteral("vendid"), QStringLiteral("vendid")}});
    // Loaded anew with each query; a material added later is not found by qryProductBeforePost
    // until the next one.
    dm().OpenBizQuery(QString::fromUtf16(kMaterialsSql), qryMaterial);
}

void TfrmScmSuppler::colMatidButtonClick() {
    if (!qryProduct.active() || qryProduct.readOnly())
        return;
    // The row goes into edit before the lookup writes to it, so beforeEdit can note the old
    // material first.
    if (!qryProduct.editing())
        qryProduct.edit();
    core::Tdm& d = dm();
    // The lookup is described through fields of the shared data module, so they are all set before
    // ShowLookup. Emptying LookupParams keeps parameters of an earlier lookup out. Source and
    // target fields pair up by position: the third source, matspec, goes to the third target,
    // matSpec.
    d.LookupSQL = QString::fromUtf16(kMaterialLookupSql);
    d.LookupParams = {};
    d.LookupSourceFields = QStringLiteral("matid;matname;matspec");
    d.LookupCaptions = QStringLiteral("原料编号;原料名称;原料规格");
    d.LookupTargetFields = QStringLiteral("matid;matname;matSpec");
    d.LookupSearchField = QStringLiteral("matname");
    d.LookupTitle = QStringLiteral("原料名称");
    d.ShowLookup(qryProduct);
}

// A material chosen or typed on the row brings its name and 规格 (size) from the list of
// materials in use; a row whose material did not change keeps what the user wrote.
void TfrmScmSuppler::qryProductBeforePost() {
    const QString matid = qryProduct.value(QStringLiteral("matid")).toString().trimmed();
    if (matid.isEmpty())
        throw db::RefusedError(QStringLiteral("材料编号不能为空！"));
    qryProduct.setValue(QStringLiteral("matid"), matid);
    // Both sides are trimmed, so a stored "M01  " and an entered "M01" count as the same material,
    // and a name the user has changed on that row stays.
    if (matid != editedMatid_.toString().trimmed() && qryMaterial.active()) {
        const int at = qryMaterial.fieldIndex(QStringLiteral("matid"));
        // The loop does not run when the list has no matid field. A code that is not in the list
        // is accepted, and the row keeps the name and size it has.
        for (int r = 0; at >= 0 && r < qryMaterial.recordCount(); ++r) {
            if (qryMaterial.cell(r, at).toString().trimmed() != matid)
                continue;
            qryProduct.setValue(QStringLiteral("matname"),
                                qryMaterial.cell(r, qryMaterial.fieldIndex(QStringLiteral("matname"))));
            qryProduct.setValue(QStringLiteral("matSpec"),
                                qryMaterial.cell(r, qryMaterial.fieldIndex(QStringLiteral("matspec"))));
        }
    }
    // User and time are stamped on new and changed rows alike, at the cost of one extra query per
    // post.
    qryProduct.setValue(QStringLiteral("updid"), dm().UserID);
    qryProduct.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
}

}  // namespace torva::admin
