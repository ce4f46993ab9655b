/*
 * Builds the weighing screen and carries one record from entry to save. A new record gets its
 * date, plant and bill number at once; leaving the truck number fills in trip data from a stored
 * procedure; the two take buttons copy the live reading and the current time into the record.
 * These steps write to the same current row of qryMain and do nothing unless that row is being
 * edited. The dependent weights are worked out just before the post, so they match whatever was
 * typed or taken last. The reading comes from the shared link object, which must be open before a
 * weight can be taken.
 */
#include "dispatch/UPmBanCheBang.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/pondlink.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace torva::dispatch {

namespace {

// The date range is half open because ddate carries a time. For the 1st to the 3rd, bdate is the
// 1st at 00:00 and eafter the 4th at 00:00, so a weighing at 23:59:59 on the 3rd is still found.
// An empty factid, carid or gblx switches its condition off, which is how a blank box means no
// filter.
constexpr char16_t kWeighingsSql[] =
    uR"(select * from Pd_BanCheBang
where ddate >= :bdate and ddate < :eafter
  and (:factid = '' or factid = :factid)
  and (:carid = '' or carid = :carid)
  and (:gblx = '' or gblx = :gblx)
order by ddate, djbh)";
// Code and name are joined by three blanks into one text for the box; boxCode takes the code off
// again before it goes into the weighing query. The two have to agree on this form.
constexpr char16_t kFactoryBoxSql[] =
    uR"(select factid || '   ' || factname as factid from pub_factory order by factid)";
constexpr char16_t kTypeBoxSql[] =
    uR"(select code || '   ' || codename as code from pub_BaseData where ctype = '过磅类型设置' order by code)";

// Null, blank and non-numeric values all give nullopt, so a weight not yet taken stays distinct
// from a weight of 0. The calculation below depends on that difference.
std::optional<double> number(const QVariant& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A missing result becomes a null field and not 0. Clearing the gross weight and saving therefore
// empties the net and concrete weights as well, instead of leaving the earlier results behind.
QVariant stored(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}

// The code of a "code   name" box; empty for none.
QString boxCode(const QComboBox* box) {
    return core::Tdm::SplitCodeName(box->currentText(), true).trimmed();
}

}  // namespace

// An empty standard tare or caked weight counts as 0; the volume is rounded to 2 decimals.
WeighingResult WeighingWeights(const QVariant& carzzl, const QVariant& carkzl, const QVariant& cbzzl,
                               const QVariant& jkzl) {
    WeighingResult r;
    const std::optional<double> gross = number(carzzl), tare = number(carkzl);
    // Net needs both weighings. A truck that has left but not come back has a gross and no tare,
    // so carjzl stays empty until the second weighing is saved.
    if (gross && tare)
        r.carjzl = *gross - *tare;
    // The concrete weight does not wait for the return: it uses the standard tare in place of the
    // weighed one. With gross 38000, standard tare 14000 and caked weight 200, tzzl is 23800;
    // 23800 / 2400 is 9.9167, times 100 and rounded is 992, so tzhfl is 9.92. A standard tare
    // above the gross gives negative results, which are stored as they come.
    if (gross) {
        r.tzzl = *gross - number(cbzzl).value_or(0) - number(jkzl).value_or(0);
        r.tzhfl = std::round(*r.tzzl / kConcreteKgPerM3 * 100) / 100;
    }
    return r;
}

