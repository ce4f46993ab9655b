// The tree base and the dialogs, driven through the modal runner by the scripted user: the
// single-row and multi-row lookups behind Tdm::ShowLookup and Tdm::ShowMultiLookup, the
// two-filter pick dialog with its photos and shared column widths, the date pick, and the tree
// popup of the tree base.
#include "framework/forms/UPubDate.h"
#include "framework/forms/USelectData.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/UbaseTree.h"
#include "framework/forms/handover.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "server/server.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace torva;
using forms::TfrmbaseData;

namespace {

// The column order is part of the tests: a lookup writes by position, so code, name, spec, unit
// and price must stay first to fifth. The text holds portable types and goes through
// server::portableTypes for the engine in use before it runs.
constexpr char16_t kLookupTable[] =
    uR"(create table VuzDb.t_lookup (code varchar(10) not null, name varchar(50), spec varchar(50),
  unit varchar(10), price numeric(18,4), primary key (code)))";
// The database fills id, so the insert of the first row leaves it out and "order by id" gives the
// rows in the order in which they were stored. The multi-row tests depend on that order.
constexpr char16_t kLineTable[] =
    uR"(create table VuzDb.t_line (id @AUTOID, code varchar(10), name varchar(50), spec varchar(50),
  unit varchar(10), memo varchar(50)))";
// The codes run in alphabetical order, so with "order by code" view row 0 is A and row 4 is E; the
// tests click by these numbers. Only A and D have 螺 in their names, and A, B and D are the rows
// with unit 吨 or 个. The single row Z gives the target something to edit.
constexpr char16_t kLookupRows[] =
    uR"(insert into t_lookup values ('A', '螺纹钢', 'HRB400', '吨', 3800);
insert into t_lookup values ('B', '水泥', 'P.O42.5', '吨', 420);
insert into t_lookup values ('C', '砂', '中砂', '方', 90);
insert into t_lookup values ('D', '螺栓', 'M16', '个', 1.5);
insert into t_lookup values ('E', '碎石', '5-25', '方', 85);
insert into t_line (code, name, memo) values ('Z', '旧行', '');)";

// A null button ends only this helper, with a fatal failure recorded; the calling test runs on. A
// disabled button ignores click() silently, so such a step shows up only in the checks after it.
void click(QAbstractButton* button) {
    ASSERT_TRUE(button);
    button->click();
}

// A left click on a row of a view, as the user makes it, with the keys held.
void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers keys = Qt::NoModifier,
              bool twice = false) {
    // visualRect gives viewport coordinates, which is why the events go to the viewport and not to
    // the view. The row must exist and be laid out, otherwise the rectangle is empty and its
    // centre hits no row.
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    const QPoint global = view.viewport()->mapToGlobal(at);
    // The buttons argument is the state after the event: left held for a press, none for a
    // release. sendEvent delivers at once, so the event can live on the stack and the view has
    // reacted before the next one goes out.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, Qt::LeftButton, held, keys);
        QApplication::sendEvent(view.viewport(), &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt reports a double click as press, release, double click, release; the second press is
    // replaced by the double click event. The view is used once more after that event, so it must
    // outlive whatever the double click sets off.
    if (twice) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// Cells are read by row number, without stepping the dataset, so a check does not depend on which
// row is current. A dataset without rows gives an empty list.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// JPEG keeps a plain colour within a few steps.
bool near(const QColor& a, const QColor& b) {
    // An invalid colour stands for "no picture" and matches only another invalid one. Without this
    // test its meaningless components would be compared as if they were a real colour, and an
    // absent picture could pass for a dark one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Each channel may differ by 8 at most. A red of (250, 3, 0) still matches (255, 0, 0), while
    // red and blue are 255 apart in two channels and cannot be mixed up.
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

using test::jpegOf;

// Fixture with a lookup table to choose from and an open dataset, target, into which the choice is
// written. After SetUp the target is only browsing; a test that wants a dialog calls append or
// edit first.
class DialogsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The dialogs must be registered before a lookup is shown, because Tdm reaches them
        // through a maker and not directly.
        forms::registerDialogBases();
        const db::Engine engine = dm->dbcon.engine();
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(QString::fromUtf16(kLookupTable), engine)));
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(QString::fromUtf16(kLineTable), engine)));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kLookupRows)));
        target.setConnection(&dm->dbcon);
        // Opened after the rows are inserted, so the target starts out on row Z, the only one in
        // t_line.
        target.setSQL(QStringLiteral("select * from t_line order by id"));
        EXPECT_DB(target.open());
    }
    void TearDown() override {
        // The maker is set through a static call and would outlive the fixture, so it is taken out
        // before the next test runs.
        core::Tdm::setLookupDialogMaker(nullptr);
        DbTest::TearDown();
    }
    // Fills the lookup settings of dm. A lookup empties them when it is done, so each one needs
    // its own call. LookupParams is not touched here; a test with bound parameters sets it
    // separately.
    void setLookup(const QString& sql, const QString& targets, const QString& shown, const QString& captions,
                   const QString& search = {}) {
        dm->LookupSQL = sql;
        dm->LookupTargetFields = targets;
        dm->LookupSourceFields = shown;
        dm->LookupCaptions = captions;
        dm->LookupSearchField = search;
        // The title labels the search box, so it is set only together with a search field.
        dm->LookupTitle = search.isEmpty() ? QString() : QStringLiteral("名称：");
    }
    // Reads the table with a query of its own and not through target, so a row counts only once it
    // has been posted. The column name goes into the SQL text unbound and must be a plain name
    // from t_line.
    QStringList storedLines(const QString& column) {
        db::ResultSet rows;
        EXPECT_DB(rows = dm->dbcon.select(QStringLiteral("select %1 from t_line order by id").arg(column)));
        QStringList out;
        for (const db::Row& r : rows.rows) out << r[0].toString();
        return out;
    }
    db::Dataset target;
};

