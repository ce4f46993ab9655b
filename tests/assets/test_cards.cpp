// Asset cards on the real databases: the asset numbers of PAm_CreateFaNumber (formats, counters,
// refusals, two workstations at once), the card dialog's depreciation at its save, and the
// register's query, edit guard and numbering button.
#include "assets/UAmAdd.h"
#include "assets/UAmFaCard.h"
#include "assets/UAmFaClass.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/lib/UAmPub.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <cmath>

using namespace torva;

namespace {

// Classes 9901 (big, 01) and 9902 (middle, 02, below 9901) and 99100 (middle, 77, an id over 99);
// plant 01 numbers 厂别+大类+中类 with 3 digits, plant 02 大类+中类 with 4, plant 03 厂别 with 3.
constexpr char16_t kFixture[] =
    uR"(insert into Am_FaClass (idno, pid, clsNO, clsName, clsLevel, enable, compid) values
  ('9901', '', '01', '机械设备', '0', '1', '01'), ('9902', '9901', '02', '泵类', '1', '1', '01'),
  ('99100', '9901', '77', '车辆', '1', '1', '01');
insert into Am_FaIdRule (compid, factid, IdRule, NBit) values ('01', '01', '1', '3'), ('01', '02', '2', '4'),
  ('01', '03', '3', '3');
insert into Am_Card (compid, FACode, FAName, Fowner, isList) values ('01', '010102005', '旧泵', '01', '0'),
  ('02', '010102020', '他厂泵', '01', '0');)";

// QString compares as UTF-8 text here, so the Chinese messages can stand as plain literals and a
// failed EXPECT_EQ prints them readably.
std::string u8(const QString& s) {
    return s.toStdString();
}

class AssetTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Runs after the base SetUp because it needs the dm connection. The tests below rely on
        // these rows: the card 010102005, for example, decides where the counter for stem 010102
        // starts.
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kFixture)));
    }
    void TearDown() override {
        // The hand-over record outlives a form, so it is put back to its empty state here;
        // otherwise values left by one test's forms would reach the next test.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // The drawn number, or the refusal's message.
    QString draw(const QString& factid, const QString& bcls = QStringLiteral("9901"),
                 const QString& mcls = QStringLiteral("9902"), const QString& compid = QStringLiteral("01")) {
        // The class parameters carry ids (idno), not the codes that appear in the number: 9901 and
        // 9902 go in, and their clsNO values 01 and 02 come out in the stem.
        db::StoredProc proc(dm->dbcon, QStringLiteral("PAm_CreateFaNumber"));
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, compid);
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        proc.addParam(QStringLiteral("@bClsID"), db::ParamType::Text, 20, db::ParamDir::Input, bcls);
        proc.addParam(QStringLiteral("@mClsID"), db::ParamType::Text, 20, db::ParamDir::Input, mcls);
        try {
            proc.open();
            return proc.results().at(0).rows.at(0).at(0).toString();
        } catch (const db::DbError& e) {
            // The refusal comes back as text with a prefix, so one EXPECT_EQ can check either
            // outcome and a message cannot pass for a number.
            return QStringLiteral("refused: ") + e.message();
        }
    }
    void exec(const QString& sql) { EXPECT_DB(dm->dbcon.exec(sql)); }
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
};

