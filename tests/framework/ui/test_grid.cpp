// The grid over a real query: the row index (sort, group, filter), the cursor both ways, footer
// summaries, in-place editors writing the fields, the new-item row, events, widths, styles,
// merged cells, a banded view's fixed band, the data-aware tree list, and the look of a list: numbers
// right-aligned and columns as wide as their contents.
#include "framework/report/gridprint.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/griddelegate.h"
#include "framework/ui/gridheader.h"
#include "framework/ui/gridparts.h"
#include "framework/ui/numberformat.h"
#include "framework/ui/treeview.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace torva;
using ui::GridTableView;

namespace {

// Seven columns, of which qty and flag hold a null in one row each. The date is eight-digit text
// in a varchar, so a date editor has to write "20260115" here and not a date value.
constexpr char16_t kTable[] =
    uR"(create table VuzDb.t_grid (id integer not null, code varchar(10), name varchar(40), grade varchar(10),
  qty numeric(18,4), flag varchar(1), ddate varchar(8), primary key (id)))";
// The values are picked so that results tell rows apart. The quantities 5, 7, 2.4 and 10 add up to
// 24.4 with row 5 null, C25 and C30 occur twice and C40 once, and flag is null in row 3 alone. A
// changed value here shifts the expected sums, orders and groups in the tests below.
constexpr char16_t kRows[] =
    uR"(insert into t_grid values (1, 'A1', '张三', 'C30', 5, '1', '20260101');
insert into t_grid values (2, 'A2', '李四', 'C25', 7, '0', '20260102');
insert into t_grid values (3, 'A3', '王五', 'C30', 2.4, null, '20260103');
insert into t_grid values (4, 'A4', '安六', 'C25', 10, '1', '20260104');
insert into t_grid values (5, 'A5', '北七', 'C40', null, '0', '20260105');)";
// The order by id fixes the records: the row with id n is the n-th record. Tests name rows by id
// and rely on the unsorted grid showing 1 2 3 4 5.
constexpr char16_t kSelect[] = u"select id, code, name, grade, qty, flag, ddate from t_grid order by id";

// Grid column numbers in the order SetUp adds the columns, which is also the order of the select
// list. The editor test uses the same number to index the dataset's field definitions, so the
// enum, the select and the captions must stay in step.
enum Col { kId, kCode, kName, kGrade, kQty, kFlag, kDate };

// Opens the five rows in a dataset and shows them in a plain grid of seven columns. Tests act on
// the view through the helpers and then compare two things: shown() for what the grid lists and
// id() for where the dataset's cursor stands.
class GridTest : public test::DbTest {
protected:
    // The base class goes first because the connection in dm is used from the next line on. The
    // dataset is already open when the view gets it; LookTest below covers the other order,
    // columns first and rows later.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kTable)));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        q = std::make_unique<db::Dataset>(nullptr, &dm->dbcon);
        q->setSQL(QString::fromUtf16(kSelect));
        EXPECT_DB(q->open());
        grid = std::make_unique<ui::Grid>();
        view = grid->view();
        view->setDataset(q.get());
        const char16_t* captions[] = {u"编号", u"代码", u"名称", u"等级", u"数量", u"标志", u"日期"};
        const char* fields[] = {"id", "code", "name", "grade", "qty", "flag", "ddate"};
        // Columns are added without a width, so they take the default, which the width test below
        // reads as 80 pixels.
        for (int i = 0; i < 7; ++i)
            view->addColumn(QString::fromUtf16(captions[i]), QString::fromLatin1(fields[i]));
        grid->resize(700, 320);
    }
    // Users go before what they use: the view holds a plain pointer to the dataset, and the
    // dataset one to the connection that the base class provides. Another order would leave one of
    // them with a dangling pointer during teardown.
    void TearDown() override {
        grid.reset();
        q.reset();
        DbTest::TearDown();
    }
    // The view's rows: ids of data rows, "[caption : value]" for group rows.
    QStringList shown() const {
        // A data row is turned into its id through recordAt, so the list shows which record stands
        // in each view row whatever the sorting. Grouped by grade with only C30 open it reads [等级
        // : C25], [等级 : C30], 1, 3, [等级 : C40].
        QStringList out;
        for (int r = 0; r < view->viewRowCount(); ++r)
            out << (view->isGroupRow(r) ? QLatin1Char('[') + view->cellText(r, 0) + QLatin1Char(']')
                                        : q->cell(view->recordAt(r), 0).toString());
        return out;
    }
    // Takes a row as the view counts it. Model rows also count the new-item row when that is
    // visible, so modelRowOf does the conversion; without that row both numbers are the same,
    // which is why some tests compare currentIndex().row() with a view row directly.
    QModelIndex at(int viewRow, int column) const {
        return view->model()->index(view->modelRowOf(viewRow), column);
    }
    // Events are processed so that the layout is settled before a test asks for cell rectangles or
    // paints.
    void show() {
        grid->show();
        QApplication::processEvents();
    }
    // Qt reports in buttons() what is still held after the event, so a release carries no button
    // there while a press or double-click carries the left one. The event goes to the viewport,
    // which is where an item view receives its mouse input.
    void mouse(QEvent::Type type, const QPoint& pos) {
        QMouseEvent e(type, pos, view->viewport()->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    // Aims at the middle of the cell as it stands now, so the grid must have been shown and the
    // row must be in sight.
    void click(int viewRow, int column) {
        const QPoint p = view->visualRect(at(viewRow, column)).center();
        mouse(QEvent::MouseButtonPress, p);
        mouse(QEvent::MouseButtonRelease, p);
    }
    // Sent straight to the view, so it arrives whatever window the desktop has made active.
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    // The id of the dataset's current record, read from the dataset and not from the grid, so it
    // proves that the cursor itself moved or stayed.
    QString id() const { return q->value(QStringLiteral("id")).toString(); }

    // Declared before the grid, so that member destruction too would drop the grid first.
    std::unique_ptr<db::Dataset> q;
    std::unique_ptr<ui::Grid> grid;
    GridTableView* view = nullptr;
};

QStringList ids(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list) out << QString::fromUtf8(s);
    return out;
}

// Each case sorts over the result of the one before it. Equal grades must still come out in
// dataset order: C25 gives 2 4 and C30 gives 1 3, ascending as well as descending. A descending
// sort made by reversing the ascending one would give 5 3 1 4 2 and fail.
TEST_F(GridTest, SortsByTypedValuesStablyWithoutMovingTheDataset) {
    struct Case {
        int column;
        Qt::SortOrder order;
        QStringList expected;
    } cases[] = {
        {kQty, Qt::AscendingOrder, ids({"5", "3", "1", "2", "4"})},  // nulls first, 2.4 < 5 < 7 < 10
        {kQty, Qt::DescendingOrder, ids({"4", "2", "1", "3", "5"})},
        {kName, Qt::AscendingOrder, ids({"4", "5", "2", "3", "1"})},   // 安 北 李 王 张
        {kGrade, Qt::AscendingOrder, ids({"2", "4", "1", "3", "5"})},  // equal grades keep their order
        {kGrade, Qt::DescendingOrder, ids({"5", "1", "3", "2", "4"})},
        {kCode, Qt::DescendingOrder, ids({"5", "4", "3", "2", "1"})},
    };
    // Record 2 lands in a different view row from case to case, row 3 for ascending quantity and
    // row 1 for descending. The grid has to move its current row along while the dataset stays
    // put.
    q->locate({QStringLiteral("id")}, {2});
    for (const Case& c : cases) {
        view->sortBy(c.column, c.order);
        EXPECT_EQ(shown(), c.expected) << c.column;
        EXPECT_EQ(id(), QStringLiteral("2")) << "sorting leaves the cursor on its record";
        EXPECT_EQ(view->cellText(view->currentIndex().row(), kId), QStringLiteral("2"));
        // The row header numbers positions, so the top row reads 1 whichever record stands there.
        EXPECT_EQ(view->model()->headerData(0, Qt::Vertical).toInt(), 1);
    }
    view->clearSorting();
    EXPECT_EQ(shown(), ids({"1", "2", "3", "4", "5"}));
}

TEST_F(GridTest, HeaderClicksSortOnlyWhileSortingIsAllowed) {
    show();
    auto clickHeader = [&](int column) {
        QHeaderView* h = view->horizontalHeader();
        // The middle of the section, since a press near its edge would start a resize and not a
        // sort. The viewport position takes any horizontal scrolling into account.
        const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, p, h->viewport()->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(h->viewport(), &e);
        }
    };
    // Sorting is off until a screen allows it, and -1 from sortColumn stands for no sorting.
    clickHeader(kCode);
    EXPECT_EQ(view->sortColumn(), -1);
    // Qt's own setSortingEnabled(true) sorts at once by the header's indicator. Allowing sorting
    // here must leave the rows as they are until the first click.
    view->setSortingAllowed(true);
    EXPECT_EQ(shown(), ids({"1", "2", "3", "4", "5"})) << "allowing sorting keeps the rows";
    clickHeader(kQty);
    EXPECT_EQ(shown(), ids({"5", "3", "1", "2", "4"}));
    // A second click on the same header turns the order round: 5 3 1 2 4 becomes 4 2 1 3 5.
    clickHeader(kQty);
    EXPECT_EQ(shown(), ids({"4", "2", "1", "3", "5"}));
    // Taking the permission away keeps the sort in force and only makes further clicks idle, so
    // the column stays the quantity.
    view->setSortingAllowed(false);
    clickHeader(kName);
    EXPECT_EQ(view->sortColumn(), int(kQty));
}

TEST_F(GridTest, IndicatorNumbersViewPositionsAndScreensMayDrawIt) {
    view->sortBy(kQty, Qt::DescendingOrder);
    std::vector<std::pair<int, QString>> drawn;
    // The handler notes the position and the id of each indicator it is asked to draw. The record
    // is tested first because a negative one belongs to no dataset row and could not be read.
    // Setting done tells the grid that the cell is painted.
    view->onCustomDrawIndicatorCell = [&](GridTableView&, ui::GridIndicatorPaint& cell) {
        drawn.emplace_back(cell.row, cell.record < 0 ? QString() : q->cell(cell.record, 0).toString());
        cell.painter->fillRect(cell.rect, Qt::white);
        cell.done = true;
    };
    show();
    view->grab();
    // Showing and grabbing can each paint, so a row may be noted more than once. The checks
    // therefore ask for at least five entries and then sort and remove duplicates before
    // comparing.
    ASSERT_GE(drawn.size(), 5u);
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], std::make_pair(0, QStringLiteral("4")));  // the first row shown is number 1
    EXPECT_EQ(drawn[4], std::make_pair(4, QStringLiteral("5")));
    for (int r = 0; r < 5; ++r) EXPECT_EQ(view->model()->headerData(r, Qt::Vertical).toInt(), r + 1);
}