// The old condition is put in brackets because "and" binds tighter than "or": "b = 1 or c = 2 and
// x like :s" would let rows with b = 1 past the new condition. A statement without a where clause
// gets "where 1=1", so that conditions can be joined with "and" in either case, and an empty
// condition list leaves the text as it was.
TEST(NarrowSqlTest, ConditionsJoinTheTopLevelWhereClause) {
    const QString c = QStringLiteral("x like :s");
    // Two cases hide keywords where they must not count. In one, "where" and "order" stand in a
    // quoted text inside a subselect; in the other the inner "where z = 1" belongs to the derived
    // table, so the outer query still needs a where clause of its own, placed after q.
    const struct {
        const char* sql;
        QStringList conditions;
        const char* expected;
    } cases[] = {
        {"select a from t", {c}, "select a from t where 1=1 and x like :s"},
        {"select a from t where b = 1", {c}, "select a from t where (b = 1) and x like :s"},
        {"select a from t where b = 1 or c = 2 order by a",
         {c},
         "select a from t where (b = 1 or c = 2) and x like :s order by a"},
        {"select a from t order by a", {c}, "select a from t where 1=1 and x like :s order by a"},
        {"select a, count(*) from t where b in (select b from u where c = 'where order') group by a",
         {c},
         "select a, count(*) from t where (b in (select b from u where c = 'where order')) and x like :s "
         "group by a"},
        {"select a from (select a from t where z = 1) q",
         {c},
         "select a from (select a from t where z = 1) q where 1=1 and x like :s"},
        {"select a from t where b = 1",
         {QStringLiteral("c1"), QStringLiteral("c2")},
         "select a from t where (b = 1) and c1 and c2"},
        {"select a from t;", {c}, "select a from t where 1=1 and x like :s;"},
        {"select a from t where b = 1", {}, "select a from t where b = 1"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(TfrmbaseData::NarrowSQL(QString::fromUtf8(k.sql), k.conditions),
                  QString::fromUtf8(k.expected))
            << k.sql;
}

// The targets pair with the columns of the query and not with the columns shown: the grid shows
// name and price, yet code, name and spec are written.
TEST_F(DialogsTest, SingleLookupWritesTheChosenRowByColumnPosition) {
    // Five columns, two of them shown, three targets: the first three columns are written.
    setLookup(QStringLiteral("select code, name, spec, unit, price from t_lookup order by code"),
              QStringLiteral("code;name;spec"), QStringLiteral("name;price"), QStringLiteral("名称;单价"));
    dm->ShowLookup(target);  // browsing: no dialog at all
    dm->ShowMultiLookup(target);
    EXPECT_TRUE(user->dialogsShown.isEmpty());

    // The target has to be in an insert or edit state for the dialog to open, as the calls above
    // have just shown.
    EXPECT_DB(target.append());
    // No row of t_lookup has the unit 件. If the fourth column were copied too, the value would
    // change and the check on unit further down would fail.
    target.setValue(QStringLiteral("unit"), QStringLiteral("件"));
    setLookup(QStringLiteral("select code, name, spec, unit, price from t_lookup order by code"),
              QStringLiteral("code;name;spec"), QStringLiteral("name;price"), QStringLiteral("名称;单价"));
    // Neither Accepted (1) nor Rejected (0), so the later check fails if the dialog never comes up
    // and the handler never runs.
    int result = -1;
    // The handler has to be set before ShowLookup, which blocks until the dialog closes; the
    // scripted user runs it in the meantime. It is found by the dialog's name, and the cast to
    // TfrmbaseData relies on that name.
    user->onDialog(QStringLiteral("frmbaseData"), [&](QDialog& d) {
        auto& f = static_cast<TfrmbaseData&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("选择"));
        EXPECT_FALSE(f.pnltop->isVisible());  // no search field
        EXPECT_EQ(f.qryHelp.recordCount(), 5);
        // Two columns for the list "name;price", although the query returns five.
        ASSERT_EQ(f.dtvmain->columnCount(), 2);
        EXPECT_EQ(f.dtvmain->column(0).caption, QStringLiteral("名称"));
        EXPECT_EQ(f.dtvmain->column(1).fieldName, QStringLiteral("price"));
        EXPECT_EQ(f.dtvmain->columnWidthOf(0), 80);
        // Row 3 of A to E is D, whose values 螺栓 and M16 are expected in the target below.
        clickRow(*f.dtvmain, 3);
        click(f.btnOk);
        // Copied inside the handler, where the dialog certainly still exists.
        result = d.result();
    });
    dm->ShowLookup(target);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(target.value(QStringLiteral("code")).toString(), QStringLiteral("D"));
    EXPECT_EQ(target.value(QStringLiteral("name")).toString(), QStringLiteral("螺栓"));
    EXPECT_EQ(target.value(QStringLiteral("spec")).toString(), QStringLiteral("M16"));
    EXPECT_EQ(target.value(QStringLiteral("unit")).toString(), QStringLiteral("件"));
    // The settings are used up by the lookup, so leftovers cannot steer the next one.
    EXPECT_TRUE(dm->LookupTargetFields.isEmpty());

    // A double click on a row chooses it as OK does; Cancel writes nothing.
    setLookup(QStringLiteral("select code, name from t_lookup order by code"), QStringLiteral("code;name"),
              QStringLiteral("code;name"), QStringLiteral("编号;名称"));
    // The target is still in its insert state from the append above, so the dialog opens again.
    // Row 1 is B, and no button is pressed: the double click alone has to write the row and close
    // the dialog.
    user->onDialog(QStringLiteral("frmbaseData"), [](QDialog& d) {
        clickRow(*static_cast<TfrmbaseData&>(d).dtvmain, 1, Qt::NoModifier, true);
    });
    dm->ShowLookup(target);
    EXPECT_EQ(target.value(QStringLiteral("code")).toString(), QStringLiteral("B"));
    setLookup(QStringLiteral("select code, name from t_lookup order by code"), QStringLiteral("code;name"),
              QStringLiteral("code;name"), QStringLiteral("编号;名称"));
    // Row 4 is E. After Cancel the code must still be B from the lookup before, and result, which
    // held Accepted until now, must have turned to Rejected.
    user->onDialog(QStringLiteral("frmbaseData"), [&](QDialog& d) {
        auto& f = static_cast<TfrmbaseData&>(d);
        clickRow(*f.dtvmain, 4);
        click(f.btnCancel);
        result = d.result();
    });
    dm->ShowLookup(target);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(target.value(QStringLiteral("code")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
}

TEST_F(DialogsTest, SearchNarrowsTheLookupsOwnConditionWithBoundText) {
    EXPECT_DB(target.append());
    // The base condition holds an OR and a bound base parameter; the search must narrow all of it.
    const QString sql = QStringLiteral(
        "select code, name, spec from t_lookup where unit = :unit or unit = '个' order by code");
    setLookup(sql, QStringLiteral("code"), QStringLiteral("code;name"), QStringLiteral("编号;名称"),
              QStringLiteral("name"));
    // With unit bound to 吨 the base condition lets A, B and D through: A and B by the parameter, D
    // by the literal 个.
    dm->LookupParams = {{QStringLiteral("unit"), QStringLiteral("吨")}};
    user->onDialog(QStringLiteral("frmbaseData"), [](QDialog& d) {
        auto& f = static_cast<TfrmbaseData&>(d);
        EXPECT_TRUE(f.pnltop->isVisible());
        EXPECT_EQ(f.LblTitle->text(), QStringLiteral("名称："));
        EXPECT_EQ(columnValues(f.qryHelp, QStringLiteral("code")), QStringList({"A", "B", "D"}));
        // Each text searches within A, B and D. 螺 leaves A and D, and blanks alone count as no
        // search. The text with quotes is matched as it stands and finds nothing. 石 occurs only in
        // E, which the base condition shuts out; if the "or" were not bracketed, A and B would
        // come back here.
        const struct {
            const char16_t* text;
            QStringList codes;
        } searches[] = {{u"螺", {"A", "D"}}, {u"   ", {"A", "B", "D"}}, {u"螺' or '1'='1", {}}, {u"石", {}}};
        for (const auto& s : searches) {
            f.edtField->setText(QString::fromUtf16(s.text));
            click(f.btn1);
            // An SQL error would also give an empty list, and without a message. That the query is
            // open tells a search with no hits from one that failed.
            EXPECT_TRUE(f.qryHelp.active()) << QString::fromUtf16(s.text).toStdString();
            EXPECT_EQ(columnValues(f.qryHelp, QStringLiteral("code")), s.codes)
                << QString::fromUtf16(s.text).toStdString();
        }
        click(f.btnCancel);
    });
    dm->ShowLookup(target);
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
}

// A failing query leaves qryHelp closed and the grid without rows, both on opening and after a
// search. OK then has no row to write, so the code of the appended row stays null.
TEST_F(DialogsTest, LookupSqlErrorsLeaveTheGridEmptyWithoutAMessage) {
    EXPECT_DB(target.append());
    setLookup(QStringLiteral("select code from no_such_table"), QStringLiteral("code"),
              QStringLiteral("code"), QStringLiteral("编号"), QStringLiteral("code"));
    user->onDialog(QStringLiteral("frmbaseData"), [](QDialog& d) {
        auto& f = static_cast<TfrmbaseData&>(d);
        EXPECT_FALSE(f.qryHelp.active());
        EXPECT_EQ(f.dtvmain->model()->rowCount(), 0);
        f.edtField->setText(QStringLiteral("A"));
        click(f.btn1);
        EXPECT_FALSE(f.qryHelp.active());
        click(f.btnOk);  // nothing to write; still closes
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    dm->ShowLookup(target);
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_TRUE(target.value(QStringLiteral("code")).isNull());
}

TEST_F(DialogsTest, MultiLookupAppendsOneRowPerSelectedRowInSelectionOrder) {
    // The edit is left pending on purpose: the lookup has to deal with an unposted change on row Z
    // before it can append rows of its own.
    EXPECT_DB(target.edit());
    target.setValue(QStringLiteral("memo"), QStringLiteral("改过"));
    setLookup(QStringLiteral("select code, name, spec from t_lookup order by code"),
              QStringLiteral("code;name;spec"), QStringLiteral("code;name"), QStringLiteral("编号;名称"),
              QStringLiteral("name"));
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [](QDialog& d) {
        auto& f = static_cast<forms::TfrmBaseMultiSelect&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("多选基类模板"));
        EXPECT_EQ(f.lblHelp->text(),
                  QStringLiteral("帮助：按住Shift键进行连续多选；按住Ctrl键进行隔行多选。"));
        EXPECT_EQ(f.btnQry->objectName(), QStringLiteral("btnQry"));
        // The clicks select D, A and C, take A out again, then add E and B. What remains, in the
        // order of the clicks, is D, C, E, B; in the order of the rows it would be B, C, D, E.
        clickRow(*f.dtvmain, 3);
        clickRow(*f.dtvmain, 0, Qt::ControlModifier);
        clickRow(*f.dtvmain, 2, Qt::ControlModifier);
        clickRow(*f.dtvmain, 0, Qt::ControlModifier);  // deselected again
        clickRow(*f.dtvmain, 4, Qt::ControlModifier);
        clickRow(*f.dtvmain, 1, Qt::ControlModifier);
        click(f.btnOk);
    });
    dm->ShowMultiLookup(target);
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    // The pending change of the target is posted by the first append.
    EXPECT_EQ(storedLines(QStringLiteral("code")), QStringList({"Z", "D", "C", "E", "B"}));
    EXPECT_EQ(storedLines(QStringLiteral("name")), QStringList({"旧行", "螺栓", "砂", "碎石", "水泥"}));
    EXPECT_EQ(storedLines(QStringLiteral("memo")).front(), QStringLiteral("改过"));
    // Index 0 is the old row Z, so index 1 is D, the first row appended. Its spec is written
    // although the grid shows only code and name.
    EXPECT_EQ(storedLines(QStringLiteral("spec")).at(1), QStringLiteral("M16"));
    // The last appended row is posted as well, so the target ends up browsing, whereas a single
    // lookup leaves the row open for more input.
    EXPECT_FALSE(target.editing());
}

TEST_F(DialogsTest, MultiLookupStopsAtTheFirstErrorAndKeepsThePostedRows) {
    // Refuses code C just before it is posted, which makes the third of four chosen rows fail. The
    // handler hangs on this fixture's own target and goes away with it.
    target.beforePost.add([](db::Dataset& d) {
        if (d.value(QStringLiteral("code")).toString() == QLatin1String("C"))
            throw db::RefusedError(QStringLiteral("砂不能选"));
    });
    EXPECT_DB(target.append());
    // A pending row of the user's own; it has to be stored ahead of the chosen rows.
    target.setValue(QStringLiteral("code"), QStringLiteral("Y"));
    setLookup(QStringLiteral("select code, name from t_lookup order by code"), QStringLiteral("code;name"),
              QStringLiteral("code;name"), QStringLiteral("编号;名称"));
    int result = -1;
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [&](QDialog& d) {
        auto& f = static_cast<forms::TfrmBaseMultiSelect&>(d);
        clickRow(*f.dtvmain, 0);
        clickRow(*f.dtvmain, 1, Qt::ShiftModifier);  // a run: A, B
        clickRow(*f.dtvmain, 2, Qt::ControlModifier);
        // The selection is now A, B, C, D. A and B are posted, C is refused and D is not tried.
        clickRow(*f.dtvmain, 3, Qt::ControlModifier);
        click(f.btnOk);
        result = d.result();
    });
    dm->ShowMultiLookup(target);
    // The dialog itself closes as accepted; the refusal reaches the user as a message and does not
    // turn OK into Cancel.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("产生异常:砂不能选")});
    EXPECT_EQ(storedLines(QStringLiteral("code")), QStringList({"Z", "Y", "A", "B"}));
    EXPECT_EQ(target.value(QStringLiteral("code")).toString(),
              QStringLiteral("C"));  // the refused row, unposted
}

// Adds materials and pictures for the pick dialog. M1 to M3 belong to company 01 and M4 to 02; M1
// has a red photo, M2 a blue one and M3 none, and the asset FA01 has a green one.
class SelectDataTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(
            QStringLiteral("insert into Dm_Material (matid, mCnName, compid) values ('M1', '螺纹钢', '01');"
                           "insert into Dm_Material (matid, mCnName, compid) values ('M2', '水泥', '01');"
                           "insert into Dm_Material (matid, mCnName, compid) values ('M3', '螺母', '01');"
                           "insert into Dm_Material (matid, mCnName, compid) values ('M4', '螺栓', '02');")));
        const std::pair<const char*, Qt::GlobalColor> photos[] = {{"M1", Qt::red}, {"M2", Qt::blue}};
        for (const auto& [id, color] : photos)
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral("insert into Dm_Mat_Photo (matid, compid, mPhoto) values (:id, '01', :p)"),
                {{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("p"), jpegOf(color)}}));
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into Am_FaPhoto (compid, facode, mPhoto) values ('01', 'FA01', :p)"),
            {{QStringLiteral("p"), jpegOf(Qt::green)}}));
    }
    // The query returns its columns under Chinese captions, and KeyField and NameField use these
    // to read the result. The filters use matid and mCnName instead, because a where clause cannot
    // refer to the aliases of its own select list. The final "order by" means that filters must go
    // in before it.
    void prepare(forms::TfrmSelectData& f) {
        f.BaseSQL = QStringLiteral(
            "select matid as 物料编码, mCnName as 物料名称 from Dm_Material where compid = :comp order by "
            "matid");
        f.BaseParams = {{QStringLiteral("comp"), QStringLiteral("01")}};
        f.KeyField = QStringLiteral("物料编码");
        f.NameField = QStringLiteral("物料名称");
        f.FilterField1 = QStringLiteral("matid");
        f.FilterField2 = QStringLiteral("mCnName");
        f.Caption1 = QStringLiteral("物料编码");
        f.Caption2 = QStringLiteral("物料名称");
    }
    // The colour in the middle of the shown picture; invalid when none is shown.
    static QColor photoColour(forms::TfrmSelectData& f) {
        // A label without a picture gives a null pixmap. It is turned into an invalid colour, so
        // that near() can also check that nothing is shown.
        const QPixmap p = f.mPhoto->pixmap();
        return p.isNull() ? QColor() : p.toImage().pixelColor(p.width() / 2, p.height() / 2);
    }
};