// The formats, the counter started above the company's own cards (not another company's),
// numbers a card already holds skipped, class ids over 99 kept whole, and the refusals.
TEST_F(AssetTest, AssetNumbersFollowThePlantsRule) {
    // Plant 01 + class 01 + class 02 gives the stem 010102. The company's highest card there is
    // 010102005, so 006 follows; counting company 02's 010102020 would have given 021.
    EXPECT_EQ(u8(draw(QStringLiteral("01"))), "010102006");
    // No card was saved for 006, so getting 007 shows that the counter itself advances and the
    // number is not merely the highest card plus one.
    EXPECT_EQ(u8(draw(QStringLiteral("01"))), "010102007");
    // Takes the number the counter would give next, so the following draw has to pass over 008 and
    // return 009.
    exec(QStringLiteral("insert into Am_Card (compid, FACode) values ('01', '010102008')"));
    EXPECT_EQ(u8(draw(QStringLiteral("01"))), "010102009");
    // Stem 0102 without the plant, padded to four digits. It has a counter of its own, so the
    // draws for 010102 do not move it.
    EXPECT_EQ(u8(draw(QStringLiteral("02"))), "01020001");
    EXPECT_EQ(u8(draw(QStringLiteral("03"))), "03001");
    // The code 77 belongs to id 99100; an id cut to two characters would not find that class. No
    // card has the stem 010177, so it starts at 001.
    EXPECT_EQ(u8(draw(QStringLiteral("01"), QStringLiteral("9901"), QStringLiteral("99100"))), "010177001");
    // The fixture holds no Am_FaIdRule row for plant 04.
    EXPECT_EQ(u8(draw(QStringLiteral("04"))), "refused: 厂别04未设置资产编号规则！");
    EXPECT_EQ(u8(draw(QStringLiteral("01"), QStringLiteral("9901"), QString())),
              "refused: 请先选择资产中类！");
    // The counter row for stem 03 exists because plant 03 drew 03001 above; without that draw this
    // update would match nothing. The next value, 1000, no longer fits in three digits.
    exec(QStringLiteral("update Am_FaNumberSerial set lastno = 999 where compid = '01' and stem = '03'"));
    EXPECT_EQ(u8(draw(QStringLiteral("03"))), "refused: 资产编号的流水号已超过 3 位！");
    exec(QStringLiteral("update Am_FaIdRule set NBit = '5' where factid = '02'"));
    // 15 letters for the big class, 2 for the middle class and 5 digits make 22 characters, over
    // the limit of 20.
    exec(QStringLiteral("update Am_FaClass set clsNO = 'ABCDEFGHIJKLMNO' where idno = '9901'"));
    EXPECT_EQ(u8(draw(QStringLiteral("02"))), "refused: 资产编号超过 20 位！");
}

// Two workstations drawing for one plant and class at once: 400 distinct numbers.
TEST_F(AssetTest, TwoProcessesDrawDistinctAssetNumbers) {
    // The drawing program is expected in the same directory as the test executable.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fanumberdraw"));
    exec(QStringLiteral("update Am_FaIdRule set NBit = '4' where factid = '01'"));
    // Both processes get the same company, plant and classes, so they compete for one counter,
    // with 200 draws each.
    QStringList args{QStringLiteral("--server"), settings.server,
                     QStringLiteral("--sysdb"),  settings.sysDb,
                     QStringLiteral("--bizdb"),  settings.bizDb,
                     QStringLiteral("--user"),   settings.user,
                     QStringLiteral("--compid"), QStringLiteral("01"),
                     QStringLiteral("--factid"), QStringLiteral("01"),
                     QStringLiteral("--bcls"),   QStringLiteral("9901"),
                     QStringLiteral("--mcls"),   QStringLiteral("9902"),
                     QStringLiteral("--count"),  QStringLiteral("200")};
    if (test::onPostgres())
        args << QStringLiteral("--pgdatabase") << settings.pgDatabase;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment and stays out of the argument list, which process
    // listings show.
    env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
    QProcess first, second;
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other and nothing would compete.
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(env);
        p->start(program, args);
    }
    QStringList numbers;
    for (QProcess* p : {&first, &second}) {
        // Allows two minutes for each wait. The output is read after the process has ended, so it
        // is complete.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // One number per line; skipping empty parts keeps the final line break from counting as a
        // number.
        numbers << QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The list size catches missing draws, the set size catches duplicates: one number handed out
    // twice would still give 400 here but 399 below.
    EXPECT_EQ(numbers.size(), 400);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 400);
}

