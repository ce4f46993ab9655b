#pragma once
// TfrmSdImportDataFTP (FFTP数据传输): the file transfer of the data exchange. The sending site saves
// each ticked table's transfer query for a plant and a day as a transfer file and uploads it into the
// exchange folder of its level on the FTP server; the receiving site downloads the files, deletes
// the rows they replace and appends their rows, one table in one transaction. The FTP settings of
// the login plant live in Sd_ImportDataParm, the password enciphered; the selection lists are those
// of the direct transfer (Sd_ImportData through PSd_InsertImportSource).
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/platform/adtg.h"
#include "framework/platform/ftp.h"

#include <memory>

class QAbstractItemView;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace torva::ui {
class DateEdit;
class Grid;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

// "yyyy-MM-dd hh:mm:ss:" followed by the month and the seconds without leading zeros, as the log has
// always stamped its lines.
QString ftpLogStamp(const QDateTime& at);
// The stamp of the current second, made once a second.
QString currentFtpLogStamp();
// A size in KB with at most two decimals ("0.##").
QString ftpSizeKb(qint64 bytes);

class TfrmSdImportDataFTP : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmSdImportDataFTP(QWidget* parent = nullptr);
    ~TfrmSdImportDataFTP() override;

    enum UploadState { Waiting = 0, Uploaded = 1, Failed = 2 };

    QTabWidget* PageControl1 = nullptr;
    QWidget *tsOut = nullptr, *tsIn = nullptr, *tsParm = nullptr, *tsLog = nullptr, *tsView = nullptr,
            *tsLocal = nullptr, *tsServer = nullptr;
    // 数据转出
    QComboBox* cbOutFact = nullptr;
    ui::DateEdit* dtpOut = nullptr;
    ui::GridTableView* gdtvOut = nullptr;
    db::Dataset qryOut;
    // 数据转入
    QComboBox* cbInFact = nullptr;
    ui::DateEdit* dtpIn = nullptr;
    ui::GridTableView* gdtvIn = nullptr;
    db::Dataset qryIn;
    // FTP传输参数设置
    QLineEdit *edtFtpAddr = nullptr, *edtFtpUser = nullptr, *edtFtpPwd = nullptr, *edtOutPath = nullptr,
              *edtInPath = nullptr;
    QSpinBox* edtFtpPort = nullptr;
    QComboBox* cbDrive = nullptr;
    QTreeView* tvFolders = nullptr;
    db::Dataset qryPath;
    // 传输日志
    QPlainTextEdit* mmLog = nullptr;
    QTreeWidget* lvUpload = nullptr;
    // 查看转出数据
    QTableWidget* gdView = nullptr;
    // 查看本地文件
    QComboBox* cbLocalDrive = nullptr;
    QTreeView* tvLocalDirs = nullptr;
    QListWidget* lwLocalFiles = nullptr;
    // 查看FTP服务器文件
    QComboBox* cbFtpPath = nullptr;
    QLineEdit* edtDirName = nullptr;
    QComboBox* cbDelFact = nullptr;
    ui::DateEdit* dtpDel = nullptr;
    QTreeWidget* ListViewftp = nullptr;
    QLabel* lblCount = nullptr;

    platform::FtpClient& ftp() { return *ftp_; }

    void FormCreate();
    void FormShow();
    void PageControl1Change();
    void BitBtn1Click();  // 转出(&O)
    void BitBtn2Click();  // 转入(&I)
    void BitBtn4Click();  // 关闭(&C)
    void BitBtn5Click();  // 保存日志(&S)
    void btnUSelectClick();
    void btnRefreshListDataClick();  // export page
    void BitBtn11Click();            // 刷新选择列表数据(&R), import page
    void btnSaveParmClick();
    void qryPathBeforePost();
    void BitBtn8Click();  // 设置输出路径(&I)
    void BitBtn9Click();  // 设置输入路径(&O)
    void btnConTestClick();
    void btnDisConClick();
    void BitBtn7Click();    // 加载转出数据
    void N1Click();         // 上传选定文件(&U)
    void N3Click();         // 加载已转出文件(&L)
    void MenuItem2Click();  // 上传 (查看本地文件 menu)
    void btnConnectFTPClick();
    void btnCreateDirectoryClick();
    void btnDeleteDirectoryClick();
    void btnUpPathClick();
    void btnRefreshDirectoryClick();
    void ListViewftpDblClick();
    void MenuItem1Click();  // 下载选定文件(&D)
    void btnBatchDeleteClick();

    QString uploadFolder() const;
    QString downloadFolder() const;
    QStringList logLines();  // the log as shown, pending lines included

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What tells the export page from the import page.
    struct ListPage {
        const char* name;
        QString caption;
        const char* refreshName;
        void (TfrmSdImportDataFTP::*refresh)();
        QString runCaption;
        const char* runName;
        void (TfrmSdImportDataFTP::*run)();
    };
    // One builder per page, called in the order of the tabs.
    QWidget* buildListPage(const ListPage& spec, QComboBox*& plant, ui::DateEdit*& day,
                           ui::GridTableView*& view, db::Dataset& list);
    void buildSettingsPage();
    void buildLogPage();
    void buildViewPage();
    void buildLocalPage();
    void buildServerPage();
    QWidget* addPage(const char* name, const QString& caption);
    // A context menu on view, one entry per caption and handler, in order.
    struct MenuItem {
        QString caption;
        void (TfrmSdImportDataFTP::*run)();
    };
    void addPopupMenu(QAbstractItemView* view, std::initializer_list<MenuItem> items);

    void log(const QString& text);
    void flushLog();
    db::Dataset& pageList();
    void prepareList(int direction, int reinsert);
    void openList(db::Dataset& list, int direction);
    void readSettings();
    QString setting(const char* field);
    void askForSettings();
    bool folderSet(const char* field);
    QString plantOf(QComboBox* box) const;
    bool connectFtp();
    void disconnectFtp();
    bool exportTable(int row);
    bool uploadFile(const QString& name, const QString& path);
    bool downloadFile(const QString& name, const QString& localPath);
    bool importTable(int row);
    void addUpload(const QString& path);
    void markUpload(QTreeWidgetItem* item, UploadState state);
    void uploadManually(const QString& path, QTreeWidgetItem* item);
    void listServer(const QString& path);
    void storeFolder(const char* field);
    QString chosenFolder() const;
    void fillLocalFiles();

    std::unique_ptr<platform::FtpClient> ftp_;
    QStringList pendingLog_;
    bool shown_ = false;
    QFileSystemModel* folders_ = nullptr;
    QFileSystemModel* localDirs_ = nullptr;
};

}  // namespace torva::dispatch