TEST_F(SelectDataTest, FiltersNarrowTheListAndADoubleClickReturnsKeyAndName) {
    forms::TfrmSelectData f;
    prepare(f);
    user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("选择数据"));
        EXPECT_EQ(f.lblField2->text(), QStringLiteral("物料名称"));
        // M4 is also called 螺栓 but belongs to company 02, so it must not appear: a filter adds to
        // the base condition and does not replace it.
        f.edtField2->setText(QStringLiteral("螺"));
        click(f.btnQuery);
        EXPECT_EQ(columnValues(f.qryQuery, QStringLiteral("物料编码")), QStringList({"M1", "M3"}));
        f.edtField1->setText(QStringLiteral("m3"));  // both filters, case-insensitive
        click(f.btnQuery);
        EXPECT_EQ(columnValues(f.qryQuery, QStringLiteral("物料编码")), QStringList({"M3"}));
        // With the first filter empty again the list is back to M1 and M3, so row 1 in the next
        // click is M3.
        f.edtField1->clear();
        click(f.btnQuery);
        clickRow(*f.dgvSel, 1, Qt::NoModifier, true);
    });
    EXPECT_EQ(ui::runModal(f), QDialog::Accepted);
    EXPECT_FALSE(f.Cancelled);
    // The dialog is a local of the test, so its results can still be read after runModal has
    // returned.
    EXPECT_EQ(f.ResultKey, QStringLiteral("M3"));
    EXPECT_EQ(f.ResultName, QStringLiteral("螺母"));

    // 取消, Esc and the window's close button all count as cancelling.
    const std::function<void(forms::TfrmSelectData&)> cancels[] = {
        [](forms::TfrmSelectData& d) { click(d.btnCancel); },
        [](forms::TfrmSelectData& d) {
            // Sent to the dialog itself, since QDialog treats Escape as a reject in its own key
            // handler.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &esc);
        },
        [](forms::TfrmSelectData& d) { d.close(); }};
    for (const auto& cancel : cancels) {
        // A new dialog for each way, so that Cancelled and ResultKey cannot carry over from the
        // round before.
        forms::TfrmSelectData g;
        prepare(g);
        user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) { cancel(g); });
        EXPECT_EQ(ui::runModal(g), QDialog::Rejected);
        EXPECT_TRUE(g.Cancelled);
        EXPECT_TRUE(g.ResultKey.isEmpty());
    }
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
}