TfrmPmBanCheBang::TfrmPmBanCheBang(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryEmployee(this),
      qryFactory(this),
      qryType(this),
      pond_(new lib::PondLink(this)) {
    setObjectName(QStringLiteral("frmPmBanCheBang"));
    setWindowTitle(QStringLiteral("搅拌车过磅作业"));

    // The base form has already given pnlQry its layout, and the cast relies on it being a
    // QHBoxLayout. Another layout type in the base would make this cast invalid without a compile
    // error.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    dtpBegin = new ui::DateEdit(pnlQry);
    dtpBegin->setObjectName(QStringLiteral("dtpBegin"));
    dtpEnd = new ui::DateEdit(pnlQry);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    for (ui::DateEdit* date : {dtpBegin, dtpEnd}) date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    cbbFactid = new QComboBox(pnlQry);
    cbbFactid->setObjectName(QStringLiteral("cbbFactid"));
    cbbGblx = new QComboBox(pnlQry);
    cbbGblx->setObjectName(QStringLiteral("cbbGblx"));
    for (QComboBox* box : {cbbFactid, cbbGblx}) box->setMinimumWidth(120);
    edtCarid = new QLineEdit(pnlQry);
    edtCarid->setObjectName(QStringLiteral("edtCarid"));
    edtCarid->setMaximumWidth(90);
    // Inserting from index 0 upward puts these labels and boxes, in list order, ahead of whatever
    // the base form already placed in the row.
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             new QLabel(QStringLiteral("过磅日期"), pnlQry), dtpBegin,
             new QLabel(QStringLiteral("至"), pnlQry), dtpEnd, new QLabel(QStringLiteral("厂别"), pnlQry),
             cbbFactid, new QLabel(QStringLiteral("车辆编号"), pnlQry), edtCarid,
             new QLabel(QStringLiteral("过磅类型"), pnlQry), cbbGblx})
        query->insertWidget(at++, w);

    const std::tuple<const char16_t*, const char*, int, bool> columns[] = {
        {u"厂别代号", "factid", 80, false},      {u"过磅日期", "ddate", 120, false},
        {u"单据编号", "djbh", 110, false},       {u"过磅类型", "gblx", 70, false},
        {u"车辆编号", "carid", 70, false},       {u"驾驶员", "empid", 70, false},
        {u"出货单号", "shipid", 110, false},     {u"明细编号", "bodyno", 60, false},
        {u"工程名称", "engName", 160, false},    {u"空车标重", "cbzzl", 80, true},
        {u"结块重量", "jkzl", 70, true},         {u"车总重量", "carzzl", 80, true},
        {u"过磅出厂时间", "dotime", 120, false}, {u"空车重量", "carkzl", 80, true},
        {u"过磅入厂时间", "ditime", 120, false}, {u"车辆净重", "carjzl", 80, true},
        {u"砼总重量", "tzzl", 80, true},         {u"砼折合方量", "tzhfl", 80, true},
        {u"过磅人员", "updid", 70, false},       {u"过磅时间", "updtime", 120, false}};
    // The last member of each entry marks a weight or volume, which is shown with thousands
    // separators and two decimals. The other columns keep their default format, apart from the
    // four times set next.
    for (const auto& [caption, field, width, weight] : columns) {
        ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), width);
        if (weight)
            c.displayFormat = QStringLiteral("#,##0.00");
    }
    // The time columns are looked up by field name, so the table above can be reordered freely.
    // The fields must stay in that table, though, since the index found is used without a check.
    for (const char* field : {"ddate", "dotime", "ditime", "updtime"})
        gdtv->column(gdtv->columnOfField(QString::fromLatin1(field))).displayFormat =
            QStringLiteral("yyyy-MM-dd HH:mm:ss");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);

    // The weighbridge: its two buttons, the live reading and the two take buttons.
    auto* bridge = new QGroupBox(QStringLiteral("地磅"), pnlMain);
    bridge->setObjectName(QStringLiteral("gbPond"));
    auto* bridgeLayout = new QGridLayout(bridge);
    btnOpen = new QPushButton(QStringLiteral("开启地磅连线(&O)"), bridge);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnClose = new QPushButton(QStringLiteral("关闭地磅连线(&C)"), bridge);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // The link starts closed. From here on OpenPort and ClosePort keep exactly one of the two
    // buttons enabled.
    btnClose->setEnabled(false);
    // This text is a placeholder until the first reading arrives. takeReading asks the reader
    // itself whether a reading has come in, so the placeholder cannot end up in a record.
    edtPond = new QLineEdit(QStringLiteral("00.00"), bridge);
    edtPond->setObjectName(QStringLiteral("edtPond"));
    edtPond->setReadOnly(true);
    edtPond->setAlignment(Qt::AlignRight);
    edtPond->setStyleSheet(QStringLiteral("font-size: 20pt; color: red; background: black"));
    BitBtn1 = new QPushButton(QStringLiteral("取车总重"), bridge);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取空车重"), bridge);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bridgeLayout->addWidget(btnOpen, 0, 0);
    bridgeLayout->addWidget(btnClose, 0, 1);
    bridgeLayout->addWidget(edtPond, 1, 0, 1, 2);
    bridgeLayout->addWidget(BitBtn1, 2, 0);
    bridgeLayout->addWidget(BitBtn2, 2, 1);
    panel->addWidget(bridge);

    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(0, 0, 0, 0);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    edtfactid =
        block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("过磅日期"), QStringLiteral("ddate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    edtdjbh = block.add<ui::DbEdit>(1, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"), true);
    edtgblx = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("过磅类型"), QStringLiteral("gblx"), true);
    edtcarid = block.add<ui::DbEdit>(2, 0, QStringLiteral("车辆编号"), QStringLiteral("carid"), true);
    edtempid = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("驾驶员"), QStringLiteral("empid"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("出货单号"), QStringLiteral("shipid"));
    block.add<ui::DbEdit>(3, 1, QStringLiteral("明细编号"), QStringLiteral("bodyno"));
    block.add<ui::DbEdit>(4, 0, QStringLiteral("工程名称"), QStringLiteral("engName"), false, 2);
    block.add<ui::DbEdit>(5, 0, QStringLiteral("空车标重"), QStringLiteral("cbzzl"));
    block.add<ui::DbEdit>(5, 1, QStringLiteral("结块重量"), QStringLiteral("jkzl"));
    block.add<ui::DbEdit>(6, 0, QStringLiteral("车总重量"), QStringLiteral("carzzl"));
    block.add<ui::DbDateEdit>(6, 1, QStringLiteral("过磅出厂时间"), QStringLiteral("dotime"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    block.add<ui::DbEdit>(7, 0, QStringLiteral("空车重量"), QStringLiteral("carkzl"));
    block.add<ui::DbDateEdit>(7, 1, QStringLiteral("过磅入厂时间"), QStringLiteral("ditime"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // The computed fields stay read-only even while the record is edited, because
    // qryMainBeforePost overwrites them at each save and a typed value would be lost.
    const std::pair<int, const char*> computed[] = {{0, "carjzl"}, {1, "tzzl"}};
    const char16_t* computedCaptions[] = {u"车辆净重", u"砼总重量"};
    for (int k = 0; k < 2; ++k)
        block
            .add<ui::DbEdit>(8, computed[k].first, QString::fromUtf16(computedCaptions[k]),
                             QString::fromLatin1(computed[k].second))
            ->keepReadOnly = true;
    block.add<ui::DbEdit>(9, 0, QStringLiteral("砼折合方量"), QStringLiteral("tzhfl"))->keepReadOnly = true;
    // The bill number is drawn in spdAddClick and must not be changed by hand afterwards.
    edtdjbh->keepReadOnly = true;
    auto* note = new QLabel(QStringLiteral("注：每方混凝土按照2400KG进行换算砼折合方量"), editors);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: blue"));
    block.place(10, 0, {}, note, 2);
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch(1);

    // The box just displays what the reader reports. The weight stored in a record comes from
    // liveWeight() and not from this text, so changing how it is displayed does not change what is
    // saved.
    connect(&pond_->reader(), &platform::WeighbridgeReader::readingChanged, edtPond, &QLineEdit::setText);
    connect(btnOpen, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btnOpenClick(); }); });
    connect(btnClose, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnCloseClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { forms::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { forms::runHandler([this] { BitBtn2Click(); }); });
    // editingFinished comes on Enter or on leaving the field, not at each keystroke, so the
    // procedure is not called for half a truck number.
    connect(edtcarid, &QLineEdit::editingFinished, this,
            [this] { forms::runHandler([this] { caridExit(); }); });
}

// The port is released with the link, a child of the screen.
TfrmPmBanCheBang::~TfrmPmBanCheBang() = default;

// Seven days back up to today. As the query includes the end day whole, this covers eight calendar
// days: on the 10th it runs from the 3rd at 00:00 to the end of the 10th.
void TfrmPmBanCheBang::resetQueryDates() {
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(QDateTime(today.addDays(-7), QTime(0, 0)));
    dtpEnd->setValue(QDateTime(today, QTime(0, 0)));
}

void TfrmPmBanCheBang::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    resetQueryDates();
    dm().FillCxDBComboItems(text(kFactoryBoxSql), cbbFactid);
    dm().FillCxDBComboItems(text(kTypeBoxSql), cbbGblx);
    // The blank entry goes in front once the codes are filled in. Index 0 thus means no filter,
    // and spdClearClick relies on that when it resets the boxes.
    for (QComboBox* box : {cbbFactid, cbbGblx}) {
        box->insertItem(0, QString());
        box->setCurrentIndex(0);
    }
}

