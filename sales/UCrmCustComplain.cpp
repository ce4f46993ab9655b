/*
 * Keeps customer complaints: a list searched by date and customer, the editors of the current
 * complaint, and below them its sign-off lines and Word attachments. FormShow loads the lookup
 * lists, spdQueryClick opens qryMain and then the two detail datasets, which follow the current
 * complaint through djbh. The constructor connects the pick and line buttons through
 * forms::runHandler, and each line handler calls CheckHeaderSaved before it touches its dataset.
 * Attachment bytes travel from a chosen file into the field fja on upload, and from there into a
 * temporary file that the desktop opens.
 */
#include "sales/UCrmCustComplain.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/UCRMcust.h"
#include "sales/salespub.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// This select has no where clause, because spdQueryClick appends the date condition, which opens
// with one, and then the customer condition, which continues it with "and". The leading spaces of
// both keep the joined words apart.
constexpr char16_t kComplaintsSql[] = uR"(select * from Crm_CustComplainZd)";
constexpr char16_t kDateRangeCondition[] = uR"( where recDate between :begin and :end)";
constexpr char16_t kCustomerCondition[] = uR"( and custid = :custid)";
constexpr char16_t kSignsSql[] = uR"(select * from CRM_CustCompSign where djbh = :djbh order by itemid)";
constexpr char16_t kAttachmentsSql[] =
    uR"(select * from CRM_CustComplainMx where djbh = :djbh order by itemid)";
// Column order matters: showSignManName reads the user id from cell 0 and the name from cell 1.
constexpr char16_t kUsersSql[] = uR"(select userid, Username from SYS_users order by userid)";
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";
// The detail deletes name their parameter :key, unlike the selects above, which use :djbh for the
// master link.
constexpr char16_t kDeleteSignsSql[] = uR"(delete from CRM_CustCompSign where djbh = :key)";
constexpr char16_t kDeleteAttachmentsSql[] = uR"(delete from CRM_CustComplainMx where djbh = :key)";

const char16_t kTooLarge[] = u"附件不能超过16MB！";
const char16_t kNoProgram[] = u"没有可以打开此附件的程序！";

