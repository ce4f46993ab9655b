// What the screens share beside their bases: the date range above a list, where it goes in a filter
// row and what it binds, and the one way a wing registers its screens.
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/registerform.h"
#include "framework/ui/dateedit.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

using namespace torva;

namespace {

constexpr char16_t kRangeTable[] =
    uR"(create table VuzDb.t_range (id integer not null, factid varchar(2), ddate @DATETIME, primary key (id)))";
constexpr char16_t kInRange[] =
    uR"(select id from t_range where factid = :factid and ddate >= :bdate and ddate < :edate order by id)";

// The row as a user reads it: label texts, editors and buttons by name, "|" for a stretch.
QStringList shown(const QBoxLayout& row) {
    QStringList out;
    for (int i = 0; i < row.count(); ++i) {
        QWidget* w = row.itemAt(i)->widget();
        if (!w)
            out << QStringLiteral("|");
        else if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        else
            out << w->objectName();
    }
    return out;
}

TEST(DateRangeTest, GoesAtTheEndOfARowOrFromAnIndexWithItsTextFilterWhenCaptioned) {
    struct Case {
        const char* what;
        QString textCaption, textName;
        int at;
        QStringList expected;
    };
    // Each row holds a button, a stretch and a title before the range is put in.
    const Case cases[] = {
        {"appended with a text filter",
         QStringLiteral("人员工号"),
         QStringLiteral("edtPerson"),
         -1,
         {QStringLiteral("btnGo"), QStringLiteral("|"), QStringLiteral("标题"), QStringLiteral("调拨日期"),
          QStringLiteral("dtFrom"), QStringLiteral("至"), QStringLiteral("dtTo"), QStringLiteral("人员工号"),
          QStringLiteral("edtPerson")}},
        {"inserted first, as in the query panel",
         QStringLiteral("设备编码"),
         QStringLiteral("edtEquipment"),
         0,
         {QStringLiteral("调拨日期"), QStringLiteral("dtFrom"), QStringLiteral("至"), QStringLiteral("dtTo"),
          QStringLiteral("设备编码"), QStringLiteral("edtEquipment"), QStringLiteral("btnGo"),
          QStringLiteral("|"), QStringLiteral("标题")}},
        {"inserted after the button, without a text filter",
         {},
         QStringLiteral("edtUnused"),
         1,
         {QStringLiteral("btnGo"), QStringLiteral("调拨日期"), QStringLiteral("dtFrom"), QStringLiteral("至"),
          QStringLiteral("dtTo"), QStringLiteral("|"), QStringLiteral("标题")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget panel;
        QHBoxLayout row(&panel);
        auto* button = new QToolButton(&panel);
        button->setObjectName(QStringLiteral("btnGo"));
        row.addWidget(button);
        row.addStretch();
        row.addWidget(new QLabel(QStringLiteral("标题"), &panel));
        const forms::DateRange range =
            forms::addDateRange(&row, &panel, QStringLiteral("调拨日期"), c.textCaption, c.textName, c.at);
        EXPECT_EQ(shown(row), c.expected);
        EXPECT_EQ(range.from, panel.findChild<ui::DateEdit*>(QStringLiteral("dtFrom")));
        EXPECT_EQ(range.to, panel.findChild<ui::DateEdit*>(QStringLiteral("dtTo")));
        EXPECT_EQ(range.text, c.textCaption.isEmpty() ? nullptr : panel.findChild<QLineEdit*>(c.textName));
    }
}

using DateRangeDbTest = test::DbTest;

// Whatever time of day the editors hold, the range takes its first and its last day whole, across a
// year's end, and keeps the values it is given beside its own.
TEST_F(DateRangeDbTest, TakesTheFirstAndTheLastDayWholeAndKeepsTheOtherValues) {
    EXPECT_DB(dm->dbcon.exec(server::portableTypes(QString::fromUtf16(kRangeTable), dm->dbcon.engine())));
    const std::tuple<int, const char*, QDateTime> rows[] = {
        {1, "01", QDateTime(QDate(2026, 12, 30), QTime(23, 59, 59))},  // the day before
        {2, "01", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},        // the first day at its start
        {3, "01", QDateTime(QDate(2027, 1, 1), QTime(23, 59, 59))},    // the last day at its end
        {4, "01", QDateTime(QDate(2027, 1, 2), QTime(0, 0))},          // the day after
        {5, "02", QDateTime(QDate(2027, 1, 1), QTime(12, 0))}};        // another factory
    for (const auto& [id, factid, when] : rows)
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_range values (:id, :f, :d)"),
                                 {{QStringLiteral("id"), id},
                                  {QStringLiteral("f"), QString::fromLatin1(factid)},
                                  {QStringLiteral("d"), when}}));
    QWidget panel;
    QHBoxLayout row(&panel);
    const forms::DateRange range = forms::addDateRange(&row, &panel, QStringLiteral("日期"));
    range.from->setValue(QDateTime(QDate(2026, 12, 31), QTime(15, 30)));
    range.to->setValue(QDateTime(QDate(2027, 1, 1), QTime(8, 0)));
    db::ResultSet found;
    EXPECT_DB(found = dm->dbcon.select(QString::fromUtf16(kInRange),
                                       range.params({{QStringLiteral("factid"), QStringLiteral("01")}})));
    QStringList ids;
    for (const db::Row& r : found.rows) ids << r.front().toString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));

    range.lastDays(7);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(range.from->value(), QDateTime(today.addDays(-7), QTime(0, 0)));
    EXPECT_EQ(range.to->value(), QDateTime(today, QTime(0, 0)));
}

// A base form counts the FormCreate calls it gets; a plain window has one the registry must not call.
class CountedScreen : public forms::TfrmBase {
public:
    using TfrmBase::TfrmBase;
    void FormCreate() override { ++created; }
    static inline int created = 0;
};

class PlainWindow : public QDialog {
public:
    using QDialog::QDialog;
    void FormCreate() { ++created; }
    static inline int created = 0;
};

using RegisterFormTest = test::DbTest;

TEST_F(RegisterFormTest, BaseFormsAreMadeThroughCreateAndOtherWindowsAsTheyAre) {
    forms::FormRegistry& registry = forms::FormRegistry::instance();
    forms::addScreen<CountedScreen>(u"TfrmTestCounted", u"测试屏幕");
    forms::addScreen<PlainWindow>(u"TfrmTestPlain", {}, forms::FormStyle::Normal);
    const auto forget = qScopeGuard([&] {
        registry.remove(QStringLiteral("TfrmTestCounted"));
        registry.remove(QStringLiteral("TfrmTestPlain"));
    });
    CountedScreen::created = PlainWindow::created = 0;

    const forms::FormClass* screen = registry.find(QStringLiteral("tfrmtestcounted"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->className, QStringLiteral("TfrmTestCounted"));
    EXPECT_EQ(screen->caption, QStringLiteral("测试屏幕"));
    EXPECT_EQ(screen->style, forms::FormStyle::Child);
    const std::unique_ptr<QWidget> made(screen->create(nullptr));
    EXPECT_NE(dynamic_cast<CountedScreen*>(made.get()), nullptr);
    EXPECT_EQ(CountedScreen::created, 1);

    const forms::FormClass* window = registry.find(QStringLiteral("TfrmTestPlain"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->caption.isEmpty());
    EXPECT_EQ(window->style, forms::FormStyle::Normal);
    const std::unique_ptr<QWidget> plain(window->create(nullptr));
    EXPECT_NE(dynamic_cast<PlainWindow*>(plain.get()), nullptr);
    EXPECT_EQ(PlainWindow::created, 0);
}

}  // namespace