TEST_F(GridTest, CurrentRowAndDatasetFollowEachOtherAndRefusedRecordsArePassedOver) {
    view->sortBy(kQty, Qt::AscendingOrder);  // 5 3 1 2 4
    q->locate({QStringLiteral("id")}, {2});
    EXPECT_EQ(view->cellText(view->currentIndex().row(), kId), QStringLiteral("2"));
    // The other direction: making view row 0 current moves the dataset to the record shown there,
    // id 5, although that is the last record of the query.
    view->setCurrentIndex(at(0, kName));
    EXPECT_EQ(id(), QStringLiteral("5"));

    // The callback gets a record number, not a view row. Sorted by quantity the refused record 3
    // stands in view row 1, between 5 and 1.
    view->canFocusRecord = [this](int record) { return q->cell(record, 0).toString() != QLatin1String("3"); };
    show();
    view->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(id(), QStringLiteral("1")) << "the refused record 3 is passed over";
    key(Qt::Key_Up);
    EXPECT_EQ(id(), QStringLiteral("5"));
    // View row 1 holds the refused record. The click must change neither the grid's row nor the
    // dataset's.
    click(1, kName);
    EXPECT_EQ(id(), QStringLiteral("5")) << "a click on a refused record leaves the focus";
    click(3, kName);
    EXPECT_EQ(id(), QStringLiteral("2"));
    // Row 1 is the refused record again, this time reached by selecting the row and not by making
    // a cell current. The cursor stays on record 2, and the grid's current row must still match
    // it.
    view->selectRow(1);  // what a click on the row indicator does
    EXPECT_EQ(id(), QStringLiteral("2"));
    EXPECT_EQ(view->cellText(view->currentIndex().row(), kId), QStringLiteral("2"));
}

// A refusal shows its own text, a database error "产生异常:" + the server's message, as the screens'
// handlers show them.
TEST_F(GridTest, RefusedPostKeepsTheDatasetRowAndTellsTheUser) {
    // The handler throws a refusal on the first pass and a database error on the second. The loop
    // flips the flag at its end, so the expected texts have to stay in that order.
    bool refuse = true;
    q->beforePost.add([&](db::Dataset&) {
        if (refuse)
            throw db::RefusedError(QStringLiteral("红色部分为必输项，不能为空"));
        throw db::DbError(QStringLiteral("违反唯一约束"));
    });
    for (const QString& shown :
         {QStringLiteral("红色部分为必输项，不能为空"), QStringLiteral("产生异常:违反唯一约束")}) {
        // Drops the message of the pass before, so that the list compared below holds exactly one
        // text.
        user->clear();
        q->edit();
        q->setValue(QStringLiteral("name"), QStringLiteral("改"));
        // Moving to another row makes the dataset post its open edit first. The handler throws, so
        // the move fails as a whole: the dataset stays on record 1 and the grid's current row goes
        // back to 0.
        view->setCurrentIndex(at(3, kName));
        EXPECT_EQ(id(), QStringLiteral("1"));
        EXPECT_EQ(view->currentIndex().row(), 0);
        EXPECT_EQ(user->texts(), QStringList{shown});
        // The refused edit is still open; cancelling it lets the second pass begin with a fresh
        // one.
        q->cancel();
        refuse = false;
    }
}

TEST_F(GridTest, EventsCarryTheRecordAndAKeyHandlerCanStopAKey) {
    view->sortBy(kQty, Qt::DescendingOrder);  // 4 2 1 3 5
    show();
    std::vector<std::pair<int, int>> clicked, doubled;
    // The signals carry the record number, not the view row, so a handler can read the dataset
    // with it however the grid is sorted.
    QObject::connect(view, &GridTableView::cellClicked, view,
                     [&](int r, int c) { clicked.emplace_back(r, c); });
    QObject::connect(view, &GridTableView::cellDoubleClicked, view,
                     [&](int r, int c) { doubled.emplace_back(r, c); });
    click(1, kCode);
    const QPoint p = view->visualRect(at(1, kCode)).center();
    // A press comes before the double-click as it does from Qt. These events may report further
    // clicks, which is why only the first entry of clicked is read, while the double-click itself
    // must be reported exactly once.
    mouse(QEvent::MouseButtonPress, p);
    mouse(QEvent::MouseButtonDblClick, p);
    mouse(QEvent::MouseButtonRelease, p);
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(q->cell(clicked[0].first, 0).toString(), QStringLiteral("2"));
    EXPECT_EQ(clicked[0].second, int(kCode));
    ASSERT_EQ(doubled.size(), 1u);
    EXPECT_EQ(q->cell(doubled[0].first, 0).toString(), QStringLiteral("2"));

    std::vector<int> keys;
    // A new Qt event already has its accepted flag set. The grid therefore has to tell a handler's
    // accept from that initial state, or Key_Up, which this handler does not accept, would never
    // reach the grid's own handling.
    QObject::connect(view, &GridTableView::keyPressed, view, [&](QKeyEvent* e) {
        keys.push_back(e->key());
        if (e->key() == Qt::Key_Down)
            e->accept();
    });
    // Unhandled, Down would go from record 2 to record 1 in the order 4 2 1 3 5. Up then moves
    // from 2 to 4, and both keys have been reported to the handler.
    key(Qt::Key_Down);
    EXPECT_EQ(id(), QStringLiteral("2")) << "an accepted key is not handled by the grid";
    key(Qt::Key_Up);
    EXPECT_EQ(id(), QStringLiteral("4"));
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Up}));
}

TEST_F(GridTest, GroupsExpandCollapseAndOpenForTheDatasetsRecord) {
    int changes = 0;
    QObject::connect(view, &GridTableView::groupingChanged, view, [&] { ++changes; });
    // Grouping starts with the groups closed, so the three group rows are all that is listed. They
    // are ordered by the grade, not by first appearance, which would put C30 on top.
    view->groupBy(kGrade);
    EXPECT_EQ(shown(), QStringList({QStringLiteral("[等级 : C25]"), QStringLiteral("[等级 : C30]"),
                                    QStringLiteral("[等级 : C40]")}));
    EXPECT_TRUE(view->isGrouped());
    // The number of grouped columns can also be read as a Qt property of the view, so code that
    // knows it only as a QObject can ask for it.
    EXPECT_EQ(view->property("groupedColumns").toInt(), 1);
    EXPECT_TRUE(view->isColumnHidden(kGrade)) << "a grouped column moves into the group box";
    EXPECT_EQ(changes, 1);

    // View row 1 is the C30 group. Opening it puts records 1 and 3 beneath it and moves C40 from
    // row 2 to row 4, so a view row must not be kept across an expansion.
    view->setRowExpanded(1, true);
    EXPECT_EQ(shown(),
              QStringList({QStringLiteral("[等级 : C25]"), QStringLiteral("[等级 : C30]"),
                           QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("[等级 : C40]")}));
    // With every group closed the located record has no row of its own. The grid must open its
    // group, C40, so that the current row can follow the dataset.
    view->fullCollapse();
    q->locate({QStringLiteral("id")}, {5});
    EXPECT_EQ(shown().last(), QStringLiteral("5")) << "the record's group opens";
    EXPECT_EQ(view->recordAt(view->currentIndex().row()), q->recNo());

    // The two orders are independent: the groups go by grade, descending, and the rows inside a
    // group by quantity, descending. That gives 10 before 7 in C25 and 5 before 2.4 in C30.
    view->sortBy(kQty, Qt::DescendingOrder);
    view->setGroupOrder(kGrade, Qt::DescendingOrder);
    view->fullExpand();
    EXPECT_EQ(shown(),
              QStringList({QStringLiteral("[等级 : C40]"), QStringLiteral("5"),
                           QStringLiteral("[等级 : C30]"), QStringLiteral("1"), QStringLiteral("3"),
                           QStringLiteral("[等级 : C25]"), QStringLiteral("4"), QStringLiteral("2")}));
    // Eight is three group rows plus five data rows, so a group that closed during the refresh
    // would show as a smaller number.
    q->refresh();
    EXPECT_EQ(shown().size(), 8) << "a refresh keeps grouping, order and expanded groups";

    // The flag becomes a second level inside the grades. The first grade is still C40, whose
    // single record 5 has flag 0, so view row 1 is the nested group 标志 : 0.
    view->groupBy(kFlag);
    view->fullExpand();
    EXPECT_EQ(view->groupLevel(0), 0);
    EXPECT_EQ(view->groupLevel(1), 1);
    EXPECT_EQ(view->cellText(1, 0), QStringLiteral("标志 : 0"));
    // Ungrouping brings the grade column back and leaves the quantity sort in force, so the rows
    // read 4 2 1 3 5 and not the dataset order.
    view->clearGrouping();
    EXPECT_FALSE(view->isColumnHidden(kGrade));
    EXPECT_EQ(shown(), ids({"4", "2", "1", "3", "5"}));
}