// Year, month and day at fixed width make text order the same as date order: 5 March 2024 becomes
// 20240305, which sorts after 20240229. The range condition depends on this.
QString digits(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Attachments are opened from a folder of their own, readable only by this user and removed when
// the program ends.
QString attachmentFolder() {
    // The static folder is made at the first call and shared by all later ones, so attachments
    // opened in one run land side by side. If it could not be created the result is an empty path,
    // which btnOpenClick must check before building a file name.
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

// Buttons appear in the order of these calls, since each is added to the end of the tool row.
QToolButton* lineButton(QWidget* parent, QHBoxLayout* tools, const QString& name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    tools->addWidget(button);
    return button;
}

}  // namespace

// Turns the stored attachment name into a file path directly inside the folder. For example
// "a/b\report.v2.exe" loses everything up to the last separator, then its last extension, and
// gives "report.v2.doc"; a bare ".doc" becomes "doc.doc", and "..." falls back to the default
// name.
QString TfrmCrmCustComplain::attachmentPath(const QString& folder, const QString& fjName) {
    QString name = fjName.trimmed();
    // Both kinds of slash count as separators, whatever the platform. With neither present the two
    // searches give -1, and adding 1 starts at 0, which keeps the whole name.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    // Null characters go before the leading dots, so a dot hidden behind one is still seen as
    // leading. Left in, a null could also end the path early in system calls that take C strings.
    name.remove(QChar(0));
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    // Only the last extension is cut, and .doc is put in its place below whatever it was, so the
    // desktop picks its program by that ending alone. Leading dots are gone by now, so a dot found
    // here has at least one character before it.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // A name of nothing but dots or separators still gives a file of the folder.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("附件");
    return QDir(folder).filePath(name + QStringLiteral(".doc"));
}

// Returns a reference to one shared function, so assigning to the result replaces how attachments
// are opened for every form of this class. By default it hands the local file to the desktop.
std::function<bool(const QString& path)>& TfrmCrmCustComplain::attachmentOpener() {
    static std::function<bool(const QString&)> opener = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

// Builds the form from top to bottom, then wires datasets and buttons. The wiring comes last
// because the tables of buttons copy pointers that the layout code has only just set.
TfrmCrmCustComplain::TfrmCrmCustComplain(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      dsSign(nullptr, this),
      dsFj(nullptr, this),
      qrySign(this),
      qryFj(this),
      qryFactory(this),
      qryEmployee(this),
      qryUser(this) {
    setObjectName(QStringLiteral("frmCrmCustComplain"));
    setWindowTitle(QStringLiteral("客户投诉"));

    // The panel's own controls come before the title; with them there the base builds no panel
    // from S_Tree_Qry.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    // Has to run before the loop below, which places dtpBegin and dtpEnd in the row.
    makeQueryDates(pnlQry, dtpBegin, dtpEnd);
    edtCustid = new QLineEdit(pnlQry);
    edtCustid->setObjectName(QStringLiteral("edtCustid"));
    edtCustid->setMaximumWidth(100);
    // Counting up from 0 puts the six widgets ahead of what the row already holds and keeps their
    // order: label 0, start date 1, label 2, end date 3, label 4, customer 5.
    int at = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{new QLabel(QStringLiteral("受理日期"), pnlQry), dtpBegin,
                                         new QLabel(QStringLiteral("至"), pnlQry), dtpEnd,
                                         new QLabel(QStringLiteral("客户代号"), pnlQry), edtCustid})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"单据编号", u"djbh", 110},
                      {u"受理日期", u"recDate", 80},
                      {u"厂别代号", u"factid", 60},
                      {u"客户代号", u"custid", 80},
                      {u"合同编号", u"ordid", 90},
                      {u"业务员", u"SalesMan", 70},
                      {u"主责单位", u"mainUnit", 70},
                      {u"出货日期", u"shipdate", 80},
                      {u"联系人", u"linkman", 70},
                      {u"联系电话", u"linkTel", 100},
                      {u"预计赔付类型", u"recType", 90},
                      {u"预计赔付金额", u"recMoney", 90},
                      {u"实际赔付类别", u"PayType", 90},
                      {u"实际赔付金额", u"PayMoney", 90},
                      {u"实际结案时间", u"CloseDate", 90},
                      {u"结案人员", u"CloseMan", 70},
                      {u"是否结案", u"Closed", 60},
                      {u"滞后天数", u"DelayDays", 60},
                      {u"客户抱怨描述", u"ComplainDesc", 200}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    dbedtDjbh = block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"));
    // The number is assigned by spdAddClick and also ties the sign-off lines and attachments to
    // the complaint, so it is not open to typing.
    dbedtDjbh->keepReadOnly = true;
    dbdtRecDate = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("受理日期"), QStringLiteral("recDate"));
    dblcbFactid =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    // Besides the editor this call supplies the button through btnCustid. The pickers table near
    // the end of the constructor relies on that pointer, as it does for the other fields with a
    // button.
    dbedtCustid = block.addWithButton<ui::DbEdit>(1, 1, QStringLiteral("客户代号"), QStringLiteral("custid"),
                                                  false, btnCustid, QStringLiteral("btnCustid"));
    dbedtOrdid = block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("合同编号"), QStringLiteral("ordid"),
                                                 false, btnOrdid, QStringLiteral("btnOrdid"));
    dbedtSalesMan =
        block.addWithButton<ui::DbEdit>(2, 1, QStringLiteral("业务员"), QStringLiteral("SalesMan"), false,
                                        btnSalesMan, QStringLiteral("btnSalesMan"));
    dbedtMainUnit =
        block.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("主责单位"), QStringLiteral("mainUnit"), true,
                                        btnMainUnit, QStringLiteral("btnMainUnit"));
    dbdtShipdate = block.add<ui::DbDateEdit>(3, 1, QStringLiteral("出货日期"), QStringLiteral("shipdate"));
    dbedtLinkman = block.add<ui::DbEdit>(4, 0, QStringLiteral("联系人"), QStringLiteral("linkman"), true);
    dbedtLinkTel = block.add<ui::DbEdit>(4, 1, QStringLiteral("联系电话"), QStringLiteral("linkTel"), true);
    dbedtRecType =
        block.addWithButton<ui::DbEdit>(5, 0, QStringLiteral("预计赔付类型"), QStringLiteral("recType"),
                                        false, btnRecType, QStringLiteral("btnRecType"));
    dbedtRecMoney = block.add<ui::DbEdit>(5, 1, QStringLiteral("预计赔付金额"), QStringLiteral("recMoney"));
    dbedtPayType =
        block.addWithButton<ui::DbEdit>(6, 0, QStringLiteral("实际赔付类别"), QStringLiteral("PayType"),
                                        false, btnPayType, QStringLiteral("btnPayType"));
    dbedtPayMoney = block.add<ui::DbEdit>(6, 1, QStringLiteral("实际赔付金额"), QStringLiteral("PayMoney"));
    dbdtCloseDate =
        block.add<ui::DbDateEdit>(7, 0, QStringLiteral("实际结案时间"), QStringLiteral("CloseDate"));
    dbedtCloseMan = block.add<ui::DbEdit>(7, 1, QStringLiteral("结案人员"), QStringLiteral("CloseMan"));
    dbchkClosed = block.addCheck(8, 0, QStringLiteral("是否结案"), QStringLiteral("Closed"));
    dbedtDelayDays = block.add<ui::DbEdit>(8, 1, QStringLiteral("滞后天数"), QStringLiteral("DelayDays"));
    dbmmComplainDesc =
        block.add<ui::DbMemo>(9, 0, QStringLiteral("客户抱怨描述"), QStringLiteral("ComplainDesc"), false, 2);
    dbedtUpdID = block.add<ui::DbEdit>(10, 0, QStringLiteral("录入人员"), QStringLiteral("updID"));
    dbedtUpdTime = block.add<ui::DbEdit>(10, 1, QStringLiteral("录入时间"), QStringLiteral("updTime"));
    for (ui::DbEdit* e : {dbedtUpdID, dbedtUpdTime}) e->keepReadOnly = true;
    for (ui::DbDateEdit* d : {dbdtRecDate, dbdtShipdate, dbdtCloseDate})
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dbmmComplainDesc->setMaximumHeight(60);
    panel->addWidget(editors);

    // Sign-off lines: the list and the editors of the current line.
    auto* signs = new QWidget(pnlMain);
    auto* signLayout = new QVBoxLayout(signs);
    signLayout->setContentsMargins(0, 0, 0, 0);
    auto* signTools = new QHBoxLayout();
    spdSignNew = lineButton(signs, signTools, QStringLiteral("spdSignNew"), QStringLiteral("新增(&A)"));
    spdSignEdit = lineButton(signs, signTools, QStringLiteral("spdSignEdit"), QStringLiteral("修改(&E)"));
    spdSignDel = lineButton(signs, signTools, QStringLiteral("spdSignDel"), QStringLiteral("删除(&D)"));
    spdSignSave = lineButton(signs, signTools, QStringLiteral("spdSignSave"), QStringLiteral("保存(&S)"));
    spdSignCancel = lineButton(signs, signTools, QStringLiteral("spdSignCancel"), QStringLiteral("取消(&C)"));
    signTools->addStretch();
    signLayout->addLayout(signTools);
    pgcSign = new QTabWidget(signs);
    pgcSign->setObjectName(QStringLiteral("pgcSign"));
    tsSignList = new QWidget(pgcSign);
    tsSignList->setObjectName(QStringLiteral("tsSignList"));
    auto* signList = new QVBoxLayout(tsSignList);
    signList->setContentsMargins(0, 0, 0, 0);
    auto* signGrid = new ui::Grid(tsSignList);
    gdtvSign = signGrid->view();
    gdtvSign->setObjectName(QStringLiteral("gdtvSign"));
    gdtvSign->setDataset(&qrySign);
    // The list is for viewing only; lines are changed on the detail page through the buttons
    // above.
    gdtvSign->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdtvSign->addColumn(QStringLiteral("项次"), QStringLiteral("itemid"), 50);
    gdtvSign->addColumn(QStringLiteral("签核人员"), QStringLiteral("SignMan"), 70);
    // Shows SignMan a second time, as a name: FormShow turns this column into a lookup on the user
    // list. It is addressed there as column 2, counted from 0, so a column inserted before it
    // means changing that index as well.
    gdtvSign->addColumn(QStringLiteral("人员名称"), QStringLiteral("SignMan"), 80);
    gdtvSign->addColumn(QStringLiteral("签核时间"), QStringLiteral("sTime"), 130);
    gdtvSign->addColumn(QStringLiteral("签核意见"), QStringLiteral("sRemark"), 260);
    signList->addWidget(signGrid);
    pgcSign->addTab(tsSignList, QStringLiteral("处理/签核意见"));
    tsSignDetail = new QWidget(pgcSign);
    tsSignDetail->setObjectName(QStringLiteral("tsSignDetail"));
    dsSign.setDataset(&qrySign);
    ui::EditorGrid sign = crmEditorBlock(tsSignDetail, dsSign);
    dbedtSignItemid = sign.add<ui::DbEdit>(0, 0, QStringLiteral("项次"), QStringLiteral("itemid"));
    dbedtSTime = sign.add<ui::DbEdit>(0, 1, QStringLiteral("签核时间"), QStringLiteral("sTime"));
    dbedtSignMan = sign.add<ui::DbEdit>(1, 0, QStringLiteral("签核人员"), QStringLiteral("SignMan"));
    // A plain line edit without a data source, as the name is no field of the line.
    // showSignManName fills it.
    edtSignManName = new QLineEdit(tsSignDetail);
    edtSignManName->setObjectName(QStringLiteral("edtSignManName"));
    edtSignManName->setReadOnly(true);
    sign.place(1, 1, QStringLiteral("人员名称"), edtSignManName);
    dbmmSRemark = sign.add<ui::DbMemo>(2, 0, QStringLiteral("签核意见"), QStringLiteral("sRemark"), false, 2);
    // These three are filled by code: number and signer in spdSignNewClick, the time when the line
    // is posted. That leaves the remark as the one field the user types.
    for (ui::DbEdit* e : {dbedtSignItemid, dbedtSTime, dbedtSignMan}) e->keepReadOnly = true;
    pgcSign->addTab(tsSignDetail, QStringLiteral("明细内容"));
    signLayout->addWidget(pgcSign, 1);
    panel->addWidget(signs, 1);

    // Attachments: the list and the editors of the current attachment.
    auto* files = new QWidget(pnlMain);
    auto* fileLayout = new QVBoxLayout(files);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    auto* fileTools = new QHBoxLayout();
    spdFjNew = lineButton(files, fileTools, QStringLiteral("spdFjNew"), QStringLiteral("新增(&A)"));
    spdFjEdit = lineButton(files, fileTools, QStringLiteral("spdFjEdit"), QStringLiteral("修改(&E)"));
    spdFjDel = lineButton(files, fileTools, QStringLiteral("spdFjDel"), QStringLiteral("删除(&D)"));
    spdFjSave = lineButton(files, fileTools, QStringLiteral("spdFjSave"), QStringLiteral("保存(&S)"));
    spdFjCancel = lineButton(files, fileTools, QStringLiteral("spdFjCancel"), QStringLiteral("取消(&C)"));
    btnUpload = lineButton(files, fileTools, QStringLiteral("btnUpload"), QStringLiteral("上传附件"));
    btnOpen = lineButton(files, fileTools, QStringLiteral("btnOpen"), QStringLiteral("打开附件"));
    fileTools->addStretch();
    fileLayout->addLayout(fileTools);
    pgcFj = new QTabWidget(files);
    pgcFj->setObjectName(QStringLiteral("pgcFj"));
    tsFjList = new QWidget(pgcFj);
    tsFjList->setObjectName(QStringLiteral("tsFjList"));
    auto* fjList = new QVBoxLayout(tsFjList);
    fjList->setContentsMargins(0, 0, 0, 0);
    auto* fjGrid = new ui::Grid(tsFjList);
    gdtvFj = fjGrid->view();
    gdtvFj->setObjectName(QStringLiteral("gdtvFj"));
    gdtvFj->setDataset(&qryFj);
    gdtvFj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdtvFj->addColumn(QStringLiteral("项次"), QStringLiteral("itemid"), 50);
    gdtvFj->addColumn(QStringLiteral("附件名称"), QStringLiteral("fjName"), 160);
    gdtvFj->addColumn(QStringLiteral("附件描述"), QStringLiteral("fjDesc"), 260);
    fjList->addWidget(fjGrid);
    pgcFj->addTab(tsFjList, QStringLiteral("附件列表"));
    tsFjDetail = new QWidget(pgcFj);
    tsFjDetail->setObjectName(QStringLiteral("tsFjDetail"));
    dsFj.setDataset(&qryFj);
    ui::EditorGrid fj = crmEditorBlock(tsFjDetail, dsFj);
    dbedtFjItemid = fj.add<ui::DbEdit>(0, 0, QStringLiteral("项次"), QStringLiteral("itemid"));
    dbedtFjItemid->keepReadOnly = true;
    dbedtFjName = fj.add<ui::DbEdit>(0, 1, QStringLiteral("附件名称"), QStringLiteral("fjName"));
    dbedtFjDesc = fj.add<ui::DbEdit>(1, 0, QStringLiteral("附件描述"), QStringLiteral("fjDesc"), false, 2);
    pgcFj->addTab(tsFjDetail, QStringLiteral("附件明细"));
    fileLayout->addWidget(pgcFj, 1);
    panel->addWidget(files, 1);

    for (db::Dataset* list : {&qryFactory, &qryEmployee, &qryUser}) list->setReadOnly(true);
    qrySign.setConnection(&dm().dbcon);
    qrySign.setSQL(text(kSignsSql));
    qrySign.setMaster(&qryMain, {{QStringLiteral("djbh"), QStringLiteral("djbh")}});
    // Stamps the time from the database server, so lines signed at different workstations share
    // one clock. It runs at each post, so saving an edited line replaces its earlier time.
    qrySign.beforePost.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("sTime"), dm().dbcon.scalar(text(kServerTimeSql)));
    });
    qryFj.setConnection(&dm().dbcon);
    qryFj.setSQL(text(kAttachmentsSql));
    qryFj.setMaster(&qryMain, {{QStringLiteral("djbh"), QStringLiteral("djbh")}});
    // A complaint being added has no lines yet; they come back when it is posted or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) {
        qrySign.close();
        qryFj.close();
    });
    // Both statements take the complaint number as their key. A further detail table keyed by djbh
    // would need its own delete statement in this list.
    crmDeleteDetails(qryMain, QStringLiteral("djbh"), {text(kDeleteSignsSql), text(kDeleteAttachmentsSql)});
    // Keeps the unbound name box in step with the sign-off line whenever the data source reports a
    // change.
    connect(&dsSign, &ui::DataSource::changed, this, [this] { showSignManName(); });

    // Each row gives a button, the complaint field it fills and the name of the pick list that
    // pickInto passes on.
    const std::tuple<QToolButton*, const char16_t*, const char16_t*> pickers[] = {
        {btnCustid, u"custid", u"客户编号"},       {btnOrdid, u"ordid", u"合同编号"},
        {btnSalesMan, u"SalesMan", u"员工编号"},   {btnMainUnit, u"mainUnit", u"部门编号"},
        {btnRecType, u"recType", u"客诉类别设置"}, {btnPayType, u"PayType", u"赔付类别设置"}};
    // Field and list name are copied into the lambda, because the loop variables are gone by the
    // time the button is clicked.
    for (const auto& [button, field, list] : pickers)
        connect(button, &QToolButton::clicked, this,
                [this, f = text(field), l = text(list)] { forms::runHandler([&] { pickInto(f, l); }); });
    // The table pairs each line button with a member function, copied into the lambda as h and
    // called on this form. Exceptions thrown by a handler, such as the refusals in btnUploadClick,
    // thus reach forms::runHandler before Qt's signal code.
    const std::pair<QToolButton*, void (TfrmCrmCustComplain::*)()> buttons[] = {
        {spdSignNew, &TfrmCrmCustComplain::spdSignNewClick},
        {spdSignEdit, &TfrmCrmCustComplain::spdSignEditClick},
        {spdSignDel, &TfrmCrmCustComplain::spdSignDelClick},
        {spdSignSave, &TfrmCrmCustComplain::spdSignSaveClick},
        {spdSignCancel, &TfrmCrmCustComplain::spdSignCancelClick},
        {spdFjNew, &TfrmCrmCustComplain::spdFjNewClick},
        {spdFjEdit, &TfrmCrmCustComplain::spdFjEditClick},
        {spdFjDel, &TfrmCrmCustComplain::spdFjDelClick},
        {spdFjSave, &TfrmCrmCustComplain::spdFjSaveClick},
        {spdFjCancel, &TfrmCrmCustComplain::spdFjCancelClick},
        {btnUpload, &TfrmCrmCustComplain::btnUploadClick},
        {btnOpen, &TfrmCrmCustComplain::btnOpenClick}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

// Presets the range to the last thirty days and today: on 31 March it starts at 1 March. Both ends
// count, so 31 days are covered.
void TfrmCrmCustComplain::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(today.addDays(-30).startOfDay());
    dtpEnd->setValue(today.startOfDay());
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, nullptr, {});
    // The users must be loaded before lookupItems reads them. The dataset stays open afterwards,
    // because showSignManName searches it for each line shown.
    dm().OpenSysQuery(text(kUsersSql), qryUser);
    std::vector<std::pair<QVariant, QString>> users = ui::lookupItems(qryUser);
    // Column 2 is the second SignMan column; the first keeps showing the raw user id. Editor and
    // items are set before applyColumns is called.
    gdtvSign->column(2).editor = ui::EditorKind::LookupCombo;
    gdtvSign->column(2).lookupItems = users;
    gdtvSign->applyColumns();
}

