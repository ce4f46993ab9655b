// The navigator bar of detail grids over a real table: buttons that follow the dataset's state,
// each operation written back, the question before a delete, and refusals shown, not thrown.
#include "framework/ui/dbedits.h"
#include "framework/ui/dbnavigator.h"
#include "tests/support/testdb.h"

#include <QToolButton>

using namespace torva;

namespace {

constexpr char16_t kTable[] =
    uR"(create table VuzDb.t_nav (id integer not null, name varchar(20), primary key (id)))";

class NavigatorTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kTable)));
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_nav values (1, '甲')")));
        q = std::make_unique<db::Dataset>(nullptr, &dm->dbcon);
        q->setSQL(QStringLiteral("select id, name from t_nav order by id"));
        nav = std::make_unique<ui::DbNavigator>();
        nav->setDataset(q.get());
    }
    void TearDown() override {
        nav.reset();
        q.reset();
        DbTest::TearDown();
    }
    // The enabled buttons, in bar order: A(ppend), D(elete), E(dit), P(ost), C(ancel), R(efresh).
    QString enabled() const {
        QString out;
        const std::pair<QToolButton*, char> buttons[] = {{nav->btnAppend, 'A'}, {nav->btnDelete, 'D'},
                                                         {nav->btnEdit, 'E'},   {nav->btnPost, 'P'},
                                                         {nav->btnCancel, 'C'}, {nav->btnRefresh, 'R'}};
        for (const auto& [button, letter] : buttons)
            if (button->isEnabled())
                out += QLatin1Char(letter);
        return out;
    }
    int rows() { return dm->dbcon.scalar(QStringLiteral("select count(*) from t_nav")).toInt(); }
    std::unique_ptr<db::Dataset> q;
    std::unique_ptr<ui::DbNavigator> nav;
};

TEST_F(NavigatorTest, ButtonsFollowTheStateAndWriteThroughTheDataset) {
    EXPECT_EQ(enabled(), QString());  // closed
    EXPECT_DB(q->open());
    EXPECT_EQ(enabled(), QStringLiteral("ADER"));
    nav->btnAppend->click();
    EXPECT_EQ(enabled(), QStringLiteral("ADPC"));
    q->setValue(QStringLiteral("id"), 2);
    q->setValue(QStringLiteral("name"), QStringLiteral("乙"));
    nav->btnPost->click();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(enabled(), QStringLiteral("ADER"));
    nav->btnEdit->click();
    q->setValue(QStringLiteral("name"), QStringLiteral("丙"));
    nav->btnCancel->click();
    EXPECT_EQ(q->value(QStringLiteral("name")).toString(), QStringLiteral("乙"));

    // Delete asks; No keeps the row, Yes deletes it.
    user->answer(ui::mbNo);
    nav->btnDelete->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("确定要删除当前记录吗？")});
    EXPECT_EQ(rows(), 2);
    nav->btnDelete->click();
    EXPECT_EQ(rows(), 1);

    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_nav values (3, '丁')")));
    nav->btnRefresh->click();
    EXPECT_EQ(q->recordCount(), 2);
    q->setReadOnly(true);
    nav->updateButtons();
    EXPECT_EQ(enabled(), QStringLiteral("R"));
}

// A bar given edit, post and cancel shows those three and still works through them.
TEST_F(NavigatorTest, ShowsOnlyTheButtonsItIsGiven) {
    nav->setVisibleButtons(ui::DbNavigator::Edit | ui::DbNavigator::Post | ui::DbNavigator::Cancel);
    QString shown;
    const std::pair<QToolButton*, char> buttons[] = {{nav->btnAppend, 'A'}, {nav->btnDelete, 'D'},
                                                     {nav->btnEdit, 'E'},   {nav->btnPost, 'P'},
                                                     {nav->btnCancel, 'C'}, {nav->btnRefresh, 'R'}};
    for (const auto& [button, letter] : buttons)
        if (button->isVisibleTo(nav.get()))
            shown += QLatin1Char(letter);
    EXPECT_EQ(shown, QStringLiteral("EPC"));
    EXPECT_DB(q->open());
    nav->btnEdit->click();
    q->setValue(QStringLiteral("name"), QStringLiteral("乙"));
    nav->btnPost->click();
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select name from t_nav where id = 1")).toString(),
              QStringLiteral("乙"));
}

TEST_F(NavigatorTest, RefusalsAndDatabaseErrorsAreShownAndKeepTheRow) {
    EXPECT_DB(q->open());
    q->beforeDelete.add([](db::Dataset&) { throw db::RefusedError(QStringLiteral("不能删除")); });
    nav->btnDelete->click();
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("确定要删除当前记录吗？"), QStringLiteral("不能删除")}));
    EXPECT_EQ(rows(), 1);
    user->clear();
    nav->btnAppend->click();
    q->setValue(QStringLiteral("id"), 1);  // the key is taken
    nav->btnPost->click();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
    EXPECT_TRUE(q->editing());
    EXPECT_EQ(rows(), 1);
}

}  // namespace

namespace {

// A number field's editor keeps what the user types ("8." on the way to "8.3", or "0.0") while it
// shows the field's value, whatever else changes in the row; other editors of the field, and the
// editor once the row shows another value, show the value's own text.
TEST(DbEditTest, TypedNumberTextStaysWhileItShowsTheValue) {
    db::ResultSet rs;
    rs.columns.push_back({QStringLiteral("qty"), db::FieldType::Float, {}, {}});
    rs.columns.push_back({QStringLiteral("memo"), db::FieldType::String, {}, {}});
    rs.rows.push_back({8.0, QString()});
    rs.rows.push_back({5.0, QString()});
    db::Dataset d;
    d.openResult(rs);
    ui::DataSource source(&d);
    ui::DbEdit typed, other, memo;
    typed.bind(&source, QStringLiteral("qty"));
    other.bind(&source, QStringLiteral("qty"));
    memo.bind(&source, QStringLiteral("memo"));
    EXPECT_EQ(typed.text(), QStringLiteral("8"));
    d.edit();
    for (const char* text : {"8.", "8.3", "0.0"}) {
        typed.setText(QString::fromLatin1(text));
        Q_EMIT typed.textEdited(typed.text());
        EXPECT_EQ(typed.text(), QString::fromLatin1(text));
    }
    memo.setText(QStringLiteral("x"));
    Q_EMIT memo.textEdited(memo.text());
    EXPECT_EQ(typed.text(), QStringLiteral("0.0"));
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("qty")).toDouble(), 0);
    EXPECT_EQ(other.text(), QStringLiteral("0"));
    d.post();
    d.setRecNo(1);
    EXPECT_EQ(typed.text(), QStringLiteral("5"));
}

}  // namespace
