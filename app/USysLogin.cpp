/*
 * Logs a user in and fills the data module's login state. Showing the dialog opens the ini file,
 * reads the last factory and lists the factories; confirming runs login(), which finds the
 * accounting period of the database's current month, checks user, password and role, and then
 * stores the factory in the ini file and the login fields in the data module. login() takes the
 * factory from the current row of qryFact, which FormShow opens and positions. accept() and
 * reject() both end in done(), which releases the ini object if this dialog made it.
 */
#include "app/USysLogin.h"
#include "framework/ui/layouthelpers.h"

#include "framework/core/Udm.h"
#include "framework/core/passwords.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace torva::app {

namespace {

using ui::addButton;
using ui::addEdit;

constexpr char16_t kFactSql[] =
    uR"(select compid, factid, factname, factprop from pub_factory order by factid)";

constexpr char16_t kMonthsSql[] = uR"(select distinct cayymm from SYS_CloseAccount order by cayymm desc)";

constexpr char16_t kServerDateSql[] = uR"(select getdate())";

// The chosen factory's row of the month first, else the first factory that has the month.
constexpr char16_t kPeriodSql[] =
    uR"(select cayymm, bdate, edate, closed from SYS_CloseAccount
where cayymm = :cayymm
order by case when factid = :factid then 0 else 1 end, factid, syscode)";

// logdate comes back with the user row, so the login date needs no query of its own.
constexpr char16_t kUserSql[] =
    uR"(select userid, Username, deptid, roleid, Password, getdate() as logdate from SYS_users where userid = :userid)";

constexpr char16_t kRehashSql[] = uR"(update SYS_users set Password = :hash where userid = :userid)";

const QString kLink = QStringLiteral("DBLINK");
const QString kDefFactID = QStringLiteral("DEF_FACTID");
const QString kNoPeriod = QStringLiteral("您没有选择会计区间！");
const QString kBadLogin = QStringLiteral("用户编号或者密码不正确！");
const QString kNoRights = QStringLiteral("您没有该系统任何权限！");
const QString kException = QStringLiteral("产生异常:");

// getdate() arrives as a date-time from a server and as ISO text from the embedded files.
QDateTime toDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // ISO parsing wants a T between date and time: "2024-05-01 08:30:00.000" becomes
    // "2024-05-01T08:30:00.000". Null or unreadable text gives an invalid QDateTime, whose
    // toString() is empty.
    QString text = v.toString().trimmed();
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// Closes a query holding a password when the click ends, however it ends.
struct ClosedAtEnd {
    // Held by reference and not owned: the dataset must outlive the guard, as the dialog's own
    // datasets do.
    db::Dataset& d;
    ~ClosedAtEnd() { d.close(); }
};

}  // namespace

