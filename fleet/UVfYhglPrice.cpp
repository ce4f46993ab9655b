/*
 * Builds a form of three tabbed pages whose grids edit fuel prices, fuel types and refuellers
 * straight through their datasets. The constructor lays out the pages and hooks up the handlers
 * but opens no query. The first show then loads the factory, supplier and fuel lists, which feed
 * the filter combos, the name columns and the opening of the two code lists follows. Prices are
 * loaded by the query button, which turns the filled filters into conditions. On posting, the
 * before-post handlers stamp the company and other fields the user doesn't type.
 */
#include "fleet/UVfYhglPrice.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// The %1 takes the optional filter conditions, so each must start with " and ". The order puts the
// prices of one factory, supplier and fuel together by date.
constexpr char16_t kPricesSql[] =
    uR"(select * from Vf_Yhgl_Price where compid = :compid and gyrq >= :gyrq%1 order by factid, csbm, ypbm, gyrq)";
// Serves both code lists, with ctype choosing between them. Selecting every column also brings
// those the grids don't show but stampCodeRow writes.
constexpr char16_t kCodeRowsSql[] =
    uR"(select * from pub_BaseData where ctype = :ctype and compid = :compid order by code)";
// On an empty table max is null; coalesce makes it 0, so the first number is 1.
constexpr char16_t kNextIdnumSql[] = uR"(select coalesce(max(idnum), 0) + 1 from pub_BaseData)";
// Code must come first and name second here and in the next two selects, because fillFilter reads
// them by position, as cells 0 and 1.
constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factname from pub_factory where compid = :compid order by factid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, longname from scm_Supplyer where compid = :compid order by vendid)";
constexpr char16_t kFuelsSql[] =
    uR"(select code, codename from pub_BaseData where ctype = '油品编码' and compid = :compid order by code)";

// The captions repeat the aliases in the select, so renaming one means renaming the other. The
// same holds for the two lists below.
constexpr lib::PickList kFactoryList{
    uR"(select factid as 厂别, factname as 名称 from pub_factory where compid = :compid order by factid)",
    u"厂别",
    u"名称",
    u"factid",
    u"厂别",
    u"factname",
    u"名称"};
constexpr lib::PickList kSupplierList{
    uR"(select vendid as 厂商编码, longname as 厂商名称 from scm_Supplyer where compid = :compid order by vendid)",
    u"厂商编码",
    u"厂商名称",
    u"vendid",
    u"厂商编码",
    u"longname",
    u"厂商名称"};
constexpr lib::PickList kFuelList{
    uR"(select code as 油品编码, codename as 油品名称 from pub_BaseData
where ctype = '油品编码' and compid = :compid order by code)",
    u"油品编码",
    u"油品名称",
    u"code",
    u"油品编码",
    u"codename",
    u"油品名称"};

// The value of ctype for fuel types. It is also written out inside kFuelsSql and kFuelList, so all
// three must change together.
const char16_t kFuelTypes[] = u"油品编码";
const char16_t kRefuellers[] = u"加油工编码";

// Built anew on each call, so a query gets the company that is current when it runs.
db::Params company() {
    return {{QStringLiteral("compid"), dmod().CompID}};
}

// One grid column. Two entries may name the same field: an editable one for the code and a
// read-only lookup that shows its name.
struct Column {
    const char16_t* caption;
    const char16_t* field;
    int width;
    ui::EditorKind editor;
    bool readOnly;
};