TEST_F(SelectDataTest, MaterialPhotoShowsAndFollowsTheFocus) {
    forms::TfrmSelectData f;
    prepare(f);
    user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) {
        EXPECT_FALSE(f.mPhoto->isVisible());
        click(f.btnQuery);
        EXPECT_TRUE(f.mPhoto->isVisible());
        EXPECT_TRUE(near(photoColour(f), Qt::red)) << photoColour(f).name().toStdString();
        // Moves the current row without a mouse click: the photo has to follow the focus, however
        // it gets there.
        f.dgvSel->setCurrentIndex(f.dgvSel->model()->index(1, 0));
        EXPECT_TRUE(near(photoColour(f), Qt::blue)) << photoColour(f).name().toStdString();
        // Steps from M2 to M3. The blue photo must be cleared here and not stay beside a material
        // that has none.
        click(f.btnNext);  // M3 has no photo
        EXPECT_FALSE(photoColour(f).isValid());
        click(f.btnFirst);
        EXPECT_TRUE(near(photoColour(f), Qt::red));
        click(f.btnCancel);
    });
    ui::runModal(f);

    // An asset list shows the asset's picture; a list of neither kind shows none.
    const struct {
        const char16_t* sql;
        bool visible;
        QColor colour;
    } lists[] = {{u"select facode as 资产编号, compid as 公司 from Am_FaPhoto where 1=1", true, Qt::green},
                 {u"select code as 编号, name as 名称 from t_lookup where 1=1", false, QColor()}};
    for (const auto& list : lists) {
        // Only BaseSQL is set, without key, name or filter fields, so the kind of picture has to
        // be found from the query or its result. The invalid colour expected for the t_lookup list
        // means that no picture is shown.
        forms::TfrmSelectData g;
        g.BaseSQL = QString::fromUtf16(list.sql);
        user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) {
            click(g.btnQuery);
            EXPECT_EQ(g.mPhoto->isVisible(), list.visible);
            EXPECT_TRUE(near(photoColour(g), list.colour)) << photoColour(g).name().toStdString();
            click(g.btnCancel);
        });
        ui::runModal(g);
    }
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
}