TEST_F(GridTest, HeadersDroppedOnTheGroupBoxGroupAndGroupsDroppedOnTheHeadersUngroup) {
    show();
    ui::GridGroupBox* box = grid->groupBox();
    EXPECT_TRUE(box->isHidden());
    view->setGroupBoxVisible(true);
    EXPECT_FALSE(box->isHidden());
    // Plays a drag by hand. Qt delivers a drop only to a widget that accepted the drag, so a
    // refused enter event ends it here with false; otherwise the answer is whether the drop itself
    // was accepted.
    auto drop = [](QWidget* target, const char* mime, const QByteArray& data, const QPoint& pos) {
        QMimeData payload;
        payload.setData(QString::fromLatin1(mime), data);
        QDragEnterEvent enter(pos, Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(pos), Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    };
    // Ten pixels from the left edge, so a later drop at the same point falls in front of a group
    // that is already there.
    const QPoint inside(10, box->height() / 2);
    EXPECT_FALSE(drop(box, ui::kGridColumnMime, ui::gridDragData(view, kGrade), inside))
        << "grouping is not allowed yet";
    view->setGroupingAllowed(true);
    // A second view without dataset or columns. The drag data names its view, so the box can tell
    // a foreign column from its own even when the column number is valid in both.
    GridTableView other;
    EXPECT_FALSE(drop(box, ui::kGridColumnMime, ui::gridDragData(&other, kGrade), inside))
        << "another grid's column";
    EXPECT_TRUE(drop(box, ui::kGridColumnMime, ui::gridDragData(view, kGrade), inside));
    EXPECT_EQ(view->groupedColumns(), QList<int>{kGrade});
    // The order in the box is the nesting order: the flag dropped ahead of the grade becomes the
    // outer group, and the list reads flag, grade.
    EXPECT_TRUE(drop(box, ui::kGridColumnMime, ui::gridDragData(view, kFlag), inside));
    EXPECT_EQ(view->groupedColumns(), (QList<int>{kFlag, kGrade})) << "dropped before the first group";
    // The opposite way: a group carried under the other MIME type and dropped on the column
    // headers leaves the grouping, and the grade stays the only group.
    EXPECT_TRUE(drop(view->horizontalHeader()->viewport(), ui::kGridGroupMime, ui::gridDragData(view, kFlag),
                     QPoint(5, 5)));
    EXPECT_EQ(view->groupedColumns(), QList<int>{kGrade});
}

TEST_F(GridTest, FiltersByShownValuesAndTheFilterBoxShowsThem) {
    ui::GridFilterBox* box = grid->filterBox();
    EXPECT_TRUE(box->isHidden());
    // In a filter the list holds shown texts, the next flag selects empty cells and the last one
    // cells that are not empty. Texts of one column are joined by 或 and different columns by 且. In
    // the second case the grades leave 1, 3 and 5, and the empty flag leaves 3.
    struct Case {
        std::vector<std::pair<int, ui::GridFilter>> filters;
        QStringList expected;
        const char16_t* text;
    } cases[] = {
        {{{kGrade, {{QStringLiteral("C30")}}}}, ids({"1", "3"}), u"等级 = C30"},
        {{{kGrade, {{QStringLiteral("C30"), QStringLiteral("C40")}}}, {kFlag, {{}, true}}},
         ids({"3"}),
         u"(等级 = C30 或 等级 = C40) 且 标志 为空"},
        {{{kQty, {{}, false, true}}}, ids({"1", "2", "3", "4"}), u"数量 不为空"},
    };
    for (const Case& c : cases) {
        // Filters are kept per column, so without clearing, the conditions of the previous case
        // would go on counting.
        view->clearFilter();
        for (const auto& [column, f] : c.filters) view->setColumnFilter(column, f);
        EXPECT_EQ(shown(), c.expected) << qUtf8Printable(QString::fromUtf16(c.text));
        EXPECT_EQ(view->filterText(), QString::fromUtf16(c.text));
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(box->lblFilter->text(), QString::fromUtf16(c.text));
    }
    // The last case filters out the empty quantity of record 5. The filter belongs to the view
    // alone, so the dataset can still move to that record, and the grid then has no row to make
    // current.
    q->locate({QStringLiteral("id")}, {5});
    EXPECT_FALSE(view->currentIndex().isValid()) << "a filtered-out record leaves no row current";
    // The tick suspends the filter without forgetting it: five rows while it is off, four again
    // when it is set, with no condition entered anew.
    box->chkActive->setChecked(false);
    EXPECT_EQ(shown().size(), 5) << "an unticked filter shows every row";
    EXPECT_EQ(view->cellText(view->currentIndex().row(), kId), QStringLiteral("5"));
    box->chkActive->setChecked(true);
    EXPECT_EQ(shown().size(), 4);
    // The button removes the conditions themselves, so the box has nothing left to show and hides.
    box->btnClear->click();
    EXPECT_EQ(shown().size(), 5);
    EXPECT_TRUE(box->isHidden());
}

TEST_F(GridTest, FilterDropDownListsTheColumnsValuesAndFiltersByTheTickedOnes) {
    view->setFilteringAllowed(true);
    show();
    view->showFilterPopup(kGrade);
    // The popup is looked up among the view's children, and it stays open without blocking, so the
    // test can work its list directly.
    auto* popup = view->findChild<ui::GridFilterPopup*>();
    ASSERT_TRUE(popup);
    QStringList items;
    // Rows 0 to 2 are the fixed entries for all, empty and not empty, and the column's distinct
    // values follow in order. The row numbers 3 for C25 and 5 for C40 used below rest on this.
    for (int i = 0; i < popup->lstValues->count(); ++i) items << popup->lstValues->item(i)->text();
    EXPECT_EQ(items,
              QStringList({QStringLiteral("(全部)"), QStringLiteral("(空白)"), QStringLiteral("(非空白)"),
                           QStringLiteral("C25"), QStringLiteral("C30"), QStringLiteral("C40")}));
    EXPECT_EQ(popup->lstValues->item(0)->checkState(), Qt::Checked);
    popup->lstValues->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(popup->lstValues->item(0)->checkState(), Qt::Unchecked) << "a value unticks (全部)";
    // Two ticked values are alternatives: C25 gives records 2 and 4, C40 gives 5.
    popup->lstValues->item(5)->setCheckState(Qt::Checked);
    popup->btnOK->click();
    EXPECT_EQ(shown(), ids({"2", "4", "5"}));
    // Carries out pending deleteLater calls, which a plain processEvents leaves waiting at this
    // level. Otherwise the closed popup could still be a child of the view, and the next findChild
    // might return it and not the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    view->showFilterPopup(kGrade);
    popup = view->findChild<ui::GridFilterPopup*>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->lstValues->item(3)->checkState(), Qt::Checked) << "the list shows the filter";
    // Ticking the entry for all and confirming removes the filter, so the view no longer counts as
    // filtered.
    popup->lstValues->item(0)->setCheckState(Qt::Checked);
    popup->btnOK->click();
    EXPECT_FALSE(view->isFiltered());
}

TEST_F(GridTest, FooterSummariesCoverTheFilteredRowsAndFollowEdits) {
    // Nulls are left out of a summary. The average divides by the four quantities present, 24.4 /
    // 4 = 6.10, not by five rows; the flag counts 4 for the same reason and the code 5. Without a
    // display format the sum shows its own decimals and the average two.
    struct Case {
        int column;
        ui::SummaryKind kind;
        const char* text;
    } cases[] = {
        {kQty, ui::SummaryKind::Sum, "24.4"}, {kQty, ui::SummaryKind::Average, "6.10"},
        {kQty, ui::SummaryKind::Count, "4"},  {kFlag, ui::SummaryKind::Count, "4"},
        {kCode, ui::SummaryKind::Count, "5"}, {kId, ui::SummaryKind::Sum, "15"},
        {kName, ui::SummaryKind::None, ""},
    };
    for (const Case& c : cases) {
        view->setSummary(c.column, c.kind);
        EXPECT_EQ(view->summaryText(c.column), QString::fromLatin1(c.text)) << c.column << int(c.kind);
    }
    view->setSummary(kQty, ui::SummaryKind::Sum);
    // The column's display format applies to its summary as well as to its cells, so 24.4 becomes
    // 24.40.
    view->column(kQty).displayFormat = QStringLiteral("#,##0.00");
    EXPECT_EQ(view->summaryText(kQty), QStringLiteral("24.40"));
    // Only the rows that pass the filter count: records 1 and 3 give 5 + 2.4 = 7.4.
    view->setColumnFilter(kGrade, {{QStringLiteral("C30")}});
    EXPECT_DOUBLE_EQ(view->summaryValue(kQty).toDouble(), 7.4);
    view->clearFilter();
    // The current record is 1, so its 5 is replaced by 1005 before anything is posted: 24.4 - 5 +
    // 1005 = 1024.4.
    q->edit();
    q->setValue(QStringLiteral("qty"), 1005);
    EXPECT_EQ(view->summaryText(kQty), QStringLiteral("1,024.40")) << "the row being edited counts";
    q->cancel();

    // Setting summaries does not bring up the footer by itself; a screen has to ask for it.
    EXPECT_TRUE(grid->footer()->isHidden());
    view->setFooterVisible(true);
    EXPECT_FALSE(grid->footer()->isHidden());
    // Names are matched without regard to case or surrounding blanks. An unknown name such as max
    // gives no summary and raises no error.
    for (const auto& [name, kind] :
         std::vector<std::pair<const char*, ui::SummaryKind>>{{"sum", ui::SummaryKind::Sum},
                                                              {" AVG ", ui::SummaryKind::Average},
                                                              {"cnt", ui::SummaryKind::Count},
                                                              {"no", ui::SummaryKind::None},
                                                              {"", ui::SummaryKind::None},
                                                              {"max", ui::SummaryKind::None}})
        EXPECT_EQ(ui::summaryKindOf(QString::fromLatin1(name)), kind) << name;
}

