// The pivot grid: cells, subtotals and grand totals under every total switch, several data fields
// and counts, value lists, drill-down, moves of fields between and within areas (as their dropped
// headers move them), a re-opened dataset keeping the arrangement, the large-grouping path against a
// plain recount, and the exported file read back.
#include "framework/db/dataset.h"
#include "framework/pivot/pivotgrid.h"
#include "tests/support/outsidetools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

using namespace torva;
using pivot::Area;
using pivot::PivotGrid;
using pivot::PivotTotals;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}
inline void PrintTo(const QStringList& s, std::ostream* os) {
    *os << "\n  " << s.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

db::ResultSet sales() {
    db::ResultSet rs;
    rs.columns = {{QStringLiteral("区域"), db::FieldType::String, {}, {}},
                  {QStringLiteral("城市"), db::FieldType::String, {}, {}},
                  {QStringLiteral("月份"), db::FieldType::String, {}, {}},
                  {QStringLiteral("数量"), db::FieldType::Float, {}, {}},
                  {QStringLiteral("单号"), db::FieldType::String, {}, {}}};
    const auto row = [&](const char* region, const char* city, const char* month, QVariant qty,
                         const char* no) {
        rs.rows.push_back({QString::fromUtf8(region), QString::fromUtf8(city), QString::fromUtf8(month), qty,
                           QString::fromUtf8(no)});
    };
    row("东", "杭州", "01", 10.0, "A1");
    row("东", "杭州", "02", 5.0, "A2");
    row("东", "宁波", "01", 7.5, "A3");
    row("西", "成都", "01", 3.0, "A4");
    row("西", "成都", "02", 4.0, "A5");
    row("西", "成都", "02", QVariant(), "A6");  // no quantity: not summed, still a row
    return rs;
}

// The sheet as text, one line per row: header texts where their cells start, values, blanks.
QStringList sheet(const PivotGrid& grid) {
    QStringList lines;
    const pivot::PivotEngine& e = grid.engine();
    for (int r = 0; r < e.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < e.columnCount(); ++c) cells << grid.text(r, c);
        lines << cells.join(QLatin1Char(','));
    }
    return lines;
}

PivotTotals allTotals() {
    return {};
}

class PivotTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.openResult(sales());
        grid.setDataset(&data);
        grid.resize(900, 600);
        grid.show();
    }
    // 区域 and 城市 on the rows, 月份 on the columns, 数量 summed.
    void arrange() {
        grid.moveField(QStringLiteral("区域"), Area::Row, 0);
        grid.moveField(QStringLiteral("城市"), Area::Row, 1);
        grid.moveField(QStringLiteral("月份"), Area::Column, 0);
        grid.moveField(QStringLiteral("数量"), Area::Data, 0);
    }
    QStringList areaNames(Area area) const {
        QStringList out;
        for (int f : grid.engine().areaFields(area)) out << grid.engine().fields()[size_t(f)].name;
        return out;
    }
    void drop(Area area, const QString& field, int x) {
        grid.area(area)->layout()->activate();
        grid.area(area)->dropField(field, x);
    }
    db::Dataset data;
    PivotGrid grid;
};

TEST_F(PivotTest, NewFieldsStartInTheFilterArea) {
    EXPECT_EQ(areaNames(Area::Filter),
              (QStringList{QStringLiteral("区域"), QStringLiteral("城市"), QStringLiteral("月份"),
                           QStringLiteral("数量"), QStringLiteral("单号")}));
    EXPECT_TRUE(areaNames(Area::Row).isEmpty());
    EXPECT_EQ(grid.area(Area::Filter)->headers().size(), 5);
    // Nothing arranged: one grand-total cell, and no data field to fill it.
    EXPECT_EQ(sheet(grid), (QStringList{QStringLiteral(",总计"), QStringLiteral("总计,")}));
}