void TfrmPmBanCheBang::FormShow() {
    forms::TfrmBaseGrid::FormShow();
}

// With either date empty nothing is queried and the list stays as it was. The typed dates are cut
// to whole days before they become the bounds.
void TfrmPmBanCheBang::spdQueryClick() {
    if (dtpBegin->isEmpty() || dtpEnd->isEmpty())
        return;
    // ddate holds a time: the end day is included whole.
    dm().OpenBizQuery(text(kWeighingsSql), qryMain,
                      {{QStringLiteral("bdate"), QDateTime(dtpBegin->value().date(), QTime(0, 0))},
                       {QStringLiteral("eafter"), QDateTime(dtpEnd->value().date().addDays(1), QTime(0, 0))},
                       {QStringLiteral("factid"), boxCode(cbbFactid)},
                       {QStringLiteral("carid"), edtCarid->text().trimmed()},
                       {QStringLiteral("gblx"), boxCode(cbbGblx)}});
    if (!qryMain.active())
        return;
    // The lists behind the three lookup boxes are loaded with the first query that succeeds, not
    // when the screen opens. The flag is set just when all three are open, so if one fails the
    // next query loads them all again.
    if (!listsOpened_) {
        lib::LoadEmployees(qryEmployee);
        lib::LoadFactories(qryFactory);
        lib::LoadBaseData(qryType, QStringLiteral("过磅类型设置"));
        ui::showLookupItems(qryEmployee, edtempid, gdtv, QStringLiteral("empid"));
        ui::showLookupItems(qryFactory, edtfactid, gdtv, QStringLiteral("factid"));
        ui::showLookupItems(qryType, edtgblx, gdtv, QStringLiteral("gblx"));
        listsOpened_ = qryEmployee.active() && qryFactory.active() && qryType.active();
    }
    dm().ReadColWidths(*gdtv, windowTitle());
    SetBrowseButtons();
}