TEST_F(GridTest, InPlaceEditorsWriteTheirFieldsInTheFieldsShape) {
    view->column(kGrade).comboItems = {QStringLiteral("C25"), QStringLiteral("C30"), QStringLiteral("C35")};
    show();
    // Each case opens one kind of editor, changes it through its own widget type and names the
    // text the field must then hold. A null pointer for stored means that an emptied editor must
    // write null and not an empty string.
    struct Case {
        int column;
        ui::EditorKind kind;
        std::function<void(QWidget*)> type;
        const char* stored;
    } cases[] = {
        {kName, ui::EditorKind::Text,
         [](QWidget* w) { qobject_cast<QLineEdit*>(w)->setText(QStringLiteral("赵八")); }, "赵八"},
        {kGrade, ui::EditorKind::Combo,
         [](QWidget* w) { qobject_cast<QComboBox*>(w)->setCurrentText(QStringLiteral("C35")); }, "C35"},
        {kDate, ui::EditorKind::Date,
         [](QWidget* w) {
             // The editor works with a date value, but the field is eight-character text, so the
             // value written must be 20260115.
             qobject_cast<ui::DateEdit*>(w)->setValue(QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
         },
         "20260115"},
        {kQty, ui::EditorKind::Spin, [](QWidget* w) { qobject_cast<QDoubleSpinBox*>(w)->setValue(8.5); },
         "8.5"},
        {kCode, ui::EditorKind::ButtonEdit,
         [](QWidget* w) { w->findChild<QLineEdit*>()->setText(QStringLiteral("B9")); }, "B9"},
        {kName, ui::EditorKind::Text, [](QWidget* w) { qobject_cast<QLineEdit*>(w)->clear(); }, nullptr},
    };
    for (const Case& c : cases) {
        view->column(c.column).editor = c.kind;
        // View row 1 is record 2, a row other than the one the loop returns to at its end, so that
        // every pass enters its cell anew.
        const QModelIndex index = at(1, c.column);
        view->setCurrentIndex(index);
        view->edit(index);
        QWidget* editor = view->indexWidget(index);
        ASSERT_TRUE(editor) << c.column;
        c.type(editor);
        // Writes the editor's value into the field but does not post the record. The dataset is
        // read next, and the cancel below takes the change back so that the cases do not affect
        // one another.
        view->postEditor();
        EXPECT_EQ(q->value(q->fieldDefs()[size_t(c.column)].name).toString(), QString::fromUtf8(c.stored))
            << c.column;
        // Needed beside the text comparison because a null value and an empty string both read as
        // empty text.
        EXPECT_EQ(q->value(q->fieldDefs()[size_t(c.column)].name).isNull(), c.stored == nullptr) << c.column;
        q->cancel();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);  // leaves the editor unsaved
        QApplication::sendEvent(editor, &escape);
        // Leaves the row so that the next case starts with a real change of the current cell, also
        // when it edits the same column.
        view->setCurrentIndex(at(0, kId));
    }
    // None of the edits above may have led to a message to the user.
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(GridTest, LookupCheckAndButtonColumns) {
    show();
    ui::GridColumn& grade = view->column(kGrade);
    grade.editor = ui::EditorKind::LookupCombo;
    // Pairs of the stored value and the text shown for it. The cell displays the text, sorting
    // goes by it, and the field keeps the stored code.
    grade.lookupItems = {{QStringLiteral("C25"), QStringLiteral("二十五")},
                         {QStringLiteral("C30"), QStringLiteral("三十")},
                         {QStringLiteral("C40"), QStringLiteral("四十")}};
    EXPECT_EQ(view->displayText(0, kGrade), QStringLiteral("三十"));
    view->sortBy(kGrade, Qt::AscendingOrder);  // by the shown text: 二十五 三十 四十 (er san si)
    EXPECT_EQ(shown(), ids({"2", "4", "1", "3", "5"}));
    view->clearSorting();
    const QModelIndex index = at(0, kGrade);
    view->setCurrentIndex(index);
    view->edit(index);
    auto* combo = qobject_cast<QComboBox*>(view->indexWidget(index));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentText(), QStringLiteral("三十"));
    // Entry 2 is the third pair, so the combo shows 四十 while the field receives C40.
    combo->setCurrentIndex(2);
    view->postEditor();
    EXPECT_EQ(q->value(QStringLiteral("grade")).toString(), QStringLiteral("C40"));
    EXPECT_DB(q->post());

    view->column(kFlag).editor = ui::EditorKind::Check;
    // One click on a check cell changes the value at once and puts the dataset into edit mode
    // without opening an editor; posting stays with the caller.
    click(0, kFlag);
    EXPECT_EQ(q->value(QStringLiteral("flag")).toString(), QStringLiteral("0")) << "ticked '1' becomes '0'";
    click(0, kFlag);
    EXPECT_EQ(q->value(QStringLiteral("flag")).toString(), QStringLiteral("1"));
    EXPECT_DB(q->post());
    // The record was posted just before, so the dataset is browsing. With automatic editing off
    // the click may not start an edit.
    view->setAutoEdit(false);
    click(0, kFlag);
    EXPECT_FALSE(q->editing()) << "without automatic edit a tick does nothing";
    view->setAutoEdit(true);

    view->column(kCode).editor = ui::EditorKind::ButtonEdit;
    std::vector<std::pair<int, int>> asked;
    // The handler writes the field while the cell's editor is open. The editor has to take over
    // the new value, or its old text would overwrite PICK when it closes.
    QObject::connect(view, &GridTableView::editButtonClicked, view, [&](int record, int column) {
        asked.emplace_back(record, column);
        q->edit();
        q->setValue(QStringLiteral("code"), QStringLiteral("PICK"));  // what a pick dialog does
    });
    const QModelIndex code = at(0, kCode);
    view->setCurrentIndex(code);
    view->edit(code);
    QWidget* editor = view->indexWidget(code);
    ASSERT_TRUE(editor);
    // The button is found by its object name, so renaming it in the editor breaks this lookup.
    editor->findChild<QToolButton*>(QStringLiteral("btnEdit"))->click();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, kCode}}));
    EXPECT_EQ(editor->findChild<QLineEdit*>()->text(), QStringLiteral("PICK"));

    // A read-only column loses the editable flag in the model itself, so the view does not open an
    // editor there; the other columns keep theirs.
    view->column(kId).readOnly = true;
    EXPECT_FALSE(view->model()->flags(at(0, kId)) & Qt::ItemIsEditable);
    EXPECT_TRUE(view->model()->flags(at(0, kName)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, UnchangedEditorsEditNothingAndTypedTextIsSavedWithThePost) {
    show();
    const QModelIndex name = at(2, kName);
    view->setCurrentIndex(name);
    view->edit(name);
    ASSERT_TRUE(view->indexWidget(name));
    // The editor holds the text it was opened with. Writing it back regardless would put the
    // record into edit mode each time someone merely passes through the cell.
    view->postEditor();
    EXPECT_FALSE(q->editing()) << "walking through a cell leaves the record alone";

    q->edit();
    // The text is set while the editor stays open and nothing commits it. The post has to fetch it
    // from the editor, and the check reads the database rather than the dataset to show that it
    // arrived there.
    qobject_cast<QLineEdit*>(view->indexWidget(name))->setText(QStringLiteral("还在输入"));
    EXPECT_DB(q->post());  // the save button takes no focus: the editor's text must still be saved
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select name from t_grid where id = 3")).toString(),
              QStringLiteral("还在输入"));
}

TEST_F(GridTest, RefusedEditIsShownAndChangesNothing) {
    // The handler throws before the edit begins. The model catches it, shows the text and returns
    // false, so the exception does not travel on into Qt. The text is expected here without the
    // prefix that a failed post gets.
    q->beforeEdit.add([](db::Dataset&) { throw db::DbError(QStringLiteral("单据已审核，不能修改！")); });
    EXPECT_FALSE(view->model()->setData(at(0, kName), QStringLiteral("改"), Qt::EditRole));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("单据已审核，不能修改！")});
    EXPECT_EQ(q->value(QStringLiteral("name")).toString(), QStringLiteral("张三"));
}

TEST_F(GridTest, NewItemRowAppendsAndTheRowJoinsTheListWhenPosted) {
    view->sortBy(kQty, Qt::DescendingOrder);
    view->setNewItemRowVisible(true);
    QAbstractItemModel* m = view->model();
    // The model counts the new-item row and the view's own count does not, hence 6 and 5. That row
    // is model row 0 with an asterisk in its header, and the numbering of the data rows starts at
    // model row 1.
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(view->viewRowCount(), 5);
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
    EXPECT_EQ(m->headerData(1, Qt::Vertical).toInt(), 1);

    // Writing into the empty row is enough to start an insert in the dataset; no separate append
    // is needed.
    EXPECT_TRUE(m->setData(m->index(0, kName), QStringLiteral("新行"), Qt::EditRole));
    EXPECT_EQ(q->state(), db::Dataset::State::Insert);
    EXPECT_EQ(view->viewRowCount(), 5) << "the new row stays in the new-item row while typed";
    EXPECT_EQ(m->index(0, kName).data().toString(), QStringLiteral("新行"));
    EXPECT_EQ(view->currentIndex().row(), 0);
    // The id is the primary key and may not be null, so the post below needs it.
    EXPECT_TRUE(m->setData(m->index(0, kId), 6, Qt::EditRole));
    EXPECT_DB(q->post());
    // The new row has no quantity. In descending order nulls stand last, and among equals the
    // dataset order holds, so 6 follows 5.
    EXPECT_EQ(shown(), ids({"4", "2", "1", "3", "5", "6"}));
    EXPECT_TRUE(m->index(0, kName).data().toString().isEmpty());
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select name from t_grid where id = 6")).toString(),
              QStringLiteral("新行"));

    // The same start again, but cancelled: no record may remain in the dataset, no row in the list
    // and no text in the new-item row.
    EXPECT_TRUE(m->setData(m->index(0, kName), QStringLiteral("不要"), Qt::EditRole));
    q->cancel();
    EXPECT_EQ(q->recordCount(), 6);
    EXPECT_EQ(shown().size(), 6);
    EXPECT_TRUE(m->index(0, kName).data().toString().isEmpty());
}

TEST_F(GridTest, DownOnTheLastRowAppendsWhereTheScreenAllowsIt) {
    show();
    view->setFocus();
    view->setCurrentIndex(at(4, kName));
    // On the last row Down does nothing until appending is allowed, so a user does not create
    // records by holding the key.
    key(Qt::Key_Down);
    EXPECT_FALSE(q->editing());
    view->setAppendingAllowed(true);
    key(Qt::Key_Down);
    EXPECT_EQ(q->state(), db::Dataset::State::Insert);
    // No new-item row is visible here, so the inserted record appears in the list at once, as view
    // row 5, and cancelling takes it out again.
    EXPECT_EQ(view->viewRowCount(), 6);
    EXPECT_EQ(view->currentIndex().row(), 5);
    q->cancel();
    EXPECT_EQ(view->viewRowCount(), 5);
}

