#pragma once
// Tdm: the one data module. It runs the start-up (splash, sys.ini, both connections, the
// system-parameter cache), then owns the business connection dbcon and the system connection
// conSys, the scratch queries, the grid style sheet, the configuration values and the login
// state every screen reads. The instance is reached through dm.
#include "framework/core/inifile.h"
#include "framework/db/dataset.h"
#include "framework/ui/styles.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QWidget;

namespace torva::ui {
class Tfsplash;
class GridTableView;
class GridBandedTableView;
struct GridColumn;
}  // namespace torva::ui

namespace torva::report {
class Dictionary;
}

namespace torva::db {
class StoredProc;
}

namespace torva::core {

class Tdm : public QObject {
    Q_OBJECT
public:
    // iniPath empty: sys.ini in the executable's folder.
    explicit Tdm(QObject* parent = nullptr, const QString& iniPath = {});
    ~Tdm() override;

    // Components
    db::Connection dbcon{db::Database::Business};
    db::Connection conSys{db::Database::System};
    db::Dataset qry;
    db::Dataset tempqry;
    ui::GridStyleSheet sty1;

    // Configuration (sys.ini)
    QString LinkIP, LinkSysDB, LinkBizDB, LinkUser, LinkPassword;
    QString SysConnString, BizConnString;
    QString MenuStyle, ClickType, IsBackup, ImeType;
    QString PgDatabase;  // database holding the two schemas on a server

    // Start-up
    bool StartOK = true;

    // Login state
    bool LoggedIn = false;
    QString UserID, UserName, DeptID;
    int RoleID = 0;
    QString FactID, FactName, CompID;
    int FactProp = 0;
    QString LogDate;
    QString Period;
    QDateTime PeriodBegin, PeriodEnd;
    bool PeriodClosed = false;

    // System-parameter cache
    bool DV_Integer = false, DM_Store_Enable = false, DM_XJD_SH = false, DM_QGD_SH = false, Dm_CGD_SH = false;
    bool DM_YXFKC = false, DM_BatchNumber_Auto = false, SD_CHILD_FACT = false;
    int DM_BatchNumber_Type = 3;

    // The main window's status pane (stsinfo): the text screens write there; the main window shows
    // it. Kept here so screens write it without knowing the main window.
    QString StatusInfo;
    std::function<void(const QString&)> onStatusInfo;
    void SetStatusInfo(const QString& text) {
        StatusInfo = text;
        if (onStatusInfo)
            onStatusInfo(text);
    }

    // Lookup-dialog parameters
    QString LookupSQL, LookupTargetFields, LookupSourceFields, LookupCaptions, LookupSearchField, LookupTitle;

    // The configuration file object; open while the start-up or a dialog uses it.
    std::unique_ptr<IniFile> ini;
    QString iniPath() const { return iniPath_; }
    // Folder of the embedded databases when the server setting is empty.
    QString defaultDataFolder() const;
    // Shortest time the splash stays on screen.
    int splashMinimumMs = 2000;

    static QString EncryptIniText(const QString& text, const QString& key);
    static QString DecryptIniText(const QString& hex, const QString& key);
    void WriteLinkSettings(const QString& ip, const QString& sysdb, const QString& bizdb, const QString& user,
                           const QString& password);
    void ReadSettings();

    void DataModuleCreate();
    bool ConnectSysDB();
    bool ConnectBizDB();
    // Every error of the business connection passes here: a developer's log line.
    void dbconInfoMessage(const db::DbError& error);

    // Settings of a connection from link values (the dialog's test uses its own edits).
    db::ConnectionSettings linkSettings(const QString& ip, const QString& sysdb, const QString& bizdb,
                                        const QString& user, const QString& password) const;
    db::ConnectionSettings linkSettings() const;

    // Services for the screens. Database errors show "产生异常:" + the server's message and the
    // caller goes on; values a user typed or picked travel as bound parameters.
    void OpenBizQuery(const QString& sql, db::Dataset& query, const db::Params& params = {});
    void OpenSysQuery(const QString& sql, db::Dataset& query, const db::Params& params = {});
    void ExecBizSQL(const QString& sql, const db::Params& params = {});
    // Runs the procedure; an error, a refusal included, shows as above. Returns whether it ran.
    bool RunShowingErrors(db::StoredProc& proc);
    void ShowFieldByHint(const QString& sql, QWidget* control, const db::Params& params = {});
    void FillComboItems(const QString& sql, QComboBox* combo, const db::Params& params = {});
    void FillCxDBComboItems(const QString& sql, QComboBox* combo, const db::Params& params = {});
    void FillColumnComboItems(const QString& sql, ui::GridColumn& column, const db::Params& params = {});
    QString NewBillNo(const QString& key, const QString& factId, const QDateTime& date);
    void ApplyNodeDefaults(const QString& nodeId, db::Dataset& dataset);
    void ReadColWidths(ui::GridTableView& view, const QString& key);
    void SaveColWidths(ui::GridTableView& view, const QString& key);
    void SaveColWidthsByCaption(ui::GridTableView& view, const QString& key);
    void ReadBandedColWidths(ui::GridBandedTableView& view, const QString& key);
    void SaveBandedColWidths(ui::GridBandedTableView& view, const QString& key);
    // False when it was refused (the warning already shown).
    bool AuditBill(const QString& logicalName, const QString& billNo, const QString& type);
    bool ValueExists(const QString& table, const QString& field, const QVariant& value);
    bool CheckFactProp(const QString& caption);
    static QString SplitCodeName(const QString& text, bool wantCode);
    QString MaterialUnit(const QString& matId, int purpose);
    void AddReportColumns(const QString& datasetName, report::Dictionary& dictionary,
                          const ui::GridTableView& view);
    void ExportGrid(ui::GridTableView& grid);

    // The two lookup dialogs; the dialog screens register how they are made.
    db::Params LookupParams;  // bound base parameters of LookupSQL
    using LookupDialogMaker = std::function<std::unique_ptr<QDialog>(Tdm&, db::Dataset& target, bool multi)>;
    static void setLookupDialogMaker(LookupDialogMaker maker);
    void ShowLookup(db::Dataset& query);
    void ShowMultiLookup(db::Dataset& dataset);

    // Reads the cached system parameters (DV_Integer .. SD_CHILD_FACT) of the login factory, at
    // start-up and again at every login.
    void readParameterCache();

    // The text of the last splash step, for tests.
    QString lastSplashText() const { return lastSplashText_; }

private:
    void showException(const db::DbError& error);
    void openQuery(db::Connection& connection, const QString& sql, db::Dataset& query,
                   const db::Params& params);
    void readColWidths(ui::GridTableView& view, const QString& key);
    void saveColWidths(ui::GridTableView& view, const QString& key, bool fieldIsCaption);
    void runLookup(db::Dataset& target, bool multi);
    void splashText(const QString& text);
    bool showLinkDialog();

    QString iniPath_;
    ui::Tfsplash* splash_ = nullptr;
    QString lastSplashText_;
};

extern Tdm* dm;

// System parameters by English name (view VDv_parm): the value that pUseVal names.
// ReadParmBool: true exactly when a row exists and its value is "1". ReadParmInt: 0 when no row
// exists; a value that is not a whole number raises a DbError. ReadParmStr: empty when missing.
bool ReadParmBool(const QString& name);
int ReadParmInt(const QString& name);
QString ReadParmStr(const QString& name);

}  // namespace torva::core

namespace torva {

// The data module as screens and helpers reach it; valid once the start-up has made it.
inline core::Tdm& dmod() {
    return *core::dm;
}

}  // namespace torva