// The six switches, each case a full sheet.
TEST_F(PivotTest, CellsSubtotalsAndGrandTotalsUnderEverySwitch) {
    arrange();
    struct Case {
        const char* name;
        PivotTotals totals;
        QStringList exclude;  // 区域 values unticked
        QStringList expected;
    };
    PivotTotals defaults;  // as the report's menu starts
    defaults.columnTotals = false;
    defaults.totalsForSingleValues = false;
    defaults.grandTotalsForSingleValues = false;
    PivotTotals noRowTotals = allTotals();
    noRowTotals.rowTotals = false;
    PivotTotals noGrand = allTotals();
    noGrand.rowGrandTotals = false;
    noGrand.columnGrandTotals = false;
    PivotTotals noGrandRow = allTotals();
    noGrandRow.rowGrandTotals = false;
    PivotTotals noGrandColumn = allTotals();
    noGrandColumn.columnGrandTotals = false;
    const Case cases[] = {
        {"every total",
         allTotals(),
         {},
         {"区域,城市,01,02,总计", "− 东,杭州,10,5,15", ",宁波,7.5,,7.5", "东 合计,,17.5,5,22.5",
          "− 西,成都,3,4,7", "西 合计,,3,4,7", "总计,,20.5,9,29.5"}},
        {"as the menu starts: no subtotal of a single city, no single-value grand totals",
         defaults,
         {},
         {"区域,城市,01,02,总计", "− 东,杭州,10,5,15", ",宁波,7.5,,7.5", "东 合计,,17.5,5,22.5",
          "− 西,成都,3,4,7", "总计,,20.5,9,29.5"}},
        {"no row subtotals",
         noRowTotals,
         {},
         {"区域,城市,01,02,总计", "− 东,杭州,10,5,15", ",宁波,7.5,,7.5", "− 西,成都,3,4,7",
          "总计,,20.5,9,29.5"}},
        {"no grand totals",
         noGrand,
         {},
         {"区域,城市,01,02", "− 东,杭州,10,5", ",宁波,7.5,", "东 合计,,17.5,5", "− 西,成都,3,4",
          "西 合计,,3,4"}},
        {"no grand-total row",
         noGrandRow,
         {},
         {"区域,城市,01,02,总计", "− 东,杭州,10,5,15", ",宁波,7.5,,7.5", "东 合计,,17.5,5,22.5",
          "− 西,成都,3,4,7", "西 合计,,3,4,7"}},
        {"no grand-total column",
         noGrandColumn,
         {},
         {"区域,城市,01,02", "− 东,杭州,10,5", ",宁波,7.5,", "东 合计,,17.5,5", "− 西,成都,3,4",
          "西 合计,,3,4", "总计,,20.5,9"}},
        {"one region left, grand totals of single values shown",
         allTotals(),
         {QStringLiteral("东")},
         {"区域,城市,01,02,总计", "− 西,成都,3,4,7", "西 合计,,3,4,7", "总计,,3,4,7"}},
        {"one region left, no grand totals of single values",
         defaults,
         {QStringLiteral("东")},
         {"区域,城市,01,02,总计", "− 西,成都,3,4,7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.setExcluded(QStringLiteral("区域"), QSet<QString>(c.exclude.begin(), c.exclude.end()));
        grid.setTotals(c.totals);
        EXPECT_EQ(sheet(grid), c.expected);
    }
}

// Column groups: their subtotal columns follow the switch; a single-city region's subtotal column
// follows the single-values switch.
TEST_F(PivotTest, ColumnSubtotalsAndSingleValueGroups) {
    grid.moveField(QStringLiteral("区域"), Area::Column, 0);
    grid.moveField(QStringLiteral("城市"), Area::Column, 1);
    grid.moveField(QStringLiteral("月份"), Area::Row, 0);
    grid.moveField(QStringLiteral("数量"), Area::Data, 0);
    EXPECT_EQ(sheet(grid),
              (QStringList{"数量,− 东,,东 合计,− 西,西 合计,总计", "月份,杭州,宁波,,成都,,",
                           "01,10,7.5,17.5,3,3,20.5", "02,5,,5,4,4,9", "总计,15,7.5,22.5,7,7,29.5"}));
    PivotTotals t;
    t.columnTotals = false;
    grid.setTotals(t);
    EXPECT_EQ(sheet(grid), (QStringList{"数量,− 东,,− 西,总计", "月份,杭州,宁波,成都,", "01,10,7.5,3,20.5",
                                        "02,5,,4,9", "总计,15,7.5,7,29.5"}));
    t.columnTotals = true;
    t.totalsForSingleValues = false;
    grid.setTotals(t);
    EXPECT_EQ(sheet(grid), (QStringList{"数量,− 东,,东 合计,− 西,总计", "月份,杭州,宁波,,成都,",
                                        "01,10,7.5,17.5,3,20.5", "02,5,,5,4,9", "总计,15,7.5,22.5,7,29.5"}));
}

// A text field in the data area counts its filled values; two data fields head their own columns.
TEST_F(PivotTest, SeveralDataFieldsSumAndCount) {
    grid.moveField(QStringLiteral("区域"), Area::Row, 0);
    grid.moveField(QStringLiteral("月份"), Area::Column, 0);
    grid.moveField(QStringLiteral("数量"), Area::Data, 0);
    grid.moveField(QStringLiteral("单号"), Area::Data, 1);
    EXPECT_EQ(sheet(grid), (QStringList{"数量、单号,01,,02,,总计,", "区域,数量,单号,数量,单号,数量,单号",
                                        "东,17.5,2,5,1,22.5,3", "西,3,1,4,2,7,3", "总计,20.5,3,9,3,29.5,6"}));
    // Without column fields the data captions are the only header row.
    grid.moveField(QStringLiteral("月份"), Area::Filter, 0);
    EXPECT_EQ(sheet(grid), (QStringList{"区域,数量,单号", "东,22.5,3", "西,7,3", "总计,29.5,6"}));
}

TEST_F(PivotTest, ValueListsTickTheRowsThatCount) {
    arrange();
    grid.setTotals(allTotals());
    // A filter field's list: untick 02 (a field in no axis still filters).
    grid.moveField(QStringLiteral("单号"), Area::Filter, 0);
    {
        pivot::ValueList* list = grid.showValueList(QStringLiteral("单号"));
        ASSERT_EQ(list->list()->count(), 7);  // (全部) and six numbers
        EXPECT_EQ(list->list()->item(0)->text(), QStringLiteral("(全部)"));
        EXPECT_EQ(list->list()->item(1)->text(), QStringLiteral("A1"));
        list->list()->item(1)->setCheckState(Qt::Unchecked);
        list->btnOK->click();
    }
    EXPECT_EQ(grid.engine().fields()[size_t(grid.engine().fieldIndex(QStringLiteral("单号")))].excluded,
              QSet<QString>{QStringLiteral("A1")});
    EXPECT_EQ(sheet(grid).last(), QStringLiteral("总计,,10.5,9,19.5"));
    // "(全部)" unticks every value; ticking one back shows only its rows.
    {
        pivot::ValueList* list = grid.showValueList(QStringLiteral("城市"));
        list->list()->item(0)->setCheckState(Qt::Unchecked);
        for (int i = 1; i < list->list()->count(); ++i)
            EXPECT_EQ(list->list()->item(i)->checkState(), Qt::Unchecked);
        // In pinyin order: 成都, 杭州, 宁波.
        ASSERT_EQ(list->list()->item(3)->text(), QStringLiteral("宁波"));
        list->list()->item(3)->setCheckState(Qt::Checked);
        list->btnOK->click();
    }
    EXPECT_EQ(sheet(grid),
              (QStringList{"区域,城市,01,总计", "− 东,宁波,7.5,7.5", "东 合计,,7.5,7.5", "总计,,7.5,7.5"}));
    // 取消 changes nothing; the data area's headers have no list.
    {
        pivot::ValueList* list = grid.showValueList(QStringLiteral("城市"));
        list->list()->item(0)->setCheckState(Qt::Checked);
        list->btnCancel->click();
    }
    EXPECT_EQ(sheet(grid).size(), 4);
    ASSERT_EQ(grid.area(Area::Data)->headers().size(), 1);
    EXPECT_EQ(grid.area(Area::Data)->headers()[0]->valuesButton(), nullptr);
    EXPECT_NE(grid.area(Area::Row)->headers()[0]->valuesButton(), nullptr);
}

TEST_F(PivotTest, DrillDownCollapsesToTotalsAndExpandsAgain) {
    arrange();
    grid.setTotals(allTotals());
    // A click on 东's header cell collapses it: one row of its totals.
    ASSERT_EQ(grid.text(1, 0), QStringLiteral("− 东"));
    EXPECT_TRUE(grid.toggleAt(1, 0));
    EXPECT_EQ(sheet(grid), (QStringList{"区域,城市,01,02,总计", "+ 东,,17.5,5,22.5", "− 西,成都,3,4,7",
                                        "西 合计,,3,4,7", "总计,,20.5,9,29.5"}));
    EXPECT_EQ(grid.table()->columnSpan(1, 0), 2);
    // Innermost values and totals do not toggle.
    EXPECT_FALSE(grid.toggleAt(2, 1));
    EXPECT_FALSE(grid.toggleAt(4, 0));
    // Collapsed groups survive a change of the totals, and expand back by a click.
    grid.setTotals(PivotTotals{});
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("+ 东"));
    EXPECT_TRUE(grid.toggleAt(1, 0));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("− 东"));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("杭州"));
    EXPECT_EQ(grid.table()->rowSpan(1, 0), 2);
    // Column groups drill down too.
    grid.moveField(QStringLiteral("区域"), Area::Column, 0);
    grid.moveField(QStringLiteral("城市"), Area::Column, 1);
    grid.moveField(QStringLiteral("月份"), Area::Row, 0);
    EXPECT_TRUE(grid.setGroupExpanded(Area::Column, {QStringLiteral("西")}, false));
    EXPECT_EQ(sheet(grid).first(), QStringLiteral("数量,− 东,,东 合计,+ 西,总计"));
    EXPECT_EQ(sheet(grid).last(), QStringLiteral("总计,15,7.5,22.5,7,29.5"));
}

