/*
 * Sets up the ship-intake screen on top of TfrmMMimpBase and leaves the loading, adding and
 * deleting of documents to that class. A line's net quantity is worked out in two places:
 * colStkidPropertiesChange gives a first figure while the line is edited, and lineBeforePost
 * checks the line and sets the figure that is stored. The silo list follows the material of the
 * selected document, so gdtvCellClick opens it again for each selected row that has a supplier.
 */
#include "materials/UMMinBoat.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

namespace torva::materials {

TfrmMMinBoat::TfrmMMinBoat(QWidget* parent) : TfrmMMimpBase(parent, QStringLiteral("02")) {
    setObjectName(QStringLiteral("frmMMinBoat"));
    setWindowTitle(QStringLiteral("船运进货作业"));

    addDatePair(pnlQry, QStringLiteral("进货日期"), dtpBegin, dtpEnd);

    const std::tuple<const char16_t*, const char16_t*, int, ui::EditorKind> lines[] = {
        {u"库别代号", u"stkid", 110, ui::EditorKind::LookupCombo},
        {u"运输厂商", u"ShipVendid", 100, ui::EditorKind::LookupCombo},
        {u"船编号", u"ShipCarID", 80, ui::EditorKind::Text},
        {u"发货单号", u"VendShipid", 90, ui::EditorKind::Text},
        {u"发货单数量", u"ShipQty", 80, ui::EditorKind::Text},
        {u"折扣", u"discount", 60, ui::EditorKind::Text},
        {u"实收数量", u"factqty", 80, ui::EditorKind::Text},
        {u"进厂时间", u"inTime", 120, ui::EditorKind::Date},
        {u"出厂时间", u"outTime", 120, ui::EditorKind::Date},
        {u"进船头左", u"inBoatL1", 70, ui::EditorKind::Text},
        {u"进船尾左", u"inBoatL2", 70, ui::EditorKind::Text},
        {u"进船头右", u"inBoatR1", 70, ui::EditorKind::Text},
        {u"进船尾右", u"inBoatR2", 70, ui::EditorKind::Text},
        {u"出船头左", u"outBoatL1", 70, ui::EditorKind::Text},
        {u"出船尾左", u"outBoatL2", 70, ui::EditorKind::Text},
        {u"出船头右", u"outBoatR1", 70, ui::EditorKind::Text},
        {u"出船尾右", u"outBoatR2", 70, ui::EditorKind::Text},
        {u"来源单号", u"priorId", 110, ui::EditorKind::Text}};
    for (const auto& [caption, field, width, editor] : lines)
        gdtvIMPb->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).editor = editor;
    // Index of the stkid column, the first entry of the table above; moving that entry means
    // changing this number too.
    siloNameColumn_ = 0;
    for (const char* field : {"ShipQty", "factqty"}) {
        ui::GridColumn& c = gdtvIMPb->column(gdtvIMPb->columnOfField(QString::fromLatin1(field)));
        c.summary = ui::SummaryKind::Sum;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // The net is calculated from ShipQty and discount, and lineBeforePost would overwrite anything
    // typed here.
    gdtvIMPb->column(gdtvIMPb->columnOfField(QStringLiteral("factqty"))).readOnly = true;
    for (const char* field : {"inTime", "outTime"})
        gdtvIMPb->column(gdtvIMPb->columnOfField(QString::fromLatin1(field))).displayFormat =
            QStringLiteral("yyyy-MM-dd hh:mm");
    // The confirmation screen fills priorId with a purchase order; the column is kept here but not
    // shown.
    gdtvIMPb->column(gdtvIMPb->columnOfField(QStringLiteral("priorId"))).visible = false;
    gdtvIMPb->applyColumns();

    watchField(this, qryIMPb, QStringLiteral("stkid"), [this] { colStkidPropertiesChange(); });
}

void TfrmMMinBoat::FormShow() {
    TfrmMMimpBase::FormShow();
    const QDate today = QDate::currentDate();
    // The range runs from seven days back up to today: opened on the 15th, it starts at the 8th.
    dtpBegin->setValue(QDateTime(today.addDays(-7), QTime(0, 0)));
    dtpEnd->setValue(QDateTime(today, QTime(0, 0)));
    // No document is chosen yet, so the list is opened without a material; gdtvCellClick opens it
    // again with the row's matid.
    openSilos(QString());
}

void TfrmMMinBoat::spdQueryClick() {
    if (dtpBegin->isEmpty())
        return;
    // An empty start date stops the query, while an empty end date is replaced by a far-off day
    // and so sets no practical limit.
    openIntakes(dtpBegin->value().date(), dtpEnd->isEmpty() ? QDate(9999, 12, 30) : dtpEnd->value().date());
}

// The ship intake belongs to the login plant, as the truck intake does.
void TfrmMMinBoat::spdAddClick() {
    TfrmMMimpBase::spdAddClick();
    // The base step can end without a new row; the defaults must then not be written over an
    // existing document.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    setNewDefaults(QDateTime::currentDateTime());
}

void TfrmMMinBoat::spdEditClick() {
    TfrmMMimpBase::spdEditClick();
}

void TfrmMMinBoat::spdDeleteClick() {
    deleteIntake(QString::fromUtf16(kIntakeConfirmedNoEdit));
}

void TfrmMMinBoat::gdtvCellClick() {
    TfrmMMimpBase::gdtvCellClick();
    if (!qryMain.active() || qryMain.value(QStringLiteral("vendid")).toString().trimmed().isEmpty())
        return;
    openSilos(qryMain.value(QStringLiteral("matid")).toString());
    showDocumentState();
}

void TfrmMMinBoat::colStkidPropertiesChange() {
    // Values are set only on a line already being edited, so a notification at another time
    // changes nothing.
    if (!qryIMPb.editing())
        return;
    qryIMPb.setValue(QStringLiteral("ShipVendid"), qryMain.value(QStringLiteral("vendid")));
    const double shipqty = qryIMPb.value(QStringLiteral("ShipQty")).toDouble();
    // 1200 at a factor of 0.98 shows 1176 at once. An empty factor reads as 0 and shows 0 until it
    // is filled in and the line is saved.
    if (shipqty > 0)
        qryIMPb.setValue(QStringLiteral("factqty"),
                         shipqty * qryIMPb.value(QStringLiteral("discount")).toDouble());
    qryIMPb.setValue(QStringLiteral("inTime"), QDateTime::currentDateTime());
}

void TfrmMMinBoat::lineBeforePost() {
    // The required fields come first: a throw here leaves the method before factqty is touched.
    for (const char* field : {"stkid", "VendShipid", "ShipQty", "ShipCarID"})
        if (blank(qryIMPb.value(QString::fromLatin1(field))))
            throw db::RefusedError(QString::fromUtf16(kShipLineIncomplete));
    const QVariant factor = qryIMPb.value(QStringLiteral("discount"));
    if (blank(factor) || factor.toDouble() == 0)
        throw db::RefusedError(QString::fromUtf16(kShipFactorMissing));
    const double net = qryIMPb.value(QStringLiteral("ShipQty")).toDouble() * factor.toDouble();
    // Rounds to three decimals by scaling: 33.335 times 0.97 is 32.33495, which becomes 32334.95,
    // then 32335, and is stored as 32.335.
    qryIMPb.setValue(QStringLiteral("factqty"), std::round(net * 1000.0) / 1000.0);
}

}  // namespace torva::materials
