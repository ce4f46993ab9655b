/*
 * Exchanges table data between plants as files on an FTP server: ticked rows of the out list are
 * queried into local files and uploaded, ticked rows of the in list are downloaded and written
 * into their tables. Both directions build the file name from plant, day and FName, which is how
 * the receiver finds what the sender wrote. The pages share one FTP connection and therefore one
 * current server folder, so an operation must set the folder it needs. Stored settings come from
 * the login plant's row in qryPath. Log lines are buffered and need flushLog to become visible.
 */
#include "dispatch/USdImportDataFTP.h"

#include "framework/core/Udm.h"
#include "framework/core/secrets.h"
#include "framework/db/exchangesql.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/platform/adtg.h"
#include "framework/platform/exchangefile.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// Read by position in FormCreate, id first and name second.
constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";
// One statement serves both lists: iflag 2 selects the out list and iflag 1 the in list.
constexpr char16_t kListSql[] =
    uR"(select * from Sd_ImportData
where ipid = :ipid and userid = :userid and factid = :factid and iFlag = :iflag order by tabName)";
constexpr char16_t kSettingsSql[] = uR"(select * from Sd_ImportDataParm where factid = :factid)";

// The two folders swap roles by plant kind: what uploadFolder returns for FactProp 1 is what
// downloadFolder returns for the others, so each side reads where the other writes. Changing one
// name needs the same change at the other sites.
const QString kUpToHq = QStringLiteral("/ftpdir/MOT_OutData");
const QString kUpToPlants = QStringLiteral("/ftpdir/CHD_OutData");
const QString kNotConnected = QStringLiteral("FTP服务器未连接，不能上传数据！");
const QString kRunError = QStringLiteral("系统执行过程中发生异常，异常信息如下：");
const QString kSetParms = QStringLiteral("请先设置FTP数据传输参数！");

// The eight digits form the middle part of the transfer file names. exportTable and importTable
// use the same pattern, and they have to stay alike or the files are not found.
QString dayText(const ui::DateEdit* edit) {
    return edit->value().date().toString(QStringLiteral("yyyyMMdd"));
}

// An empty folder stays empty, since adding a slash would turn it into the root folder. Otherwise
// /data becomes /data/ and /data/ is left as it is.
QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

// Keeps what follows the last slash, so /data/abc.TXT gives abc.TXT, the name used on the server.
QString bareName(const QString& path) {
    return QFileInfo(path).fileName();
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in an edit box from pressing a button that happens to be the dialog's default.
    b->setAutoDefault(false);
    return b;
}

// A handler of the screen run through forms::runHandler, for a signal.
auto handler(TfrmSdImportDataFTP* form, void (TfrmSdImportDataFTP::*f)()) {
    // Form and method pointer are captured by value, because the lambda outlives this call. The
    // connects pass the form as context, so Qt drops the connection together with the form.
    return [form, f] { forms::runHandler([form, f] { (form->*f)(); }); };
}

}  // namespace

// After the time come the month and the second once more, both unpadded: in March at 09:07:04 the
// stamp ends in 09:07:04:34.
QString ftpLogStamp(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:")) + QString::number(at.date().month()) +
           QString::number(at.time().second());
}

// Formats the stamp once per second and hands out the same text until the second changes, which
// matters when an import logs a line per row. The start value -1 matches no current time, so the
// first call always formats.
QString currentFtpLogStamp() {
    static qint64 second = -1;
    static QString stamp;
    const QDateTime now = QDateTime::currentDateTime();
    if (now.toSecsSinceEpoch() != second) {
        second = now.toSecsSinceEpoch();
        stamp = ftpLogStamp(now);
    }
    return stamp;
}

// Gives kilobytes with up to two decimals and no trailing zeros: 1536 bytes make 1.50 and then
// 1.5, while 2048 make 2.00 and then 2. Once the point itself is cut off the loop ends, so 10240
// stays 10 and does not shrink to 1.
QString ftpSizeKb(qint64 bytes) {
    QString s = QString::number(double(bytes) / 1024.0, 'f', 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) s.chop(1);
    return s;
}

TfrmSdImportDataFTP::TfrmSdImportDataFTP(QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      qryOut(this, &core::dm->dbcon),
      qryIn(this, &core::dm->dbcon),
      qryPath(this, &core::dm->dbcon),
      ftp_(std::make_unique<platform::FtpClient>()) {
    setObjectName(QStringLiteral("frmSdImportDataFTP"));
    setWindowTitle(QStringLiteral("FFTP数据传输"));
    resize(820, 600);
    // The list pages bring their own run and close buttons.
    pnlBottom->hide();
    // These columns name a list row for the update. Out and in rows of one table differ in iFlag
    // alone, so leaving it out would let a tick in one list hit the other.
    const QStringList listKey = {QStringLiteral("ipid"), QStringLiteral("userid"), QStringLiteral("factid"),
                                 QStringLiteral("iFlag"), QStringLiteral("tabName")};
    qryOut.setUpdateTable(QStringLiteral("Sd_ImportData"), listKey);
    qryIn.setUpdateTable(QStringLiteral("Sd_ImportData"), listKey);
    qryPath.setUpdateTable(QStringLiteral("Sd_ImportDataParm"), {QStringLiteral("factid")});
    // Attached to the dataset rather than to a button, so the post in btnSaveParmClick and the one
    // in storeFolder both pass through the same filling and enciphering.
    qryPath.beforePost.add([this](db::Dataset&) { qryPathBeforePost(); });

    auto* outer = new QVBoxLayout(pnlClient);
    outer->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(pnlClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1);
    // The pages in the order of their tabs.
    tsOut = buildListPage({"tsOut", QStringLiteral("数据转出"), "btnRefreshListData",
                           &TfrmSdImportDataFTP::btnRefreshListDataClick, QStringLiteral("转出(&O)"),
                           "BitBtn1", &TfrmSdImportDataFTP::BitBtn1Click},
                          cbOutFact, dtpOut, gdtvOut, qryOut);
    tsIn = buildListPage({"tsIn", QStringLiteral("数据转入"), "BitBtn11", &TfrmSdImportDataFTP::BitBtn11Click,
                          QStringLiteral("转入(&I)"), "BitBtn2", &TfrmSdImportDataFTP::BitBtn2Click},
                         cbInFact, dtpIn, gdtvIn, qryIn);
    buildSettingsPage();
    buildLogPage();
    buildViewPage();
    buildLocalPage();
    buildServerPage();

    // Connected after the pages are built: QTabWidget also reports a change when its first tab is
    // added, and PageControl1Change would then run before the plant boxes are filled.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            handler(this, &TfrmSdImportDataFTP::PageControl1Change));
    // Needs the finished pages, since it fills their plant boxes and date edits.
    forms::runHandler([this] { FormCreate(); });
}

QWidget* TfrmSdImportDataFTP::addPage(const char* name, const QString& caption) {
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QString::fromLatin1(name));
    PageControl1->addTab(page, caption);
    return page;
}

// Gives a view its own context menu, whose actions run through the same wrapper as the buttons.
// The menu is a child of the view and goes away with it.
void TfrmSdImportDataFTP::addPopupMenu(QAbstractItemView* view, std::initializer_list<MenuItem> items) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(view);
    for (const auto& [caption, f] : items)
        connect(menu->addAction(caption), &QAction::triggered, this, handler(this, f));
    // For scrolling views the position arrives in viewport coordinates, so it is mapped from the
    // viewport; mapping from the view itself would be off by the frame and header.
    connect(view, &QWidget::customContextMenuRequested, menu,
            [menu, view](const QPoint& p) { menu->popup(view->viewport()->mapToGlobal(p)); });
}