TEST_F(SelectDataTest, ColumnWidthsAreSavedByCaptionUnderOneKeyAndComeBack) {
    {
        forms::TfrmSelectData f;
        prepare(f);
        user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) {
            click(f.btnQuery);
            ASSERT_EQ(f.dgvSel->columnCount(), 2);
            EXPECT_EQ(f.dgvSel->columnWidthOf(0), 60);  // nothing saved yet
            // 150 differs from the 60 of an unsaved column, so the width found later can only come
            // from what was stored.
            f.dgvSel->setColumnWidthOf(0, 150);
            click(f.btnDetailWidth);
            click(f.btnCancel);
        });
        // The dialog is destroyed at the end of this block. The second one, g, therefore has to
        // get its width from the database.
        ui::runModal(f);
    }
    // The row is looked up by user, form name and caption, and colField has to hold the caption
    // too, not the real column name matid.
    QVariant field;
    EXPECT_DB(field = dm->dbcon.scalar(QStringLiteral(
                  "select colField from Sys_ColumnWidth where userid = '0001' and frmname = 'frmSelectData' "
                  "and colname = '物料编码'")));
    EXPECT_EQ(field.toString(), QStringLiteral("物料编码"));
    forms::TfrmSelectData g;
    prepare(g);
    user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) {
        click(g.btnQuery);
        EXPECT_EQ(g.dgvSel->columnWidthOf(0), 150);
        click(g.btnCancel);
    });
    ui::runModal(g);
}