void TfrmPmBanCheBang::spdClearClick() {
    forms::TfrmBaseGrid::spdClearClick();
    cbbFactid->setCurrentIndex(0);
    cbbGblx->setCurrentIndex(0);
    edtCarid->clear();
    resetQueryDates();
}

void TfrmPmBanCheBang::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base class decides whether a record may be added. Unless it really left the dataset in
    // Insert, the defaults below would land on an existing row.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // The clock is read once, so the record's date and the date the bill number is drawn for are
    // the same even when the click falls on midnight.
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("ddate"), now);
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("djbh"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, now));
}

// The base step runs first, and the weights are computed last from the row as it will be written.
// Typed weights, taken readings and values filled in by caridExit therefore all count.
void TfrmPmBanCheBang::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    if (!qryMain.editing())
        return;
    const WeighingResult r =
        WeighingWeights(qryMain.value(QStringLiteral("carzzl")), qryMain.value(QStringLiteral("carkzl")),
                        qryMain.value(QStringLiteral("cbzzl")), qryMain.value(QStringLiteral("jkzl")));
    qryMain.setValue(QStringLiteral("carjzl"), stored(r.carjzl));
    qryMain.setValue(QStringLiteral("tzzl"), stored(r.tzzl));
    qryMain.setValue(QStringLiteral("tzhfl"), stored(r.tzhfl));
}