// Plant, day, refresh, the list and the buttons.
QWidget* TfrmSdImportDataFTP::buildListPage(const ListPage& spec, QComboBox*& plant, ui::DateEdit*& day,
                                            ui::GridTableView*& view, db::Dataset& list) {
    QWidget* page = addPage(spec.name, spec.caption);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    // plant, day and view are references to the form's member pointers. These assignments are what
    // set cbOutFact or cbInFact and their companions, so the page has to be built before anything
    // uses them.
    plant = new QComboBox(page);
    day = new ui::DateEdit(page);
    auto* refreshButton = button(QStringLiteral("刷新选择列表数据(&R)"), spec.refreshName, page);
    top->addWidget(new QLabel(QStringLiteral("厂别："), page));
    top->addWidget(plant, 1);
    top->addWidget(new QLabel(QStringLiteral("日期："), page));
    top->addWidget(day);
    top->addWidget(refreshButton);
    layout->addLayout(top);
    auto* grid = new ui::Grid(page);
    view = grid->view();
    view->setDataset(&list);
    // Ticks are edited in place in chk, which the run methods compare with the text 1.
    view->addColumn(QStringLiteral("选择"), QStringLiteral("chk"), 50).editor = ui::EditorKind::Check;
    view->addColumn(QStringLiteral("资料名称"), QStringLiteral("tabCnName"), 300).readOnly = true;
    view->applyColumns();
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* run = button(spec.runCaption, spec.runName, page);
    buttons->addWidget(run);
    // This button and the next three carry the same object names on both list pages, so a lookup
    // by name has to start from the page.
    auto* close = button(QStringLiteral("关闭(&C)"), "BitBtn4", page);
    auto* save = button(QStringLiteral("保存日志(&S)"), "BitBtn5", page);
    auto* invert = button(QStringLiteral("反选(&U)"), "btnUSelect", page);
    auto* view7 = button(QStringLiteral("加载转出数据"), "BitBtn7", page);
    for (QPushButton* b : {close, save, invert, view7}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(refreshButton, &QPushButton::clicked, this, handler(this, spec.refresh));
    connect(close, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::BitBtn4Click));
    connect(save, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::BitBtn5Click));
    connect(invert, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::btnUSelectClick));
    connect(view7, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::BitBtn7Click));
    // The run method comes from the page description: BitBtn1Click exports and uploads,
    // BitBtn2Click downloads and imports.
    connect(run, &QPushButton::clicked, this, handler(this, spec.run));
    return page;
}

// FTP传输参数设置: the server's address and account, the two exchange folders and a folder chooser.
void TfrmSdImportDataFTP::buildSettingsPage() {
    tsParm = addPage("tsParm", QStringLiteral("FTP传输参数设置"));
    auto* layout = new QHBoxLayout(tsParm);
    auto* form = new QFormLayout;
    edtFtpAddr = new QLineEdit(tsParm);
    edtFtpPort = new QSpinBox(tsParm);
    edtFtpPort->setRange(1, 65535);
    // Port 21 is the standard FTP control port; FormShow falls back to it as well when no usable
    // port is stored.
    edtFtpPort->setValue(21);
    edtFtpUser = new QLineEdit(tsParm);
    edtFtpPwd = new QLineEdit(tsParm);
    edtFtpPwd->setEchoMode(QLineEdit::Password);
    edtOutPath = new QLineEdit(tsParm);
    // Both path boxes just display. A folder is changed through the chooser and storeFolder, which
    // also adds the closing slash.
    edtOutPath->setReadOnly(true);
    edtInPath = new QLineEdit(tsParm);
    edtInPath->setReadOnly(true);
    form->addRow(QStringLiteral("FTP地址"), edtFtpAddr);
    form->addRow(QStringLiteral("端口"), edtFtpPort);
    form->addRow(QStringLiteral("用户名"), edtFtpUser);
    form->addRow(QStringLiteral("密码"), edtFtpPwd);
    form->addRow(QStringLiteral("数据转出存放路径"), edtOutPath);
    form->addRow(QStringLiteral("数据转入文件路径"), edtInPath);
    auto* buttons = new QHBoxLayout;
    auto* save = button(QStringLiteral("保存设置"), "btnSaveParm", tsParm);
    auto* test = button(QStringLiteral("测试连接(&T)"), "btnConTest", tsParm);
    auto* off = button(QStringLiteral("断开连接(&D)"), "btnDisCon", tsParm);
    for (QPushButton* b : {save, test, off}) buttons->addWidget(b);
    form->addRow(buttons);
    layout->addLayout(form, 1);
    auto* chooser = new QVBoxLayout;
    cbDrive = new QComboBox(tsParm);
    cbDrive->addItems({QStringLiteral("/"), QDir::homePath()});
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QStringLiteral("/"));
    tvFolders = new QTreeView(tsParm);
    tvFolders->setModel(folders_);
    // Leaves the name column and hides the size, type and date columns of the file system model.
    for (int c = 1; c < folders_->columnCount(); ++c) tvFolders->hideColumn(c);
    tvFolders->setRootIndex(folders_->index(QStringLiteral("/")));
    auto* setOut = button(QStringLiteral("设置输出路径(&I)"), "BitBtn8", tsParm);
    auto* setIn = button(QStringLiteral("设置输入路径(&O)"), "BitBtn9", tsParm);
    chooser->addWidget(cbDrive);
    chooser->addWidget(tvFolders, 1);
    chooser->addWidget(setOut);
    chooser->addWidget(setIn);
    layout->addLayout(chooser, 1);
    // Choosing a start folder moves the root of the tree; chosenFolder returns this text when no
    // folder in the tree is current.
    connect(cbDrive, &QComboBox::currentTextChanged, this,
            [this](const QString& d) { tvFolders->setRootIndex(folders_->index(d)); });
    connect(save, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::btnSaveParmClick));
    connect(test, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::btnConTestClick));
    connect(off, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::btnDisConClick));
    connect(setOut, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::BitBtn8Click));
    connect(setIn, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::BitBtn9Click));
}

// 传输日志: the log and the files waiting for upload, with their menu.
void TfrmSdImportDataFTP::buildLogPage() {
    tsLog = addPage("tsLog", QStringLiteral("传输日志"));
    auto* layout = new QVBoxLayout(tsLog);
    auto* split = new QSplitter(Qt::Vertical, tsLog);
    mmLog = new QPlainTextEdit(split);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    lvUpload = new QTreeWidget(split);
    lvUpload->setObjectName(QStringLiteral("lvUpload"));
    // BitBtn1Click and N1Click read the name from column 0 and the full path from column 2, so the
    // column order is part of their contract.
    lvUpload->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("大小(KB)"), QStringLiteral("路径")});
    lvUpload->setRootIsDecorated(false);
    addPopupMenu(lvUpload, {{QStringLiteral("上传选定文件(&U)"), &TfrmSdImportDataFTP::N1Click},
                            {QStringLiteral("加载已转出文件(&L)"), &TfrmSdImportDataFTP::N3Click}});
    layout->addWidget(split);
}

// 查看转出数据: a loaded transfer file's rows.
void TfrmSdImportDataFTP::buildViewPage() {
    tsView = addPage("tsView", QStringLiteral("查看转出数据"));
    gdView = new QTableWidget(tsView);
    gdView->setObjectName(QStringLiteral("gdView"));
    gdView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(tsView))->addWidget(gdView);
}