// A page with the row tools over an editable grid of the query.
ui::GridTableView* addPage(QTabWidget* pages, const QString& caption, const QString& name, db::Dataset& query,
                           std::initializer_list<Column> columns, QWidget* filters = nullptr) {
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    // The filter row, when given, goes above the navigator; adding it to the layout also makes it
    // a child of this page.
    if (filters)
        layout->addWidget(filters);
    // Navigator and grid are set on the same dataset, so the row tools work on the rows the grid
    // shows.
    auto* navigator = new ui::DbNavigator(page);
    navigator->setObjectName(QStringLiteral("nav") + name);
    navigator->setDataset(&query);
    layout->addWidget(navigator);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setObjectName(QStringLiteral("btv") + name);
    view->setDataset(&query);
    for (const Column& c : columns) {
        ui::GridColumn& column =
            view->addColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.field), c.width);
        column.editor = c.editor;
        column.readOnly = c.readOnly;
    }
    // Editor and read-only flag are set after addColumn has returned, so the columns are applied
    // once all of them are complete.
    view->applyColumns();
    // The stretch of 1 gives the grid all the spare height of the page.
    layout->addWidget(grid, 1);
    pages->addTab(page, caption);
    return view;
}

// The lookup column of a field: the one after its code column.
void setNames(ui::GridTableView* view, const QString& field, db::Dataset& list) {
    const std::vector<std::pair<QVariant, QString>> items = ui::lookupItems(list);
    // The field name alone isn't enough, since the code column has it too. For factid on the price
    // page, columns 0 and 1 both match, but only column 1 is a LookupCombo and gets the names.
    for (int c = 0; c < view->columnCount(); ++c)
        if (view->column(c).fieldName == field && view->column(c).editor == ui::EditorKind::LookupCombo)
            view->column(c).lookupItems = items;
    view->applyColumns();
}

// Items of a filter combo: a blank one, then code, three blanks and name.
void fillFilter(QComboBox* combo, db::Dataset& list) {
    // Cleared first, so filling again doesn't double the items.
    combo->clear();
    // The blank item stands for no restriction: its empty code makes SpeedButton1Click leave the
    // condition out.
    combo->addItem(QString());
    // A list that isn't open leaves just the blank item. Code "01" with name "Diesel" becomes "01
    // Diesel".
    for (int r = 0; list.active() && r < list.recordCount(); ++r)
        combo->addItem(list.cell(r, 0).toString().trimmed() + QStringLiteral("   ") +
                       list.cell(r, 1).toString());
}

// Takes the code back out of the text made by fillFilter, so the item format there and the
// splitting here must agree.
QString codeOf(QComboBox* combo) {
    return core::Tdm::SplitCodeName(combo->currentText(), true).trimmed();
}

}  // namespace