TEST_F(PivotTest, HeadersMoveBetweenAndWithinAreasByDropping) {
    arrange();
    // 月份 dropped at the far right of the row strip: it nests under 城市.
    drop(Area::Row, QStringLiteral("月份"), 10000);
    EXPECT_EQ(areaNames(Area::Row),
              (QStringList{QStringLiteral("区域"), QStringLiteral("城市"), QStringLiteral("月份")}));
    EXPECT_TRUE(areaNames(Area::Column).isEmpty());
    EXPECT_EQ(sheet(grid).first(), QStringLiteral("区域,城市,月份,数量"));
    EXPECT_EQ(sheet(grid).last(), QStringLiteral("总计,,,29.5"));
    // Dropped at the left of its own strip, 城市 goes first.
    drop(Area::Row, QStringLiteral("城市"), 0);
    EXPECT_EQ(areaNames(Area::Row),
              (QStringList{QStringLiteral("城市"), QStringLiteral("区域"), QStringLiteral("月份")}));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("− 成都"));
    // Out to the column strip, then back to the filters.
    drop(Area::Column, QStringLiteral("区域"), 0);
    EXPECT_EQ(areaNames(Area::Column), QStringList{QStringLiteral("区域")});
    drop(Area::Filter, QStringLiteral("区域"), 0);
    EXPECT_EQ(areaNames(Area::Filter).first(), QStringLiteral("区域"));
    EXPECT_EQ(grid.area(Area::Filter)->headers().first()->fieldName(), QStringLiteral("区域"));
}