// The card dialog's save: each method's rates and monthly amount, kept at full precision.
TEST_F(AssetTest, CardDialogComputesTheDepreciationAtItsSave) {
    // The first four fields are the input, the last four the expected columns. NAN stands for a
    // column that must be null.
    struct Case {
        const char* method;
        double years, sumUse, mUse;
        double yearDepr, mDeprRate, unitDepr, monthly;
    };
    // Cost 120000 with a 5% residual leaves 114000 to write off. Method 1: 95 / 10 = 9.5 percent a
    // year, 950 a month. Method 3: 2 / 10 = 0.2 as a fraction, on the full cost, so 120000 * 0.2 /
    // 12 = 2000. Method 4: 10 years over 1 + 2 + ... + 10 = 55, on the 114000. Method 2: 114000 /
    // 100000 = 1.14 per unit, times 1000 units = 1140.
    const Case cases[] = {
        {"1", 10, 0, 0, 9.5, 9.5 / 12, NAN, 950},
        {"3", 10, 0, 0, 0.2, 0.2 / 12, NAN, 2000},
        {"4", 10, 0, 0, 10.0 / 55, 10.0 / 55 / 12, NAN, 120000 * 0.95 * 10 / 55 / 12},
        {"2", 0, 100000, 1000, NAN, NAN, 1.14, 1140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The cases share one database, so the card is rebuilt each round; results saved by the
        // previous method would otherwise remain in its columns.
        exec(QStringLiteral("delete from Am_Card where FACode = 'FA1'"));
        exec(
            QStringLiteral("insert into Am_Card (compid, FACode, FAName, FAValue, SalRate) "
                           "values ('01', 'FA1', '搅拌机', 120000, 5)"));
        assets::TfrmAmFaCard card;
        // The code and mode are set before FormShow, which loads the card they name and, with mode
        // 1, leaves it in edit state.
        card.faCode = QStringLiteral("FA1");
        card.mode = QStringLiteral("1");
        card.FormShow();
        ASSERT_TRUE(card.qryMain.editing());
        card.qryMain.setValue(QStringLiteral("DeprMethod"), QString::fromLatin1(c.method));
        card.qryMain.setValue(QStringLiteral("UseYears"), c.years);
        card.qryMain.setValue(QStringLiteral("SumUse"), c.sumUse);
        card.qryMain.setValue(QStringLiteral("MUse"), c.mUse);
        EXPECT_DB(card.btnOKClick());
        // Read back from the table, not from the dialog, so the check covers what was stored. The
        // column order fixes the indexes r[0] to r[6].
        db::ResultSet rs;
        EXPECT_DB(
            rs = dm->dbcon.select(QStringLiteral(
                "select YearDepr, MDeprRate, UnitDepr, MDepr, SalValue, FactValue, WriteDate from Am_Card "
                "where FACode = 'FA1'")));
        ASSERT_EQ(rs.rows.size(), 1u);
        const db::Row& r = rs.rows.front();
        // NaN equals nothing, itself included, so the null case is tested separately. The
        // tolerance of 1e-9 fails a rate that was rounded on saving: 9.5 / 12 is 0.791666..., and
        // 0.7917 would not pass.
        const auto same = [](const QVariant& v, double expected) {
            if (std::isnan(expected))
                return v.isNull();
            return std::fabs(v.toDouble() - expected) < 1e-9;
        };
        EXPECT_TRUE(same(r[0], c.yearDepr)) << r[0].toDouble();
        EXPECT_TRUE(same(r[1], c.mDeprRate)) << r[1].toDouble();
        EXPECT_TRUE(same(r[2], c.unitDepr)) << r[2].toDouble();
        EXPECT_TRUE(same(r[3], c.monthly)) << r[3].toDouble();
        // The residual value is 5% of 120000 whatever the method, and the starting net value is
        // the full cost.
        EXPECT_TRUE(same(r[4], 6000));
        EXPECT_TRUE(same(r[5], 120000));
        EXPECT_EQ(r[6].toDateTime().date(), QDate::currentDate());
    }
}

// What the card dialog refuses: no method, a service life that is not a whole number of at least
// one year, a workload method without a total workload, and a card posted on an earlier day.
TEST_F(AssetTest, CardDialogRefusals) {
    struct Case {
        const char* method;
        double years, sumUse;
        const char* written;
        const char* message;
    };
    // Each row breaks one rule and is otherwise acceptable, so the message shows which check
    // fired. The last row would pass but for its posting date.
    const Case cases[] = {
        {"", 10, 0, nullptr, "请选择资产折旧方法！"},
        {"1", 0, 0, nullptr, "使用年限必须为大于0的整数！"},
        {"4", 2.5, 0, nullptr, "使用年限必须为大于0的整数！"},
        {"3", -1, 0, nullptr, "使用年限必须为大于0的整数！"},
        {"2", 10, 0, nullptr, "总工作量必须大于0！"},
        {"1", 10, 0, "2020-01-01 00:00:00", "该资产已经入账，不能再次入账！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        exec(QStringLiteral("delete from Am_Card where FACode = 'FA1'"));
        // The date is quoted before it is inserted, while the missing one becomes the bare keyword
        // null.
        exec(QStringLiteral("insert into Am_Card (compid, FACode, FAValue, SalRate, WriteDate) values "
                            "('01', 'FA1', 120000, 5, %1)")
                 .arg(c.written ? QStringLiteral("'%1'").arg(QLatin1String(c.written))
                                : QStringLiteral("null")));
        assets::TfrmAmFaCard card;
        card.faCode = QStringLiteral("FA1");
        card.mode = QStringLiteral("1");
        card.FormShow();
        card.qryMain.setValue(QStringLiteral("DeprMethod"), QString::fromLatin1(c.method));
        card.qryMain.setValue(QStringLiteral("UseYears"), c.years);
        card.qryMain.setValue(QStringLiteral("SumUse"), c.sumUse);
        QString message;
        // Posts the dataset directly, so the refusal arrives here as an exception. If the post
        // goes through, message stays empty and matches no case.
        try {
            card.qryMain.post();
        } catch (const db::RefusedError& e) {
            message = e.message();
        }
        EXPECT_EQ(u8(message), c.message);
        // The card was inserted without MDepr, so a null shows that the refused post stored no
        // amount.
        EXPECT_TRUE(scalar(QStringLiteral("select MDepr from Am_Card where FACode = 'FA1'")).isNull());
    }
    // Leaving the residual rate without a value.
    exec(QStringLiteral("update Am_Card set FAValue = 0, WriteDate = null where FACode = 'FA1'"));
    // Reuses the row left by the last case. Its posting date was cleared above, so the zero asset
    // value is what remains to be refused.
    assets::TfrmAmFaCard card;
    card.faCode = QStringLiteral("FA1");
    card.mode = QStringLiteral("1");
    card.FormShow();
    EXPECT_THROW(card.SalRatePropertiesValidate(), db::RefusedError);
}

// The register: the name filter sets the number filter aside, a posted card is not edited, a new
// card gets today's registration date, and the numbering button fills the number.
TEST_F(AssetTest, RegisterQueryEditAndNumbering) {
    // Each row differs in one flag the queries look at: P1 is posted, P2 has DeleteFlag 1, L1 has
    // isList 1.
    exec(
        QStringLiteral("insert into Am_Card (compid, FACode, FAName, isList, DeleteFlag, WriteDate) values "
                       "('01', 'P1', '混凝土泵', '0', '0', '2020-01-01 00:00:00'), "
                       "('01', 'P2', '水泵', '0', '1', null), ('01', 'L1', '泵头', '1', '0', null)"));
    auto form = test::openMenuScreen<assets::TfrmAmAdd>(*dm, 8001);
    ASSERT_TRUE(form);
    // The number P1 alone would match one card, so three hits below prove that the name filter was
    // the one applied.
    form->edtCode->setText(QStringLiteral("P1"));
    form->edtName->setText(QStringLiteral("泵"));
    EXPECT_DB(form->spdQueryClick());
    EXPECT_EQ(form->qryMain.recordCount(), 3);  // 旧泵, 混凝土泵, 水泵; not the listed 泵头
    // Drops P2 for its DeleteFlag; 旧泵 and 混凝土泵 remain.
    form->chkNoReduced->setChecked(true);
    EXPECT_DB(form->spdQueryClick());
    EXPECT_EQ(form->qryMain.recordCount(), 2);
    // With the name empty the number filter counts again. The single hit, P1, becomes the current
    // card for the edit and delete attempts.
    form->edtName->clear();
    EXPECT_DB(form->spdQueryClick());
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_THROW(form->spdEditClick(), db::RefusedError);
    // Gives P1 one month of depreciation; the query is then run again so that the form holds the
    // changed row when the delete is tried.
    exec(QStringLiteral("update Am_Card set DeprMothes = 1 where FACode = 'P1'"));
    EXPECT_DB(form->spdQueryClick());
    EXPECT_THROW(form->spdDeleteClick(), db::RefusedError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_Card where FACode = 'P1'")).toInt(), 1);

    EXPECT_DB(form->spdAddClick());
    // The numbering button takes the plant and both classes from the current record, so they are
    // filled in before it is clicked.
    form->qryMain.setValue(QStringLiteral("Fowner"), QStringLiteral("01"));
    form->qryMain.setValue(QStringLiteral("bClsID"), QStringLiteral("9901"));
    form->qryMain.setValue(QStringLiteral("mClsID"), QStringLiteral("9902"));
    form->qryMain.setValue(QStringLiteral("FAName"), QStringLiteral("新泵"));
    form->autoNumber = true;
    EXPECT_DB(form->btnCreateFAIdNoClick());
    EXPECT_EQ(u8(form->qryMain.value(QStringLiteral("FACode")).toString()), "010102006");
    EXPECT_DB(form->qryMain.post());
    // RecDate and isList were not set by this test, so the values found come from the form's own
    // handling of a new card.
    EXPECT_EQ(
        scalar(QStringLiteral("select RecDate from Am_Card where FACode = '010102006'")).toDateTime().date(),
        QDate::currentDate());
    EXPECT_EQ(u8(scalar(QStringLiteral("select isList from Am_Card where FACode = '010102006'")).toString()),
              "0");

    // The list screen reads the same table but shows the cards with isList 1, here just L1.
    auto list = test::openMenuScreen<assets::TfrmAmList>(*dm, 8002);
    ASSERT_TRUE(list);
    EXPECT_DB(list->spdQueryClick());
    EXPECT_EQ(list->qryMain.recordCount(), 1);
    EXPECT_FALSE(list->spdAudit->isVisible());
}

}  // namespace

namespace {

// The class tree: a new class gets the next whole number as id and its depth as level; a fourth
// level is refused.
TEST_F(AssetTest, ClassTreeLevels) {
    auto form = test::openMenuScreen<assets::TfrmAmFaClass>(*dm, 8003);
    ASSERT_TRUE(form);
    EXPECT_DB(form->spdQueryClick());
    // The ids are text, and as text 9902 sorts above 99100; the cast makes the maximum numeric, so
    // these rows alone would give 99101.
    const QString next = QString::number(
        scalar(QStringLiteral("select max(cast(idno as integer)) from Am_FaClass")).toLongLong() + 1);
    // Levels count from 0: 9901 is 0, 9902 is 1, so a child of 9902 gets 2. Looking the row up by
    // the predicted id checks id and level together.
    form->qryMain.append();
    form->qryMain.setValue(QStringLiteral("pid"), QStringLiteral("9902"));
    form->qryMain.setValue(QStringLiteral("clsNO"), QStringLiteral("03"));
    EXPECT_DB(form->qryMain.post());
    EXPECT_EQ(
        u8(scalar(QStringLiteral("select clsLevel from Am_FaClass where idno = '%1'").arg(next)).toString()),
        "2");
    // The parent is the class just added at level 2, so this one would be level 3, the fourth.
    form->qryMain.append();
    form->qryMain.setValue(QStringLiteral("pid"), next);
    EXPECT_THROW(form->qryMain.post(), db::RefusedError);
}

}  // namespace

namespace {

// The seeded pick list of asset numbers: the login company's fixed assets in use only.
TEST_F(AssetTest, AssetNumberPickList) {
    // Q1 drops out for its DeleteFlag and Q2 for its isList; the fixture's 010102020 drops out
    // because it belongs to company 02.
    exec(
        QStringLiteral("insert into Am_Card (compid, FACode, isList, DeleteFlag) values "
                       "('01', 'Q1', '0', '1'), ('01', 'Q2', '1', '0')"));
    db::Dataset list;
    list.setConnection(&dm->dbcon);
    EXPECT_DB(lib::LoadGenQuery(list, QStringLiteral("选择资产编号")));
    ASSERT_TRUE(list.active());
    QStringList codes;
    // Joining the codes checks the whole list at once, and a failure prints the numbers that
    // should not be there.
    for (int r = 0; r < list.recordCount(); ++r) codes << list.cell(r, 0).toString();
    EXPECT_EQ(u8(codes.join(QLatin1Char(','))), "010102005");
}

}  // namespace