// All six datasets share the connection of the data module, which therefore has to exist before
// the form is created.
TfrmVfYhglPrice::TfrmVfYhglPrice(QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      qryPrice(this, &dmod().dbcon),
      qryYpbm(this, &dmod().dbcon),
      qryJyg(this, &dmod().dbcon),
      qryFactory(this, &dmod().dbcon),
      qrySupplier(this, &dmod().dbcon),
      qryFuel(this, &dmod().dbcon) {
    setObjectName(QStringLiteral("frmVfYhglPrice"));
    setWindowTitle(QStringLiteral("油品单价录入"));
    pnlClient->setMinimumSize(900, 520);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);

    auto* filters = new QWidget(pgcMain);
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    cbbFactory = new QComboBox(filters);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbSupplier = new QComboBox(filters);
    cbbSupplier->setObjectName(QStringLiteral("cbbSupplier"));
    cbbFuel = new QComboBox(filters);
    cbbFuel->setObjectName(QStringLiteral("cbbFuel"));
    dtGyrq = new ui::DateEdit(filters);
    dtGyrq->setObjectName(QStringLiteral("dtGyrq"));
    SpeedButton1 = new QToolButton(filters);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("查询(&Q)"));
    // Held as plain widgets so that one loop can lay out combos and date box alike; the cast below
    // then widens the combos only.
    const std::pair<const char16_t*, QWidget*> boxes[] = {
        {u"厂别", cbbFactory}, {u"厂商", cbbSupplier}, {u"油品", cbbFuel}, {u"变更日期", dtGyrq}};
    for (const auto& [label, box] : boxes) {
        row->addWidget(new QLabel(QString::fromUtf16(label), filters));
        row->addWidget(box);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setMinimumWidth(130);
    }
    row->addWidget(SpeedButton1);
    row->addStretch();
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton1Click(); }); });

    using K = ui::EditorKind;
    // Each name column repeats the field of the code before it and is read-only, so a code is
    // changed in its own column. The last two are read-only because qryPriceBeforePost fills them.
    btvDtlPrice = addPage(pgcMain, QStringLiteral("油品单价设置"), QStringLiteral("DtlPrice"), qryPrice,
                          {{u"厂别代号", u"factid", 70, K::ButtonEdit, false},
                           {u"厂别名称", u"factid", 90, K::LookupCombo, true},
                           {u"厂商编码", u"csbm", 80, K::ButtonEdit, false},
                           {u"厂商名称", u"csbm", 140, K::LookupCombo, true},
                           {u"油品编号", u"ypbm", 70, K::ButtonEdit, false},
                           {u"油品名称", u"ypbm", 90, K::LookupCombo, true},
                           {u"变更日期", u"gyrq", 90, K::Date, false},
                           {u"单价", u"price", 70, K::Text, false},
                           {u"更新人员", u"updid", 70, K::Text, true},
                           {u"更新时间", u"updtime", 130, K::Text, true}},
                          filters);
    btvYpbm = addPage(pgcMain, QStringLiteral("油品设置"), QStringLiteral("Ypbm"), qryYpbm,
                      {{u"油品编码", u"code", 80, K::Text, false},
                       {u"油品名称", u"codename", 140, K::Text, false},
                       {u"油品性质", u"prop1", 100, K::Text, false},
                       {u"油品分类", u"prop2", 100, K::Text, false}});
    // The prop columns mean something else here than on the fuel page: prop1 holds the fuel code,
    // prop2 the supplier and prop3 the factory.
    btvJyg = addPage(pgcMain, QStringLiteral("厂商加油工设置"), QStringLiteral("Jyg"), qryJyg,
                     {{u"工人编号", u"code", 80, K::Text, false},
                      {u"工人名称", u"codename", 100, K::Text, false},
                      {u"油品编号", u"prop1", 70, K::ButtonEdit, false},
                      {u"油品名称", u"prop1", 90, K::LookupCombo, true},
                      {u"厂商编码", u"prop2", 80, K::ButtonEdit, false},
                      {u"厂商名称", u"prop2", 140, K::LookupCombo, true},
                      {u"厂别代号", u"prop3", 70, K::ButtonEdit, false},
                      {u"厂别名称", u"prop3", 90, K::LookupCombo, true}});

    // Chooses the dialog by field name, so columns can be moved without touching this. The numbers
    // in the handler names are not positions: the fuel code is at index 4, yet its handler says
    // Column7. The row is ignored because the handlers work on the dataset.
    connect(btvDtlPrice, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        forms::runHandler([this, column] {
            const QString field = btvDtlPrice->column(column).fieldName;
            if (field == QLatin1String("factid"))
                btvDtlPriceColumn1PropertiesButtonClick();
            else if (field == QLatin1String("csbm"))
                btvDtlPriceColumn3PropertiesButtonClick();
            else if (field == QLatin1String("ypbm"))
                btvDtlPriceColumn7PropertiesButtonClick();
        });
    });
    connect(btvJyg, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        forms::runHandler([this, column] {
            const QString field = btvJyg->column(column).fieldName;
            if (field == QLatin1String("prop1"))
                cxGridDBColumn1PropertiesButtonClick();
            else if (field == QLatin1String("prop2"))
                cxGridDBColumn3PropertiesButtonClick();
            else if (field == QLatin1String("prop3"))
                cxGridDBColumn5PropertiesButtonClick();
        });
    });

    // Statement and ctype stay fixed for the life of the form; compid is added in FormShow, which
    // must run before these queries can open.
    qryYpbm.setSQL(QString::fromUtf16(kCodeRowsSql));
    qryYpbm.setParam(QStringLiteral("ctype"), QString::fromUtf16(kFuelTypes));
    qryJyg.setSQL(QString::fromUtf16(kCodeRowsSql));
    qryJyg.setParam(QStringLiteral("ctype"), QString::fromUtf16(kRefuellers));
    // Stamping hangs on the dataset rather than on a button, so it doesn't matter which control
    // starts the post.
    qryPrice.beforePost.add([this](db::Dataset&) { qryPriceBeforePost(); });
    qryYpbm.beforePost.add([this](db::Dataset&) { qryYpbmBeforePost(); });
    qryJyg.beforePost.add([this](db::Dataset&) { qryJygBeforePost(); });
    // A fuel type changed shows under its new name in the other pages.
    qryYpbm.afterPost.add([this](db::Dataset&) {
        // qryFuel is a separate dataset from the edited qryYpbm and wouldn't see the change until
        // it is read again; showNames then copies the new names into the columns.
        dmod().OpenBizQuery(QString::fromUtf16(kFuelsSql), qryFuel, company());
        showNames();
    });
}