// Unlike the lookups, which stay silent on an SQL error, this dialog reports it once and leaves
// its query closed.
TEST_F(SelectDataTest, QueryErrorsAreShown) {
    forms::TfrmSelectData f;
    f.BaseSQL = QStringLiteral("select nope from Dm_Material where 1=1");
    user->onDialog(QStringLiteral("frmSelectData"), [&](QDialog&) {
        click(f.btnQuery);
        click(f.btnCancel);
    });
    ui::runModal(f);
    ASSERT_EQ(user->messages.size(), 1u);
    // Only the prefix is compared, since the rest is the database's own wording and differs
    // between engines.
    EXPECT_TRUE(user->messages.front().text.startsWith(QStringLiteral("产生异常:")));
    EXPECT_FALSE(f.qryQuery.active());
}

TEST(PubDateTest, FormatsThePickedDay) {
    // Month and day both have a single digit, so padded and unpadded forms differ: "mm" gives 09
    // and "m" gives 9.
    const QDate day(2011, 9, 5);
    const std::pair<const char16_t*, const char16_t*> formats[] = {{u"yyyMM", u"201109"},
                                                                   {u"yyyyMM", u"201109"},
                                                                   {u"yyyy-mm-dd", u"2011-09-05"},
                                                                   {u"yyyymmdd", u"20110905"},
                                                                   {u"yy/m/d", u"11/9/5"},
                                                                   {u"YYYY/MM/DD", u"2011/09/05"},
                                                                   {u"yyyy'年'mm'月'", u"2011年09月"},
                                                                   {u"", u""}};
    // Both m and M mean the month, in either case. Three y's give the full year just as four do,
    // two give 11, quoted text is copied without its quotes, and an empty format gives an empty
    // text.
    for (const auto& [format, expected] : formats)
        EXPECT_EQ(forms::TfrmPubDate::FormatDate(day, QString::fromUtf16(format)),
                  QString::fromUtf16(expected))
            << QString::fromUtf16(format).toStdString();
}

