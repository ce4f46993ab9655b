/*
 * Builds one tab per parameter table, each a navigator and a grid over the same dataset, and loads
 * the tables lazily. The constructor only wires datasets, SQL and posting defaults; the first show
 * event runs FormShow, which fills the drop-down lists and then opens the table of the current
 * tab. From then on each tab change goes through pgcParmChange, which opens or rereads the table
 * of that tab. Tab order, column order and the table list in pgcParmChange are tied together by
 * position.
 */
#include "sales/USDSEvaluateParm.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

constexpr char16_t kNKFSql[] = uR"(select * from SD_Wkfpb order by tbh)";
// The literal in the filter has to equal kFixedFee, which the posting handler writes into rows
// without a ctype. If the two differed, a newly added fee would disappear at the next refresh.
constexpr char16_t kFixSql[] = uR"(select * from SD_FixFees where ctype = '固定费用' order by idno)";
constexpr char16_t kRateSql[] = uR"(select * from SD_Rate order by bdate, idno)";
constexpr char16_t kOutCarSql[] = uR"(select * from SD_BorrowCar order by factid, bdate, idno)";
// Descending yymm puts the latest month of each plant at the top of its group.
constexpr char16_t kDefSql[] = uR"(select * from Sd_Order_ParmC order by compid, factid, yymm desc)";
constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";
// FormShow reads this result by position, so formulaid has to stay the first column. Sorting by
// strength keeps the mixes of one grade next to each other in the drop-down.
constexpr char16_t kMixesSql[] = uR"(SELECT formulaid pbbh, strength tqd FROM QS_BOM order by tqd)";
constexpr char16_t kGradesSql[] = uR"(select strength tqd, memo from pub_strength order by tqd)";

const QString kFixedFee = QStringLiteral("固定费用");

struct Column {
    const char16_t* caption;
    const char* field;
    int width;
    ui::EditorKind editor;
};

// Adds one tab whose navigator and grid share the given dataset, so moving or posting in one shows
// in the other. The name is the suffix of the object names: "Fix" gives tsFix, navFix and gdtvFix.
// Columns appear in the order passed, and callers later address them by that index.
ui::GridTableView* gridPage(QTabWidget* tabs, const QString& name, const QString& title, db::Dataset& lines,
                            std::initializer_list<Column> columns) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("ts") + name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new ui::DbNavigator(page);
    navigator->setObjectName(QStringLiteral("nav") + name);
    navigator->setDataset(&lines);
    layout->addWidget(navigator);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setObjectName(QStringLiteral("gdtv") + name);
    view->setDataset(&lines);
    view->setAutoEdit(true);
    for (const Column& c : columns)
        view->addColumn(QString::fromUtf16(c.caption), QString::fromLatin1(c.field), c.width).editor =
            c.editor;
    layout->addWidget(grid, 1);
    tabs->addTab(page, title);
    return view;
}

}  // namespace