// 查看本地文件: the local folders and the files of the chosen one, with their upload menu.
void TfrmSdImportDataFTP::buildLocalPage() {
    tsLocal = addPage("tsLocal", QStringLiteral("查看本地文件"));
    auto* layout = new QGridLayout(tsLocal);
    cbLocalDrive = new QComboBox(tsLocal);
    cbLocalDrive->addItems({QStringLiteral("/"), QDir::homePath()});
    localDirs_ = new QFileSystemModel(this);
    localDirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    localDirs_->setRootPath(QStringLiteral("/"));
    tvLocalDirs = new QTreeView(tsLocal);
    tvLocalDirs->setModel(localDirs_);
    // As in the settings page, just the folder names remain.
    for (int c = 1; c < localDirs_->columnCount(); ++c) tvLocalDirs->hideColumn(c);
    tvLocalDirs->setRootIndex(localDirs_->index(QStringLiteral("/")));
    lwLocalFiles = new QListWidget(tsLocal);
    lwLocalFiles->setObjectName(QStringLiteral("lwLocalFiles"));
    addPopupMenu(lwLocalFiles, {{QStringLiteral("上传"), &TfrmSdImportDataFTP::MenuItem2Click}});
    layout->addWidget(cbLocalDrive, 0, 0);
    layout->addWidget(tvLocalDirs, 1, 0);
    layout->addWidget(lwLocalFiles, 0, 1, 2, 1);
    connect(cbLocalDrive, &QComboBox::currentTextChanged, this,
            [this](const QString& d) { tvLocalDirs->setRootIndex(localDirs_->index(d)); });
    // The connection goes to the selection model, which setModel replaces, so it has to be made
    // after the model is set.
    connect(tvLocalDirs->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { fillLocalFiles(); });
}

// 查看FTP服务器文件: the server's folders and files, the batch delete by plant and day.
void TfrmSdImportDataFTP::buildServerPage() {
    tsServer = addPage("tsServer", QStringLiteral("查看FTP服务器文件"));
    auto* layout = new QVBoxLayout(tsServer);
    auto* row1 = new QHBoxLayout;
    cbFtpPath = new QComboBox(tsServer);
    cbFtpPath->setObjectName(QStringLiteral("cbFtpPath"));
    // Editable, so a server path can be typed and then listed with the refresh button.
    cbFtpPath->setEditable(true);
    auto* connectButton = button(QStringLiteral("连接(&N)"), "btnConnectFTP", tsServer);
    edtDirName = new QLineEdit(tsServer);
    edtDirName->setObjectName(QStringLiteral("edtDirName"));
    auto* create = button(QStringLiteral("创建(&E)"), "btnCreateDirectory", tsServer);
    auto* remove = button(QStringLiteral("删除(&D)"), "btnDeleteDirectory", tsServer);
    auto* up = button(QStringLiteral("向上(&U)"), "btnUpPath", tsServer);
    auto* refresh = button(QStringLiteral("刷新(&R)"), "btnRefreshDirectory", tsServer);
    row1->addWidget(new QLabel(QStringLiteral("路径："), tsServer));
    row1->addWidget(cbFtpPath, 1);
    // The element type is spelled out because the list mixes buttons and a line edit, from which
    // no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{connectButton, edtDirName, create, remove, up, refresh})
        row1->addWidget(w);
    layout->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    cbDelFact = new QComboBox(tsServer);
    cbDelFact->setObjectName(QStringLiteral("cbDelFact"));
    dtpDel = new ui::DateEdit(tsServer);
    auto* batch = button(QStringLiteral("批量删除(&L)"), "btnBatchDelete", tsServer);
    row2->addWidget(new QLabel(QStringLiteral("厂别："), tsServer));
    row2->addWidget(cbDelFact, 1);
    row2->addWidget(new QLabel(QStringLiteral("日期："), tsServer));
    row2->addWidget(dtpDel);
    row2->addWidget(batch);
    layout->addLayout(row2);
    ListViewftp = new QTreeWidget(tsServer);
    ListViewftp->setObjectName(QStringLiteral("ListViewftp"));
    ListViewftp->setRootIsDecorated(false);
    // The type column does more than inform: folders carry the text 文件夹 and files an empty text,
    // and the download, delete and double-click handlers decide by it.
    ListViewftp->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("类型"),
                                  QStringLiteral("大小(KB)"), QStringLiteral("修改时间")});
    layout->addWidget(ListViewftp, 1);
    lblCount = new QLabel(tsServer);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    layout->addWidget(lblCount);
    addPopupMenu(ListViewftp, {{QStringLiteral("下载选定文件(&D)"), &TfrmSdImportDataFTP::MenuItem1Click},
                               {QStringLiteral("向上(&U)"), &TfrmSdImportDataFTP::btnUpPathClick},
                               {QStringLiteral("刷新(&R)"), &TfrmSdImportDataFTP::btnRefreshDirectoryClick},
                               {QStringLiteral("删除(&E)"), &TfrmSdImportDataFTP::btnDeleteDirectoryClick},
                               {QStringLiteral("批量删除(&B)"), &TfrmSdImportDataFTP::btnBatchDeleteClick},
                               {QStringLiteral("重新连接(C)"), &TfrmSdImportDataFTP::btnConnectFTPClick}});
    // The handler takes no arguments, so the clicked item is dropped here and read again as the
    // tree's current item.
    connect(ListViewftp, &QTreeWidget::itemDoubleClicked, this,
            handler(this, &TfrmSdImportDataFTP::ListViewftpDblClick));
    connect(connectButton, &QPushButton::clicked, this,
            handler(this, &TfrmSdImportDataFTP::btnConnectFTPClick));
    connect(create, &QPushButton::clicked, this,
            handler(this, &TfrmSdImportDataFTP::btnCreateDirectoryClick));
    connect(remove, &QPushButton::clicked, this,
            handler(this, &TfrmSdImportDataFTP::btnDeleteDirectoryClick));
    connect(up, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::btnUpPathClick));
    connect(refresh, &QPushButton::clicked, this,
            handler(this, &TfrmSdImportDataFTP::btnRefreshDirectoryClick));
    connect(batch, &QPushButton::clicked, this, handler(this, &TfrmSdImportDataFTP::btnBatchDeleteClick));
}

TfrmSdImportDataFTP::~TfrmSdImportDataFTP() = default;

void TfrmSdImportDataFTP::FormCreate() {
    for (QComboBox* box : {cbOutFact, cbInFact, cbDelFact}) box->clear();
    for (const db::Row& r : core::dm->dbcon.select(QString::fromUtf16(kPlantsSql)).rows) {
        // The trimmed id is stored as item data and the caption shows id and name. Lookups by
        // findData and the file names use the data, never the caption.
        const QString id = r[0].toString().trimmed();
        for (QComboBox* box : {cbOutFact, cbInFact, cbDelFact})
            box->addItem(id + QStringLiteral("   ") + r[1].toString().trimmed(), id);
    }
    cbOutFact->setCurrentIndex(cbOutFact->findData(core::dm->FactID));
    cbInFact->setCurrentIndex(cbInFact->findData(core::dm->FactID));
    const QDateTime today(QDate::currentDate(), QTime());
    for (ui::DateEdit* d : {dtpOut, dtpIn, dtpDel}) d->setValue(today);
    // Must precede FormShow, which decides by an empty qryPath whether the settings are still to
    // be entered.
    readSettings();
}

