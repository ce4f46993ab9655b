// Building and upgrading the two databases, and the torva-db program that does it.
#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"
#include "framework/core/passwords.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QProcess>

using namespace torva;

namespace {

class SchemaTest : public test::DbTest {};

TEST_F(SchemaTest, FreshDatabasesHoldSchemaSeedAndAdministrator) {
    EXPECT_TRUE(server::schemaPresent(dm->conSys));
    EXPECT_EQ(dm->conSys.scalar(QStringLiteral("select fileversion from SYS_Version where exename = 'Torva'"))
                  .toString(),
              QStringLiteral(TORVA_VERSION_TEXT));
    const QString hash =
        dm->conSys.scalar(QStringLiteral("select Password from SYS_users where userid = '0001'")).toString();
    EXPECT_TRUE(core::checkPassword(hash, QString::fromLatin1(test::kAdminPassword)).ok);
    EXPECT_FALSE(core::checkPassword(hash, QStringLiteral("wrong")).ok);
}

TEST_F(SchemaTest, UpgradeAddsWhatIsMissingAndKeepsRows) {
    // A database of an older build: a table without a later column, a view gone, a seed row gone.
    db::Connection& sys = dm->conSys;
    sys.exec(QStringLiteral("drop view VuzSys.VDv_parm"));
    sys.exec(QStringLiteral(
        "create table VuzSys.SYS_Version_old as select exename, fileversion from SYS_Version"));
    sys.exec(QStringLiteral("drop table VuzSys.SYS_Version"));
    sys.exec(QStringLiteral(
        "create table VuzSys.SYS_Version (exename varchar(100) not null, fileversion varchar(50), "
        "primary key (exename))"));
    sys.exec(QStringLiteral(
        "insert into SYS_Version (exename, fileversion) select exename, fileversion from SYS_Version_old"));
    sys.exec(QStringLiteral("update SYS_Parm set pValue1 = '5' where pEnName = 'DM_BatchNumber_Type'"));
    sys.exec(QStringLiteral("delete from SYS_Parm where pEnName = 'SD_CHILD_FACT'"));
    sys.forgetTableInfo();
    dm->dbcon.forgetTableInfo();

    server::BuildOptions options;
    options.versionText = QStringLiteral("9.9.9.9");
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));  // a second run changes nothing

    EXPECT_TRUE(sys.tableInfo(QStringLiteral("SYS_Version"))
                    .columns.contains(QStringLiteral("UpUrl"), Qt::CaseInsensitive));
    EXPECT_EQ(
        sys.scalar(QStringLiteral("select fileversion from SYS_Version where exename = 'Torva'")).toString(),
        QStringLiteral(TORVA_VERSION_TEXT));
    EXPECT_EQ(sys.scalar(QStringLiteral("select pValue1 from VDv_parm where PEnName = 'DM_BatchNumber_Type'"))
                  .toString(),
              QStringLiteral("5"));
    EXPECT_EQ(
        sys.scalar(QStringLiteral("select count(*) from VDv_parm where PEnName = 'SD_CHILD_FACT'")).toInt(),
        1);
}

// The administrator's rights come from the seed when the database is made: every right on every
// node but 新增 on 油耗管理审核 (7151). An upgrade keeps the rows an administrator already has, so
// a database made by an earlier build, which seeded 新增 there, keeps it, as does any right changed
// since; a node the database lacked a row for gets the seed's row.
TEST_F(SchemaTest, AdministratorRightsAreSeededForNewDatabasesAndKeptByAnUpgrade) {
    db::Connection& sys = dm->conSys;
    // The seven rights of role 1 on the node as digits, 查询 first; empty without a row.
    const auto rights = [&](int node) {
        const db::ResultSet rs =
            sys.select(QStringLiteral("select fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit "
                                      "from SYS_RolePermissions where RoleID = 1 and treeID = :node"),
                       {{QStringLiteral("node"), node}});
        QString out;
        for (const db::Row& r : rs.rows)
            for (const QVariant& v : r) out += QString::number(v.toInt());
        return out;
    };
    EXPECT_EQ(rights(7151), QStringLiteral("1011111"));
    EXPECT_EQ(rights(7150), QStringLiteral("1111111"));
    EXPECT_EQ(sys.scalar(QStringLiteral("select count(*) from S_Tree t where not exists (select 1 from "
                                        "SYS_RolePermissions p where p.RoleID = 1 and p.treeID = t.NodeID)"))
                  .toInt(),
              0);

    sys.exec(QStringLiteral("update SYS_RolePermissions set fadd = 1 where RoleID = 1 and treeID = 7151"));
    sys.exec(QStringLiteral("update SYS_RolePermissions set fdelete = 0 where RoleID = 1 and treeID = 7150"));
    sys.exec(QStringLiteral("delete from SYS_RolePermissions where RoleID = 1 and treeID = 7153"));
    server::BuildOptions options;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    EXPECT_EQ(rights(7151), QStringLiteral("1111111"));
    EXPECT_EQ(rights(7150), QStringLiteral("1110111"));
    EXPECT_EQ(rights(7153), QStringLiteral("1111111"));

    sys.exec(QStringLiteral("delete from SYS_RolePermissions where RoleID = 1 and treeID = 7151"));
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    EXPECT_EQ(rights(7151), QStringLiteral("1011111"));
}