TfrmSDSEvaluateParm::TfrmSDSEvaluateParm(QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      qryNKF(this),
      qryFix(this),
      qryRate(this),
      qryOutCar(this),
      qryDef(this),
      qryPlants(this),
      qryMixes(this),
      qryGrades(this) {
    setObjectName(QStringLiteral("frmSDSEvaluateParm"));
    setWindowTitle(QStringLiteral("评估参数设置"));
    resize(760, 480);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcParm = new QTabWidget(pnlClient);
    pgcParm->setObjectName(QStringLiteral("pgcParm"));
    using ui::EditorKind;
    // The order of these gridPage calls sets the tab indexes: 0 mixes, 1 fixed fees, 2 rates, 3
    // borrowed cars, 4 defaults. A new or moved tab needs the same change in pgcParmChange.
    // Columns set to Combo or LookupCombo stay without entries until FormShow fills them by column
    // index.
    gdtvNKF = gridPage(pgcParm, QStringLiteral("NKF"), QStringLiteral("盈利评估配比设置"), qryNKF,
                       {{u"砼标号", "tbh", 80, EditorKind::Combo},
                        {u"混凝土编号", "hntbh", 100, EditorKind::Text},
                        {u"含矿粉配合比编号", "hkfpb", 130, EditorKind::Combo},
                        {u"无矿粉配合比编号", "wkfpb", 130, EditorKind::Combo}});
    gdtvFix = gridPage(pgcParm, QStringLiteral("Fix"), QStringLiteral("每方固定费用设置"), qryFix,
                       {{u"编号", "idno", 70, EditorKind::Text},
                        {u"项目", "idname", 160, EditorKind::Text},
                        {u"费用", "idvalue", 90, EditorKind::Text}});
    gdtvRate = gridPage(pgcParm, QStringLiteral("Rate"), QStringLiteral("融资利率设置"), qryRate,
                        {{u"编号", "idno", 70, EditorKind::Text},
                         {u"开始日期", "bdate", 90, EditorKind::Text},
                         {u"利率", "idvalue", 90, EditorKind::Text}});
    gdtvOutCar = gridPage(pgcParm, QStringLiteral("OutCar"), QStringLiteral("外借车单价设置"), qryOutCar,
                          {{u"编号", "idno", 70, EditorKind::Text},
                           {u"厂别", "factid", 110, EditorKind::LookupCombo},
                           {u"起用日期", "bdate", 90, EditorKind::Text},
                           {u"外借泵单价", "beng", 90, EditorKind::Text},
                           {u"外借车单价", "car", 90, EditorKind::Text}});
    gdtvDef = gridPage(pgcParm, QStringLiteral("Def"), QStringLiteral("盈利评估默认参数设置"), qryDef,
                       {{u"厂别", "factid", 110, EditorKind::LookupCombo},
                        {u"年月", "yymm", 70, EditorKind::Text},
                        {u"每升行程", "msxc", 80, EditorKind::Text},
                        {u"搅拌车运能", "jbcyn", 80, EditorKind::Text},
                        {u"每方耗油", "mfhy", 80, EditorKind::Text}});
    layout->addWidget(pgcParm);

    const std::pair<db::Dataset*, const char16_t*> tables[] = {{&qryNKF, kNKFSql},
                                                               {&qryFix, kFixSql},
                                                               {&qryRate, kRateSql},
                                                               {&qryOutCar, kOutCarSql},
                                                               {&qryDef, kDefSql}};
    // The tables are only prepared here; nothing is read until a tab is shown.
    for (const auto& [table, sql] : tables) {
        table->setConnection(&core::dm->dbcon);
        table->setSQL(QString::fromUtf16(sql));
    }
    // Defaults of a posted row: a fee without a kind is a fixed fee; a price or default without a
    // company belongs to the login company.
    qryFix.beforePost.add([](db::Dataset& d) {
        // Trimming makes a ctype of blanks count as missing. A kind already set is kept.
        if (d.value(QStringLiteral("ctype")).toString().trimmed().isEmpty())
            d.setValue(QStringLiteral("ctype"), kFixedFee);
    });
    for (db::Dataset* table : {&qryOutCar, &qryDef})
        table->beforePost.add([](db::Dataset& d) {
            // CompID is read when the row is posted, not when the form is built, and only a blank
            // company is replaced.
            if (d.value(QStringLiteral("compid")).toString().trimmed().isEmpty())
                d.setValue(QStringLiteral("compid"), core::dm->CompID);
        });
    // Connected after the tabs exist on purpose: QTabWidget emits currentChanged when its first
    // tab is added, which would have opened qryNKF before it had a connection or SQL.
    connect(pgcParm, &QTabWidget::currentChanged, this,
            [this](int index) { forms::runHandler([this, index] { pgcParmChange(index); }); });
}

// Qt sends a show event each time the form becomes visible again, so loaded_ limits the loading to
// the first one.
void TfrmSDSEvaluateParm::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (loaded_)
        return;
    // Set before FormShow runs, so a failed load is not repeated by the next show event.
    loaded_ = true;
    forms::runHandler([this] { FormShow(); });
}

// Fills the choice lists before any parameter table is opened, so the first rows already find
// their plant names and mixes. The lists are read once per form; a grade or mix added elsewhere
// while the form lives does not appear in them.
void TfrmSDSEvaluateParm::FormShow() {
    core::dm->OpenBizQuery(QString::fromUtf16(kPlantsSql), qryPlants);
    core::dm->OpenBizQuery(QString::fromUtf16(kMixesSql), qryMixes);
    core::dm->OpenBizQuery(QString::fromUtf16(kGradesSql), qryGrades);
    std::vector<std::pair<QVariant, QString>> plants = ui::lookupItems(qryPlants);
    QStringList mixes, grades;
    // A list query that did not open yields an empty list rather than an error.
    for (int r = 0; qryMixes.active() && r < qryMixes.recordCount(); ++r)
        mixes << qryMixes.cell(r, 0).toString();
    for (int r = 0; qryGrades.active() && r < qryGrades.recordCount(); ++r)
        grades << qryGrades.cell(r, 0).toString();
    // The indexes follow the column lists in the constructor: in gdtvNKF 0 is the grade, while 2
    // and 3 are the mixes with and without mineral powder. Inserting a column before them shifts
    // these numbers.
    gdtvNKF->column(0).comboItems = grades;
    gdtvNKF->column(2).comboItems = mixes;
    gdtvNKF->column(3).comboItems = mixes;
    gdtvOutCar->column(1).lookupItems = plants;
    gdtvDef->column(0).lookupItems = plants;
    for (ui::GridTableView* view : {gdtvNKF, gdtvOutCar, gdtvDef}) view->applyColumns();
    // Opens the table of the starting tab, since no tab change has been signalled for it.
    pgcParmChange(pgcParm->currentIndex());
}

// Maps the tab index to its dataset, so the array has to keep the order in which the tabs were
// added. Index 2, for example, gives qryRate.
void TfrmSDSEvaluateParm::pgcParmChange(int index) {
    db::Dataset* tables[] = {&qryNKF, &qryFix, &qryRate, &qryOutCar, &qryDef};
    // Qt reports -1 when no tab is current.
    if (index < 0 || index >= int(std::size(tables)))
        return;
    db::Dataset* table = tables[index];
    // Coming back to a tab rereads its table, so rows changed elsewhere in the meantime show up.
    if (table->active())
        table->refresh();
    else
        table->open();
}

}  // namespace torva::sales
