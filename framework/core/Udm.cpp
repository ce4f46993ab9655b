/*
 * Brings the program from a configuration file to two open connections and a filled parameter
 * cache. DataModuleCreate drives the steps in order, and StartOK gates them: once it is false the
 * later steps are skipped. ReadSettings fills the Link values, linkSettings packs them for a
 * connection, and the two connect methods use the result. The constructor publishes the object
 * through dm, which the free ReadParm functions rely on; they act as if a parameter were missing
 * while dm is null or dbcon is closed.
 */
#include "framework/core/Udm.h"

#include "framework/core/UDBlink.h"
#include "framework/core/colortext.h"
#include "framework/core/connstring.h"
#include "framework/core/inicipher.h"
#include "framework/ui/Usplash.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace torva::core {

// Set by the constructor and cleared by the destructor of the object it points to. It is null
// outside that span, when dmod() must not be called.
Tdm* dm = nullptr;

namespace {

const char16_t kException[] = u"产生异常:";

// pUseVal picks the column: 3 returns pValue3, and a number outside 1 to 9 returns null because
// the case has no else. The readers take the first column, so pValue has to stay first.
constexpr char16_t kParmSql[] =
    uR"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end pValue,
 pType from VDv_parm where PEnName = :name
 order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";

// Ties a key of the COLOR section to one grid style through a pointer to member, so the
// constructor and ReadSettings walk the same table.
struct ColorKey {
    const char* key;
    ui::GridStyle ui::GridStyleSheet::*style;
    int defaultColor;
};

// Order and defaults of the COLOR section.
const ColorKey kColorKeys[] = {
    {"ClTitle", &ui::GridStyleSheet::styheader, 13882071},
    {"clOdd", &ui::GridStyleSheet::styOdd, 15196371},
    {"clContent", &ui::GridStyleSheet::stycontent, 0xFFFFFF},
    {"clSelect", &ui::GridStyleSheet::stySelect, 0x00FFFF},
    {"clSummary", &ui::GridStyleSheet::stySummary, 16744703},
    {"clEdit", &ui::GridStyleSheet::styEnter, 0xFFFFFF},
};

// The row of the parameter, or an empty result when it does not exist.
db::ResultSet readParm(const QString& name) {
    if (!dm || !dm->dbcon.isOpen())
        return {};
    // The login factory's row, else the lowest company and factory's (before the login).
    return dm->dbcon.select(QString::fromUtf16(kParmSql), db::Params{{QStringLiteral("name"), name},
                                                                     {QStringLiteral("compid"), dm->CompID},
                                                                     {QStringLiteral("factid"), dm->FactID}});
}

}  // namespace

// qry and tempqry take the address of dbcon, which is declared before them in the class and is
// therefore constructed first.
Tdm::Tdm(QObject* parent, const QString& iniPath)
    : QObject(parent),
      qry(this, &dbcon),
      tempqry(this, &dbcon),
      iniPath_(iniPath.isEmpty()
                   ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sys.ini"))
                   : iniPath) {
    dm = this;
    // Only dbcon gets this log hook; errors of conSys are not passed to dbconInfoMessage.
    dbcon.onError = [this](const db::DbError& e) { dbconInfoMessage(e); };
    // Server procedures read the login state through the connection they run on.
    const auto session = [this](const QString& name) -> QVariant {
        if (name == QLatin1String("userid"))
            return UserID;
        if (name == QLatin1String("factid"))
            return FactID;
        if (name == QLatin1String("compid"))
            return CompID;
        if (name == QLatin1String("factprop"))
            return FactProp;
        return {};
    };
    // The lambda reads the members at the moment it is called, so a later login or change of
    // factory is seen without setting it again. A name it does not know yields an invalid
    // QVariant.
    dbcon.session = session;
    conSys.session = session;
    // The defaults go in before the sheet is shared, so grids have colours even if ReadSettings
    // never runs.
    for (const ColorKey& c : kColorKeys) (sty1.*c.style).color = c.defaultColor;
    ui::GridTableView::setSharedGridStyle(&sty1);  // every grid paints with the sys.ini colours
}

// The check leaves dm and the shared style alone if a newer Tdm has taken them over. Otherwise the
// style pointer must be cleared, since sty1 dies with this object.
Tdm::~Tdm() {
    if (dm == this) {
        dm = nullptr;
        ui::GridTableView::setSharedGridStyle(nullptr);
    }
}

// The folder sits beside the configuration file: /app/sys.ini gives /app/data.
QString Tdm::defaultDataFolder() const {
    return QDir(QFileInfo(iniPath_).absolutePath()).filePath(QStringLiteral("data"));
}

QString Tdm::EncryptIniText(const QString& text, const QString& key) {
    return encryptIniText(text, key);
}

