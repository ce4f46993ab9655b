/*
 * Builds a window with a backup page and a restore page that both work on the database picked by
 * the radio buttons. FormShow writes that database's name on both pages, and a click on either
 * radio button also clears the two paths. The confirm handlers read the radio button anew, so the
 * names on the pages are for display. Backup is one call with its errors caught; restore runs in a
 * strict order: path, question, file check, on PostgreSQL a look at other connections, then close,
 * restore and reopen.
 */
#include "admin/UDBbackUp.h"

#include "admin/dbbackup.h"
#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/report/filechooser.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

constexpr char16_t kFilter[] = u"SQL备份文件 (*.bak);;所有文件 (*)";
// The process id is that of the session running the query, so the restore runs it once on each of
// the two connections.
constexpr char16_t kBackendSql[] = uR"(select pg_backend_pid())";

QLineEdit* pathRow(QFormLayout* form, QWidget* page, const QString& label, const QString& name,
                   QToolButton*& browse, const QString& browseName) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    browse = new QToolButton(page);
    browse->setObjectName(browseName);
    browse->setText(QStringLiteral("..."));
    auto* row = new QHBoxLayout();
    row->addWidget(edit, 1);
    row->addWidget(browse);
    form->addRow(label, row);
    return edit;
}

}  // namespace