TEST(PubDateTest, DatePickReturnsTheDayInTheCallersFormatOrCancels) {
    // There is no fixture here, so the test makes its own scripted user, which must live until the
    // last dialog has closed.
    auto user = std::make_unique<test::ScriptedUser>();
    const struct {
        const char* how;
        bool cancelled;
        QString text;
    } ways[] = {{"ok", false, QStringLiteral("201109")},
                {"enter", false, QStringLiteral("201109")},
                {"cancel", true, QString()},
                {"close", true, QString()}};
    for (const auto& way : ways) {
        forms::TfrmPubDate f;
        f.DateFormat = QStringLiteral("yyyMM");
        user->onDialog(QStringLiteral("frmPubDate"), [&](QDialog&) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("选择日期"));
            EXPECT_EQ(f.mnDate->selectedDate(), QDate::currentDate());
            EXPECT_EQ(f.mnDate->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
            // The day is picked before each way of closing, cancelling included, so an empty
            // ResultText shows that a cancelled pick is dropped.
            f.mnDate->setSelectedDate(QDate(2011, 9, 5));
            const QString how = QString::fromLatin1(way.how);
            if (how == QLatin1String("ok")) {
                click(f.btnOK);
            } else if (how == QLatin1String("enter")) {
                // Enter on the calendar's day grid is its activation, as a double click is.
                auto* days = f.mnDate->findChild<QAbstractItemView*>();
                ASSERT_TRUE(days);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(days, &enter);
            } else if (how == QLatin1String("cancel")) {
                click(f.btnCancel);
            } else {
                f.close();
            }
        });
        const int result = ui::runModal(f);
        EXPECT_EQ(result, way.cancelled ? QDialog::Rejected : QDialog::Accepted) << way.how;
        EXPECT_EQ(f.Cancelled, way.cancelled) << way.how;
        EXPECT_EQ(f.ResultText, way.text) << way.how;
    }
}

// Fixture for the tree form, with 甲 holding 乙 and with 丙 beside it at the top level. The form gets
// its title and SQL through the shared hand-over record and shows the tree after the first query.
class BaseTreeTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(
            QStringLiteral("create table VuzDb.t_tree (id @AUTOID, pid integer, name varchar(50))"),
            dm->dbcon.engine())));
        jia = addRow(QStringLiteral("甲"), {});
        // Needs the key of 甲 as its parent, so that row goes in first. An empty parent is stored
        // as null and makes a top-level node.
        yi = addRow(QStringLiteral("乙"), jia);
        bing = addRow(QStringLiteral("丙"), {});
        forms::HandOver& h = forms::handOver();
        // The record is shared by all forms, so it is emptied before it is filled, and this has to
        // happen before the form is created.
        h = forms::HandOver{};
        h.NodeID = QStringLiteral("1301");
        h.NodeText = QStringLiteral("测试树");
        h.MainSQL = QStringLiteral("select * from t_tree");
        h.OrderSQL = QStringLiteral("order by id");
        form.reset(forms::TfrmBase::create<forms::TfrmBaseTree>());
        // The unique_ptr owns the form. If closing deleted it as well, form.reset() would delete
        // it a second time.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        // The key, parent and text fields must be known before the query below builds the tree
        // from its rows.
        form->SetTreeFields(QStringLiteral("id"), QStringLiteral("pid"), QStringLiteral("name"));
        form->show();
        form->spdQueryClick();
    }
    void TearDown() override {
        // The form goes first, while the database its query works on is still there.
        form.reset();
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    QVariant addRow(const QString& name, const QVariant& parent) {
        QVariant id;
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_tree (pid, name) values (:p, :n)"),
                                 {{QStringLiteral("p"), parent}, {QStringLiteral("n"), name}}));
        // The highest id is the row just inserted, because the ids grow and nothing else writes to
        // this table in between.
        EXPECT_DB(id = dm->dbcon.scalar(QStringLiteral("select max(id) from t_tree")));
        return id;
    }
    // The tree as text: each node's text, its children in brackets.
    static QString shape(QTreeWidgetItem* item) {
        QString out = item->text(0);
        if (item->childCount() == 0)
            return out;
        QStringList children;
        // Goes down through all levels, so 甲 with the child 乙 becomes "甲[乙]" and one string
        // compares texts, order and nesting together.
        for (int i = 0; i < item->childCount(); ++i) children << shape(item->child(i));
        return out + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    QString shape() const {
        QStringList top;
        for (int i = 0; i < form->tvLeft->topLevelItemCount(); ++i)
            top << shape(form->tvLeft->topLevelItem(i));
        return top.join(QLatin1Char(','));
    }
    void select(const QVariant& key) {
        QTreeWidgetItem* item = form->tvLeft->itemForKey(key);
        ASSERT_TRUE(item);
        // The popup actions work on the current node, so each test selects one before it triggers
        // them.
        form->tvLeft->setCurrentItem(item);
    }
    QString storedParentOf(const QString& name) {
        QVariant p;
        EXPECT_DB(p = dm->dbcon.scalar(QStringLiteral("select pid from t_tree where name = :n"),
                                       {{QStringLiteral("n"), name}}));
        // A null parent is spelled out as "null", so a top-level row can be compared as text like
        // any key. The name should occur once in the table, or it is open which row answers.
        return p.isNull() ? QStringLiteral("null") : p.toString();
    }
    QVariant jia, yi, bing;
    std::unique_ptr<forms::TfrmBaseTree> form;
};