QString Tdm::DecryptIniText(const QString& hex, const QString& key) {
    return decryptIniText(hex, key);
}

// Uses the ini object a start-up step has open, or makes one that then stays in ini. The Link
// members are not changed. The key argument must match the one ReadSettings passes, or the values
// cannot be read back.
void Tdm::WriteLinkSettings(const QString& ip, const QString& sysdb, const QString& bizdb,
                            const QString& user, const QString& password) {
    if (!ini)
        ini = std::make_unique<IniFile>(iniPath_);
    const QString section = QStringLiteral("DBLINK");
    ini->writeString(section, QStringLiteral("IP"), EncryptIniText(ip, {}));
    ini->writeString(section, QStringLiteral("SYSDB"), EncryptIniText(sysdb, {}));
    ini->writeString(section, QStringLiteral("BIZDB"), EncryptIniText(bizdb, {}));
    ini->writeString(section, QStringLiteral("SA"), EncryptIniText(user, {}));
    ini->writeString(section, QStringLiteral("PWD"), EncryptIniText(password, {}));
}

void Tdm::ReadSettings() {
    const IniFile file(iniPath_);
    // An open ini takes precedence, so values the dialog has just written through it are the ones
    // read.
    const IniFile& f = ini ? *ini : file;
    const QString link = QStringLiteral("DBLINK");
    LinkIP = DecryptIniText(f.readString(link, QStringLiteral("IP")), {});
    LinkSysDB = DecryptIniText(f.readString(link, QStringLiteral("SYSDB")), {});
    LinkBizDB = DecryptIniText(f.readString(link, QStringLiteral("BIZDB")), {});
    LinkUser = DecryptIniText(f.readString(link, QStringLiteral("SA")), {});
    LinkPassword = DecryptIniText(f.readString(link, QStringLiteral("PWD")), {});
    // Stored as plain text, unlike the five link values above.
    PgDatabase = f.readString(link, QStringLiteral("PGDATABASE"), QStringLiteral("torva"));
    SysConnString = connectionString(LinkIP, LinkSysDB, LinkUser, LinkPassword);
    BizConnString = connectionString(LinkIP, LinkBizDB, LinkUser, LinkPassword);

    const QString oper = QStringLiteral("OPER");
    MenuStyle = f.readString(oper, QStringLiteral("STYMENU"), QStringLiteral("树形"));
    ClickType = f.readString(oper, QStringLiteral("CLICKTYPE"), QStringLiteral("双击"));
    IsBackup = f.readString(oper, QStringLiteral("ISBACKUP"), QStringLiteral("否"));
    ImeType = f.readString(oper, QStringLiteral("ImeType"));
    for (const ColorKey& c : kColorKeys) {
        // The optional separates a stored 0, which is black, from a missing or unreadable value,
        // which brings the default back.
        const std::optional<int> stored =
            stringToColor(f.readString(QStringLiteral("COLOR"), QString::fromLatin1(c.key)));
        (sty1.*c.style).color = stored ? *stored : c.defaultColor;
    }
}

db::ConnectionSettings Tdm::linkSettings(const QString& ip, const QString& sysdb, const QString& bizdb,
                                         const QString& user, const QString& password) const {
    db::ConnectionSettings s;
    s.server = ip;
    s.sysDb = sysdb;
    s.bizDb = bizdb;
    s.user = user;
    s.password = password;
    // The dialog has no edit for this name and may run before ReadSettings, when PgDatabase is
    // still empty.
    s.pgDatabase = PgDatabase.isEmpty() ? QStringLiteral("torva") : PgDatabase;
    s.defaultFolder = defaultDataFolder();
    return s;
}

db::ConnectionSettings Tdm::linkSettings() const {
    return linkSettings(LinkIP, LinkSysDB, LinkBizDB, LinkUser, LinkPassword);
}