// A re-opened dataset keeps the arrangement, value lists and collapsed groups of the fields it still
// has; a field it lost is gone, a new one joins the filters.
TEST_F(PivotTest, ReopenedDatasetKeepsTheArrangement) {
    arrange();
    grid.setExcluded(QStringLiteral("城市"), {QStringLiteral("宁波")});
    grid.setGroupExpanded(Area::Row, {QStringLiteral("西")}, false);
    const QStringList before = sheet(grid);
    data.close();
    EXPECT_EQ(areaNames(Area::Row), (QStringList{QStringLiteral("区域"), QStringLiteral("城市")}));
    data.openResult(sales());
    EXPECT_EQ(sheet(grid), before);
    db::ResultSet changed = sales();
    changed.columns[4].name = QStringLiteral("客户");
    data.openResult(changed);
    EXPECT_EQ(sheet(grid), before);
    EXPECT_EQ(areaNames(Area::Filter), QStringList{QStringLiteral("客户")});
    EXPECT_EQ(grid.engine().fieldIndex(QStringLiteral("单号")), -1);
}

// Values of every type group in their order: numbers by value, dates by day, empty values first.
TEST_F(PivotTest, ValuesGroupInTheirOrder) {
    db::ResultSet rs;
    rs.columns = {{QStringLiteral("n"), db::FieldType::Integer, {}, {}},
                  {QStringLiteral("d"), db::FieldType::DateTime, {}, {}},
                  {QStringLiteral("q"), db::FieldType::Integer, {}, {}}};
    const QDateTime day(QDate(2026, 3, 1), QTime(0, 0));
    rs.rows = {{10, day, 1}, {9, day.addDays(1), 2}, {QVariant(), day, 4}, {10, day.addDays(-40), 8}};
    data.openResult(rs);
    grid.moveField(QStringLiteral("n"), Area::Row, 0);
    grid.moveField(QStringLiteral("d"), Area::Column, 0);
    grid.moveField(QStringLiteral("q"), Area::Data, 0);
    EXPECT_EQ(sheet(grid), (QStringList{"n,2026-01-20,2026-03-01,2026-03-02,总计", ",,4,,4", "9,,,2,2",
                                        "10,8,1,,9", "总计,8,5,2,15"}));
}