TEST_F(GridTest, DraggedWidthsAreSavedAndAutoWidthSharesTheViewInProportion) {
    show();
    // Resizing the header section stands for the drag. The view has to record the new width with
    // its column, which columnWidthOf returns, while columnWidth is what the table currently uses
    // on screen.
    view->horizontalHeader()->resizeSection(kName, 150);  // as the user drags it
    EXPECT_EQ(view->columnWidthOf(kName), 150);
    dm->SaveColWidths(*view, QStringLiteral("表格测试"));
    // Widths are stored per layout name and column caption, so changing a caption loses the width
    // saved for it.
    EXPECT_EQ(
        dm->dbcon
            .scalar(QStringLiteral("select colWidth from Sys_ColumnWidth where frmname = '表格测试' and "
                                   "colName = '名称'"))
            .toInt(),
        150);
    view->column(kFlag).visible = false;
    // Changes made directly to a column take effect on the table with applyColumns.
    view->applyColumns();
    EXPECT_EQ(view->columnWidthOf(kFlag), 80) << "hiding keeps the width";

    view->setAutoWidth(true);
    QApplication::processEvents();
    // The visible columns must fill the viewport to the pixel, without a gap or a scroll bar.
    // Hidden ones are skipped in the sum.
    const int available = view->viewport()->width();
    int total = 0;
    for (int c = 0; c < view->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            total += view->columnWidth(c);
    EXPECT_EQ(total, available);
    // Widths are whole pixels, so the ratio 150 / 80 = 1.875 can be met only approximately.
    EXPECT_NEAR(double(view->columnWidth(kName)) / view->columnWidth(kCode), 150.0 / 80, 0.1);
    // The share has to be worked out again when the grid is resized, not just when the option is
    // switched on.
    grid->resize(900, 320);
    QApplication::processEvents();
    EXPECT_EQ(view->horizontalHeader()->length(), view->viewport()->width());
}

TEST_F(GridTest, HeadersGrowForWrappedCaptionsAndBands) {
    show();
    QHeaderView* header = view->horizontalHeader();
    const int plain = header->height();
    EXPECT_GE(plain, 24);
    view->column(kName).caption = QStringLiteral("一个很长很长很长很长的栏位名称需要换行显示");
    // Sixty pixels are too few for the caption on one line, so it wraps and the header needs more
    // height than before.
    view->setColumnWidthOf(kName, 60);
    view->applyColumns();
    QApplication::processEvents();
    EXPECT_GT(header->height(), plain);

    // Never shown, since the header's size hint is enough here. The hint is taken twice, before
    // and after the band names are set, and the difference is the room for the bands.
    ui::GridBandedTableView banded;
    banded.setDataset(q.get());
    banded.addColumn(QStringLiteral("编号"), QStringLiteral("id")).band = 0;
    banded.addColumn(QStringLiteral("数量"), QStringLiteral("qty")).band = 1;
    const int without = banded.horizontalHeader()->sizeHint().height();
    banded.bands = QStringList{QStringLiteral("基本"), QStringLiteral("数量")};
    EXPECT_GT(banded.horizontalHeader()->sizeHint().height(), without);
}

// Pixels of a cell's inside (without its lines) in one colour.
bool plainCell(const QImage& image, const QRect& cell, QColor* colour = nullptr) {
    // The first pixel inside the cell serves as the background, and any pixel that differs means
    // that something is drawn there.
    const QRgb first = image.pixel(cell.left() + 1, cell.top() + 1);
    // The colour is handed out before the scan, so it is valid even when the answer is false; the
    // merge test below uses it that way.
    if (colour)
        *colour = QColor::fromRgb(first);
    // Starts one pixel inside and stops short of the last two, so that grid lines at the edges do
    // not count as content.
    for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
        for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

TEST_F(GridTest, RowsTakeTheStyleSheetColoursAndEqualNeighboursMerge) {
    ui::GridStyleSheet sheet;
    sheet.stycontent.color = 0xFFFFFF;
    sheet.styOdd.color = 0x00FF00;     // green (the sheet holds 0x00BBGGRR)
    sheet.stySelect.color = 0xFF0000;  // blue
    view->setGridStyle(&sheet);
    // The grade order is 2 4 1 3 5, so the runs are view rows 0-1 for C25, 2-3 for C30 and row 4
    // alone.
    view->sortBy(kGrade, Qt::AscendingOrder);  // C25 C25 C30 C30 C40
    // The current cell is the id, and the selection colour is read from the code cell beside it,
    // away from whatever marks the current cell itself.
    view->setCurrentIndex(at(2, kId));
    show();
    const QImage before = view->viewport()->grab().toImage();
    const QRect empty = view->visualRect(at(0, kId)).adjusted(20, 0, 0, 0);  // right of the short id text
    EXPECT_EQ(before.pixelColor(empty.center()), QColor(255, 255, 255));
    EXPECT_EQ(before.pixelColor(view->visualRect(at(1, kId)).adjusted(20, 0, 0, 0).center()),
              QColor(0, 255, 0));
    EXPECT_EQ(before.pixelColor(view->visualRect(at(2, kCode)).adjusted(20, 0, 0, 0).center()),
              QColor(0, 0, 255))
        << "the selected row";
    // Without merging, the second C25 row draws its own text; the same cell must be empty once
    // merging is on.
    EXPECT_FALSE(plainCell(before, view->visualRect(at(1, kGrade))));

    sheet.styOdd.color = sheet.stycontent.color;  // one fill, so a run shows as one cell
    sheet.stySelect.textColor = 0;                // black text on the selected row
    view->setGridStyle(&sheet);
    view->setCellMerging(true);
    const QImage merged = view->viewport()->grab().toImage();
    const QRect first = view->visualRect(at(0, kGrade));
    EXPECT_FALSE(plainCell(merged, first)) << "the run shows its value once";
    EXPECT_TRUE(plainCell(merged, view->visualRect(at(1, kGrade)))) << "C25 again";
    EXPECT_FALSE(plainCell(merged, view->visualRect(at(2, kGrade)))) << "C30 starts a run";
    QColor fill;
    plainCell(merged, view->visualRect(at(1, kGrade)), &fill);
    // Inside a run the line between two rows is left out, so the bottom edge of row 0 shows the
    // fill. Below row 1 the run ends and the line has to be there.
    EXPECT_EQ(merged.pixelColor(first.center().x(), first.bottom()), fill) << "no line inside a run";
    EXPECT_NE(merged.pixelColor(first.center().x(), view->visualRect(at(1, kGrade)).bottom()), fill);
}

TEST_F(GridTest, CustomDrawingMayRecolourOrPaintACell) {
    view->onCustomDrawCell = [this](GridTableView&, ui::GridCellPaint& cell) {
        // Cells of other columns and rows without a record are left to the grid. Reading the
        // dataset with a negative record would make no sense.
        if (cell.column != kName || cell.record < 0)
            return;
        // Two degrees of interference: record 2 only changes the background and the grid still
        // draws the text, while record 3 is painted by the handler and done keeps the grid from
        // drawing over it.
        if (q->cell(cell.record, 0).toInt() == 2)
            cell.background = Qt::red;
        if (q->cell(cell.record, 0).toInt() == 3) {
            cell.painter->fillRect(cell.rect, Qt::black);
            cell.done = true;
        }
    };
    show();
    const QImage image = view->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(view->visualRect(at(1, kName)).topLeft() + QPoint(1, 1)), QColor(Qt::red));
    QColor colour;
    // Wholly black means that the text of record 3 was not drawn on top of the handler's work.
    EXPECT_TRUE(plainCell(image, view->visualRect(at(2, kName)), &colour));
    EXPECT_EQ(colour, QColor(Qt::black));

    // An exception must not leave a Qt paint event, so the grid has to catch it. A message box
    // during painting would cause more painting, hence the message waits for the event loop, and
    // two paints still give one message.
    view->onCustomDrawCell = [](GridTableView&, ui::GridCellPaint&) { throw std::runtime_error("画不出来"); };
    view->viewport()->grab();
    view->viewport()->grab();
    QApplication::processEvents();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("画不出来")}) << "told once, after painting";
}

// A banded view whose first band is fixed: 30 columns of 60 pixels in a 600-pixel grid.
class FixedBandTest : public test::DbTest {
protected:
    // Thirty columns of 60 pixels make 1800, three times the grid's width, so that there is a lot
    // to scroll.
    static constexpr int kColumns = 30;
    static constexpr int kRows = 6;
    void SetUp() override {
        DbTest::SetUp();
        QStringList columns, names;
        for (int c = 0; c < kColumns; ++c) {
            // Field names are padded to two digits, c00 to c29.
            names << QStringLiteral("c%1").arg(c, 2, 10, QLatin1Char('0'));
            columns << names.back() + QStringLiteral(" varchar(12)");
        }
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("create table VuzDb.t_wide (%1)").arg(columns.join(QStringLiteral(", ")))));
        for (int r = 0; r < kRows; ++r) {
            QStringList values;
            // Each cell holds its own row and column, such as 2行15, so a cell painted in the wrong
            // place differs in the pictures.
            for (int c = 0; c < kColumns; ++c) values << QStringLiteral("'%1行%2'").arg(r).arg(c);
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral("insert into t_wide values (%1)").arg(values.join(QStringLiteral(", ")))));
        }
        q = std::make_unique<db::Dataset>(nullptr, &dm->dbcon);
        q->setSQL(QStringLiteral("select * from t_wide order by c00"));
        EXPECT_DB(q->open());
        // The view is created here and handed to the grid. The fixture never deletes it itself and
        // drops just the grid.
        view = new ui::GridBandedTableView;
        grid = std::make_unique<ui::Grid>(view);
        view->setDataset(q.get());
        view->bands = QStringList{QStringLiteral("固定"), QStringLiteral("其余")};
        for (int c = 0; c < kColumns; ++c) {
            ui::GridColumn& column = view->addColumn(QStringLiteral("栏%1").arg(c), names[c], 60);
            // Columns 0 and 1 form the fixed band, 2 x 60 = 120 pixels, and the rest goes into the
            // scrolling one. The count under each column gives the footer something to paint
            // everywhere.
            column.band = c < 2 ? 0 : 1;
            column.summary = ui::SummaryKind::Count;
        }
        view->setFooterVisible(true);
        view->setBandFixed(0);
        grid->resize(600, 300);
        grid->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        grid.reset();
        q.reset();
        DbTest::TearDown();
    }
    // Takes a model row as it is, unlike at() in GridTest, so callers convert view rows first.
    QModelIndex cell(int row, int column) const { return view->model()->index(row, column); }
    // The fixed part of the cells, the headers and the footer, as painted now.
    std::vector<QImage> fixedPart() const {
        // The footer does not begin at the same x as the cells, so the offset between the two
        // within the grid is added before cutting out its part. The header strip is asked for with
        // a height well beyond its own, to include all its lines.
        const int width = view->fixedWidth();
        const int origin = view->viewport()->mapTo(grid.get(), QPoint(0, 0)).x() -
                           grid->footer()->mapTo(grid.get(), QPoint(0, 0)).x();
        return {view->viewport()->grab(QRect(0, 0, width, view->viewport()->height())).toImage(),
                view->horizontalHeader()->viewport()->grab(QRect(0, 0, width, 1000)).toImage(),
                grid->footer()->grab(QRect(origin, 0, width, grid->footer()->height())).toImage()};
    }
    // A move has no button that caused it, so the held button goes into the last argument alone; a
    // drag needs it there to be recognised.
    void mouse(QWidget* on, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, on->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(on, &e);
    }

    std::unique_ptr<db::Dataset> q;
    std::unique_ptr<ui::Grid> grid;
    ui::GridBandedTableView* view = nullptr;
};

