/*
 * Takes in truck deliveries by weighing: the scale's text arrives through the reader's signal, is
 * put into lblshow, and is copied from there into the line being edited when a weight button is
 * pressed. The gross button starts a line and stamps the entry time, the tare button stamps the
 * exit time, and the net button works out the net from what is there so far. Whatever the buttons
 * left, saving the line computes the net again. Queries cover the single day chosen in dtpDate.
 */
#include "materials/UMMimpPond.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/pondlink.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/griddelegate.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace torva::materials {

namespace {

constexpr char16_t kSiloPickSql[] =
    uR"(select stkid, stkname from MM_Stock where factid = :factid and matid = :matid order by stkid)";
constexpr char16_t kTakeReading[] = u"取数";

// The cells of gross and tare: their button takes the weighbridge's reading, whether or not the
// weight may be typed, so the cell opens its editor in both cases and its text is only read-only
// while typing is not allowed.
class WeightCellDelegate : public ui::GridDelegate {
public:
    WeightCellDelegate(ui::GridTableView* view, const bool& typed) : ui::GridDelegate(view), typed_(typed) {}

    // Lets the base delegate build the editor, then adjusts the button and the text field it finds
    // inside. The base may return no editor, and either child may be absent, so each is tested
    // before use.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = ui::GridDelegate::createEditor(parent, option, index);
        if (!editor)
            return editor;
        if (auto* button = editor->findChild<QToolButton*>(QStringLiteral("btnEdit")))
            button->setText(QString::fromUtf16(kTakeReading));
        if (auto* edit = editor->findChild<QLineEdit*>())
            edit->setReadOnly(!typed_);
        return editor;
    }

private:
    // Held as a reference because the delegates are created in the constructor, before
    // applyWeightEditing reads the setting. A copy would freeze the value of that moment.
    const bool& typed_;
};

}  // namespace