// Qt sends a show event each time the form appears, so shown_ limits the loading to the first one.
void TfrmVfYhglPrice::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    // Set before the loading starts, so another show event arriving meanwhile doesn't begin it
    // again.
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmVfYhglPrice::FormShow() {
    // Starts the date filter at today, so an unchanged query finds prices dated today or later.
    dtGyrq->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The three lists must be open before the combos and name columns below are filled from them.
    dmod().OpenBizQuery(QString::fromUtf16(kFactoriesSql), qryFactory, company());
    dmod().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier, company());
    dmod().OpenBizQuery(QString::fromUtf16(kFuelsSql), qryFuel, company());
    fillFilter(cbbFactory, qryFactory);
    fillFilter(cbbSupplier, qrySupplier);
    fillFilter(cbbFuel, qryFuel);
    // Closed before opening, so a repeated call reads the rows again with the company just set.
    for (db::Dataset* codes : {&qryYpbm, &qryJyg}) {
        codes->setParam(QStringLiteral("compid"), dmod().CompID);
        codes->close();
        codes->open();
    }
    showNames();
}

// Copies the loaded lists into the lookup columns, so it has to run again whenever one of them is
// reloaded. The fuel types page has no such columns.
void TfrmVfYhglPrice::showNames() {
    setNames(btvDtlPrice, QStringLiteral("factid"), qryFactory);
    setNames(btvDtlPrice, QStringLiteral("csbm"), qrySupplier);
    setNames(btvDtlPrice, QStringLiteral("ypbm"), qryFuel);
    setNames(btvJyg, QStringLiteral("prop1"), qryFuel);
    setNames(btvJyg, QStringLiteral("prop2"), qrySupplier);
    setNames(btvJyg, QStringLiteral("prop3"), qryFactory);
}

// With factory "F1" and fuel "02" chosen and no supplier, the filter becomes " and factid =
// :factid and ypbm = :ypbm", with both codes passed as parameters.
void TfrmVfYhglPrice::SpeedButton1Click() {
    QString filter;
    // The time is cut to midnight, so prices from any hour of the chosen day are included.
    db::Params p{{QStringLiteral("compid"), dmod().CompID},
                 {QStringLiteral("gyrq"), QDateTime(dtGyrq->value().date(), QTime(0, 0))}};
    const std::pair<QComboBox*, const char*> boxes[] = {
        {cbbFactory, "factid"}, {cbbSupplier, "csbm"}, {cbbFuel, "ypbm"}};
    for (const auto& [box, field] : boxes) {
        const QString code = codeOf(box);
        if (code.isEmpty())
            continue;
        const QString name = QString::fromLatin1(field);
        // Both %1 marks take the same name, so column and parameter match the entry set in p on
        // the next line. Only the fixed field names enter the SQL text, never the typed codes.
        filter += QStringLiteral(" and %1 = :%1").arg(name);
        p.set(name, code);
    }
    // With no filter chosen, %1 is replaced by nothing and the company and date conditions remain.
    dmod().OpenBizQuery(QString::fromUtf16(kPricesSql).arg(filter), qryPrice, p);
}