TEST_F(FixedBandTest, FixedColumnsStayAtTheLeftWhileTheRestScrollsToTheEnd) {
    // A record other than the first is made current so that the highlighted row is part of the
    // compared pictures.
    q->setRecNo(3);
    QApplication::processEvents();
    const std::vector<QImage> unscrolled = fixedPart();
    EXPECT_EQ(view->fixedWidth(), 120);

    QScrollBar* bar = view->horizontalScrollBar();
    // Without anything to scroll, the comparisons below would hold trivially.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const int row = view->modelRowOf(view->viewRowOf(3));
    EXPECT_EQ(view->visualRect(cell(row, 0)).left(), 0);
    EXPECT_EQ(view->visualRect(cell(row, 1)).left(), view->columnWidth(0));
    EXPECT_EQ(view->columnLeft(1), view->columnWidth(0));
    // The current row's values, headers and counts stand there as before the scroll, with nothing
    // of the scrolled columns showing through.
    const std::vector<QImage> scrolled = fixedPart();
    const char* parts[] = {"cells", "headers", "footer"};
    // Compared pixel by pixel, so a single scrolled column showing through in any of the three
    // parts makes the test fail.
    for (size_t i = 0; i < scrolled.size(); ++i) EXPECT_TRUE(scrolled[i] == unscrolled[i]) << parts[i];
    const QRect last = view->visualRect(cell(row, kColumns - 1));
    // At the end of the scroll the last column must lie wholly between the fixed band and the
    // right edge. The range of the bar has to allow for the 120 pixels the fixed part covers.
    EXPECT_GE(last.left(), view->fixedWidth());
    EXPECT_LE(last.right(), view->viewport()->width() - 1) << "the last column is in sight";
    // Finding a cell by position must know the fixed columns: x = 65 belongs to column 1, although
    // a scrolled column lies at that place in the table's own layout.
    EXPECT_EQ(view->indexAt(QPoint(view->columnWidth(0) + 5, view->visualRect(cell(row, 0)).center().y())),
              cell(row, 1));

    // A click in the fixed part takes that row; an editor of a fixed cell opens where the cell stands.
    const int y = view->visualRect(cell(view->modelRowOf(view->viewRowOf(1)), 0)).center().y();
    mouse(view->viewport(), QEvent::MouseButtonPress, QPoint(10, y), Qt::LeftButton);
    mouse(view->viewport(), QEvent::MouseButtonRelease, QPoint(10, y), Qt::NoButton);
    EXPECT_EQ(q->recNo(), 1);
    // The editor has to be placed by the fixed position, 60 pixels from the left, and not by the
    // scrolled one, which would be outside the viewport.
    view->edit(cell(view->modelRowOf(view->viewRowOf(1)), 1));
    QWidget* editor = view->indexWidget(cell(view->modelRowOf(view->viewRowOf(1)), 1));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->geometry().left(), view->columnWidth(0));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);

    // Moving to a scrolled column brings it into sight beside the fixed part, not beneath it.
    view->scrollTo(cell(row, 2));
    // Column 2 is the first scrolling column. Plain scrolling would put it at x = 0, hidden behind
    // the fixed band, so its left edge must come to 120.
    EXPECT_EQ(view->visualRect(cell(row, 2)).left(), view->fixedWidth());
}

// The fixed column's edge dragged while the view is scrolled widens that column, and a click on
// its header sorts by it; its width is saved and read as every column's.
TEST_F(FixedBandTest, FixedHeadersWidenAndSortTheirColumnsAndTheWidthsAreSaved) {
    QScrollBar* bar = view->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QWidget* header = view->horizontalHeader()->viewport();
    // The last pixel of column 0, where a header takes hold for resizing. Dragged by 40 pixels the
    // column grows from 60 to 100, and the fixed band from 120 to 160.
    const int edge = view->columnWidth(0) - 1;
    mouse(header, QEvent::MouseButtonPress, QPoint(edge, 30), Qt::LeftButton);
    mouse(header, QEvent::MouseMove, QPoint(edge + 40, 30), Qt::LeftButton);
    mouse(header, QEvent::MouseButtonRelease, QPoint(edge + 40, 30), Qt::NoButton);
    EXPECT_EQ(view->columnWidthOf(0), 100);
    EXPECT_EQ(view->columnWidthOf(1), 60);
    EXPECT_EQ(view->fixedWidth(), 160);
    // A click on a fixed header sorts by that column, not by the one scrolled beneath it.
    view->setSortingAllowed(true);
    // Unless the header is scrolled, the click would hit column 1 in any case and prove nothing.
    ASSERT_GT(view->horizontalHeader()->offset(), 0);
    // After the widening, column 1 spans the pixels 100 to 159, so 130 lies inside it and clear of
    // its edges.
    mouse(header, QEvent::MouseButtonPress, QPoint(130, 30), Qt::LeftButton);
    mouse(header, QEvent::MouseButtonRelease, QPoint(130, 30), Qt::NoButton);
    EXPECT_EQ(view->sortColumn(), 1);
    dm->SaveBandedColWidths(*view, QStringLiteral("固定测试"));

    // The width is changed away from the saved value first, so that reading it back has something
    // to restore.
    view->setColumnWidthOf(0, 60);
    dm->ReadBandedColWidths(*view, QStringLiteral("固定测试"));
    EXPECT_EQ(view->columnWidthOf(0), 100);
    QApplication::processEvents();
    EXPECT_EQ(view->visualRect(cell(0, 1)).left(), 100);
}

constexpr char16_t kTreeTable[] =
    uR"(create table VuzDb.t_tree (id varchar(10) not null, parentid varchar(10), name varchar(20),
  memo varchar(20), primary key (id)))";
// Four rows form a proper branch with A on top, B and D beneath it and C under B. X names a parent
// that does not exist, and L1 and L2 name each other, so neither of the two has a root above it.
constexpr char16_t kTreeRows[] =
    uR"(insert into t_tree values ('A', null, '根', '一');
insert into t_tree values ('B', 'A', '甲', '二');
insert into t_tree values ('C', 'B', '乙', '三');
insert into t_tree values ('D', 'A', '丙', '四');
insert into t_tree values ('X', 'Y', '孤', '五');
insert into t_tree values ('L1', 'L2', '环1', '六');
insert into t_tree values ('L2', 'L1', '环2', '七');)";

// Shows the seven rows as a tree linked by id and parentid. The tests compare the whole structure
// as one line of text from outline().
class TreeTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kTreeTable)));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kTreeRows)));
        q = std::make_unique<db::Dataset>(nullptr, &dm->dbcon);
        q->setSQL(QStringLiteral("select id, parentid, name, memo from t_tree order by id"));
        EXPECT_DB(q->open());
        tree = std::make_unique<ui::DbTreeView>();
        tree->setDataset(q.get(), QStringLiteral("id"), QStringLiteral("parentid"), QStringLiteral("name"));
    }
    // The tree lets go of the dataset before the dataset goes, and the dataset before the
    // connection.
    void TearDown() override {
        tree.reset();
        q.reset();
        DbTest::TearDown();
    }
    // Writes a node as its text followed by its children in brackets, and calls itself for each
    // child: 甲 with the child 乙 reads 甲(乙).
    static QString outline(QTreeWidgetItem* item) {
        QString s = item->text(0);
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i) children << outline(item->child(i));
        return children.isEmpty() ? s
                                  : s + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    QString outline() const {
        QStringList top;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) top << outline(tree->topLevelItem(i));
        return top.join(QLatin1Char(' '));
    }
    std::unique_ptr<db::Dataset> q;
    std::unique_ptr<ui::DbTreeView> tree;
};

TEST_F(TreeTest, BuildsTheTreeWithColumnsAndCutsParentLoops) {
    // No row is lost. The loop is cut at 环2, which comes to the top with 环1 beneath it, and the
    // row with the unknown parent stands at the top by itself.
    EXPECT_EQ(outline(), QStringLiteral("根(甲(乙) 丙) 环2(环1) 孤"));
    EXPECT_TRUE(tree->isHeaderHidden());
    tree->setDisplayCaption(QStringLiteral("名称"));
    // The further column shows a field of the same record beside the name, so node C carries 三 as
    // its second text.
    tree->addColumn(QStringLiteral("备注"), QStringLiteral("memo"), 80);
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("备注"));
    EXPECT_EQ(tree->itemForKey(QStringLiteral("C"))->text(1), QStringLiteral("三"));
    EXPECT_TRUE(tree->isTopLevel(tree->itemForKey(QStringLiteral("X"))));
}

TEST_F(TreeTest, CurrentNodeAndDatasetFollowEachOther) {
    q->locate({QStringLiteral("id")}, {QStringLiteral("C")});
    EXPECT_EQ(tree->currentItem(), tree->itemForKey(QStringLiteral("C")));
    tree->setCurrentItem(tree->itemForKey(QStringLiteral("D")));
    EXPECT_EQ(q->value(QStringLiteral("id")).toString(), QStringLiteral("D"));

    q->edit();
    q->setValue(QStringLiteral("name"), QStringLiteral("丙改"));
    // A changed name appears in the node at once, before the post. A changed parent is checked
    // after it, when the node has moved from A to B.
    EXPECT_EQ(tree->itemForKey(QStringLiteral("D"))->text(0), QStringLiteral("丙改"));
    q->setValue(QStringLiteral("parentid"), QStringLiteral("B"));
    EXPECT_DB(q->post());
    EXPECT_EQ(outline(), QStringLiteral("根(甲(乙 丙改)) 环2(环1) 孤")) << "a new parent moves the node";

    tree->itemForKey(QStringLiteral("A"))->setExpanded(true);
    // The appended row has neither id nor parent yet. A also has a null parent, so matching null
    // with null would hang the root under the blank row. It must stand alone at the end, seen as
    // the trailing blank in the outline.
    EXPECT_DB(q->append());
    EXPECT_EQ(outline(), QStringLiteral("根(甲(乙 丙改)) 环2(环1) 孤 "))
        << "a row without key adopts no roots";
    q->setValue(QStringLiteral("id"), QStringLiteral("E"));
    q->setValue(QStringLiteral("parentid"), QStringLiteral("A"));
    q->setValue(QStringLiteral("name"), QStringLiteral("丁"));
    EXPECT_DB(q->post());
    // Reading again rebuilds the nodes, so expansion and current node have to be found again by
    // key. Item pointers taken before a refresh should not be used after it.
    EXPECT_DB(q->refresh());
    EXPECT_EQ(outline(), QStringLiteral("根(甲(乙 丙改) 丁) 环2(环1) 孤"));
    EXPECT_TRUE(tree->itemForKey(QStringLiteral("A"))->isExpanded()) << "expansion survives reading again";
    EXPECT_EQ(tree->currentItem(), tree->itemForKey(QStringLiteral("E")));
}

TEST_F(TreeTest, RefusedPostKeepsTheNodeAndTellsTheUser) {
    q->locate({QStringLiteral("id")}, {QStringLiteral("B")});
    // This handler refuses every post, so the edit can be left only by the cancel at the end.
    q->beforePost.add([](db::Dataset&) { throw db::DbError(QStringLiteral("名称不能为空")); });
    q->edit();
    q->setValue(QStringLiteral("name"), QString());
    // The tree has already been told to go to D when the post fails, so it has to set its current
    // node back to B, where the dataset still stands.
    tree->setCurrentItem(tree->itemForKey(QStringLiteral("D")));
    EXPECT_EQ(q->value(QStringLiteral("id")).toString(), QStringLiteral("B"));
    EXPECT_EQ(tree->currentItem(), tree->itemForKey(QStringLiteral("B")));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("名称不能为空")});
    q->cancel();
}