// Looks up the load for the truck number and copies it into the edited row. It passes the record's
// own ddate and not the current time, so a weighing entered for another moment is looked up as of
// that moment.
void TfrmPmBanCheBang::caridExit() {
    if (!qryMain.editing())
        return;
    const QString carid = qryMain.value(QStringLiteral("carid")).toString().trimmed();
    if (carid.isEmpty())
        return;
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("PPd_GetBanCheBangData"));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, dm().FactID);
        proc.addParam(QStringLiteral("@ddate"), db::ParamType::Date, 0, db::ParamDir::Input,
                      qryMain.value(QStringLiteral("ddate")));
        proc.addParam(QStringLiteral("@carid"), db::ParamType::Text, 20, db::ParamDir::Input, carid);
        proc.open();
        // No result set or no row is not an error: the fields keep what they hold and can be typed
        // by hand.
        if (proc.results().empty() || proc.results().front().rows.empty())
            return;
        const db::ResultSet& load = proc.results().front();
        const db::Row& row = load.rows.front();
        // Field of the weighing on the left, column of the procedure's result on the right. The
        // names are the same except for the standard tare: cbzzl is filled from carw.
        const std::pair<const char*, const char*> fills[] = {{"shipid", "shipid"},   {"bodyno", "bodyno"},
                                                             {"engName", "engName"}, {"empid", "empid"},
                                                             {"cbzzl", "carw"},      {"jkzl", "jkzl"}};
        // A column the procedure does not return is skipped and its field left alone. A column
        // that is returned overwrites the field, including a value typed before.
        for (const auto& [field, column] : fills)
            if (const int at = load.indexOf(QString::fromLatin1(column)); at >= 0)
                qryMain.setValue(QString::fromLatin1(field), row[size_t(at)]);
    } catch (const db::DbError& e) {
        // A database error is reported here and goes no further. The record stays in edit with the
        // truck number as typed.
        ui::errorBox(e.message());
    }
}

// Weight and time are written together, so a stored weight carries the moment it was taken.
// Nothing is saved yet; the values sit in the edited row and the dependent weights follow at the
// post. Taking a second reading replaces the first along with its time.
void TfrmPmBanCheBang::takeReading(const char* weightField, const char* timeField) {
    // Only a reading received since the port was opened: never the placeholder or an old value.
    if (!pond_->reader().hasReading() || edtPond->text().trimmed().isEmpty() || !qryMain.editing())
        return;
    qryMain.setValue(QString::fromLatin1(weightField), pond_->reader().liveWeight());
    qryMain.setValue(QString::fromLatin1(timeField), QDateTime::currentDateTime());
}

void TfrmPmBanCheBang::BitBtn1Click() {
    takeReading("carzzl", "dotime");
}

void TfrmPmBanCheBang::BitBtn2Click() {
    takeReading("carkzl", "ditime");
}

void TfrmPmBanCheBang::LoadPondSettings() {
    pond_->loadPondSettings(dm().dbcon, dm().FactID);
}

void TfrmPmBanCheBang::SetupPort() {
    pond_->setupPort(dm().dbcon, dm().FactID);
}

void TfrmPmBanCheBang::OpenPort() {
    // When the port does not open, the buttons stay as they are and opening can be tried again.
    if (!pond_->openPort(dm().dbcon, dm().FactID))
        return;
    btnOpen->setEnabled(false);
    btnClose->setEnabled(true);
}

void TfrmPmBanCheBang::ClosePort() {
    pond_->closePort();
    btnOpen->setEnabled(true);
    btnClose->setEnabled(false);
}

void TfrmPmBanCheBang::btnOpenClick() {
    OpenPort();
}

void TfrmPmBanCheBang::btnCloseClick() {
    ClosePort();
}

}  // namespace torva::dispatch