// Runs for new and changed rows alike, so user and time are those of the last post. The company
// must be set because the price query selects by it.
void TfrmVfYhglPrice::qryPriceBeforePost() {
    qryPrice.setValue(QStringLiteral("compid"), dmod().CompID);
    qryPrice.setValue(QStringLiteral("updid"), dmod().UserID);
    qryPrice.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

// A new code row is numbered after the highest idnum of every list, as the code lists are.
void TfrmVfYhglPrice::stampCodeRow(db::Dataset& query, const QString& ctype) {
    // Company and ctype are what kCodeRowsSql selects by; a row without them would be missing from
    // its list at the next opening.
    query.setValue(QStringLiteral("compid"), dmod().CompID);
    query.setValue(QStringLiteral("ctype"), ctype);
    // Only a new row without a number gets one, so editing keeps the existing idnum. The number is
    // read at posting, not when the row is begun.
    if (query.state() == db::Dataset::State::Insert && query.value(QStringLiteral("idnum")).isNull())
        query.setValue(QStringLiteral("idnum"), dmod().dbcon.scalar(QString::fromUtf16(kNextIdnumSql)));
}

// Fuel type rows also record user and time, which the refueller rows don't.
void TfrmVfYhglPrice::qryYpbmBeforePost() {
    stampCodeRow(qryYpbm, QString::fromUtf16(kFuelTypes));
    qryYpbm.setValue(QStringLiteral("updid"), dmod().UserID);
    qryYpbm.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

void TfrmVfYhglPrice::qryJygBeforePost() {
    stampCodeRow(qryJyg, QString::fromUtf16(kRefuellers));
}

// Dataset and field are arguments because prices keep the factory in factid and refuellers in
// prop3. The result is passed on from the dialog.
bool TfrmVfYhglPrice::SelectFactory(db::Dataset& query, const QString& field) {
    return lib::Pick(kFactoryList, query, field, company());
}

bool TfrmVfYhglPrice::SelectGycs(db::Dataset& query, const QString& field) {
    return lib::Pick(kSupplierList, query, field, company());
}

bool TfrmVfYhglPrice::SelectYpbm(db::Dataset& query, const QString& field) {
    return lib::Pick(kFuelList, query, field, company());
}

// Prices stay closed until the first query, so until then the button does nothing. The supplier
// and fuel buttons below follow the same rule.
void TfrmVfYhglPrice::btvDtlPriceColumn1PropertiesButtonClick() {
    if (qryPrice.active())
        SelectFactory(qryPrice, QStringLiteral("factid"));
}

void TfrmVfYhglPrice::btvDtlPriceColumn3PropertiesButtonClick() {
    if (qryPrice.active())
        SelectGycs(qryPrice, QStringLiteral("csbm"));
}

void TfrmVfYhglPrice::btvDtlPriceColumn7PropertiesButtonClick() {
    if (qryPrice.active())
        SelectYpbm(qryPrice, QStringLiteral("ypbm"));
}

// Uses the same fuel dialog as the price page but writes to prop1, where a refueller keeps the
// fuel code.
void TfrmVfYhglPrice::cxGridDBColumn1PropertiesButtonClick() {
    if (qryJyg.active())
        SelectYpbm(qryJyg, QStringLiteral("prop1"));
}

void TfrmVfYhglPrice::cxGridDBColumn3PropertiesButtonClick() {
    if (qryJyg.active())
        SelectGycs(qryJyg, QStringLiteral("prop2"));
}

// The factory goes to prop3, which must stay in step with the lookup column filled in showNames.
void TfrmVfYhglPrice::cxGridDBColumn5PropertiesButtonClick() {
    if (qryJyg.active())
        SelectFactory(qryJyg, QStringLiteral("prop3"));
}

}  // namespace torva::fleet