TfrmSysLogin::TfrmSysLogin(core::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmSysLogin"));
    setWindowTitle(QStringLiteral("系统登录"));
    // Factories and periods are read over dbcon, the user over conSys, which login() opens itself
    // if it is still closed.
    qryFact = new db::Dataset(this, &dm_.dbcon);
    qryFact->setObjectName(QStringLiteral("qryFact"));
    qryFact->setReadOnly(true);
    loginqry = new db::Dataset(this, &dm_.conSys);
    loginqry->setObjectName(QStringLiteral("loginqry"));
    loginqry->setReadOnly(true);
    qryAccount = new db::Dataset(this, &dm_.dbcon);
    qryAccount->setObjectName(QStringLiteral("qryAccount"));
    qryAccount->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    img2 = new QLabel(this);
    img2->setObjectName(QStringLiteral("img2"));
    img2->setFixedSize(460, 110);
    img2->setScaledContents(true);
    img2->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(img2);

    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    dbgrd1 = new ui::GridTableView(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataset(qryFact);
    dbgrd1->addColumn(QStringLiteral("厂别代号"), QStringLiteral("factid"), 70).readOnly = true;
    dbgrd1->addColumn(QStringLiteral("厂名"), QStringLiteral("factname"), 120).readOnly = true;
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrd1->verticalHeader()->hide();
    dbgrd1->setFixedSize(220, 140);
    body->addWidget(dbgrd1);

    auto* right = new QVBoxLayout;
    body->addLayout(right);
    auto* formHost = new QWidget(this);
    auto* form = new QFormLayout(formHost);
    form->setContentsMargins(0, 0, 0, 0);
    edtUser = addEdit(form, QStringLiteral("用户工号："), QStringLiteral("edtUser"),
                      QStringLiteral("请输入用户工号"));
    edtUser->setText(QStringLiteral("0001"));
    edtPwd = addEdit(form, QStringLiteral("用户密码："), QStringLiteral("edtPwd"),
                     QStringLiteral("请输入用户密码"));
    edtPwd->setEchoMode(QLineEdit::Password);
    dtpDate = new QDateEdit(formHost);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    form->addRow(QStringLiteral("登录日期："), dtpDate);
    right->addWidget(formHost);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    buttons->addStretch();
    btnOK = addButton(buttons, QStringLiteral("确定"), QStringLiteral("btnOK"));
    btnCancel = addButton(buttons, QStringLiteral("取消"), QStringLiteral("btnCancel"));

    cbxAccount = new QComboBox(this);
    cbxAccount->setObjectName(QStringLiteral("cbxAccount"));
    cbxAccount->hide();

    connect(edtUser, &QLineEdit::returnPressed, this, [this] { edtPwd->setFocus(); });
    connect(edtPwd, &QLineEdit::returnPressed, this, &TfrmSysLogin::btnOKClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSysLogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSysLogin::btnCancelClick);
    setFixedSize(sizeHint());
}

// Covers a dialog destroyed without passing through done(), which otherwise has already reset the
// ini object and cleared ownsIni_.
TfrmSysLogin::~TfrmSysLogin() {
    if (ownsIni_)
        dm_.ini.reset();
}

void TfrmSysLogin::showEvent(QShowEvent* event) {
    // The move comes before the base call, because QDialog::showEvent places a dialog that has not
    // been moved yet by its own rule.
    centre();
    QDialog::showEvent(event);
    // Runs at each show event, so showing the dialog again clears the password and reloads the
    // factories. An exception must not leave an event handler; after the message the dialog stays
    // usable, since login() copes with a factory list that did not open.
    try {
        FormShow();
    } catch (const std::exception& e) {
        ui::warning(kException + QString::fromUtf8(e.what()));
    }
}

void TfrmSysLogin::centre() {
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    // Stays invalid when there is neither a parent window nor a screen, and the dialog is then not
    // moved. Otherwise the corner is the centre less half the size: centre (960, 540) with a 500 x
    // 300 dialog gives (710, 390).
    QRect area;
    if (over)
        area = over->frameGeometry();
    else if (const QScreen* s = screen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TfrmSysLogin::FormShow() {
    // The assignment destroys an ini object the data module may still hold. ownsIni_ records that
    // this dialog made the new one and has to reset it.
    dm_.ini = std::make_unique<core::IniFile>(dm_.iniPath());
    ownsIni_ = true;
    // An empty entry means no factory is remembered: it is not sent through decryption, and the
    // search in the factory list below is skipped.
    const QString stored = dm_.ini->readString(kLink, kDefFactID);
    LastFactID = stored.isEmpty() ? QString() : core::Tdm::DecryptIniText(stored, {});

    // Looked up in the current working directory, not beside the program file. Without the picture
    // the label stays blank.
    const QString logo = QDir::current().filePath(QStringLiteral("img/logo.jpg"));
    if (QFileInfo::exists(logo))
        img2->setPixmap(QPixmap(logo));
    dtpDate->setDate(QDate::currentDate());
    edtPwd->clear();
    edtUser->setFocus();

    dm_.OpenBizQuery(QString::fromUtf16(kFactSql), *qryFact);
    if (qryFact->active() && !LastFactID.isEmpty())
        qryFact->locate({QStringLiteral("factid")}, {LastFactID});
    // Brings the grid's highlight onto the dataset's current row, since that row is the one
    // login() uses. recNo() serves directly as the model row, and a negative value means there is
    // no row.
    if (qryFact->active() && qryFact->recNo() >= 0)
        dbgrd1->setCurrentIndex(dbgrd1->model()->index(qryFact->recNo(), 0));

    dm_.FillComboItems(QString::fromUtf16(kMonthsSql), cbxAccount);
}

// A DbError or other std::exception from login() ends as a message with the dialog still open for
// another try, because accept() is the last step of login().
void TfrmSysLogin::btnOKClick() {
    try {
        login();
    } catch (const db::DbError& e) {
        ui::warning(kException + e.message());
    } catch (const std::exception& e) {
        ui::warning(kException + QString::fromUtf8(e.what()));
    }
}

void TfrmSysLogin::login() {
    // An empty or unopened factory list does not stop the login. factId is then empty, the period
    // query falls back on its order by factid, and the factory fields of the login state are set
    // to empty text and 0.
    const bool haveFactory = qryFact->active() && !qryFact->isEmpty();
    const QString factId = haveFactory ? qryFact->value(QStringLiteral("factid")).toString() : QString();

    // The login period is the month of the server's date.
    const QDateTime serverNow = toDateTime(dm_.dbcon.scalar(QString::fromUtf16(kServerDateSql)));
    qryAccount->close();
    qryAccount->setSQL(QString::fromUtf16(kPeriodSql));
    // A server date of 5 March 2024 gives cayymm 202403. If factory 02 is chosen and 01 and 02
    // both have that month, 02 sorts first (0 before 1); if just 01 and 03 have it, the row of 01
    // is used.
    qryAccount->params() = {{QStringLiteral("cayymm"), serverNow.toString(QStringLiteral("yyyyMM"))},
                            {QStringLiteral("factid"), factId}};
    qryAccount->open();
    ClosedAtEnd accountClosed{*qryAccount};
    // Tested before the user is looked up, so without a period no password is read from the
    // database.
    if (qryAccount->isEmpty()) {
        ui::warning(kNoPeriod);
        return;
    }

    const QString userId = edtUser->text().trimmed();
    const QString typed = edtPwd->text().trimmed();
    // Opened at the first attempt and left open, so a repeated attempt skips this.
    if (!dm_.conSys.isOpen())
        dm_.conSys.open(dm_.linkSettings());
    loginqry->close();
    loginqry->setSQL(QString::fromUtf16(kUserSql));
    loginqry->params() = {{QStringLiteral("userid"), userId}};
    loginqry->open();
    ClosedAtEnd loginClosed{*loginqry};
    // An unknown user gets the same message as a wrong password, so the reply does not tell which
    // of the two was wrong.
    if (loginqry->isEmpty()) {
        ui::warning(kBadLogin);
        return;
    }
    const core::PasswordCheck check =
        core::checkPassword(loginqry->value(QStringLiteral("Password")).toString(), typed);
    if (!check.ok) {
        ui::warning(kBadLogin);
        return;
    }
    // Stands after the check of ok, when the typed text is known to match and may be hashed. It
    // precedes the role test, so a user without a role gets the new hash too.
    if (check.needsRehash)
        dm_.conSys.exec(QString::fromUtf16(kRehashSql), {{QStringLiteral("hash"), core::hashPassword(typed)},
                                                         {QStringLiteral("userid"), userId}});

    const QString role = loginqry->value(QStringLiteral("roleid")).toString().trimmed();
    if (role.isEmpty()) {
        ui::warning(kNoRights);
        return;
    }

    // The file first and the state last: a failed write or a refused attempt at a repeated login
    // leaves the previous login whole.
    if (!dm_.ini) {
        // Reached when no ini object from FormShow is at hand. Ownership is taken in the same way,
        // so done() resets this one too.
        dm_.ini = std::make_unique<core::IniFile>(dm_.iniPath());
        ownsIni_ = true;
    }
    dm_.ini->writeString(kLink, kDefFactID, core::Tdm::EncryptIniText(factId, {}));

    dm_.Period = qryAccount->value(QStringLiteral("cayymm")).toString();
    dm_.PeriodBegin = qryAccount->fieldByName(QStringLiteral("bdate")).asDateTime();
    dm_.PeriodEnd = qryAccount->fieldByName(QStringLiteral("edate")).asDateTime();
    // A null or blank value counts as an open period, because only the text 1 after trimming means
    // closed.
    dm_.PeriodClosed = qryAccount->value(QStringLiteral("closed")).toString().trimmed() == QLatin1String("1");

    dm_.LoggedIn = true;
    dm_.UserID = loginqry->value(QStringLiteral("userid")).toString().trimmed();
    dm_.UserName = loginqry->value(QStringLiteral("Username")).toString();
    dm_.DeptID = loginqry->value(QStringLiteral("deptid")).toString();
    dm_.RoleID = role.toInt();
    dm_.FactID = factId;
    dm_.FactName = haveFactory ? qryFact->value(QStringLiteral("factname")).toString() : QString();
    dm_.CompID = haveFactory ? qryFact->value(QStringLiteral("compid")).toString() : QString();
    // The login state keeps the date as text with slashes: 2024-05-01 08:30:00 becomes 2024/05/01.
    dm_.LogDate =
        toDateTime(loginqry->value(QStringLiteral("logdate"))).toString(QStringLiteral("yyyy/MM/dd"));
    dm_.FactProp = haveFactory ? qryFact->value(QStringLiteral("factprop")).toInt() : 0;
    // The parameters of the factory just logged into.
    dm_.readParameterCache();

    // Closed on success and not by a guard like the other two, because a refused attempt still
    // needs the factory list for the next try.
    qryFact->close();
    accept();
}

void TfrmSysLogin::btnCancelClick() {
    reject();
}

// QDialog sends Escape and the window's close button through reject() as well, so QuitProgram is
// set for those ways out and not just for the cancel button.
void TfrmSysLogin::reject() {
    // A repeated login keeps the previous one; cancelling the first ends the program.
    QuitProgram = !dm_.LoggedIn;
    QDialog::reject();
}

// The flag is cleared after the reset so that the destructor leaves alone an ini object which
// other code may have put in place since.
void TfrmSysLogin::done(int result) {
    if (ownsIni_)
        dm_.ini.reset();
    ownsIni_ = false;
    QDialog::done(result);
}

}  // namespace torva::app