// Acceptance dates are kept as eight digits, so the range is bound in that form; an empty date
// leaves that end of the range open.
void TfrmCrmCustComplain::spdQueryClick() {
    // Text already present in MainSQL is kept and reused. It must not contain a where clause of
    // its own, since the date condition appended next begins with one.
    if (MainSQL.trimmed().isEmpty())
        MainSQL = text(kComplaintsSql);
    QString sql = MainSQL + text(kDateRangeCondition);
    // The value 99999999 serves as an upper bound because it sorts after every date in eight
    // digits, such as 20241231. The dates are bound as parameters and not joined into the text.
    db::Params params{
        {QStringLiteral("begin"), dtpBegin->isEmpty() ? QString() : digits(dtpBegin->date())},
        {QStringLiteral("end"), dtpEnd->isEmpty() ? QStringLiteral("99999999") : digits(dtpEnd->date())}};
    const QString custid = edtCustid->text().trimmed();
    // Condition and parameter are added together, so the statement never names :custid without a
    // value for it. The match is exact, after outer blanks are trimmed.
    if (!custid.isEmpty()) {
        sql += text(kCustomerCondition);
        params.set(QStringLiteral("custid"), custid);
    }
    // The sort order has to come last, after every condition, or the statement would not be valid
    // SQL.
    if (!OrderSQL.trimmed().isEmpty())
        sql += QLatin1Char(' ') + OrderSQL;
    // If the dataset is not open after this call, the method stops before it touches buttons,
    // column widths or detail lists.
    dm().OpenBizQuery(sql, qryMain, params);
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dm().ReadColWidths(*gdtv, windowTitle());
    // The detail lists may be closed, either before the first search or because adding a complaint
    // closed them. Open ones are left alone, as the master link already moves them.
    for (db::Dataset* lines : {&qrySign, &qryFj})
        if (!lines->active())
            lines->open();
    // The suffixes must equal those in spdColWidthClick, or the widths saved there would not be
    // found here.
    dm().ReadColWidths(*gdtvSign, windowTitle() + QStringLiteral("SignDetail"));
    dm().ReadColWidths(*gdtvFj, windowTitle() + QStringLiteral("PSMx"));
}

