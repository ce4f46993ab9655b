/*
 * Lets an administrator pick a user, tick alert channels for him and have a stored procedure carry
 * out the assignment. FormCreate first has PWn_GetYjxmlb run for this workstation and
 * administrator, then btnFindClick opens the user list. qryItems and qryOwned are details of
 * qryUsers, linked by empid, so the chosen user decides what both tabs show. Ticks are edits in
 * qryItems and must be posted before the users are reopened or PWn_Fpyjxm is run.
 */
#include "admin/UWnDispacherUserItem.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// Wn_Fpyjxm has a row per item, so distinct reduces it to the users. The left joins keep a user
// whose name or role is not found, and the cast lets RoleID be compared with roleid as text. The
// order clause is kept apart because a condition may still be added after the where.
constexpr char16_t kUsersSql[] =
    uR"(select distinct f.ipid, f.userid, f.roleid, f.empid, u.Username, r.Description as roleName
from Wn_Fpyjxm f left join VuzSys.SYS_users u on u.userid = f.empid
left join VuzSys.SYS_Roles r on cast(r.RoleID as varchar(10)) = f.roleid
where f.ipid = :ipid and f.userid = :userid)";
constexpr char16_t kEmpidCondition[] = uR"( and f.empid like :empid)";
constexpr char16_t kUsersOrder[] = uR"( order by f.empid)";
// In this table userid is the administrator who assigns and empid the user who receives; empid
// comes from the master link to qryUsers.
constexpr char16_t kItemsSql[] =
    uR"(select * from Wn_Fpyjxm where ipid = :ipid and userid = :userid and empid = :empid
order by factid, xmbm)";
// Here the receiving user stands in userid, so the master's empid is compared with that column.
constexpr char16_t kOwnedSql[] = uR"(select * from Wn_Yhydxm where userid = :empid order by factid, xmbm)";

// Puts a grid with 90 wide columns on the dataset and returns its view. The grid belongs to the Qt
// parent passed in, so callers need not delete it.
ui::GridTableView* grid(QWidget* parent, db::Dataset& data, const QString& name,
                        const std::vector<std::pair<const char16_t*, const char16_t*>>& columns) {
    auto* g = new ui::Grid(parent);
    ui::GridTableView* view = g->view();
    view->setObjectName(name);
    view->setDataset(&data);
    for (const auto& [caption, field] : columns)
        view->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 90);
    return view;
}

}  // namespace