TfrmMMimpPond::TfrmMMimpPond(QWidget* parent) : TfrmMMimpBase(parent, QStringLiteral("01")) {
    setObjectName(QStringLiteral("frmMMimpPond"));
    setWindowTitle(QStringLiteral("磅房进货作业"));
    pond = new lib::PondLink(this);

    // The cast is unchecked, so the query panel's layout must really be a QHBoxLayout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    dtpDate = new ui::DateEdit(pnlQry);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnOpen = new QPushButton(QStringLiteral("开启地磅连线"), pnlQry);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnClose = new QPushButton(QStringLiteral("关闭地磅连线"), pnlQry);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // More than a display: reading() takes the weights from this label's text, so adding a unit or
    // caption to it would break the conversion to a number.
    lblshow = new QLabel(pond->reader().liveText(), pnlQry);
    lblshow->setObjectName(QStringLiteral("lblshow"));
    QFont big = lblshow->font();
    big.setPointSize(22);
    big.setBold(true);
    lblshow->setFont(big);
    lblshow->setMinimumWidth(160);
    lblshow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Counting from 0 puts these widgets in front of whatever the panel already holds, in the
    // order listed.
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("进货日期"), pnlQry), dtpDate,
                                                      btnOpen, btnClose, lblshow})
        query->insertWidget(at++, w);

    // The first two columns share stkid: one holds the code with its pick button, the other shows
    // the name. Their positions 0 and 1 are used as fixed numbers below, so reordering the table
    // means changing those too.
    const std::tuple<const char16_t*, const char16_t*, int, ui::EditorKind> lines[] = {
        {u"库别代号", u"stkid", 70, ui::EditorKind::ButtonEdit},
        {u"库别名称", u"stkid", 110, ui::EditorKind::LookupCombo},
        {u"车料总量", u"recqty", 100, ui::EditorKind::ButtonEdit},
        {u"空车重", u"CarQty", 100, ui::EditorKind::ButtonEdit},
        {u"折扣量", u"discount", 60, ui::EditorKind::Text},
        {u"实收数量", u"factqty", 80, ui::EditorKind::ButtonEdit},
        {u"车牌号", u"ShipCarID", 80, ui::EditorKind::Text},
        {u"运输厂商", u"ShipVendid", 100, ui::EditorKind::LookupCombo},
        {u"发货单号", u"VendShipid", 90, ui::EditorKind::Text},
        {u"发货单数量", u"ShipQty", 80, ui::EditorKind::Text},
        {u"进场时间", u"inTime", 70, ui::EditorKind::Text},
        {u"出场时间", u"outTime", 70, ui::EditorKind::Text},
        {u"来源单号", u"priorId", 110, ui::EditorKind::Text}};
    for (const auto& [caption, field, width, editor] : lines)
        gdtvIMPb->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).editor = editor;
    // Tells openSilos which column gets the names. It is read-only because the silo is chosen
    // through the code column beside it.
    siloNameColumn_ = 1;
    gdtvIMPb->column(1).readOnly = true;
    for (const char* field : {"recqty", "CarQty", "factqty", "ShipQty"}) {
        ui::GridColumn& c = gdtvIMPb->column(gdtvIMPb->columnOfField(QString::fromLatin1(field)));
        c.summary = ui::SummaryKind::Sum;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    for (const char* field : {"inTime", "outTime"}) {
        ui::GridColumn& c = gdtvIMPb->column(gdtvIMPb->columnOfField(QString::fromLatin1(field)));
        c.displayFormat = QStringLiteral("hh:mm:ss");
        c.readOnly = true;
    }
    gdtvIMPb->column(gdtvIMPb->columnOfField(QStringLiteral("priorId"))).visible = false;
    gdtvIMPb->applyColumns();
    for (const char* field : {"recqty", "CarQty"})
        gdtvIMPb->setItemDelegateForColumn(gdtvIMPb->columnOfField(QString::fromLatin1(field)),
                                           new WeightCellDelegate(gdtvIMPb, weightsTyped_));

    // The silo button is recognised by its position, since stkid belongs to two columns; the
    // weight buttons are recognised by field name and may move.
    connect(gdtvIMPb, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        const QString field = gdtvIMPb->column(column).fieldName;
        forms::runHandler([this, column, field] {
            if (column == 0)
                dtvColumn1PropertiesButtonClick();
            else if (field == QLatin1String("recqty"))
                colRecQtyPropertiesButtonClick();
            else if (field == QLatin1String("CarQty"))
                colCarQtyPropertiesButtonClick();
            else if (field == QLatin1String("factqty"))
                colFactqtyPropertiesButtonClick();
        });
    });
    connect(btnOpen, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btnOpenClick(); }); });
    connect(btnClose, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnCloseClick(); }); });
    connect(&pond->reader(), &platform::WeighbridgeReader::readingChanged, this,
            [this](const QString& text) { forms::runHandler([this, text] { MSComm1Comm(text); }); });
}

// Covers a screen destroyed without FormClose having run; if the port was closed there, nothing
// happens here.
TfrmMMimpPond::~TfrmMMimpPond() {
    if (pond->isOpen())
        pond->reader().close();
}

// Gross and tare are typed only when MM_EDIT_POND is on (their cells' delegate keeps the text
// read-only otherwise); the net is never typed.
void TfrmMMimpPond::applyWeightEditing() {
    // Read again on every show, so a changed setting takes effect the next time the screen is
    // shown. The delegates see the new value through their reference.
    weightsTyped_ = core::ReadParmBool(QStringLiteral("MM_EDIT_POND"));
    gdtvIMPb->column(gdtvIMPb->columnOfField(QStringLiteral("factqty"))).readOnly = true;
    gdtvIMPb->applyColumns();
}

void TfrmMMimpPond::FormShow() {
    TfrmMMimpBase::FormShow();
    dtpDate->setValue(QDateTime::currentDateTime());
    applyWeightEditing();
    // An empty material loads all silos, so lines of different materials can show their silo names
    // until a material pick narrows the list.
    openSilos(QString());
}