TfrmDBbackUp::TfrmDBbackUp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDBbackUp"));
    setWindowTitle(QStringLiteral("数据库备份与恢复"));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout();
    rdSys = new QRadioButton(QStringLiteral("系统数据库"), this);
    rdSys->setObjectName(QStringLiteral("rdSys"));
    rdBiz = new QRadioButton(QStringLiteral("业务数据库"), this);
    rdBiz->setObjectName(QStringLiteral("rdBiz"));
    // setChecked emits toggled, not clicked, and nothing is connected yet, so this choice runs no
    // handler; FormShow fills in the names at the first show.
    rdBiz->setChecked(true);
    choice->addWidget(rdSys);
    choice->addWidget(rdBiz);
    choice->addStretch();
    layout->addLayout(choice);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    auto* backup = new QWidget(pgcMain);
    backup->setObjectName(QStringLiteral("tsBackup"));
    auto* backupForm = new QFormLayout(backup);
    edtDBName1 = new QLineEdit(backup);
    edtDBName1->setObjectName(QStringLiteral("edtDBName1"));
    backupForm->addRow(QStringLiteral("数据库名称："), edtDBName1);
    edtPath1 = pathRow(backupForm, backup, QStringLiteral("备份到路径："), QStringLiteral("edtPath1"),
                       SpeedButton1, QStringLiteral("SpeedButton1"));
    Button2 = new QPushButton(QStringLiteral("确定"), backup);
    Button2->setObjectName(QStringLiteral("Button2"));
    backupForm->addRow(Button2);
    pgcMain->addTab(backup, QStringLiteral("备份"));

    auto* restore = new QWidget(pgcMain);
    restore->setObjectName(QStringLiteral("tsRestore"));
    auto* restoreForm = new QFormLayout(restore);
    edtDBName2 = new QLineEdit(restore);
    edtDBName2->setObjectName(QStringLiteral("edtDBName2"));
    restoreForm->addRow(QStringLiteral("数据库名称："), edtDBName2);
    edtPath2 = pathRow(restoreForm, restore, QStringLiteral("从备份文件："), QStringLiteral("edtPath2"),
                       SpeedButton2, QStringLiteral("SpeedButton2"));
    Button1 = new QPushButton(QStringLiteral("确定"), restore);
    Button1->setObjectName(QStringLiteral("Button1"));
    restoreForm->addRow(Button1);
    pgcMain->addTab(restore, QStringLiteral("恢复"));
    layout->addWidget(pgcMain);
    // The names show which database is meant; they are not typed.
    edtDBName1->setReadOnly(true);
    edtDBName2->setReadOnly(true);

    const std::pair<QAbstractButton*, void (TfrmDBbackUp::*)()> handlers[] = {
        {rdSys, &TfrmDBbackUp::rdSysClick},
        {rdBiz, &TfrmDBbackUp::rdBizClick},
        {Button2, &TfrmDBbackUp::Button2Click},
        {Button1, &TfrmDBbackUp::Button1Click},
        {SpeedButton1, &TfrmDBbackUp::SpeedButton1Click},
        {SpeedButton2, &TfrmDBbackUp::SpeedButton2Click}};
    // The array ends with the constructor, so the lambda keeps its own copy of the member pointer
    // in h.
    for (const auto& [button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

void TfrmDBbackUp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again; the flag keeps FormShow to the
    // first one.
    if (!shown_) {
        shown_ = true;
        forms::runHandler([this] { FormShow(); });
    }
}

void TfrmDBbackUp::FormShow() {
    const db::Connection& c = rdSys->isChecked() ? dmod().conSys : dmod().dbcon;
    const QString name = rdSys->isChecked() ? c.settings().sysDb : c.settings().bizDb;
    edtDBName1->setText(name);
    edtDBName2->setText(name);
}

void TfrmDBbackUp::chooseDatabase() {
    FormShow();
    // A path chosen for one database must not carry over to the other: a restore would read the
    // wrong file, and a backup could overwrite the other database's file.
    edtPath1->clear();
    edtPath2->clear();
}

void TfrmDBbackUp::rdSysClick() {
    chooseDatabase();
}

void TfrmDBbackUp::rdBizClick() {
    chooseDatabase();
}

void TfrmDBbackUp::SpeedButton1Click() {
    const QString path = report::chooseFile(this, QStringLiteral("dlgBackupFile"),
                                            QString::fromUtf16(kFilter), true, QStringLiteral("bak"));
    if (!path.isEmpty())
        edtPath1->setText(path);
}

void TfrmDBbackUp::SpeedButton2Click() {
    const QString path =
        report::chooseFile(this, QStringLiteral("dlgRestoreFile"), QString::fromUtf16(kFilter), false);
    if (!path.isEmpty())
        edtPath2->setText(path);
}

void TfrmDBbackUp::Button2Click() {
    const QString path = edtPath1->text().trimmed();
    if (path.isEmpty()) {
        ui::warning(QStringLiteral("路径不应为空"));
        return;
    }
    // Read once, so that the settings and the database kind passed below belong to the same
    // database.
    const bool system = rdSys->isChecked();
    const db::Connection& c = system ? dmod().conSys : dmod().dbcon;
    try {
        // Lives inside the try block, so it ends before a message opens, after success as well as
        // after an error.
        const ui::BusyCursor busy;
        backup::backupDatabase(c.settings(), system ? db::Database::System : db::Database::Business, path);
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        ui::warning(QStringLiteral("备份失败!"));
        return;
    }
    ui::information(QStringLiteral("备份成功!"));
}

// Nothing changes until the file has shown itself a backup of this database and, on a server,
// nobody else is using the database; then the program's connections close for the restore and
// open again, with the login as it was.
void TfrmDBbackUp::Button1Click() {
    const QString path = edtPath2->text().trimmed();
    if (path.isEmpty()) {
        ui::warning(QStringLiteral("路径不应为空"));
        return;
    }
    if (ui::question(
            QStringLiteral("恢复将覆盖数据库%1的全部数据，确定要恢复吗？").arg(edtDBName2->text())) !=
        ui::mbYes)
        return;
    const bool system = rdSys->isChecked();
    const db::Database database = system ? db::Database::System : db::Database::Business;
    // Copies, because the connections are closed before the restore and these values, login
    // included, are needed to open them again; settings refers to one of the two.
    const db::ConnectionSettings sysSettings = dmod().conSys.settings();
    const db::ConnectionSettings bizSettings = dmod().dbcon.settings();
    const db::ConnectionSettings& settings = system ? sysSettings : bizSettings;
    const auto fail = [](const QString& reason) {
        ui::warning(QStringLiteral("产生异常:") + reason);
        ui::warning(QStringLiteral("恢复失败!"));
    };
    const ui::BusyCursor busy;
    try {
        // Checked while both connections are open, so a refusal here returns with nothing closed
        // or replaced.
        backup::checkBackupFile(settings, database, path);
        if (settings.engine() == db::Engine::PostgreSQL) {
            // Both of the program's own sessions are left out of the count: with ids 4101 and 4102
            // in the list, a session 4103 would stop the restore and those two would not.
            const QList<qint64> own{dmod().conSys.scalar(QString::fromUtf16(kBackendSql)).toLongLong(),
                                    dmod().dbcon.scalar(QString::fromUtf16(kBackendSql)).toLongLong()};
            if (backup::otherConnections(dmod().conSys, own) > 0) {
                fail(QStringLiteral("数据库正在被其他用户使用"));
                return;
            }
        }
    } catch (const db::DbError& e) {
        fail(e.message());
        return;
    }
    QString error;
    dmod().dbcon.close();
    dmod().conSys.close();
    try {
        backup::restoreDatabase(settings, database, path);
    } catch (const db::DbError& e) {
        // The error is kept instead of returned, because the connections have to be opened again
        // after a failed restore as well.
        error = e.message();
    }
    try {
        dmod().conSys.open(sysSettings);
        dmod().dbcon.open(bizSettings);
    } catch (const db::DbError& e) {
        // The first error wins: when the restore has failed, a failure to reopen does not replace
        // its reason.
        if (error.isEmpty())
            error = e.message();
    }
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    ui::information(QStringLiteral("恢复成功!"));
}

}  // namespace torva::admin
