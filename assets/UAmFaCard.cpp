/*
 * Edits the depreciation data of one asset card and works out its monthly charge when it is saved.
 * On the first show FormShow reads the card by faCode into qryMain and its descriptive data into
 * the read-only qryView, and starts editing only in mode "1". Changing the method switches the
 * editors that apply. OK posts qryMain, whose beforePost hook refuses a card posted on an earlier
 * day, calls computeDepreciation and writes the results into the row. That function depends only
 * on its arguments.
 */
#include "assets/UAmFaCard.h"

#include "framework/core/Udm.h"
#include "framework/db/dberror.h"
#include "framework/ui/dbform.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace torva::assets {

namespace {

constexpr char16_t kCardSql[] = uR"(select * from Am_Card where compid = :compid and facode = :facode)";
constexpr char16_t kViewSql[] = uR"(select * from vam_Card where compid = :compid and facode = :facode)";
constexpr char16_t kCurrencySql[] = uR"(select code, codename from pub_baseData where ctype= '币别设置')";
constexpr char16_t kMethodSql[] =
    uR"(select code, codename from pub_baseData where ctype= '资产折旧方法设置')";

const char16_t kNoMethod[] = u"请选择资产折旧方法！";
const char16_t kNoValue[] = u"请输入资产原值！";
const char16_t kBadYears[] = u"使用年限必须为大于0的整数！";
const char16_t kBadWorkload[] = u"总工作量必须大于0！";
const char16_t kPostedBefore[] = u"该资产已经入账，不能再次入账！";

QString msg(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A null field reads as 0, so an empty UseYears or SumUse is refused by computeDepreciation like a
// typed zero.
double number(db::Dataset& d, const char* field) {
    return d.value(QString::fromLatin1(field)).toDouble();
}

}  // namespace

// v is the original value, r the salvage rate in percent, n the years of use, sumUse the total
// workload and mUse that of one month. Only the results that the method produces are set; the
// others stay invalid, which tells the caller to leave those fields alone.
Depreciation computeDepreciation(const QString& method, double v, double r, double n, double sumUse,
                                 double mUse) {
    if (method.trimmed().isEmpty())
        throw db::RefusedError(msg(kNoMethod));
    Depreciation d;
    // By workload, and the years are not checked. With v 1000, r 10, sumUse 900 and mUse 50, a
    // unit costs 1000 * 0.9 / 900 = 1 and the month 50.
    if (method == QLatin1String("2")) {
        // Written as a negation so that NaN is refused along with zero and negatives; the division
        // below needs a positive total.
        if (!(sumUse > 0))
            throw db::RefusedError(msg(kBadWorkload));
        const double unit = v * (1 - r / 100) / sumUse;
        d.unitDepr = unit;
        d.monthly = unit * mUse;
        return d;
    }
    // Years must be whole and at least 1: 0 and 2.5 are both refused.
    if (!(n >= 1) || std::floor(n) != n)
        throw db::RefusedError(msg(kBadYears));
    double year = 0;
    double month = 0;
    // Straight line, with rates in percent. With v 12000, r 10 and n 5, the year is 18, the month
    // 1.5 and the charge 12000 * 1.5 / 100 = 180.
    if (method == QLatin1String("1")) {
        year = (1 - r / 100) / n * 100;
        month = year / 12;
        d.monthly = v * month / 100;
    } else if (method == QLatin1String("3")) {
        // Double declining balance at the opening rate, leaving out salvage. The rates are
        // fractions here, so nothing is divided by 100: 2 / 5 = 0.4 a year, and 12000 * 0.4 / 12 =
        // 400 a month.
        year = 2 / n;
        month = year / 12;
        d.monthly = v * month;
    } else {
        // Every remaining method code lands here: sum of the years' digits, first-year share. For
        // n 5 that is 5 / 15, and the charge is (12000 - 1200) / 3 / 12 = 300 a month.
        year = n / (n * (n + 1) / 2);
        month = year / 12;
        d.monthly = (v - v * r / 100) * month;
    }
    d.yearDepr = year;
    d.mDeprRate = month;
    return d;
}

TfrmAmFaCard::TfrmAmFaCard(QWidget* parent)
    : forms::TfrmBaseSDI(parent), qryMain(this), qryView(this), qryCurrency(this), qryMethod(this) {
    setObjectName(QStringLiteral("frmAmFaCard"));
    setWindowTitle(QStringLiteral("资产卡片"));
    for (db::Dataset* d : {&qryMain, &qryView, &qryCurrency, &qryMethod}) d->setConnection(&core::dm->dbcon);
    qryMain.setSQL(msg(kCardSql));
    qryView.setSQL(msg(kViewSql));
    qryView.setReadOnly(true);
    dsMain = new ui::DataSource(&qryMain, this);
    dsView = new ui::DataSource(&qryView, this);

    auto* layout = new QVBoxLayout(pnlClient);
    pgcCard = new QTabWidget(pnlClient);
    pgcCard->setObjectName(QStringLiteral("pgcCard"));
    layout->addWidget(pgcCard);

    tsDepr = new QWidget(pgcCard);
    tsDepr->setObjectName(QStringLiteral("tsDepr"));
    auto* deprGrid = new QGridLayout(tsDepr);
    // The prefix and the field name form the object names, such as dbedtSumUse, by which FormShow
    // and DeprMethodPropertiesValidate find the editors again.
    ui::EditorGrid depr(deprGrid, dsMain, 3, QStringLiteral("dbedt"));
    depr.add<ui::DbEdit>(0, 0, QStringLiteral("资产编号"), QStringLiteral("FACode"))->keepReadOnly = true;
    depr.add<ui::DbEdit>(0, 1, QStringLiteral("资产名称"), QStringLiteral("FAName"))->keepReadOnly = true;
    cbDeprMethod =
        depr.add<ui::DbLookupCombo>(0, 2, QStringLiteral("折旧方法"), QStringLiteral("DeprMethod"));
    depr.add<ui::DbLookupCombo>(1, 0, QStringLiteral("币别"), QStringLiteral("ForeignCurrCode"));
    depr.add<ui::DbEdit>(1, 1, QStringLiteral("汇率"), QStringLiteral("AccRate"));
    depr.add<ui::DbEdit>(1, 2, QStringLiteral("原值"), QStringLiteral("ForeignValue"));
    depr.add<ui::DbEdit>(2, 0, QStringLiteral("本位币"), QStringLiteral("FAValue"));
    depr.add<ui::DbEdit>(2, 1, QStringLiteral("使用年限"), QStringLiteral("UseYears"));
    auto* salRate = depr.add<ui::DbEdit>(2, 2, QStringLiteral("残值率(%)"), QStringLiteral("SalRate"));
    depr.add<ui::DbEdit>(3, 0, QStringLiteral("预计净残值"), QStringLiteral("SalValue"));
    depr.add<ui::DbEdit>(3, 1, QStringLiteral("年折旧率(%)"), QStringLiteral("YearDepr"));
    depr.add<ui::DbEdit>(3, 2, QStringLiteral("月折旧率(%)"), QStringLiteral("MDeprRate"));
    depr.add<ui::DbEdit>(4, 0, QStringLiteral("总工作量"), QStringLiteral("SumUse"));
    depr.add<ui::DbEdit>(4, 1, QStringLiteral("月工作量"), QStringLiteral("MUse"));
    depr.add<ui::DbEdit>(4, 2, QStringLiteral("单位工作量折旧额"), QStringLiteral("UnitDepr"));
    depr.add<ui::DbEdit>(5, 0, QStringLiteral("月折旧额"), QStringLiteral("MDepr"))->keepReadOnly = true;
    depr.add<ui::DbEdit>(5, 1, QStringLiteral("资产净值"), QStringLiteral("FactValue"))->keepReadOnly = true;
    depr.add<ui::DbEdit>(5, 2, QStringLiteral("累积折旧"), QStringLiteral("DeprSum"))->keepReadOnly = true;
    depr.add<ui::DbEdit>(6, 0, QStringLiteral("已提折旧月数"), QStringLiteral("DeprMothes"))->keepReadOnly =
        true;
    depr.add<ui::DbDateEdit>(6, 1, QStringLiteral("入账日期"), QStringLiteral("WriteDate"))->keepReadOnly =
        true;
    // The account codes are typed.
    depr.add<ui::DbEdit>(7, 0, QStringLiteral("固定资产科目"), QStringLiteral("FACcode"));
    depr.add<ui::DbEdit>(7, 1, QStringLiteral("累计折旧科目"), QStringLiteral("DeprCcode"));
    depr.add<ui::DbEdit>(7, 2, QStringLiteral("折旧费用科目"), QStringLiteral("DeprMoneyCcode"));
    depr.stretchEditorColumns();
    deprGrid->setRowStretch(8, 1);
    pgcCard->addTab(tsDepr, QStringLiteral("折旧信息"));

    auto* info = new QWidget(pgcCard);
    auto* infoGrid = new QGridLayout(info);
    ui::EditorGrid shown(infoGrid, dsView, 3, QStringLiteral("dbview"));
    const std::tuple<const char16_t*, const char16_t*> fields[] = {
        {u"资产编号", u"facode"},    {u"资产名称", u"faname"},     {u"所属厂别", u"fownername"},
        {u"使用厂别", u"fusername"}, {u"资产大类", u"bClsNo"},     {u"资产中类", u"mClsNO"},
        {u"资产细类", u"sClsNo"},    {u"规格型号", u"spc"},        {u"存放地点", u"Flocation"},
        {u"保管人", u"admin"},       {u"使用部门", u"DeptCode"},   {u"使用状态", u"FAStateCode"},
        {u"供应商", u"Product"},     {u"变动方式", u"FAVariCode"}, {u"资产单价(RMB:元)", u"FAValue"},
        {u"用途", u"FUseFor"}};
    int at = 0;
    for (const auto& [label, field] : fields) {
        // Fills three columns row by row: index 4 goes to row 1, column 1.
        shown.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(label), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    shown.stretchEditorColumns();
    // With 16 fields the last row used is 5, and 16 / 3 + 1 gives row 6, an empty one that takes
    // the spare height.
    infoGrid->setRowStretch(at / 3 + 1, 1);
    pgcCard->addTab(info, QStringLiteral("资产信息"));

    qryMain.beforePost.add([this](db::Dataset&) { qryMainBeforePost(); });
    // Qt also emits this signal when code changes the index, so the handler has to cope with a
    // dataset that is closed or empty.
    connect(cbDeprMethod, &QComboBox::currentIndexChanged, this,
            [this] { forms::runHandler([this] { DeprMethodPropertiesValidate(); }); });
    connect(salRate, &QLineEdit::editingFinished, this,
            [this] { forms::runHandler([this] { SalRatePropertiesValidate(); }); });
}

void TfrmAmFaCard::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    // Only the first show loads the card; a repeat would reopen qryMain and drop unsaved input.
    if (!shown_) {
        shown_ = true;
        forms::runHandler([this] { FormShow(); });
    }
}

void TfrmAmFaCard::FormShow() {
    const db::Params key{{QStringLiteral("compid"), core::dm->CompID}, {QStringLiteral("facode"), faCode}};
    qryMain.close();
    qryMain.params() = key;
    qryMain.open();
    core::dm->OpenBizQuery(msg(kCurrencySql), qryCurrency);
    core::dm->OpenBizQuery(msg(kMethodSql), qryMethod);
    ui::showLookupItems(qryMethod, cbDeprMethod, nullptr, QStringLiteral("DeprMethod"));
    for (auto* combo : findChildren<ui::DbLookupCombo*>(QStringLiteral("dbedtForeignCurrCode")))
        ui::showLookupItems(qryCurrency, combo, nullptr, QStringLiteral("ForeignCurrCode"));
    if (!qryMain.isEmpty()) {
        qryView.close();
        qryView.params() = key;
        qryView.open();
    }
    // Any other mode, or a card that was not found, leaves the tab and OK disabled, so the form
    // only displays.
    const bool editing = mode == QLatin1String("1") && !qryMain.isEmpty();
    if (editing)
        qryMain.edit();
    tsDepr->setEnabled(editing);
    btnOK->setEnabled(editing);
    // Called directly because opening a card need not change the combo's index, and the editors
    // must match its method from the start.
    DeprMethodPropertiesValidate();
}

void TfrmAmFaCard::DeprMethodPropertiesValidate() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Method 2 works with the workload fields and the others with the yearly and monthly rates, as
    // in computeDepreciation, so one group is enabled at a time.
    const bool workload =
        qryMain.value(QStringLiteral("DeprMethod")).toString().trimmed() == QLatin1String("2");
    for (const char* field : {"SumUse", "MUse", "UnitDepr"})
        if (auto* e = findChild<QWidget*>(QStringLiteral("dbedt") + QLatin1String(field)))
            e->setEnabled(workload);
    for (const char* field : {"YearDepr", "MDeprRate"})
        if (auto* e = findChild<QWidget*>(QStringLiteral("dbedt") + QLatin1String(field)))
            e->setEnabled(!workload);
}