void TfrmSdImportDataFTP::showEvent(QShowEvent* event) {
    TfrmBaseSDI::showEvent(event);
    // Show events repeat when the window reappears. Setting the flag before the call also stops a
    // show event that arrives while FormShow has a message box open.
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// Reads the one settings row of the login plant. Having no row is a normal state: the dataset is
// then open but empty, and the save methods append instead of editing.
void TfrmSdImportDataFTP::readSettings() {
    qryPath.close();
    qryPath.setSQL(QString::fromUtf16(kSettingsSql));
    qryPath.setParam(QStringLiteral("factid"), core::dm->FactID);
    qryPath.open();
}

// Returns an empty text when the settings are closed, have no row or hold a blank, so callers need
// a single test for not set. It reads the dataset, not the edit boxes, so typed values count after
// they are saved.
QString TfrmSdImportDataFTP::setting(const char* field) {
    if (!qryPath.active() || qryPath.isEmpty())
        return {};
    return qryPath.value(QString::fromLatin1(field)).toString().trimmed();
}

void TfrmSdImportDataFTP::FormShow() {
    // The out page is the first tab, so its list is loaded here; the in list is opened on a page
    // change.
    prepareList(2, 2);
    openList(qryOut, 2);
    if (qryPath.isEmpty()) {
        askForSettings();
    } else {
        edtFtpAddr->setText(setting("ftpaddr"));
        edtFtpUser->setText(setting("ftpuser"));
        // An empty or non-numeric port converts to 0 and is replaced by 21, which also keeps the
        // value inside the spin box range.
        edtFtpPort->setValue(setting("ftpPort").toInt() > 0 ? setting("ftpPort").toInt() : 21);
        try {
            edtFtpPwd->setText(core::DecipherSecret(*core::dm, setting("ftppwd")));
        } catch (const db::DbError&) {
            edtFtpPwd->clear();  // without the key file the password is typed again
        }
        edtOutPath->setText(setting("OutPath"));
        edtInPath->setText(setting("InPath"));
    }
    cbDelFact->setCurrentIndex(cbDelFact->findData(core::dm->FactID));
}

// Switching the tab fires currentChanged, so PageControl1Change runs as part of this call unless
// the settings page is already showing.
void TfrmSdImportDataFTP::askForSettings() {
    ui::information(kSetParms);
    PageControl1->setCurrentWidget(tsParm);
}

// An empty folder would put the transfer files into the program's working folder.
bool TfrmSdImportDataFTP::folderSet(const char* field) {
    if (!setting(field).isEmpty())
        return true;
    askForSettings();
    return false;
}

// An empty result means no plant is selected. Callers that must not go on have to test it, since
// the file prefix would otherwise shrink to the day alone.
QString TfrmSdImportDataFTP::plantOf(QComboBox* box) const {
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

// The lists are those of the login plant, for both directions.
void TfrmSdImportDataFTP::prepareList(int direction, int reinsert) {
    // The plant is taken from the login and not from a parameter, so the plant boxes affect the
    // data and the file names but not which tables are offered.
    db::StoredProc proc(core::dm->dbcon, QStringLiteral("PSd_InsertImportSource"));
    proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 20, db::ParamDir::Input,
                  platform::workstationAddress());
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, core::dm->UserID);
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, core::dm->FactID);
    proc.addParam(QStringLiteral("@iFlag"), db::ParamType::Integer, 0, db::ParamDir::Input, direction);
    proc.addParam(QStringLiteral("@ReInsert"), db::ParamType::Integer, 0, db::ParamDir::Input, reinsert);
    proc.execute();
}

void TfrmSdImportDataFTP::openList(db::Dataset& list, int direction) {
    // A tick still in the editor is stored before the rows are read again.
    if (list.active() && list.editing())
        list.post();
    list.close();
    list.setSQL(QString::fromUtf16(kListSql));
    // The filter repeats the workstation, user and plant given to the procedure in prepareList;
    // the two must stay in step or the list comes up empty.
    list.setParam(QStringLiteral("ipid"), platform::workstationAddress());
    list.setParam(QStringLiteral("userid"), core::dm->UserID);
    list.setParam(QStringLiteral("factid"), core::dm->FactID);
    list.setParam(QStringLiteral("iflag"), direction);
    list.open();
}

// Any page other than the out page counts as the in list.
db::Dataset& TfrmSdImportDataFTP::pageList() {
    return PageControl1->currentWidget() == tsOut ? qryOut : qryIn;
}

// Each page change prepares and reads a list again, and every page except the out page takes the
// in branch. Code that switches pages therefore also reopens qryOut or qryIn and loses their
// current row.
void TfrmSdImportDataFTP::PageControl1Change() {
    if (PageControl1->currentWidget() == tsOut) {
        prepareList(2, 2);
        openList(qryOut, 2);
    } else {
        prepareList(1, 2);
        openList(qryIn, 1);
    }
}

// Prepares the out rows twice, first with reinsert 1 and then with the 2 used on a normal page
// change, and reads them after both calls.
void TfrmSdImportDataFTP::btnRefreshListDataClick() {
    prepareList(2, 1);
    prepareList(2, 2);
    openList(qryOut, 2);
}

// Here the in rows get reinsert 1, while the out rows are prepared with 2 and are not read.
void TfrmSdImportDataFTP::BitBtn11Click() {
    prepareList(1, 1);
    prepareList(2, 2);
    openList(qryIn, 1);
}

void TfrmSdImportDataFTP::btnUSelectClick() {
    db::Dataset& list = pageList();
    if (!list.active())
        return;
    // Ends an open edit before the loop starts to move the current row.
    if (list.editing())
        list.post();
    for (int i = 0; i < list.recordCount(); ++i) {
        // edit and setValue work on the current record, so each row is made current, changed and
        // posted before the next. Any value other than 1, null included, turns into 1. The last
        // row stays current afterwards.
        list.setRecNo(i);
        list.edit();
        list.setValue(QStringLiteral("chk"), list.value(QStringLiteral("chk")).toString() == u"1"
                                                 ? QStringLiteral("0")
                                                 : QStringLiteral("1"));
        list.post();
    }
}

void TfrmSdImportDataFTP::log(const QString& text) {
    // The stamp is taken when the line is logged, not when it is shown, so batching does not shift
    // the times.
    pendingLog_ << currentFtpLogStamp() + QStringLiteral("  ") + text;
    // Limits the buffer during long imports. Shorter runs stay invisible until someone calls
    // flushLog, so a method that logs has to end with it.
    if (pendingLog_.size() >= 2000)
        flushLog();
}

// The log is appended in batches, so a line per imported row costs little.
void TfrmSdImportDataFTP::flushLog() {
    // Appending an empty text would still add a blank line to the box.
    if (pendingLog_.isEmpty())
        return;
    mmLog->appendPlainText(pendingLog_.join(u'\n'));
    pendingLog_.clear();
}