// Closing first lets a retry use changed settings. An error is shown, not thrown, and StartOK is
// overwritten with the outcome either way.
bool Tdm::ConnectSysDB() {
    conSys.close();
    try {
        conSys.open(linkSettings());
    } catch (const db::DbError& e) {
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
    StartOK = conSys.isOpen();
    return StartOK;
}

// Same pattern for dbcon; a failure here keeps DataModuleCreate from reading the parameters.
bool Tdm::ConnectBizDB() {
    dbcon.close();
    try {
        dbcon.open(linkSettings());
    } catch (const db::DbError& e) {
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
    StartOK = dbcon.isOpen();
    return StartOK;
}

void Tdm::dbconInfoMessage(const db::DbError& error) {
    // The fixed format keeps percent signs in the message from being taken as placeholders.
    qWarning("%s", qUtf8Printable(error.details()));
}

void Tdm::splashText(const QString& text) {
    // Recorded even without a splash, so the last step can still be read after the splash is gone.
    lastSplashText_ = text;
    if (splash_)
        splash_->showText(text);
}

bool Tdm::showLinkDialog() {
    TfrmDBlink dialog(*this);
    ui::runModal(dialog);
    return dialog.Confirmed;
}

void Tdm::readParameterCache() {
    DV_Integer = ReadParmBool(QStringLiteral("DV_Integer"));
    DM_Store_Enable = ReadParmBool(QStringLiteral("DM_Store_Enable"));
    DM_XJD_SH = ReadParmBool(QStringLiteral("DM_XJD_SH"));
    DM_QGD_SH = ReadParmBool(QStringLiteral("DM_QGD_SH"));
    Dm_CGD_SH = ReadParmBool(QStringLiteral("Dm_CGD_SH"));
    DM_YXFKC = ReadParmBool(QStringLiteral("DM_YXFKC"));
    DM_BatchNumber_Auto = ReadParmBool(QStringLiteral("DM_BatchNumber_Auto"));
    // A value that is not a whole number reads as 0 here, so the start-up goes on with the default rule.
    try {
        DM_BatchNumber_Type = ReadParmInt(QStringLiteral("DM_BatchNumber_Type"));
    } catch (const db::DbError&) {
        DM_BatchNumber_Type = 0;
    }
    SD_CHILD_FACT = ReadParmBool(QStringLiteral("SD_CHILD_FACT"));
    // Runs after the catch so one rule covers every case: 0 from a missing or unreadable value
    // becomes 3, 6 becomes 3, and 5 stays.
    if (DM_BatchNumber_Type <= 0 || DM_BatchNumber_Type > 5)
        DM_BatchNumber_Type = 3;
}

void Tdm::DataModuleCreate() {
    StartOK = true;
    ui::Tfsplash splash;
    splash_ = &splash;
    splash.show();
    splashText(QStringLiteral("正在获取配置信息......"));
    QElapsedTimer t0;
    t0.start();
    // Holds the splash for at least splashMinimumMs while it keeps painting; the short sleep stops
    // the loop from using a full processor core. With 0 the loop is skipped.
    while (t0.elapsed() < splashMinimumMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }

    // On a first start the dialog writes through the ini opened here. Cancelling sets StartOK to
    // false, so nothing further is read or connected.
    if (!QFileInfo::exists(iniPath_)) {
        splashText(QStringLiteral("配置文件不存在，请设置连接参数......"));
        ini = std::make_unique<IniFile>(iniPath_);
        StartOK = showLinkDialog();
    }
    if (StartOK) {
        ini = std::make_unique<IniFile>(iniPath_);
        splashText(QStringLiteral("正在读取配置参数信息......"));
        ReadSettings();
        ini.reset();
    }
    if (StartOK) {
        splashText(QStringLiteral("正在连接系统数据库服务器......"));
        // There is one retry. ReadSettings must come before the second ConnectSysDB, which would
        // otherwise use the old values; that second call also decides StartOK.
        if (!ConnectSysDB()) {
            splashText(QStringLiteral("服务器连接失败，请设置连接参数......"));
            ini = std::make_unique<IniFile>(iniPath_);
            if (showLinkDialog()) {
                ReadSettings();
                ConnectSysDB();
            } else {
                StartOK = false;
            }
            ini.reset();
        }
    }
    if (StartOK) {
        splashText(QStringLiteral("正在连接业务数据库......"));
        ConnectBizDB();
    }
    if (StartOK) {
        splashText(QStringLiteral("正在读取系统参数信息......"));
        readParameterCache();
    }
    // The splash is a local object, so a pointer left behind would make a later splashText use a
    // destroyed window.
    splash_ = nullptr;
}

// The text is not trimmed, unlike in ReadParmInt: "1" is true, while " 1" and "true" are false.
bool ReadParmBool(const QString& name) {
    const db::ResultSet rs = readParm(name);
    return !rs.rows.empty() && rs.rows.front().front().toString() == QLatin1String("1");
}

// Surrounding blanks are accepted, so " 4 " gives 4. A row whose value is null or empty throws, as
// does "2.5"; only a missing row gives 0.
int ReadParmInt(const QString& name) {
    const db::ResultSet rs = readParm(name);
    if (rs.rows.empty())
        return 0;
    const QString text = rs.rows.front().front().toString().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("'%1' 不是有效的整数值").arg(text), {},
                          QStringLiteral("ReadParmInt ") + name);
    return value;
}

// A null value also reads as empty, so the result does not tell it from a missing row.
QString ReadParmStr(const QString& name) {
    const db::ResultSet rs = readParm(name);
    return rs.rows.empty() ? QString() : rs.rows.front().front().toString();
}

}  // namespace torva::core