void TfrmAmFaCard::SalRatePropertiesValidate() {
    if (!qryMain.editing())
        return;
    const double v = number(qryMain, "FAValue");
    if (!(v > 0))
        throw db::RefusedError(msg(kNoValue));
    // A rate of 5 on a value of 2000 gives a salvage value of 100. qryMainBeforePost works it out
    // again, which covers a later change of FAValue.
    qryMain.setValue(QStringLiteral("SalValue"), number(qryMain, "SalRate") / 100 * v);
}

// A card posted on an earlier day is not posted again; the same day's save recomputes it.
void TfrmAmFaCard::qryMainBeforePost() {
    // The date checked is the stored one, not the row's, which is overwritten below. A null date
    // means the card was never posted, and an inserted row has no stored value at all.
    const int written = qryMain.fieldIndex(QStringLiteral("WriteDate"));
    const QVariant stored = qryMain.state() == db::Dataset::State::Edit
                                ? qryMain.storedCell(qryMain.recNo(), written)
                                : QVariant();
    if (stored.isValid() && !stored.isNull() && stored.toDateTime().date() < QDate::currentDate())
        throw db::RefusedError(msg(kPostedBefore));
    const double v = number(qryMain, "FAValue");
    const double r = number(qryMain, "SalRate");
    // A refused method, term or workload throws here, before any field of the row has been
    // changed.
    const Depreciation d =
        computeDepreciation(qryMain.value(QStringLiteral("DeprMethod")).toString().trimmed(), v, r,
                            number(qryMain, "UseYears"), number(qryMain, "SumUse"), number(qryMain, "MUse"));
    qryMain.setValue(QStringLiteral("WriteDate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Results the method did not produce are skipped, so a card's UnitDepr survives a switch to a
    // rate method, and its rates survive a switch to workload.
    if (d.unitDepr.isValid())
        qryMain.setValue(QStringLiteral("UnitDepr"), d.unitDepr);
    if (d.yearDepr.isValid()) {
        qryMain.setValue(QStringLiteral("YearDepr"), d.yearDepr);
        qryMain.setValue(QStringLiteral("MDeprRate"), d.mDeprRate);
    }
    qryMain.setValue(QStringLiteral("SalValue"), r / 100 * v);
    // The net value is set to the full original value; DeprSum is neither read nor changed here.
    qryMain.setValue(QStringLiteral("FactValue"), v);
    qryMain.setValue(QStringLiteral("MDepr"), d.monthly);
}

void TfrmAmFaCard::btnOKClick() {
    // If the hook refuses the card, the exception leaves before the base handler runs and the row
    // stays unsaved.
    if (qryMain.editing())
        qryMain.post();
    forms::TfrmBaseSDI::btnOKClick();
}

}  // namespace torva::assets