// A number column of a tree list stands right and a text column left; the first column widens to
// show the deepest node of a branch once the branch opens, and never narrows.
TEST_F(TreeTest, ColumnsAlignByTheirFieldsAndWidenToTheOpenedNodes) {
    // A local dataset declared before the tree that reads it, so the tree is destroyed first.
    db::Dataset sized(nullptr, &dm->dbcon);
    // The computed length gives the result a number column, which the table itself lacks.
    sized.setSQL(
        QStringLiteral("select id, parentid, name, memo, length(name) + 1 as n from t_tree order by id"));
    EXPECT_DB(sized.open());
    ui::DbTreeView t;
    t.setDataset(&sized, QStringLiteral("id"), QStringLiteral("parentid"), QStringLiteral("name"));
    t.setDisplayCaption(QStringLiteral("名称"));
    t.addColumn(QStringLiteral("备注"), QStringLiteral("memo"), 80);
    t.addColumn(QStringLiteral("长度"), QStringLiteral("n"), 80);
    QTreeWidgetItem* deepest = t.itemForKey(QStringLiteral("C"));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(deepest->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Far too narrow for a node three levels deep, so that opening the branches has to widen the
    // column.
    t.setColumnWidth(0, 30);
    t.expandAll();
    // C lies under B and B under A, so its text starts three indentation steps in, and the column
    // must also hold the text itself.
    const int need = 3 * t.indentation() + t.fontMetrics().horizontalAdvance(deepest->text(0));
    EXPECT_GE(t.columnWidth(0), need);
    const int opened = t.columnWidth(0);
    t.collapseAll();
    // Opening only A needs less room than the fully opened tree. The width must stay what it was.
    t.expandItem(t.itemForKey(QStringLiteral("A")));
    EXPECT_EQ(t.columnWidth(0), opened);
}

}  // namespace

TEST_F(GridTest, EightDigitDatesAndSixDigitMonthsShowInTheColumnsDateFormat) {
    db::Dataset texts(nullptr, &dm->dbcon);
    // Six, eight and four digits, all as text, so any formatting comes from the column and not
    // from a date type.
    texts.setSQL(QStringLiteral("select '202610' as m, '20261005' as d, '2026' as y"));
    EXPECT_DB(texts.open());
    ui::Grid g;
    GridTableView* v = g.view();
    v->setDataset(&texts);
    const std::pair<const char*, const char*> columns[] = {
        {"m", "yyyy/MM"}, {"m", "yyyy/MM/dd"}, {"d", "yyyy/MM/dd"}, {"d", "yyyy/MM"}, {"y", "yyyy/MM"}};
    for (const auto& [field, format] : columns)
        v->addColumn(QString::fromLatin1(field), QString::fromLatin1(field)).displayFormat =
            QString::fromLatin1(format);
    // A text is reformatted when it holds what the format asks for. 202610 has no day and stays as
    // it is under yyyy/MM/dd, 20261005 can be cut to its month, and 2026 is too short for either.
    const char* expected[] = {"2026/10", "202610", "2026/10/05", "2026/10", "2026"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(v->displayText(0, c), QString::fromLatin1(expected[c])) << c;
}

// A column table adds its columns in order; a caption finds the first column with exactly that
// caption; one column of a line grid looks its values up in chosen columns of an open list, and a
// closed list gives it none.
TEST_F(GridTest, ColumnTablesCaptionsAndTheLookupOfOneColumn) {
    view->addColumns({{u"代码", u"code", 60}, {u"简称", u"name", 90}});
    // The two new columns come after the seven of the fixture, as 7 and 8. The caption 代码 now
    // exists twice, and the search must return the earlier one, kCode.
    ASSERT_EQ(view->columnCount(), 9);
    EXPECT_EQ(view->column(8).caption, QStringLiteral("简称"));
    EXPECT_EQ(view->column(8).fieldName, QStringLiteral("name"));
    EXPECT_EQ(view->column(8).width, 90);
    EXPECT_EQ(view->columnOfCaption(u"代码"), kCode);
    EXPECT_EQ(view->columnOfCaption(u"简称"), 8);
    // Part of a caption is not a match, and -1 reports that nothing was found.
    EXPECT_EQ(view->columnOfCaption(u"代"), -1);

    db::Dataset list(nullptr, &dm->dbcon);
    list.setSQL(QStringLiteral("select id, code, name from t_grid order by id"));
    // The last two arguments name the list's columns for the stored value and the shown text, here
    // code and name. The list is not open yet, so the column gets no items.
    ui::showLookupItems(list, view, kCode, 1, 2);
    EXPECT_TRUE(view->column(kCode).lookupItems.empty());
    EXPECT_DB(list.open());
    ui::showLookupItems(list, view, kCode, 1, 2);
    // Without column numbers the id is matched and the code shown, so id 2 reads A2.
    ui::showLookupItems(list, view, kId);
    // The caption does not exist, so the column number passed is -1. The call has to leave the
    // view alone and not index a column with it.
    ui::showLookupItems(list, view, view->columnOfCaption(u"没有"));
    view->applyColumns();
    for (int c : {kCode, kId}) EXPECT_EQ(view->column(c).editor, ui::EditorKind::LookupCombo) << c;
    EXPECT_EQ(view->displayText(1, kCode), QStringLiteral("李四"));
    EXPECT_EQ(view->displayText(1, kId), QStringLiteral("A2"));
    EXPECT_EQ(view->displayText(1, kName), QStringLiteral("李四"));
}

namespace {

// A list as a screen lays it out before its first query: a code, an integer, a decimal with a
// display format, a date-time, a grade the screen centres, and a long remark.
class LookTest : public test::DbTest {
protected:
    // These names hide the column numbers of GridTest inside this fixture and its tests: kCode is
    // 0 here and 1 there.
    enum { kCode, kQty, kPrice, kDate, kGrade, kMemo };
    void SetUp() override {
        DbTest::SetUp();
        // The date-time type has a different name on PostgreSQL, so the statement takes it as a
        // parameter.
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("create table VuzDb.t_look (code varchar(20), qty integer, price numeric(18,2), "
                           "ddate %1, grade varchar(10), memo varchar(600))")
                .arg(test::onPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime"))));
        const QString insert = QStringLiteral("insert into t_look values (:c, :q, :p, :d, :g, :m)");
        // This row comes first in the order by code and holds the longest texts, among them a
        // remark of 300 letters that goes far beyond the width limit.
        EXPECT_DB(dm->dbcon.exec(insert, {{QStringLiteral("c"), QStringLiteral("03JS202612001")},
                                          {QStringLiteral("q"), 12},
                                          {QStringLiteral("p"), 1234.5},
                                          {QStringLiteral("d"), QDateTime(QDate(2026, 12, 1), QTime(8, 0))},
                                          {QStringLiteral("g"), QStringLiteral("C30")},
                                          {QStringLiteral("m"), QString(300, QLatin1Char('M'))}}));
        EXPECT_DB(dm->dbcon.exec(insert, {{QStringLiteral("c"), QStringLiteral("A2")},
                                          {QStringLiteral("q"), 3},
                                          {QStringLiteral("p"), 7.25},
                                          {QStringLiteral("d"), QDateTime(QDate(2026, 12, 2), QTime(9, 30))},
                                          {QStringLiteral("g"), QStringLiteral("C25")},
                                          {QStringLiteral("m"), QStringLiteral("短")}}));
    }
    // All grids go before any dataset, since each view points to one of the datasets.
    void TearDown() override {
        grids.clear();
        datasets.clear();
        DbTest::TearDown();
    }
    // A grid over a new, not yet open query of the rows: the code column codeWidth pixels wide, the
    // others width.
    GridTableView* list(int width, int codeWidth) {
        // Held by pointer, so a dataset keeps its address when a later call makes the vector grow.
        datasets.push_back(std::make_unique<db::Dataset>(nullptr, &dm->dbcon));
        db::Dataset* d = datasets.back().get();
        d->setSQL(QStringLiteral("select code, qty, price, ddate, grade, memo from t_look order by code"));
        grids.push_back(std::make_unique<ui::Grid>());
        GridTableView* v = grids.back()->view();
        // The dataset is attached while still closed. The columns thus exist before the first
        // rows, and loading them is what triggers the fitting of the widths.
        v->setDataset(d);
        v->addColumn(QStringLiteral("代码"), QStringLiteral("code"), codeWidth);
        v->addColumn(QStringLiteral("数量"), QStringLiteral("qty"), width);
        v->addColumn(QStringLiteral("单价"), QStringLiteral("price"), width).displayFormat =
            QStringLiteral("#,##0.00");
        v->addColumn(QStringLiteral("日期"), QStringLiteral("ddate"), width).displayFormat =
            QStringLiteral("yyyy-MM-dd");
        // Set by the screen and not derived from the field, so loading must leave it alone.
        v->addColumn(QStringLiteral("等级"), QStringLiteral("grade"), width).alignment = Qt::AlignHCenter;
        v->addColumn(QStringLiteral("备注"), QStringLiteral("memo"), width);
        v->applyColumns();
        grids.back()->resize(1400, 300);
        return v;
    }
    // Opening through the view's own dataset, separate from list(), lets a test read a saved
    // layout before or after the rows arrive.
    static void load(GridTableView* v) { EXPECT_DB(v->dataset()->open()); }

    std::vector<std::unique_ptr<db::Dataset>> datasets;
    std::vector<std::unique_ptr<ui::Grid>> grids;
};

// Where the ink of a text stands in a cell of a picture: left, right or centred.
Qt::Alignment inkSide(const QImage& image, const QRect& cell) {
    const QRgb background = image.pixel(cell.left() + 1, cell.top() + 1);
    // Started the wrong way round, so that a cell without ink leaves right smaller than left and
    // returns no alignment.
    int left = cell.right(), right = cell.left();
    for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
        for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
            if (image.pixel(x, y) != background) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    if (right < left)
        return {};
    // The gaps on both sides decide. Ink from 3 to 40 in a cell from 0 to 99 leaves 3 and 59
    // pixels, so it stands left; gaps that differ by at most 4 pixels count as centred.
    const int before = left - cell.left(), after = cell.right() - right;
    return qAbs(before - after) <= 4 ? Qt::AlignHCenter : before < after ? Qt::AlignLeft : Qt::AlignRight;
}

}  // namespace

// Integer and decimal columns stand right in cells, footer and printout; code and date columns
// left; a column the screen centred stays centred.
TEST_F(LookTest, NumbersStandRightAndAnAlignmentTheScreenSetIsKept) {
    GridTableView* v = list(160, 160);
    load(v);
    // The date column gets no summary, so the footer has no ink to judge there and the loop skips
    // it.
    for (int c : {kCode, kQty, kPrice, kGrade}) v->setSummary(c, ui::SummaryKind::Count);
    v->setFooterVisible(true);
    grids.back()->show();
    QApplication::processEvents();
    const std::pair<int, Qt::Alignment> cases[] = {{kCode, Qt::AlignLeft},
                                                   {kQty, Qt::AlignRight},
                                                   {kPrice, Qt::AlignRight},
                                                   {kDate, Qt::AlignLeft},
                                                   {kGrade, Qt::AlignHCenter}};
    const QImage cells = v->viewport()->grab().toImage();
    ui::GridFooter* footer = grids.back()->footer();
    const QImage sums = footer->grab().toImage();
    report::GridPrintSettings settings;
    const report::RenderedReport printed = report::renderGrid(*v, settings);
    // One page is required because the loop looks for the texts on the first page alone.
    ASSERT_EQ(printed.pages.size(), 1u);
    for (const auto& [column, across] : cases) {
        EXPECT_EQ(Qt::Alignment(v->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
                      Qt::AlignHorizontal_Mask,
                  across)
            << column;
        // The second row: the first is current, its cell framed.
        EXPECT_EQ(inkSide(cells, v->visualRect(v->model()->index(1, column))), across) << column;
        if (column != kDate) {
            EXPECT_EQ(inkSide(sums, footer->cellRect(column)), across) << column;
        }
        // The printed item is found by its text, so each column's value in row 0 must occur once
        // on the page; the count catches a missing as well as a doubled text.
        const QString text = v->cellText(0, column);
        int found = 0;
        for (const report::RenderItem& item : printed.pages[0].items)
            if (item.kind == report::RenderItem::Kind::Text && item.text == text) {
                EXPECT_EQ(Qt::Alignment(item.flags) & Qt::AlignHorizontal_Mask, across) << column;
                ++found;
            }
        EXPECT_EQ(found, 1) << qPrintable(text);
    }
    EXPECT_EQ(v->cellText(0, kPrice), QStringLiteral("1,234.50"));
}

// When the rows first load a column widens to show its longest text (never past 400 pixels) and a
// column wider than its texts keeps its width; a layout the user saved is kept, whether the grid
// reads it before its rows load or after, and reading none after the load keeps the fit.
TEST_F(LookTest, ColumnsWidenToTheirContentsUnlessALayoutWasSaved) {
    GridTableView* fitted = list(250, 70);
    load(fitted);
    const int code = fitted->fontMetrics().horizontalAdvance(QStringLiteral("03JS202612001"));
    // Six pixels are allowed for the margins around the text. The bound of 20 extra pixels in the
    // next check keeps the column from growing well beyond its need.
    EXPECT_GE(fitted->columnWidth(kCode) - 6, code);
    EXPECT_LE(fitted->columnWidth(kCode), code + 20);
    // The quantities need much less than 250 pixels, so the column stays as laid out. The 300
    // letters of the remark would need far more than 400, so that column stops at the limit.
    EXPECT_EQ(fitted->columnWidthOf(kQty), 250);
    EXPECT_EQ(fitted->columnWidthOf(kMemo), 400);

    // Never loaded, so its code column still has the narrow 50 pixels when the layout is saved;
    // fitting would have widened it.
    GridTableView* keeper = list(80, 50);
    dm->SaveColWidths(*keeper, QStringLiteral("外观测试"));
    // The saved and the unsaved layout name, each read before and after the load. A saved layout
    // must give 50 both times, and a name without one must not stop or undo the fitting.
    struct Case {
        const char* key;
        bool readFirst;
        int codeWidth;  // 0: fitted to the code
    } cases[] = {{"外观测试", true, 50}, {"外观测试", false, 50}, {"未保存", true, 0}, {"未保存", false, 0}};
    for (const Case& c : cases) {
        GridTableView* v = list(80, 70);
        if (c.readFirst)
            dm->ReadColWidths(*v, QString::fromUtf8(c.key));
        load(v);
        if (!c.readFirst)
            dm->ReadColWidths(*v, QString::fromUtf8(c.key));
        const int expected = c.codeWidth ? c.codeWidth : fitted->columnWidthOf(kCode);
        EXPECT_EQ(v->columnWidthOf(kCode), expected) << c.key << c.readFirst;
        // Fitting belongs to the first load. Neither a saved nor a fitted width may move when the
        // same rows are read again.
        v->dataset()->refresh();  // a later load leaves the widths as they are
        EXPECT_EQ(v->columnWidthOf(kCode), expected) << c.key << c.readFirst;
    }

    // A result's columns made from its fields once it is open, the widths read afterwards: the
    // texts still show whole.
    GridTableView* result = list(80, 70);
    load(result);
    // Here the rows are already open when the columns come into being, so no load follows that
    // could fit them. The fitting has to happen all the same.
    result->clearColumns();
    result->createColumnsFromFields();
    dm->ReadColWidths(*result, QStringLiteral("未保存"));
    EXPECT_GE(result->columnWidth(kCode) - 6, code);
}

// A row added after the rows loaded, or changed and saved, widens its column to show its text
// whole once the change is done (a new document's number while it is being added), never
// narrows it, and a saved layout keeps its width.
TEST_F(LookTest, ARowAddedOrSavedLaterWidensItsColumnUnlessALayoutWasSaved) {
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "create table VuzDb.t_bills (id integer not null, billno varchar(20), primary key (id));"
        "insert into t_bills values (1, 'A1');"
        "insert into t_bills values (2, 'A2');")));
    // Builds a one-column grid in the order of a screen: columns, then the saved layout if a name
    // is given, then the rows. An empty name skips the reading.
    const auto bills = [this](const QString& layout) {
        datasets.push_back(std::make_unique<db::Dataset>(nullptr, &dm->dbcon));
        db::Dataset* d = datasets.back().get();
        d->setSQL(QStringLiteral("select id, billno from t_bills order by id"));
        grids.push_back(std::make_unique<ui::Grid>());
        GridTableView* v = grids.back()->view();
        v->setDataset(d);
        v->addColumn(QStringLiteral("单号"), QStringLiteral("billno"), 30);
        v->applyColumns();
        if (!layout.isEmpty())
            dm->ReadColWidths(*v, layout);
        EXPECT_DB(d->open());
        return v;
    };
    // The width of the text plus the same six pixels of margin as in the test above.
    const auto widthFor = [](GridTableView* v, const char* text) {
        return v->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 6;
    };
    GridTableView* v = bills({});
    db::Dataset& d = *v->dataset();
    const int fitted = v->columnWidthOf(0);
    // Makes sure that the long number does not fit yet; otherwise the checks for widening would
    // pass without any.
    ASSERT_LT(fitted, widthFor(v, "03QG261218001"));

    EXPECT_DB(d.append());
    d.setValue(QStringLiteral("id"), 3);
    d.setValue(QStringLiteral("billno"), QStringLiteral("03QG261218001"));
    // The widening may wait for the event loop, so events are processed before each look at the
    // width.
    QApplication::processEvents();
    EXPECT_GE(v->columnWidthOf(0), widthFor(v, "03QG261218001")) << "while the row is being added";
    EXPECT_DB(d.post());
    QApplication::processEvents();
    EXPECT_GE(v->columnWidthOf(0), widthFor(v, "03QG261218001"));

    // Back to an old row, so that a changed record is covered as well as an added one.
    ASSERT_TRUE(d.locate({QStringLiteral("id")}, {1}));
    EXPECT_DB(d.edit());
    d.setValue(QStringLiteral("billno"), QStringLiteral("03QG261218001-02"));
    EXPECT_DB(d.post());
    QApplication::processEvents();
    const int saved = v->columnWidthOf(0);
    EXPECT_GE(saved, widthFor(v, "03QG261218001-02"));
    EXPECT_DB(d.edit());
    d.setValue(QStringLiteral("billno"), QStringLiteral("B"));
    EXPECT_DB(d.post());
    QApplication::processEvents();
    EXPECT_EQ(v->columnWidthOf(0), saved) << "a column never narrows";

    // The user's layout is kept whatever the rows hold.
    GridTableView* narrow = bills({});
    // Fifty pixels are narrower than the number added below, so the final check can tell a kept
    // width from a fitted one.
    narrow->setColumnWidthOf(0, 50);
    dm->SaveColWidths(*narrow, QStringLiteral("单号宽度"));
    GridTableView* kept = bills(QStringLiteral("单号宽度"));
    EXPECT_DB(kept->dataset()->append());
    // Id 3 was posted through the first grid into the same table, so the next free key is 4.
    kept->dataset()->setValue(QStringLiteral("id"), 4);
    kept->dataset()->setValue(QStringLiteral("billno"), QStringLiteral("03QG261218002-0001"));
    EXPECT_DB(kept->dataset()->post());
    QApplication::processEvents();
    EXPECT_EQ(kept->columnWidthOf(0), 50);
}