void TfrmMMimpPond::spdQueryClick() {
    if (dtpDate->isEmpty())
        return;
    const QDate day = dtpDate->value().date();
    // The same day serves as both ends; openIntakes extends it to the following midnight.
    openIntakes(day, day);
}

void TfrmMMimpPond::spdAddClick() {
    TfrmMMimpBase::spdAddClick();
    // If the base did not start a new row, the defaults would be written over an existing
    // document.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // The new intake takes the day chosen for the query, so its date and number match the list
    // being shown, not necessarily today.
    setNewDefaults(dtpDate->isEmpty() ? QDateTime::currentDateTime() : dtpDate->value());
}

void TfrmMMimpPond::spdDeleteClick() {
    deleteIntake(QString::fromUtf16(kOrderApprovedNoDelete));
}

void TfrmMMimpPond::gdtvCellClick() {
    TfrmMMimpBase::gdtvCellClick();
    if (!qryMain.active() || edtMatID->text().trimmed().isEmpty())
        return;
    showDocumentState();
}

void TfrmMMimpPond::dtvColumn1PropertiesButtonClick() {
    // The pick is written into the current line, which must be in edit for that. The silos offered
    // are those of the header's plant and material.
    if (!qryIMPb.editing())
        return;
    lib::ShowSelectDataDS(
        QString::fromUtf16(kSiloPickSql), QStringLiteral("stkid"), QStringLiteral("库别编号"),
        QStringLiteral("stkname"), QStringLiteral("库别名称"), QStringLiteral("stkid"),
        QStringLiteral("stkname"), qryIMPb, QStringLiteral("stkid"),
        {{QStringLiteral("factid"), qryMain.value(QStringLiteral("factid")).toString().trimmed()},
         {QStringLiteral("matid"), qryMain.value(QStringLiteral("matid")).toString().trimmed()}});
}

QString TfrmMMimpPond::reading() const {
    return lblshow->text().trimmed();
}

// Starts a weighing: with the discount set back to 0, the net equals the gross for now. A reading
// of 32.5 gives recqty 32.5 and factqty 32.5, with the tare still to come.
void TfrmMMimpPond::colRecQtyPropertiesButtonClick() {
    if (reading().isEmpty() || !qryIMPb.editing())
        return;
    qryIMPb.setValue(QStringLiteral("recqty"), reading().toDouble());
    qryIMPb.setValue(QStringLiteral("discount"), 0);
    qryIMPb.setValue(QStringLiteral("inTime"), QDateTime::currentDateTime());
    qryIMPb.setValue(QStringLiteral("factqty"), qryIMPb.value(QStringLiteral("recqty")).toDouble() -
                                                    qryIMPb.value(QStringLiteral("discount")).toDouble());
}

// A discount of exactly 0 leaves the net as the gross button set it; the net button or the save
// takes the tare off.
void TfrmMMimpPond::colCarQtyPropertiesButtonClick() {
    if (reading().isEmpty() || !qryIMPb.editing())
        return;
    qryIMPb.setValue(QStringLiteral("CarQty"), reading().toDouble());
    const double recqty = qryIMPb.value(QStringLiteral("recqty")).toDouble();
    const double discount = qryIMPb.value(QStringLiteral("discount")).toDouble();
    // With gross 30, discount 0.5 and a tare reading of 10, the net becomes 19.5. The exit time
    // below is stamped whether or not the net changed.
    if (discount > 0 && recqty > 0)
        qryIMPb.setValue(QStringLiteral("factqty"),
                         recqty - discount - qryIMPb.value(QStringLiteral("CarQty")).toDouble());
    qryIMPb.setValue(QStringLiteral("outTime"), QDateTime::currentDateTime());
}