// An upgrade that loads the demonstration gives every user it finds without a password the
// administrator's, so none logs in with an empty one; a user with a password of its own keeps it.
TEST_F(SchemaTest, DemoUpgradeLeavesNoUserWithoutPassword) {
    db::Connection& sys = dm->conSys;
    sys.exec(
        QStringLiteral("insert into SYS_users (userid, Username, deptid, roleid, Password) values "
                       "('0098', 'a', '', '1', ''), ('0099', 'b', '', '1', 'own')"));
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    const QString admin =
        sys.scalar(QStringLiteral("select Password from SYS_users where userid = '0001'")).toString();
    EXPECT_EQ(sys.scalar(QStringLiteral("select count(*) from SYS_users where coalesce(Password, '') = ''"))
                  .toInt(),
              0);
    EXPECT_EQ(sys.scalar(QStringLiteral("select Password from SYS_users where userid = '0098'")).toString(),
              admin);
    EXPECT_EQ(sys.scalar(QStringLiteral("select Password from SYS_users where userid = '0099'")).toString(),
              QStringLiteral("own"));
}

// A material master of an earlier build named its names matname and matspec and carried a
// factory: the upgrade moves the names into mCnName and matSP where those are empty and drops
// the three old columns, keeping every row.
TEST_F(SchemaTest, UpgradeMovesTheOldMaterialNames) {
    db::Connection& biz = dm->dbcon;
    EXPECT_DB(biz.execScript(QStringLiteral(
        "drop view VuzDb.VDm_Material;"
        "drop view VuzDb.VDm_MatQty_BNO_UnCheck;"
        "drop table VuzDb.Dm_Material;"
        "create table VuzDb.Dm_Material (matid varchar(30) not null, matname varchar(100), matspec "
        "varchar(100), "
        "mUnitId varchar(10), compid varchar(2), factid varchar(2), mCnName varchar(100), matSP "
        "varchar(100), "
        "primary key (matid));"
        "insert into Dm_Material (matid, matname, matspec, mUnitId, compid, factid) values "
        "('M1', '螺栓', 'M8', 'PCS', '01', '01');"
        "insert into Dm_Material (matid, matname, matspec, compid, factid, mCnName, matSP) values "
        "('M2', '旧名', '旧规格', '01', '01', '新名', '');")));
    biz.forgetTableInfo();

    server::BuildOptions options;
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));

    const QStringList columns = biz.tableInfo(QStringLiteral("VuzDb.Dm_Material")).columns;
    for (const char* gone : {"matname", "matspec", "factid"})
        EXPECT_FALSE(columns.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone;
    EXPECT_TRUE(columns.contains(QStringLiteral("prop20"), Qt::CaseInsensitive));
    db::ResultSet rows;
    EXPECT_DB(rows = biz.select(
                  QStringLiteral("select matid, mCnName, matSP, mUnitId from Dm_Material order by matid")));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("螺栓"));
    EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral("M8"));
    EXPECT_EQ(rows.rows[0][3].toString(), QStringLiteral("PCS"));
    EXPECT_EQ(rows.rows[1][1].toString(), QStringLiteral("新名"));
    EXPECT_EQ(rows.rows[1][2].toString(), QStringLiteral("旧规格"));
    EXPECT_DB(biz.scalar(QStringLiteral("select count(*) from VDm_Material")));
}

TEST_F(SchemaTest, InitRefusesExistingDatabases) {
    server::BuildOptions options;
    EXPECT_THROW(server::createDatabases(settings, options), db::DbError);
}