// The base class may decline to start a new record, so the defaults are set only once qryMain is
// really in Insert state.
void TfrmCrmCustComplain::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    core::Tdm& d = dm();
    // Written in the same eight digits that the date range of spdQueryClick compares with.
    qryMain.setValue(QStringLiteral("recDate"), digits(QDate::currentDate()));
    // The window title is one of the inputs to the bill number, and it also names the saved column
    // widths. Changing the title therefore affects more than the caption.
    qryMain.setValue(QStringLiteral("djbh"),
                     d.NewBillNo(windowTitle(), d.FactID, QDateTime::currentDateTime()));
    qryMain.setValue(QStringLiteral("compid"), d.CompID);
}

// The grid with the keyboard focus decides whose widths are saved; with the focus in neither
// detail list the base class handles the request.
void TfrmCrmCustComplain::spdColWidthClick() {
    if (gdtvSign->hasFocus())
        dm().SaveColWidths(*gdtvSign, windowTitle() + QStringLiteral("SignDetail"));
    else if (gdtvFj->hasFocus())
        dm().SaveColWidths(*gdtvFj, windowTitle() + QStringLiteral("PSMx"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

// Picking changes the complaint, so the click has no effect unless the complaint is already being
// added or edited.
void TfrmCrmCustComplain::pickInto(const QString& field, const QString& list) {
    if (qryMain.editing())
        lib::PickGenQuery(qryMain, field, list);
}

// Searches the loaded users for the signer of the current line, comparing trimmed ids. With no
// line, no signer, no match or a closed user list, the box is cleared instead of keeping the name
// of the line before.
void TfrmCrmCustComplain::showSignManName() {
    // The editing test comes beside isEmpty so that a first line still being entered counts as a
    // current line too.
    const QString signMan = qrySign.active() && (qrySign.editing() || !qrySign.isEmpty())
                                ? qrySign.value(QStringLiteral("SignMan")).toString().trimmed()
                                : QString();
    QString name;
    if (!signMan.isEmpty())
        for (int r = 0; qryUser.active() && r < qryUser.recordCount(); ++r)
            if (qryUser.cell(r, 0).toString().trimmed() == signMan)
                name = qryUser.cell(r, 1).toString();
    edtSignManName->setText(name);
}

// Sign-off lines: each is the login user's own.

void TfrmCrmCustComplain::spdSignNewClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qrySign.active() || qrySign.editing())
        return;
    pgcSign->setCurrentWidget(tsSignDetail);
    // Taken before append, so the new row cannot be counted in. Three lines give number 4, which
    // counts on existing lines being numbered 1 to 3 without gaps.
    const int next = qrySign.recordCount() + 1;
    qrySign.append();
    qrySign.setValue(QStringLiteral("itemid"), next);
    // The line must carry the complaint number, or the select by djbh would not find it again.
    qrySign.setValue(QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh")));
    qrySign.setValue(QStringLiteral("SignMan"), dm().UserID);
}

void TfrmCrmCustComplain::spdSignEditClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qrySign.active() || qrySign.isEmpty())
        return;
    qrySign.edit();
    pgcSign->setCurrentWidget(tsSignDetail);
}