// Flushes first, so lines still in the buffer are part of the result.
QStringList TfrmSdImportDataFTP::logLines() {
    flushLog();
    return mmLog->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

void TfrmSdImportDataFTP::BitBtn5Click() {
    // Brings buffered lines into the box, since both the empty test and the saved text are taken
    // from it.
    flushLog();
    if (mmLog->toPlainText().isEmpty())
        return;
    QFileDialog dialog(this, QStringLiteral("保存日志"), QString(), QStringLiteral("TXT文件 (*.TXT)"));
    dialog.setObjectName(QStringLiteral("dlgSaveLog"));
    // The button captions set below are dependable with Qt's own dialog; a native one may ignore
    // them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QFile file(dialog.selectedFiles().front() + QStringLiteral(".txt"));
    // A file that cannot be opened becomes an exception, which leaves through forms::runHandler
    // like other errors of a click.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file.errorString().toStdString());
    file.write(mmLog->toPlainText().toUtf8());
}

// For FactProp 1 this is MOT_OutData and for other plants CHD_OutData; downloadFolder returns the
// opposite one.
QString TfrmSdImportDataFTP::uploadFolder() const {
    return core::dm->FactProp == 1 ? kUpToHq : kUpToPlants;
}
QString TfrmSdImportDataFTP::downloadFolder() const {
    return core::dm->FactProp == 1 ? kUpToPlants : kUpToHq;
}

// Makes sure there is a connection and then moves to a transfer folder. FTP and database errors
// are logged, not thrown. The result says whether the connection stands, not whether the folder
// change worked, because the last return is also reached after a refused changeDir.
bool TfrmSdImportDataFTP::connectFtp() {
    try {
        if (ftp_->connected()) {
            log(QStringLiteral("FTP服务器连接已经处于连接状态!"));
        } else {
            // Uses the stored settings, whereas btnConTestClick uses the typed ones. A password
            // that cannot be deciphered throws here, before any connecting, and ends up in the
            // DbError handler below.
            const QString password = core::DecipherSecret(*core::dm, setting("ftppwd"));
            log(QStringLiteral("开始连接FTP服务器....."));
            ftp_->connectTo(setting("ftpaddr"), setting("ftpPort").toInt(), setting("ftpuser"), password);
            log(QStringLiteral("FTP服务器连接成功!"));
        }
        // Runs for an existing connection too, so each call moves the shared server folder: to the
        // upload folder on the out page, to the download folder on any other. Callers that work
        // elsewhere must change the folder again afterwards.
        ftp_->changeDir(PageControl1->currentWidget() == tsOut ? uploadFolder() : downloadFolder());
        return ftp_->connected();
    } catch (const platform::FtpError& e) {
        log(QStringLiteral("系统执行连接/断开过程中产生异常信息：") + e.text());
    } catch (const db::DbError& e) {
        log(QStringLiteral("系统执行连接/断开过程中产生异常信息：") + e.message());
    }
    return ftp_->connected();
}

void TfrmSdImportDataFTP::disconnectFtp() {
    ftp_->disconnect();
    log(QStringLiteral("FTP服务器已经断开！"));
}

// Works in two passes: all ticked tables are exported to local files first, then the files
// collected in lvUpload are sent over one connection. A table that fails is logged and the next
// one is tried.
void TfrmSdImportDataFTP::BitBtn1Click() {
    if (!folderSet("OutPath"))
        return;
    ui::BusyCursor busy;
    mmLog->clear();
    // The buffer is emptied along with the box, otherwise lines of the previous run would show up
    // at the next flush.
    pendingLog_.clear();
    // exportTable adds its files to this list and the second pass uploads everything in it, so
    // leftovers from an earlier run would be sent again.
    lvUpload->clear();
    try {
        const QString outPath = withSlash(setting("OutPath")), inPath = withSlash(setting("InPath"));
        if (!outPath.isEmpty())
            QDir().mkpath(outPath);
        if (!inPath.isEmpty())
            QDir().mkpath(inPath);
        // The loop reads cells directly, so the last tick is posted first.
        if (qryOut.active() && qryOut.editing())
            qryOut.post();
        const int chk = qryOut.fieldIndex(QStringLiteral("chk"));
        for (int i = 0; qryOut.active() && i < qryOut.recordCount(); ++i) {
            if (qryOut.cell(i, chk).toString() != u"1")
                continue;
            const bool ok = exportTable(i);
            log(qryOut.cell(i, qryOut.fieldIndex(QStringLiteral("tabCnName"))).toString() +
                (ok ? QStringLiteral("  数据导出成功！") : QStringLiteral("  数据导出失败！")));
        }
        // The result needs no test: uploadFile checks the connection for each file, logs the
        // failure, and the file is marked failed but stays listed for a manual upload.
        connectFtp();
        for (int i = 0; i < lvUpload->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lvUpload->topLevelItem(i);
            const bool ok = uploadFile(item->text(0), item->text(2));
            markUpload(item, ok ? Uploaded : Failed);
            log(item->text(0) + (ok ? QStringLiteral("上传成功！") : QStringLiteral("上传失败！")));
        }
        disconnectFtp();
    } catch (const std::exception& e) {
        // Database errors carry their text in message(); for other exceptions what() is decoded as
        // UTF-8.
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        log(kRunError + (dbe ? dbe->message() : QString::fromUtf8(e.what())));
    }
    // Stands after the handler, so the log appears whether the run finished or broke off.
    flushLog();
}

// Writes one list row's query result to a local file and queues it for upload. Failures caught
// here are logged and returned as false, so the caller's loop can go on with the next table.
bool TfrmSdImportDataFTP::exportTable(int row) {
    auto cell = [&](const char* f) {
        return qryOut.cell(row, qryOut.fieldIndex(QString::fromLatin1(f))).toString();
    };
    const QString name = cell("tabCnName");
    const QString plant = plantOf(cbOutFact);
    if (plant.isEmpty()) {
        log(QStringLiteral("请选择厂别！"));
        return false;
    }
    log(QStringLiteral("开始导出  ") + name + QStringLiteral("......"));
    const QDate day = dtpOut->value().date();
    const QString d = day.toString(QStringLiteral("yyyyMMdd"));
    // The same day is both start and end of the range. importTable binds its TSQL in the same way,
    // so both sides speak of the same rows.
    const db::ExchangeStatement query = db::bindExchangeStatement(cell("TSQL"), plant, day, day);
    log(QStringLiteral("正在读取厂别:") + plant + QStringLiteral("日期范围:") + d + u'-' + d + name +
        QStringLiteral("  数据,TSQL：") + query.logText);
    // Plant 01 and FName abc give 01, the eight digits of the day, then abc.TXT. The receiving
    // plant builds the same name, so this pattern must not change on one side alone.
    const QString file = withSlash(setting("OutPath")) + plant + d + cell("FName") + QStringLiteral(".TXT");
    // An empty transfer query counts as exported and writes no file.
    if (query.sql.trimmed().isEmpty())
        return true;
    try {
        // The check comes before a file is written. It answers with a text, empty when nothing is
        // objected to; a refusal is thrown so that it ends as a logged failure.
        const QString refusal = db::checkExchangeSource(
            core::dm->dbcon, {cell("tabName"), QString(), cell("TSQL"), cell("DSQL"), cell("FName")});
        if (!refusal.isEmpty())
            throw db::RefusedError(refusal);
        platform::exportQueryToFile(
            core::dm->dbcon, query.sql, query.params, cell("tabName"), file, [&](int rows) {
                log(QStringLiteral("共读取到：") + QString::number(rows) +
                    QStringLiteral("条数据;正在导 出数据到") + file + QStringLiteral("，请稍等......"));
            });
        log(name + QStringLiteral(" 数据已经保存到:") + file);
        // Reached after the export has finished, so a file from a failed export is not queued.
        addUpload(file);
    } catch (const db::DbError& e) {
        log(QStringLiteral("产生异常:") + e.message());
        return false;
    } catch (const std::exception& e) {
        log(QStringLiteral("导出 ") + name + QStringLiteral(" 数据到TXT文件过程中出现异常，异常信息如下：") +
            QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TfrmSdImportDataFTP::addUpload(const QString& path) {
    // The tree is given as parent and owns the item. The size is read from disk at this moment, so
    // the file must already be complete.
    auto* item = new QTreeWidgetItem(lvUpload, {bareName(path), ftpSizeKb(QFileInfo(path).size()), path});
    markUpload(item, Waiting);
}

// Keeps the state twice: as a number in the user data of column 0 for code to read, and as an icon
// for the user.
void TfrmSdImportDataFTP::markUpload(QTreeWidgetItem* item, UploadState state) {
    item->setData(0, Qt::UserRole, int(state));
    const QStyle::StandardPixmap icon = state == Waiting    ? QStyle::SP_FileIcon
                                        : state == Uploaded ? QStyle::SP_DialogApplyButton
                                                            : QStyle::SP_DialogCancelButton;
    item->setIcon(0, style()->standardIcon(icon));
}

// Sends the file into whatever server folder is current, so the caller has to set that folder
// first. FTP errors are logged and returned as false, which lets a batch carry on.
bool TfrmSdImportDataFTP::uploadFile(const QString& name, const QString& path) {
    if (!ftp_->connected()) {
        log(kNotConnected);
        return false;
    }
    try {
        // A size of zero or more is taken to mean that the name exists, so an empty file counts as
        // well. The old file is removed before the new one is sent.
        if (ftp_->size(name) >= 0) {
            log(QStringLiteral("存在同名文件：") + path);
            ftp_->remove(name);
            log(QStringLiteral("已经删除同名文件：") + name);
        }
        log(QStringLiteral("开始上传  ") + name + QStringLiteral("......"));
        ftp_->put(path, name);
        log(name + QStringLiteral("上传完毕！"));
        return true;
    } catch (const platform::FtpError& e) {
        log(e.text());
        return false;
    }
}

// Unlike the export, each ticked table is finished before the next begins: download, then import.
// The connection is opened once at the start and, unlike in BitBtn1Click, left open at the end.
void TfrmSdImportDataFTP::BitBtn2Click() {
    if (!folderSet("InPath"))
        return;
    ui::BusyCursor busy;
    mmLog->clear();
    pendingLog_.clear();
    try {
        const QString outPath = withSlash(setting("OutPath")), inPath = withSlash(setting("InPath"));
        if (!inPath.isEmpty())
            QDir().mkpath(inPath);
        if (!outPath.isEmpty())
            QDir().mkpath(outPath);
        connectFtp();
        if (qryIn.active() && qryIn.editing())
            qryIn.post();
        const int chk = qryIn.fieldIndex(QStringLiteral("chk"));
        // Plant and day are the same for all rows, so just FName varies within the loop.
        // importTable builds the path again from the same parts, and the two must match.
        const QString prefix = plantOf(cbInFact) + dayText(dtpIn);
        for (int i = 0; qryIn.active() && i < qryIn.recordCount(); ++i) {
            if (qryIn.cell(i, chk).toString() != u"1")
                continue;
            const QString name = prefix +
                                 qryIn.cell(i, qryIn.fieldIndex(QStringLiteral("FName"))).toString() +
                                 QStringLiteral(".TXT");
            log(QStringLiteral("开始下载") + name);
            const bool got = downloadFile(name, inPath + name);
            log(name + (got ? QStringLiteral("下载成功！") : QStringLiteral("下载失败！")));
            // Runs whatever the download returned and reports its own result, so a table can log
            // one line for the file and another for the data.
            const bool ok = importTable(i);
            log(qryIn.cell(i, qryIn.fieldIndex(QStringLiteral("tabCnName"))).toString() +
                (ok ? QStringLiteral("  数据导入成功！") : QStringLiteral("  数据导入失败！")));
        }
    } catch (const std::exception& e) {
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        log(kRunError + (dbe ? dbe->message() : QString::fromUtf8(e.what())));
    }
    flushLog();
}

// The local file goes first, before any connecting, so a failed download never leaves an older copy.
bool TfrmSdImportDataFTP::downloadFile(const QString& name, const QString& localPath) {
    try {
        if (QFile::exists(localPath)) {
            log(localPath + QStringLiteral("已经存在！"));
            // A local file that cannot be deleted is reported as an FtpError, so it takes the same
            // exit as a failed transfer and nothing is fetched.
            if (!QFile::remove(localPath))
                throw platform::FtpError(QStringLiteral("cannot delete ") + localPath);
            log(localPath + QStringLiteral("已经删除！"));
        }
        // Reconnects when the link has dropped in the middle of a batch. connectFtp also returns
        // to the folder of the current page, which on the in page is the download folder.
        if (!ftp_->connected() && !connectFtp())
            throw platform::FtpError(QStringLiteral("not connected"));
        ftp_->get(name, localPath);
        return true;
    } catch (const platform::FtpError& e) {
        log(QStringLiteral("系统执行下载过程中产生异常信息，异常信息如下：") + e.text());
        return false;
    }
}

// One table in one transaction: the file is loaded and checked, and every value converted to its
// column, before anything is deleted; any error rolls the table back.
bool TfrmSdImportDataFTP::importTable(int row) {
    auto cell = [&](const char* f) {
        return qryIn.cell(row, qryIn.fieldIndex(QString::fromLatin1(f))).toString();
    };
    const QString name = cell("tabCnName");
    log(QStringLiteral("开始导入  ") + name + QStringLiteral("......"));
    const QDate day = dtpIn->value().date();
    const QString plant = plantOf(cbInFact);
    // Has to name the same file that BitBtn2Click has just downloaded: folder, plant, day, FName
    // and the ending.
    const QString file = withSlash(setting("InPath")) + plant + day.toString(QStringLiteral("yyyyMMdd")) +
                         cell("FName") + QStringLiteral(".TXT");
    log(QStringLiteral("开始加载文件：") + file);
    db::Connection& con = core::dm->dbcon;
    try {
        platform::TablegramReader loaded(platform::loadTablegramBytes(file));
        log(QStringLiteral("文件加载成功,共有") + QString::number(loaded.rows()) + QStringLiteral("条数据!"));
        const QString tabName = cell("tabName");
        // The same test as in exportTable, made before either statement is run.
        const QString refusal =
            db::checkExchangeSource(con, {tabName, QString(), cell("TSQL"), cell("DSQL"), cell("FName")});
        if (!refusal.isEmpty())
            throw db::RefusedError(refusal);
        // Both statements are bound to the plant and day that also named the file.
        const db::ExchangeStatement tsql = db::bindExchangeStatement(cell("TSQL"), plant, day, day);
        const db::ExchangeStatement dsql = db::bindExchangeStatement(cell("DSQL"), plant, day, day);
        // An empty query is an error here, whereas exportTable treats it as done.
        if (tsql.sql.trimmed().isEmpty())
            throw db::RefusedError(QStringLiteral("该表没有转入SQL，不能导入！"));
        // The lines reported during the import go through log and are therefore buffered;
        // BitBtn2Click flushes them at the end.
        platform::importRowsToTable(con, loaded, tabName, tsql.sql, tsql.params, dsql.sql, dsql.params,
                                    [this](const QString& line) { log(line); });
        return true;
    } catch (const std::exception& e) {
        // Database and file format errors carry their own texts; anything else is shown by what().
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        const auto* ae = dynamic_cast<const platform::AdtgError*>(&e);
        log(QStringLiteral("系统执行导入数据的过程中出现异常,异常信息如下：") +
            (dbe  ? dbe->message()
             : ae ? ae->text()
                  : QString::fromUtf8(e.what())));
        log(QStringLiteral("该表数据未作任何改动！"));
        return false;
    }
}

void TfrmSdImportDataFTP::qryPathBeforePost() {
    // A row appended by a save has no plant yet. Without it readSettings, which filters by factid,
    // would not find the row again.
    if (qryPath.value(QStringLiteral("factid")).toString().trimmed().isEmpty())
        qryPath.setValue(QStringLiteral("factid"), core::dm->FactID);
    // A password as typed (or still stored as typed) is stored enciphered; without the key file the
    // save is refused, naming the file.
    const QString pwd = qryPath.value(QStringLiteral("ftppwd")).toString();
    // The prefix marks a value as already enciphered. A post that changes just a folder therefore
    // leaves the password alone instead of enciphering it twice, and an empty password stays
    // empty.
    if (!pwd.isEmpty() && !pwd.startsWith(QLatin1String("sb1:")))
        qryPath.setValue(QStringLiteral("ftppwd"), core::EncipherSecret(*core::dm, pwd));
}

// Writes the typed account data into the plant's single row, appending it the first time. The
// folders are not touched here; storeFolder saves those when they are chosen.
void TfrmSdImportDataFTP::btnSaveParmClick() {
    try {
        if (!qryPath.active())
            readSettings();
        if (qryPath.isEmpty())
            qryPath.append();
        else
            qryPath.edit();
        qryPath.setValue(QStringLiteral("ftpaddr"), edtFtpAddr->text().trimmed());
        qryPath.setValue(QStringLiteral("ftpuser"), edtFtpUser->text().trimmed());
        // Not trimmed like the other fields, because blanks may belong to a password.
        qryPath.setValue(QStringLiteral("ftppwd"), edtFtpPwd->text());
        qryPath.setValue(QStringLiteral("ftpPort"), edtFtpPort->value());
        qryPath.post();
        ui::information(QStringLiteral("数据保存成功！"));
    } catch (const db::DbError& e) {
        // Leaves edit mode after a refused save, so the next attempt starts from the stored row.
        // The test is needed because the error may also come from reading the settings, before any
        // edit began.
        if (qryPath.editing())
            qryPath.cancel();
        ui::errorBox(QStringLiteral("数据保存失败,错误信息:") + e.message());
    }
}

// Without a current folder in the tree, the start folder in the box is the choice.
QString TfrmSdImportDataFTP::chosenFolder() const {
    const QModelIndex at = tvFolders->currentIndex();
    return at.isValid() ? folders_->filePath(at) : cbDrive->currentText();
}

// Saves at once, with no need for the save button, and creates the settings row if the plant has
// none. Account data typed but not saved stay in their boxes and are not written by this post.
void TfrmSdImportDataFTP::storeFolder(const char* field) {
    if (!qryPath.active())
        readSettings();
    if (qryPath.isEmpty())
        qryPath.append();
    else
        qryPath.edit();
    qryPath.setValue(QString::fromLatin1(field), withSlash(chosenFolder()));
    qryPath.post();
    // Both boxes are refilled from the dataset, so they show what was stored, closing slash
    // included.
    edtOutPath->setText(setting("OutPath"));
    edtInPath->setText(setting("InPath"));
}

void TfrmSdImportDataFTP::BitBtn8Click() {
    storeFolder("OutPath");
}
void TfrmSdImportDataFTP::BitBtn9Click() {
    storeFolder("InPath");
}

// Tries the values in the edit boxes, saved or not. On success the connection stays open for the
// other pages and the server list is filled.
void TfrmSdImportDataFTP::btnConTestClick() {
    // An open connection is dropped first, since it may have been made with other values and would
    // prove nothing about the typed ones.
    if (ftp_->connected())
        ftp_->disconnect();
    try {
        ftp_->connectTo(edtFtpAddr->text().trimmed(), edtFtpPort->value(), edtFtpUser->text().trimmed(),
                        edtFtpPwd->text());
        ui::information(QStringLiteral("连接成功！"));
        listServer(ftp_->currentDir());
    } catch (const platform::FtpError&) {
        ui::warning(QStringLiteral("连接失败！"));
    }
}

void TfrmSdImportDataFTP::btnDisConClick() {
    ftp_->disconnect();
    ui::information(QStringLiteral("连接已经断开！"));
}

void TfrmSdImportDataFTP::BitBtn4Click() {
    // The connection is closed before the window, and no log line is written for it.
    if (ftp_->connected())
        ftp_->disconnect();
    close();
}

// Loads the local transfer file of the current list row, ticked or not, and shows it on the view
// page. The file name follows the same pattern as the export and import.
void TfrmSdImportDataFTP::BitBtn7Click() {
    const bool out = PageControl1->currentWidget() == tsOut;
    db::Dataset& list = out ? qryOut : qryIn;
    // Without a current row there is no FName to build the name from.
    if (!list.active() || list.recNo() < 0)
        return;
    const QString file = withSlash(setting(out ? "OutPath" : "InPath")) +
                         plantOf(out ? cbOutFact : cbInFact) + dayText(out ? dtpOut : dtpIn) +
                         list.value(QStringLiteral("FName")).toString() + QStringLiteral(".TXT");
    // Loaded before the table is cleared, so an error leaves the previous contents in place and
    // goes out through forms::runHandler.
    const platform::AdtgTable t = platform::loadTablegramFile(file);
    gdView->clear();
    // clear removes the items but keeps the dimensions, so both counts are set anew for each file.
    gdView->setColumnCount(int(t.columns.size()));
    gdView->setRowCount(int(t.rows.size()));
    QStringList headers;
    for (const auto& c : t.columns) headers << c.name;
    gdView->setHorizontalHeaderLabels(headers);
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (size_t c = 0; c < t.columns.size(); ++c)
            gdView->setItem(int(r), int(c), new QTableWidgetItem(t.rows[r][c].toString()));
    // This switch fires PageControl1Change, which reopens the in list; it comes last, after the
    // list row has been used.
    PageControl1->setCurrentWidget(tsView);
}

// Rebuilds the upload list from the files on disk whose names begin with the chosen plant and day.
// All of them are marked as waiting, even if they were sent before.
void TfrmSdImportDataFTP::N3Click() {
    lvUpload->clear();
    const QString prefix = plantOf(cbOutFact) + dayText(dtpOut);
    const QDir dir(setting("OutPath"));
    // The prefix is tested for emptiness because every name starts with an empty text, which would
    // list the whole folder.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name))
        if (!prefix.isEmpty() && f.fileName().startsWith(prefix))
            addUpload(f.filePath());
}

// Sends one file outside a batch run. item is the row to mark in the upload list, or null when the
// file was picked on the local files page. Success is shown in a box; failure is told by the mark
// and the log.
void TfrmSdImportDataFTP::uploadManually(const QString& path, QTreeWidgetItem* item) {
    if (!ftp_->connected())
        connectFtp();
    // Set explicitly, because connectFtp chooses by page and would pick the download folder here,
    // and browsing the server moves the folder too.
    ftp_->changeDir(uploadFolder());
    const bool ok = uploadFile(bareName(path), path);
    if (item)
        markUpload(item, ok ? Uploaded : Failed);
    flushLog();
    if (ok)
        ui::information(bareName(path) + QStringLiteral("上传成功！"));
}

void TfrmSdImportDataFTP::N1Click() {
    // The current row is sent, one file per call; column 2 holds its full path.
    QTreeWidgetItem* item = lvUpload->currentItem();
    if (item)
        uploadManually(item->text(2), item);
}

void TfrmSdImportDataFTP::fillLocalFiles() {
    lwLocalFiles->clear();
    const QModelIndex at = tvLocalDirs->currentIndex();
    // There may be no current folder, and then the file list just stays empty.
    if (!at.isValid())
        return;
    const QDir dir(localDirs_->filePath(at));
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
        auto* item = new QListWidgetItem(f.fileName(), lwLocalFiles);
        // The list shows the bare name, and MenuItem2Click takes the full path from here.
        item->setData(Qt::UserRole, f.filePath());
    }
}

void TfrmSdImportDataFTP::MenuItem2Click() {
    QListWidgetItem* item = lwLocalFiles->currentItem();
    if (item)
        uploadManually(item->data(Qt::UserRole).toString(), nullptr);
}

// Fetches the current file of the server list into the in folder. The checks run from connection
// to type, name and folder, and each ends with a message and no transfer.
void TfrmSdImportDataFTP::MenuItem1Click() {
    QTreeWidgetItem* item = ListViewftp->currentItem();
    if (!item)
        return;
    if (!ftp_->connected()) {
        ui::warning(QStringLiteral("FTP连接已经断开，请重新连接后再下载！"));
        return;
    }
    if (item->text(1) == QStringLiteral("文件夹")) {
        ui::warning(QStringLiteral("文件夹不能下载！"));
        return;
    }
    const QString name = item->text(0);
    // The name is appended to the local folder, so it must be a plain file name: with /data/in/ a
    // name such as ../a.TXT would be written to /data/a.TXT.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        ui::warning(QStringLiteral("文件名称不正确，不能下载！"));
        return;
    }
    if (!folderSet("InPath"))
        return;
    const QString inPath = withSlash(setting("InPath"));
    try {
        if (!inPath.isEmpty())
            QDir().mkpath(inPath);
        ftp_->get(name, inPath + name);
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
        return;
    }
    ui::information(QStringLiteral("下载成功！文件:") + name + QStringLiteral("已经保存到：") + inPath);
}

// Moves the connection to path, a blank one meaning the root, and shows what is there. FTP errors
// are left to the caller. The new folder stays current, and the handlers that pass bare names
// depend on that.
void TfrmSdImportDataFTP::listServer(const QString& path) {
    ftp_->changeDir(path.trimmed().isEmpty() ? QStringLiteral("/") : path.trimmed());
    std::vector<platform::FtpEntry> entries = ftp_->list();
    // Folders come first, and the stable sort keeps the server's order within each group: b,
    // folder D, a becomes D, b, a.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const platform::FtpEntry& a, const platform::FtpEntry& b) { return a.isDir > b.isDir; });
    // Cleared after the listing has arrived, so an error on the way leaves the old rows standing.
    ListViewftp->clear();
    for (const platform::FtpEntry& e : entries)
        new QTreeWidgetItem(ListViewftp,
                            {e.name, e.isDir ? QStringLiteral("文件夹") : QString(), ftpSizeKb(e.size),
                             e.modified.toString(QStringLiteral("yyyy-MM-dd hh:mm"))});
    lblCount->setText(QStringLiteral("共有") + QString::number(entries.size()) + QStringLiteral("个项目"));
}

void TfrmSdImportDataFTP::btnConnectFTPClick() {
    // Does the connecting with the typed values and reports failure itself without throwing, so
    // success has to be read from the connection afterwards.
    btnConTestClick();
    if (!ftp_->connected())
        return;
    cbFtpPath->setCurrentText(QStringLiteral("/"));
    try {
        listServer(QStringLiteral("/"));
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

void TfrmSdImportDataFTP::ListViewftpDblClick() {
    QTreeWidgetItem* item = ListViewftp->currentItem();
    // Files do not react to a double click; just folders are opened.
    if (!item || item->text(1) != QStringLiteral("文件夹"))
        return;
    QString path = cbFtpPath->currentText();
    // The slash is added when missing, so / and in give /in, and /in and sub give /in/sub.
    if (!path.endsWith(u'/'))
        path += u'/';
    path += item->text(0);
    // Each opened folder is added to the box, which thereby serves as a list of visited paths.
    cbFtpPath->addItem(path);
    cbFtpPath->setCurrentText(path);
    try {
        listServer(path);
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

void TfrmSdImportDataFTP::btnUpPathClick() {
    try {
        connectFtp();
        flushLog();
        ftp_->changeDirUp();
        // The path is asked from the server after the move instead of being cut from the text, so
        // box and listing name the same folder.
        cbFtpPath->setCurrentText(ftp_->currentDir());
        listServer(ftp_->currentDir());
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

void TfrmSdImportDataFTP::btnRefreshDirectoryClick() {
    try {
        // Lists the path in the box, whether typed or chosen. It does not connect by itself; an
        // FTP error is shown as a warning.
        listServer(cbFtpPath->currentText());
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

void TfrmSdImportDataFTP::btnCreateDirectoryClick() {
    const bool ok = connectFtp();
    flushLog();
    if (!ok) {
        ui::warning(QStringLiteral("打开FTP服务器连接操作失败！"));
        return;
    }
    if (edtDirName->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("请输入欲创建的文件夹目录！"));
        return;
    }
    try {
        // connectFtp has just moved to a transfer folder, so the folder in the box is set again;
        // otherwise the new folder would be created in the wrong place.
        ftp_->changeDir(cbFtpPath->currentText().trimmed().isEmpty() ? QStringLiteral("/")
                                                                     : cbFtpPath->currentText());
        ftp_->makeDir(edtDirName->text().trimmed());
        listServer(ftp_->currentDir());
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

void TfrmSdImportDataFTP::btnDeleteDirectoryClick() {
    QTreeWidgetItem* item = ListViewftp->currentItem();
    if (!item)
        return;
    // Copied before the question and the server calls, as the item is deleted when listServer
    // clears the tree.
    const QString name = item->text(0);
    if (ui::question(QStringLiteral("确定要删除当前文件:") + name + QStringLiteral("吗？")) != ui::mbYes)
        return;
    try {
        if (!ftp_->connected())
            connectFtp();
        const QString path = cbFtpPath->currentText();
        // Goes back to the folder in the box before deleting, because a fresh connection starts in
        // a transfer folder and the bare name could match another file there.
        ftp_->changeDir(path.trimmed().isEmpty() ? QStringLiteral("/") : path);
        // FTP has separate commands for folders and files, so the type column decides which one is
        // sent.
        if (item->text(1) == QStringLiteral("文件夹"))
            ftp_->removeDir(name);
        else
            ftp_->remove(name);
        listServer(ftp_->currentDir());
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

void TfrmSdImportDataFTP::btnBatchDeleteClick() {
    if (ListViewftp->topLevelItemCount() == 0)
        return;
    if (ui::question(QStringLiteral("确定要执行此操作吗？执行后相关文件将被删除，不能恢复！")) != ui::mbYes)
        return;
    // Does not connect on its own: a new connection would stand in a transfer folder, while the
    // names to delete come from the listing on screen.
    if (!ftp_->connected()) {
        ui::warning(QStringLiteral("请先连接FTP服务器！"));
        return;
    }
    const QString plant = plantOf(cbDelFact);
    if (plant.isEmpty()) {
        ui::warning(QStringLiteral("请选择欲删除的厂别！"));
        return;
    }
    // The prefix is the start of a transfer file name, so this removes all tables of one plant and
    // day. The empty plant is refused above because the day alone would be no such prefix.
    const QString prefix = plant + dayText(dtpDel);
    try {
        for (int i = 0; i < ListViewftp->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = ListViewftp->topLevelItem(i);
            // An empty type means a file, so folders stay even when their names match. The tree
            // itself is not changed inside the loop, which keeps the index valid; it is read anew
            // at the end. The first error ends the deleting.
            if (item->text(1).isEmpty() && item->text(0).startsWith(prefix))
                ftp_->remove(item->text(0));
        }
        listServer(ftp_->currentDir());
    } catch (const platform::FtpError& e) {
        ui::warning(e.text());
    }
}

}  // namespace torva::dispatch