TfrmWnDispacherUserItem::TfrmWnDispacherUserItem(QWidget* parent)
    : QDialog(parent), qryUsers(this), qryItems(this), qryOwned(this) {
    setObjectName(QStringLiteral("frmWnDispacherUserItem"));
    setWindowTitle(QStringLiteral("分配预警项目"));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout();
    search->addWidget(new QLabel(QStringLiteral("工号"), this));
    edtEmpid = new QLineEdit(this);
    edtEmpid->setObjectName(QStringLiteral("edtEmpid"));
    search->addWidget(edtEmpid);
    btnFind = new QPushButton(QStringLiteral("查找(&F)"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    search->addWidget(btnFind);
    search->addStretch();
    btnAssign = new QPushButton(QStringLiteral("给选定用户分配预警项目"), this);
    btnAssign->setObjectName(QStringLiteral("btnAssign"));
    search->addWidget(btnAssign);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    search->addWidget(btnExit);
    // In a dialog, Enter would otherwise press an auto-default button while the user types an
    // employee id.
    for (QPushButton* b : {btnFind, btnAssign, btnExit}) b->setAutoDefault(false);
    layout->addLayout(search);

    auto* split = new QSplitter(Qt::Horizontal, this);
    gdtvUsers =
        grid(split, qryUsers, QStringLiteral("gdtvUsers"),
             {{u"工号", u"empid"}, {u"名称", u"Username"}, {u"角色", u"roleid"}, {u"角色名称", u"roleName"}});
    gdtvUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgcItems = new QTabWidget(split);
    pgcItems->setObjectName(QStringLiteral("pgcItems"));
    // The order matters: the loops below take columns 0 to 4 as descriptions and 5 to 7 (zmtz,
    // yjdg, dxdg) as channels. A new description column must go before 桌面 and the 5 in both loops
    // must be raised.
    const std::vector<std::pair<const char16_t*, const char16_t*>> itemColumns = {
        {u"厂别", u"factname"}, {u"类别", u"lbmc"}, {u"项目编码", u"xmbm"}, {u"项目名称", u"xmmc"},
        {u"项目意义", u"xmyy"}, {u"桌面", u"zmtz"}, {u"邮件", u"yjdg"},     {u"短信", u"dxdg"}};
    gdtvItems = grid(pgcItems, qryItems, QStringLiteral("gdtvItems"), itemColumns);
    gdtvItems->setAutoEdit(true);
    for (int c = 0; c < gdtvItems->columnCount(); ++c) {
        // For c = 4 (xmyy) the column is read-only; from c = 5 on it can be edited, and as a check
        // box.
        gdtvItems->column(c).readOnly = c < 5;
        if (c >= 5)
            gdtvItems->column(c).editor = ui::EditorKind::Check;
    }
    gdtvItems->applyColumns();
    pgcItems->addTab(gdtvItems->parentWidget(), QStringLiteral("预警项目列表"));
    gdtvOwned = grid(pgcItems, qryOwned, QStringLiteral("gdtvOwned"), itemColumns);
    gdtvOwned->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 5; c < gdtvOwned->columnCount(); ++c) gdtvOwned->column(c).editor = ui::EditorKind::Check;
    gdtvOwned->applyColumns();
    pgcItems->addTab(gdtvOwned->parentWidget(), QStringLiteral("用户已分配项目"));
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    // Every change of the text searches again, so the list narrows while typing and 查找 only
    // repeats the search.
    connect(edtEmpid, &QLineEdit::textChanged, this,
            [this] { forms::runHandler([this] { btnFindClick(); }); });
    const std::pair<QPushButton*, void (TfrmWnDispacherUserItem::*)()> handlers[] = {
        {btnFind, &TfrmWnDispacherUserItem::btnFindClick},
        {btnAssign, &TfrmWnDispacherUserItem::btnAssignClick},
        {btnExit, &TfrmWnDispacherUserItem::btnExitClick}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    // Runs last because it fills the datasets the grids show, and through runHandler like the
    // button handlers. As a call from the constructor it does not reach an override in a derived
    // class.
    forms::runHandler([this] { FormCreate(); });
}

void TfrmWnDispacherUserItem::FormCreate() {
    core::Tdm& d = *core::dm;
    // Must be set before the parameters below and the procedure call, which all use it to find
    // this workstation's rows.
    IpId = platform::workstationAddress();
    qryUsers.setConnection(&d.dbcon);
    qryUsers.setReadOnly(true);
    qryItems.setConnection(&d.dbcon);
    qryItems.setSQL(QString::fromUtf16(kItemsSql));
    qryItems.setParam(QStringLiteral("ipid"), IpId);
    qryItems.setParam(QStringLiteral("userid"), d.UserID);
    // Supplies :empid from the current user row; ipid and userid stay fixed for the life of the
    // dialog.
    qryItems.setMaster(&qryUsers, {{QStringLiteral("empid"), QStringLiteral("empid")}});
    qryOwned.setConnection(&d.dbcon);
    qryOwned.setSQL(QString::fromUtf16(kOwnedSql));
    qryOwned.setReadOnly(true);
    qryOwned.setMaster(&qryUsers, {{QStringLiteral("empid"), QStringLiteral("empid")}});
    try {
        // Has to run before the first search, since the user list is read from the assignment
        // rows. A failure is only reported; the search below still runs and shows the rows that
        // are there.
        db::StoredProc proc(d.dbcon, QStringLiteral("PWn_GetYjxmlb"));
        proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, IpId);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 30, db::ParamDir::Input, d.UserID);
        proc.addParam(QStringLiteral("@iFlag"), db::ParamType::Integer, 0, db::ParamDir::Input, 2);
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    btnFindClick();
}

// The typed text narrows the users to employee ids that contain it.
void TfrmWnDispacherUserItem::btnFindClick() {
    // Reopening qryUsers changes the master row under the items, so a pending tick is saved first.
    // If the post throws, the old list stays as it was.
    if (qryItems.editing())
        qryItems.post();
    QString sql = QString::fromUtf16(kUsersSql);
    db::Params params{{QStringLiteral("ipid"), IpId}, {QStringLiteral("userid"), core::dm->UserID}};
    // Blank input adds no condition and lists all users of this workstation and administrator.
    // Typing 12 binds %12% and so finds 0123 as well as 1200.
    if (const QString typed = edtEmpid->text().trimmed(); !typed.isEmpty()) {
        sql += QString::fromUtf16(kEmpidCondition);
        params.set(QStringLiteral("empid"), QString(QLatin1Char('%') + typed + QLatin1Char('%')));
    }
    core::dm->OpenBizQuery(sql + QString::fromUtf16(kUsersOrder), qryUsers, params);
}

void TfrmWnDispacherUserItem::btnAssignClick() {
    try {
        // The procedure works in the database, so a tick still pending here would be missed. A
        // failed post lands in the same catch and the procedure is not run.
        if (qryItems.editing())
            qryItems.post();
        db::StoredProc proc(core::dm->dbcon, QStringLiteral("PWn_Fpyjxm"));
        // Only the workstation address and the administrator are passed, not the employee id; the
        // two together name the set of assignment rows.
        proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, IpId);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 30, db::ParamDir::Input,
                      core::dm->UserID);
        proc.execute();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message(), QStringLiteral("执行失败"));
        return;
    }
    ui::information(QStringLiteral("操作成功！"));
    // The second tab was read before the assignment, so it is read again to show the new state.
    // After an error this point is not reached.
    if (qryOwned.active())
        qryOwned.refresh();
}

void TfrmWnDispacherUserItem::btnExitClick() {
    // Drops only the row being edited; ticks already posted remain in the assignment rows, even if
    // they were not assigned.
    if (qryItems.editing())
        qryItems.cancel();
    reject();
}

}  // namespace torva::admin