void TfrmMMimpPond::colFactqtyPropertiesButtonClick() {
    if (!qryIMPb.editing())
        return;
    const QVariant gross = qryIMPb.value(QStringLiteral("recqty"));
    const QVariant discount = qryIMPb.value(QStringLiteral("discount"));
    const QVariant tare = qryIMPb.value(QStringLiteral("CarQty"));
    // Without a gross weight there is nothing to compute, so neither the net nor a time is
    // touched.
    if (blank(gross))
        return;
    // An empty discount makes the net empty, as the arithmetic on empty fields gives.
    const auto net = [&](double less) {
        return blank(discount) ? QVariant() : QVariant(gross.toDouble() - discount.toDouble() - less);
    };
    // No tare yet means the truck is still loaded: gross 30 less discount 1 gives 29, and the
    // entry time is stamped. Once a tare of 10 is there, the net is 19 and the exit time is
    // stamped instead.
    if (blank(tare)) {
        qryIMPb.setValue(QStringLiteral("inTime"), QDateTime::currentDateTime());
        qryIMPb.setValue(QStringLiteral("factqty"), net(0));
        return;
    }
    // A gross of 0 or less leaves the net as it was, though the exit time is still set.
    if (gross.toDouble() > 0)
        qryIMPb.setValue(QStringLiteral("factqty"), net(tare.toDouble()));
    qryIMPb.setValue(QStringLiteral("outTime"), QDateTime::currentDateTime());
}

// qryIMPbBeforePost: the line's fields, then its net, gross − discount − tare with an empty
// discount as 0 and an empty tare as none.
void TfrmMMimpPond::lineBeforePost() {
    // Tare and discount are not demanded, so a line can be saved after the first weighing and
    // completed when the truck leaves.
    for (const char* field : {"stkid", "recqty", "ShipQty", "ShipCarID", "VendShipid"})
        if (blank(qryIMPb.value(QString::fromLatin1(field))))
            throw db::RefusedError(QString::fromUtf16(kTruckLineIncomplete));
    const double gross = qryIMPb.value(QStringLiteral("recqty")).toDouble();
    const double discount = qryIMPb.value(QStringLiteral("discount")).toDouble();
    const QVariant tare = qryIMPb.value(QStringLiteral("CarQty"));
    // Replaces whatever net the buttons left. Gross 30 with discount 0 and tare 10 still shows 30
    // after the tare button, but is saved as 20.
    double net = gross - discount - (blank(tare) ? 0.0 : tare.toDouble());
    // Rounds to three decimals so that residues of binary subtraction are not stored: 20.1234
    // becomes 20123.4, then 20123, then 20.123.
    net = std::round(net * 1000.0) / 1000.0;
    qryIMPb.setValue(QStringLiteral("factqty"), net);
}

bool TfrmMMimpPond::LoadPondSettings() {
    return pond->loadPondSettings(dm().dbcon, dm().FactID);
}

void TfrmMMimpPond::SetupPort() {
    pond->setupPort(dm().dbcon, dm().FactID);
}

bool TfrmMMimpPond::OpenPort() {
    const bool opened = pond->openPort(dm().dbcon, dm().FactID);
    // The label otherwise changes only when the reader signals a new reading, so it is brought up
    // to date at once. A failed open leaves it alone.
    if (opened)
        lblshow->setText(pond->reader().liveText());
    return opened;
}

void TfrmMMimpPond::ClosePort() {
    pond->closePort();
}

void TfrmMMimpPond::btnOpenClick() {
    OpenPort();
}

void TfrmMMimpPond::btnCloseClick() {
    ClosePort();
}

// Runs on the reader's change signal; the text stored here is what the next press of a weight
// button will use.
void TfrmMMimpPond::MSComm1Comm(const QString& reading) {
    lblshow->setText(reading);
}

// Closing the screen releases the port, without a message.
void TfrmMMimpPond::FormClose() {
    if (pond->isOpen())
        pond->reader().close();
    TfrmMMimpBase::FormClose();
}

}  // namespace torva::materials