// torva-db in an empty folder: the databases (embedded, or on the test server), sys.ini, the key
// file, and the administrator from the environment.
TEST(TorvaDbProgram, InitCreatesDatabasesAndSysIni) {
    QTemporaryDir dir;
    const db::ConnectionSettings pg = test::templateSettings();
    const QString pgName = QStringLiteral("torva_cli_%1").arg(QCoreApplication::applicationPid());
    QStringList args{QStringLiteral("init"), QStringLiteral("--demo")};
    if (test::onPostgres())
        args << QStringLiteral("--server") << pg.server << QStringLiteral("--user") << pg.user
             << QStringLiteral("--pgdatabase") << pgName;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("torva-db"));
    ASSERT_TRUE(QFile::copy(program, dir.filePath(QStringLiteral("torva-db"))));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_ADMIN_PASSWORD"), QStringLiteral("first-Pass"));
    // The server's password, when it asks for one, reaches the program as a real site's would.
    if (test::onPostgres() && !pg.password.isEmpty())
        env.insert(QStringLiteral("TORVA_DB_PASSWORD"), pg.password);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(dir.filePath(QStringLiteral("torva-db")), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("first-Pass")));

    core::IniFile ini(dir.filePath(QStringLiteral("sys.ini")));
    EXPECT_EQ(core::decryptIniText(ini.readString(QStringLiteral("DBLINK"), QStringLiteral("SYSDB")), {}),
              QStringLiteral("REZOZO"));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("secret.key"))).size(), 32);
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("secret.key"))).permissions() &
                  (QFile::ReadOther | QFile::ReadGroup),
              0);

    db::ConnectionSettings s = pg;
    if (test::onPostgres()) {
        s.pgDatabase = pgName;
        EXPECT_EQ(ini.readString(QStringLiteral("DBLINK"), QStringLiteral("PGDATABASE")), pgName);
    } else {
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("data/ZIVIR.db"))));
        s.server = dir.filePath(QStringLiteral("data"));
    }
    db::Connection sys(db::Database::System);
    sys.open(s);
    const QString hash =
        sys.scalar(QStringLiteral("select Password from SYS_users where userid = '0001'")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(core::checkPassword(hash, QStringLiteral("first-Pass")).ok);
    // The demonstration's administrator works in the laboratory.
    EXPECT_EQ(sys.scalar(QStringLiteral("select deptid from SYS_users where userid = '0001'")).toString(),
              QStringLiteral("04"));
    sys.close();
    {
        // The demonstration's closed month: last month of the first branch plant.
        db::Connection biz(db::Database::Business);
        biz.open(s);
        const QDate last = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-1);
        const db::ResultSet rs = biz.select(
            QStringLiteral(
                "select bdate, edate, closed from SYS_CloseAccount where factid = '03' and cayymm = :m"),
            {{QStringLiteral("m"), last.toString(QStringLiteral("yyyyMM"))}});
        ASSERT_EQ(rs.rows.size(), 1u);
        EXPECT_EQ(rs.rows[0][0].toDateTime(), QDateTime(last, QTime(0, 0)));
        EXPECT_EQ(rs.rows[0][1].toDateTime(), QDateTime(last.addMonths(1).addDays(-1), QTime(0, 0)));
        EXPECT_EQ(rs.rows[0][2].toString(), QStringLiteral("1"));
        // Each demonstration cement sample has its test, with the strength rows 3 and 28 days on.
        const db::ResultSet tests = biz.select(
            QStringLiteral("select s.DemoNo, t.SYRQ, a.sSYRQ, b.eSYRQ from QS_YCQYJL s join QS_SNSY t on "
                           "t.DemoNO = s.DemoNo "
                           "join QS_SNSYQD_3D a on a.sybh = t.SYBH join QS_SNSYQD_28D b on b.sybh = t.SYBH "
                           "where s.matType = '水泥' order by s.DemoNo"));
        ASSERT_EQ(tests.rows.size(), 2u);
        const QDate today = QDate::currentDate();
        const auto day = [](const QVariant& v) { return v.toString().left(10); };
        EXPECT_EQ(day(tests.rows[0][1]), today.toString(Qt::ISODate));
        EXPECT_EQ(day(tests.rows[0][2]), today.addDays(3).toString(Qt::ISODate));
        EXPECT_EQ(day(tests.rows[1][3]), today.addDays(28).toString(Qt::ISODate));
        // And each demonstration sample of fly ash, slag, sand and stone its test.
        for (const auto& [table, kind] : {std::pair{"QS_FMHSY", "粉煤灰"}, std::pair{"QS_KFSY", "矿粉"},
                                          std::pair{"QS_SHASY", "黄砂"}, std::pair{"QS_SHISY", "石子"}})
            EXPECT_EQ(
                biz.scalar(QStringLiteral("select count(*) from %1 t join QS_YCQYJL s on s.DemoNo = t.DemoNO "
                                          "where s.matType = :kind")
                               .arg(QLatin1String(table)),
                           {{QStringLiteral("kind"), QString::fromUtf8(kind)}})
                    .toInt(),
                1)
                << table;
        // The admixture test with its items and the catalogue; moisture records of today for the
        // demo sand and stone; a specimen group per task sheet of today with its cube test, which
        // passes at a converted strength of at least the sheet's grade, and its impermeability test
        // with the log.
        EXPECT_EQ(biz.scalar(QStringLiteral(
                                 "select count(*) from QS_WJJSY t join QS_YCQYJL s on s.DemoNo = t.DemoNO "
                                 "where s.matType = '外加剂' and t.SYXM1 is not null"))
                      .toInt(),
                  1);
        EXPECT_GT(biz.scalar(QStringLiteral("select count(*) from qs_wjjsy_items")).toInt(), 0);
        EXPECT_EQ(
            biz.scalar(
                   QStringLiteral("select count(*) from QS_HSLTZ h join MM_Material m on m.matname = h.YPMC "
                                  "and m.matspec = h.YPGG where m.matType in ('黄砂', '石子') "
                                  "and h.RQ >= :today"),
                   {{QStringLiteral("today"), QDateTime(today, QTime(0, 0))}})
                .toInt(),
            biz.scalar(QStringLiteral("select count(*) from MM_Material where matType in ('黄砂', '石子')"))
                .toInt());
        const QString shipDay = today.toString(QStringLiteral("yyyyMMdd"));
        const int sheets = biz.scalar(QStringLiteral("select count(*) from pd_shiph where shipdate = :d"),
                                      {{QStringLiteral("d"), shipDay}})
                               .toInt();
        EXPECT_GT(sheets, 0);
        const std::pair<const char*, int> concrete[] = {
            {"select count(*) from QS_HNTQYJL q join pd_shiph s on s.shipid = q.RWDBH and s.factid = "
             "q.FACTID where s.shipdate = :d",
             1},
            {"select count(*) from QS_KYSY k join pd_shiph s on s.shipid = k.RWDBH and s.factid = k.FACTID "
             "where s.shipdate = :d and k.QDDJ = s.stgid and k.QDJL = '合格' "
             "and cast(k.ZHBZQD as numeric(18,1)) >= cast(substr(k.QDDJ, 2) as numeric(18,1))",
             1},
            {"select count(*) from QS_KSSY k join pd_shiph s on s.shipid = k.RWDBH and s.factid = k.FACTID "
             "where s.shipdate = :d",
             1},
            {"select count(*) from QS_KSSY_SYJL l join QS_KSSY k on k.BGBH = l.bgbh join pd_shiph s on "
             "s.shipid = k.RWDBH and s.factid = k.FACTID where s.shipdate = :d",
             2}};
        for (const auto& [sql, each] : concrete)
            EXPECT_EQ(biz.scalar(QString::fromUtf8(sql), {{QStringLiteral("d"), shipDay}}).toInt(),
                      each * sheets)
                << sql;
    }

    // A second init refuses; upgrade goes through.
    p.start(dir.filePath(QStringLiteral("torva-db")), {QStringLiteral("init")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    p.start(dir.filePath(QStringLiteral("torva-db")), {QStringLiteral("upgrade")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    if (test::onPostgres())
        test::dropPgDatabase(pgName);
}

TEST(Passwords, TypedPasswordIsAcceptedOnceForRehash) {
    EXPECT_TRUE(core::checkPassword(QStringLiteral("1234"), QStringLiteral("1234")).needsRehash);
    EXPECT_FALSE(core::checkPassword(QStringLiteral("1234"), QStringLiteral("12345")).ok);
    const QString hash = core::hashPassword(QStringLiteral("密码1"));
    const core::PasswordCheck check = core::checkPassword(hash, QStringLiteral("密码1"));
    EXPECT_TRUE(check.ok);
    EXPECT_FALSE(check.needsRehash);
    EXPECT_NE(core::hashPassword(QStringLiteral("密码1")), hash);  // salted
}

}  // namespace