// Every cell of the sheet against a plain recount of the rows of its groups, on a grouping small
// enough for the dense table and on one large enough for the hashed one.
TEST_F(PivotTest, CellsEqualAPlainRecount) {
    for (const auto& [rowsN, aValues, bValues] : {std::tuple{400, 7, 5}, std::tuple{6000, 2100, 1050}}) {
        SCOPED_TRACE(rowsN);
        db::ResultSet rs;
        rs.columns = {{QStringLiteral("a"), db::FieldType::String, {}, {}},
                      {QStringLiteral("b"), db::FieldType::Integer, {}, {}},
                      {QStringLiteral("c"), db::FieldType::String, {}, {}},
                      {QStringLiteral("q"), db::FieldType::Float, {}, {}}};
        QRandomGenerator random(7);
        for (int i = 0; i < rowsN; ++i)
            rs.rows.push_back({QStringLiteral("a%1").arg(random.bounded(aValues)), random.bounded(bValues),
                               QStringLiteral("c%1").arg(random.bounded(3)),
                               double(random.bounded(100)) / 4});
        data.openResult(rs);
        grid.moveField(QStringLiteral("a"), Area::Row, 0);
        grid.moveField(QStringLiteral("c"), Area::Row, 1);
        grid.moveField(QStringLiteral("b"), Area::Column, 0);
        grid.moveField(QStringLiteral("q"), Area::Data, 0);
        const pivot::PivotEngine& e = grid.engine();
        // The sums of every (row path, column path) prefix pair, counted plainly.
        std::map<std::pair<QString, QString>, double> expected;
        for (const db::Row& r : rs.rows) {
            const QString a = r[0].toString(), c = r[2].toString(), b = r[1].toString();
            for (const QString& rp : {QString(), a, QString(a + QLatin1Char('/') + c)})
                for (const QString& cp : {QString(), b}) expected[{rp, cp}] += r[3].toDouble();
        }
        const auto path = [&](Area axis, int node) { return e.nodePath(axis, node).join(QLatin1Char('/')); };
        int checked = 0;
        for (int r = e.headerRows(); r < e.rowCount() && checked < 200000; ++r)
            for (int c = e.headerColumns(); c < e.columnCount(); ++c) {
                const auto& ri = e.rowItems()[size_t(r - e.headerRows())];
                const auto& ci = e.columnItems()[size_t(c - e.headerColumns())];
                const auto it = expected.find({path(Area::Row, ri.node), path(Area::Column, ci.node)});
                double v = 0;
                const bool has = e.hasValue(r, c, &v);
                ASSERT_EQ(has, it != expected.end()) << r << "," << c;
                if (has) {
                    ASSERT_NEAR(v, it->second, 1e-6) << r << "," << c;
                }
                ++checked;
            }
        EXPECT_GT(checked, 0);
        double v = 0;
        ASSERT_TRUE(e.hasValue(e.rowCount() - 1, e.columnCount() - 1, &v));
        EXPECT_NEAR(v, (expected[{QString(), QString()}]), 1e-6);
    }
}