// A line still being edited is not deleted; it has to be saved or cancelled first. The row is
// removed in the database by complaint and line number, not through the dataset, hence the reopen
// that fetches the remaining lines.
void TfrmCrmCustComplain::spdSignDelClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qrySign.active() || qrySign.isEmpty() || qrySign.editing())
        return;
    lib::DeleteDetailLine(QStringLiteral("CRM_CustCompSign"), QStringLiteral("DJBH"),
                          qryMain.value(QStringLiteral("djbh")),
                          qrySign.value(QStringLiteral("itemid")).toInt());
    qrySign.reopen();
}

// Posting also runs the beforePost handler, which sets the signing time. With nothing being edited
// the click does nothing.
void TfrmCrmCustComplain::spdSignSaveClick() {
    lib::CheckHeaderSaved(qryMain);
    if (qrySign.editing())
        qrySign.post();
}

void TfrmCrmCustComplain::spdSignCancelClick() {
    lib::CheckHeaderSaved(qryMain);
    if (qrySign.editing())
        qrySign.cancel();
}

// Starts an attachment with number and complaint only; its content comes through btnUploadClick.
// The number again is the count plus one, so two attachments give 3.
void TfrmCrmCustComplain::spdFjNewClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qryFj.active() || qryFj.editing())
        return;
    pgcFj->setCurrentWidget(tsFjDetail);
    const int next = qryFj.recordCount() + 1;
    qryFj.append();
    qryFj.setValue(QStringLiteral("itemid"), next);
    qryFj.setValue(QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh")));
}