// A label placed with an editor hides and shows with it, the editor with a button beside it
// included; hiding the page as a whole leaves the labels as they were.
TEST(EditorGridLabels, ALabelShowsWhileItsEditorDoes) {
    QWidget page;
    ui::DataSource source;
    ui::EditorGrid block(new QGridLayout(&page), &source, 2);
    auto* plain = block.add<ui::DbEdit>(0, 0, QStringLiteral("设备编码"), QStringLiteral("sbbm"));
    QToolButton* button = nullptr;
    auto* held = block.addWithButton<ui::DbEdit>(0, 1, QStringLiteral("维修单号"), QStringLiteral("wxdh"),
                                                 false, button, QStringLiteral("btnWxdh"));
    page.show();
    // The second editor shares its place with a button, so it may sit in a container of its own;
    // label and editor must still find each other.
    for (QWidget* editor : {static_cast<QWidget*>(plain), static_cast<QWidget*>(held)}) {
        QLabel* label = ui::labelOf(editor);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        editor->hide();
        EXPECT_TRUE(label->isHidden()) << label->text().toStdString();
        // Hiding and showing the page sends show and hide events to the widgets on it as well. A
        // label that answered these blindly would come back although its editor is still hidden.
        page.hide();
        page.show();
        EXPECT_TRUE(label->isHidden()) << label->text().toStdString();
        editor->show();
        EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
        page.hide();
        // isHidden tells whether the widget itself was hidden, isVisible also takes its parents
        // into account. With the page away the label is not visible, but it must not have been
        // hidden on its own.
        EXPECT_FALSE(label->isHidden()) << label->text().toStdString();
        // The page is shown again for the next editor, whose label is expected to be visible at
        // the start.
        page.show();
    }
}

// A currency sign before the pattern is kept and its comma groups thousands; a trailing percent
// sign shows the fraction as a percentage.
TEST(NumberFormat, KeepsAPrefixAndShowsPercentages) {
    // The sign of a negative number comes after the currency prefix, ￥-86.82. For a percentage the
    // value is multiplied by 100 before rounding, so 0.666667 with four decimals gives 66.6667%. A
    // # after the point drops a zero that a 0 would show, hence 2.5 and not 2.50.
    const std::tuple<double, const char*, const char*> cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},  {1234.5, "￥,0.00", "￥1,234.50"},
        {-86.824, "￥,0.00", "￥-86.82"},  {0.666667, "0.0000%", "66.6667%"},
        {0.333333, "0.0000%", "33.3333%"}, {2.5, "0.##", "2.5"},
    };
    for (const auto& [value, format, shown] : cases)
        EXPECT_EQ(ui::formatNumber(value, QString::fromUtf8(format)), QString::fromUtf8(shown)) << format;
}