TEST_F(BaseTreeTest, PopupAddsSiblingsAndChildrenAsRowsOfTheMainQuery) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("测试树"));
    EXPECT_TRUE(form->spdCancel->isHidden());
    EXPECT_EQ(form->pgcLeft->tabText(0), QStringLiteral("树形列表"));
    QStringList items;
    for (QAction* a : form->pmMat->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"增加节点", "添加子节点", "编辑节点", "删除节点"}));
    EXPECT_EQ(shape(), QStringLiteral("甲[乙],丙"));

    select(jia);
    form->N19->trigger();  // a sibling right after the selected node
    EXPECT_EQ(shape(), QStringLiteral("甲[乙],New Item,丙"));
    // The node is in the tree already, but its row is only pending in the main query until it is
    // saved.
    EXPECT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_TRUE(form->spdSave->isEnabled());
    click(form->spdSave);
    // The new node is a sibling of 甲, which has no parent, so its own parent has to be null too.
    EXPECT_EQ(storedParentOf(QStringLiteral("New Item")), QStringLiteral("null"));

    select(yi);
    form->N4->trigger();  // a child of the selected node
    EXPECT_EQ(shape(), QStringLiteral("甲[乙[Child of 乙]],New Item,丙"));
    form->N19->trigger();  // the pending child is saved first; the new sibling follows it
    EXPECT_EQ(storedParentOf(QStringLiteral("Child of 乙")), yi.toString());
    // The current node had moved to the new child, so its sibling lands under 乙 and not at the top
    // level.
    EXPECT_EQ(shape(), QStringLiteral("甲[乙[Child of 乙,New Item]],New Item,丙"));
    click(form->spdSave);
    EXPECT_EQ(shape(), QStringLiteral("甲[乙[Child of 乙,New Item]],New Item,丙"));
    QVariant count;
    // Counted by parent, because by now two rows are called New Item and the name no longer picks
    // out one.
    EXPECT_DB(count = dm->dbcon.scalar(QStringLiteral("select count(*) from t_tree where pid = :p"),
                                       {{QStringLiteral("p"), yi}}));
    EXPECT_EQ(count.toInt(), 2);
    // Three rows were stored but only two messages shown: the save that N19 makes for the pending
    // child is silent.
    EXPECT_EQ(user->texts(), QStringList({"保存成功！", "保存成功！"}));
}

TEST_F(BaseTreeTest, EditingANodeInPlaceNeedsAnEditableTree) {
    select(bing);
    form->N1->trigger();  // read-only tree: no editor
    // Gives an editor the chance to appear, so that finding none means that none was opened.
    QApplication::processEvents();
    EXPECT_FALSE(form->tvLeft->findChild<QLineEdit*>());

    form->TreeEditable = true;
    form->N1->trigger();
    QApplication::processEvents();
    auto* editor = form->tvLeft->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("丁"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The item delegate commits a line edit on Return through a queued call, so the new text
    // reaches the query only after the events have been processed.
    QApplication::processEvents();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("name")).toString(), QStringLiteral("丁"));
    click(form->spdSave);
    // The row is found under its new name and is still at the top level, so only the text was
    // changed.
    EXPECT_EQ(storedParentOf(QStringLiteral("丁")), QStringLiteral("null"));
    EXPECT_EQ(shape(), QStringLiteral("甲[乙],丁"));
}

TEST_F(BaseTreeTest, DeletingANodeAsksFirstAndCancelKeepsIt) {
    select(bing);
    // The answer has to be set before the trigger, since the question blocks until it is answered.
    user->answer(ui::mbCancel);
    form->N2->trigger();
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages.front().text, QStringLiteral("您是否真的要删除该项？"));
    EXPECT_EQ(user->messages.front().caption, QStringLiteral("提示！"));
    EXPECT_EQ(user->messages.front().buttons, ui::mbOK | ui::mbCancel);
    EXPECT_EQ(shape(), QStringLiteral("甲[乙],丙"));

    user->answer(ui::mbOK);
    form->N2->trigger();
    EXPECT_EQ(shape(), QStringLiteral("甲[乙]"));
    QVariant count;
    EXPECT_DB(count = dm->dbcon.scalar(QStringLiteral("select count(*) from t_tree")));
    // Of the three rows 甲 and 乙 remain. The deletion is in the table without a click on the save
    // button.
    EXPECT_EQ(count.toInt(), 2);
}

}  // namespace