void TfrmCrmCustComplain::spdFjEditClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qryFj.active() || qryFj.isEmpty())
        return;
    pgcFj->setCurrentWidget(tsFjDetail);
    qryFj.edit();
}

// Works like the deletion of a sign-off line: refused during an edit, done directly in the table
// by number, then reloaded.
void TfrmCrmCustComplain::spdFjDelClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qryFj.active() || qryFj.isEmpty() || qryFj.editing())
        return;
    lib::DeleteDetailLine(QStringLiteral("CRM_CustComplainMx"), QStringLiteral("DJBH"),
                          qryMain.value(QStringLiteral("djbh")),
                          qryFj.value(QStringLiteral("itemid")).toInt());
    qryFj.reopen();
}

// Stores the typed name and description. A file need not be uploaded first; btnOpenClick simply
// does nothing for an attachment without content.
void TfrmCrmCustComplain::spdFjSaveClick() {
    lib::CheckHeaderSaved(qryMain);
    if (qryFj.editing())
        qryFj.post();
}

void TfrmCrmCustComplain::spdFjCancelClick() {
    lib::CheckHeaderSaved(qryMain);
    if (qryFj.editing())
        qryFj.cancel();
}

// The file goes into the current attachment, which is then posted; a file over 16 MB is refused
// and nothing is posted.
void TfrmCrmCustComplain::btnUploadClick() {
    lib::CheckHeaderSaved(qryMain);
    // A file needs a line to go into: either an existing attachment or a new one that is still
    // being entered.
    if (!qryFj.active() || (qryFj.isEmpty() && !qryFj.editing()))
        return;
    QFileDialog dialog(this, QStringLiteral("上传附件"), QString(), QStringLiteral("WORD文件 (*.doc)"));
    dialog.setObjectName(QStringLiteral("dlgAttachment"));
    // Uses Qt's own dialog instead of the system one, so the object name and the two captions set
    // here belong to the window actually shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QFile file(dialog.selectedFiles().front());
    // Refuses a large file by its reported size, before any of it is read.
    if (file.size() > kMaxAttachmentBytes) {
        ui::warning(text(kTooLarge));
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw db::RefusedError(QStringLiteral("无法读取文件：") + file.fileName());
    // Reads at most one byte beyond the limit. A file of exactly the limit comes back whole and
    // passes, while one that grew since the size check, or reported its size wrongly, yields the
    // extra byte and is refused without being loaded in full.
    const QByteArray bytes = file.read(kMaxAttachmentBytes + 1);
    if (bytes.size() > kMaxAttachmentBytes) {
        ui::warning(text(kTooLarge));
        return;
    }
    // An attachment already being entered stays in its edit, so its typed name and description are
    // posted together with the file.
    if (!qryFj.editing())
        qryFj.edit();
    qryFj.setValue(QStringLiteral("fja"), bytes);
    qryFj.post();
}

// The attachment is written under its own name into the program's private folder, never along a
// path the name spells, and handed to the desktop's program for Word files.
void TfrmCrmCustComplain::btnOpenClick() {
    lib::CheckHeaderSaved(qryMain);
    if (!qryFj.active() || qryFj.isEmpty())
        return;
    const QByteArray bytes = qryFj.fieldByName(QStringLiteral("fja")).asBytes();
    // No content means nothing was uploaded for this line, and the click ends without a message.
    if (bytes.isEmpty())
        return;
    // Declared outside the block so that the busy cursor is gone before the file is opened or a
    // warning appears.
    QString path;
    {
        ui::BusyCursor busy;
        const QString folder = attachmentFolder();
        if (folder.isEmpty())
            throw db::RefusedError(QStringLiteral("无法建立附件的临时目录！"));
        path = attachmentPath(folder, qryFj.value(QStringLiteral("fjName")).toString());
        // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
        // leaves an earlier copy intact. Open, byte count and commit are all checked, as each can
        // fail alone. Attachments with the same name share one path, and the later one replaces
        // the earlier.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw db::RefusedError(QStringLiteral("无法写入附件：") + path);
    }
    // The first test asks whether an opener is set at all, since calling an empty std::function
    // throws; the second calls it. Either way the user gets the same warning.
    if (!attachmentOpener() || !attachmentOpener()(path))
        ui::warning(text(kNoProgram));
}

}  // namespace torva::sales