// The cells of sheet1 of an .xlsx file: numbers as numbers, texts from the shared or inline strings.
std::map<std::pair<int, int>, QVariant> readXlsx(const QString& file) {
    const QString strings = test::run(QStringLiteral("unzip"),
                                      {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
    QStringList shared;
    QXmlStreamReader s(strings);
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("si"))
            shared << s.readElementText(QXmlStreamReader::IncludeChildElements);
    const QString xml = test::run(QStringLiteral("unzip"),
                                  {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    std::map<std::pair<int, int>, QVariant> cells;
    QXmlStreamReader x(xml);
    QString ref, type;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v") || x.name() == QLatin1String("is")) {
            const QString text = x.readElementText(QXmlStreamReader::IncludeChildElements);
            int column = 0, i = 0;
            for (; i < ref.size() && ref[i].isLetter(); ++i)
                column = column * 26 + (ref[i].unicode() - 'A' + 1);
            const int row = ref.mid(i).toInt() - 1;
            QVariant v;
            if (type == QLatin1String("s"))
                v = shared.value(text.toInt());
            else if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
                v = text;
            else
                v = text.toDouble();
            cells[{row, column - 1}] = v;
        }
    }
    return cells;
}

// The file holds the sheet with every group expanded: header texts as texts, values as numbers,
// merged header ranges; the table keeps its collapsed group.
TEST_F(PivotTest, ExportHoldsTheSameNumbersEveryGroupExpanded) {
    arrange();
    grid.setTotals(allTotals());
    grid.setGroupExpanded(Area::Row, {QStringLiteral("东")}, false);
    const QStringList shown = sheet(grid);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("交叉表.xlsx"));
    grid.exportToXlsx(file);
    EXPECT_EQ(sheet(grid), shown);
    const auto cells = readXlsx(file);
    grid.setGroupExpanded(Area::Row, {QStringLiteral("东")}, true);
    const pivot::PivotEngine& e = grid.engine();
    int numbers = 0;
    for (int r = 0; r < e.rowCount(); ++r)
        for (int c = 0; c < e.columnCount(); ++c) {
            const auto it = cells.find({r, c});
            double v = 0;
            if (e.hasValue(r, c, &v)) {
                ASSERT_NE(it, cells.end()) << r << "," << c;
                EXPECT_EQ(it->second.typeId(), QMetaType::Double) << r << "," << c;
                EXPECT_DOUBLE_EQ(it->second.toDouble(), v) << r << "," << c;
                ++numbers;
            } else if (const pivot::HeaderCell* h = e.header(r, c); h && !h->text.isEmpty()) {
                ASSERT_NE(it, cells.end()) << r << "," << c;
                EXPECT_EQ(it->second.toString(), h->text);
            } else {
                EXPECT_TRUE(it == cells.end() || it->second.toString().isEmpty()) << r << "," << c;
            }
        }
    EXPECT_EQ(numbers, 17);
    EXPECT_EQ(cells.at({6, 4}).toDouble(), 29.5);
    EXPECT_EQ(cells.at({1, 0}).toString(), QStringLiteral("东"));
    const QString xml = test::run(QStringLiteral("unzip"),
                                  {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"A2:A3\"/>"))) << qPrintable(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"A4:B4\"/>"))) << qPrintable(xml);
}

TEST_F(PivotTest, HeaderStripsShowAndHide) {
    for (Area a : {Area::Row, Area::Column, Area::Data, Area::Filter}) {
        grid.setAreaVisible(a, false);
        EXPECT_FALSE(grid.area(a)->isVisible());
        EXPECT_FALSE(grid.isAreaVisible(a));
        grid.setAreaVisible(a, true);
        EXPECT_TRUE(grid.area(a)->isVisible());
    }
    grid.setFilterSeparatorVisible(false);
    EXPECT_FALSE(grid.findChild<QFrame*>(QStringLiteral("filterSeparator"))->isVisible());
}

}  // namespace
