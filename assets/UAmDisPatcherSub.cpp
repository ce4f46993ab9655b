/*
 * Records one issue, change or return of an asset card and moves the card to match. The caller
 * sets the mode, the card number and, for a change, the record's IDNO before showing the form,
 * because FormShow reads them on the first show to open or append the row in qryEdit. OK posts
 * that row inside a transaction, and the post runs qryEditBeforePost, which checks the card and
 * the date and updates Am_Card before the record itself is written. A refusal there stops the post
 * with an exception.
 */
#include "assets/UAmDisPatcherSub.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QToolButton>

namespace torva::assets {

namespace {

constexpr char16_t kRecordSql[] =
    uR"(select * from Am_Dispatcher where compid = :compid and FaCode = :facode and IDNO = :idno)";
constexpr char16_t kPlacesSql[] =
    uR"(select distinct NewLocation from Am_Dispatcher where coalesce(NewLocation,'') <> '' order by NewLocation)";
constexpr char16_t kCardSql[] =
    uR"(select count(*) from Am_Card where compid = :compid and FACode = :facode)";
// Counts the card's other records on or after the given day, so one of the same day blocks too:
// beside a record of 5 May, a new one must be dated 6 May or later.
constexpr char16_t kLaterSql[] =
    uR"(select count(*) from Am_Dispatcher where compid = :compid and FaCode = :facode and ddate >= :ddate
and IDNO <> :idno)";
// %1 the issue state written on issue and return.
constexpr char16_t kMoveCardSql[] =
    uR"(update Am_Card set %1Admin = :admin, Flocation = :place where compid = :compid and FACode = :facode)";

const char16_t kNoCard[] = u"此资产编号不存在！";
const char16_t kLaterRecord[] = u"已经存在大于此日期:%1的操作记录，不能保存!";

}  // namespace

TfrmAmDisPatcherSub::TfrmAmDisPatcherSub(QWidget* parent) : forms::TfrmBaseSDI(parent), qryEdit(this) {
    setObjectName(QStringLiteral("frmAmDisPatcherSub"));
    setWindowTitle(QStringLiteral("资产发放与回收"));
    qryEdit.setConnection(&dmod().dbcon);
    qryEdit.setSQL(QString::fromUtf16(kRecordSql));
    dsEdit = new ui::DataSource(&qryEdit, this);
    auto* grid = new QGridLayout(pnlClient);
    ui::EditorGrid record(grid, dsEdit, 2, QStringLiteral("dbedt"));
    record.add<ui::DbEdit>(0, 0, QStringLiteral("资产编号"), QStringLiteral("FaCode"))->keepReadOnly = true;
    record.add<ui::DbEdit>(0, 1, QStringLiteral("操作类型"), QStringLiteral("optType"))->keepReadOnly = true;
    record.add<ui::DbDateEdit>(1, 0, QStringLiteral("发放日期"), QStringLiteral("ddate"), true);
    record.addWithButton<ui::DbEdit>(1, 1, QStringLiteral("新保管人"), QStringLiteral("NewOwner"), false,
                                     btnAdmin, QStringLiteral("btnAdmin"));
    // A second editor on NewOwner that shows the name belonging to the number; it stays read-only,
    // so the keeper is changed through the number or its button.
    cbOwnerName = ui::boundEditor<ui::DbLookupCombo>(pnlClient, dsEdit, QStringLiteral("NewOwner"),
                                                     QStringLiteral("cbOwnerName"));
    cbOwnerName->keepReadOnly = true;
    record.place(2, 1, QStringLiteral("保管人姓名"), cbOwnerName);
    cbLocation = record.add<ui::DbComboBox>(2, 0, QStringLiteral("存放地点"), QStringLiteral("NewLocation"));
    cbLocation->setEditable(true);
    record.add<ui::DbEdit>(3, 0, QStringLiteral("发放原因"), QStringLiteral("Dis_Resason"), false, 2);
    record.add<ui::DbEdit>(4, 0, QStringLiteral("备注信息"), QStringLiteral("Remark"), false, 2);
    record.stretchEditorColumns();
    // btnAdmin is null until addWithButton above has filled it, so this connection must stay below
    // the editors.
    connect(btnAdmin, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { AdminPropertiesButtonClick(); }); });
    qryEdit.beforePost.add([this](db::Dataset&) { qryEditBeforePost(); });
}

void TfrmAmDisPatcherSub::FormCreate() {}

void TfrmAmDisPatcherSub::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    // A form can receive further show events after being hidden; running FormShow again would
    // reopen qryEdit and lose the row being edited.
    if (!shown_) {
        shown_ = true;
        forms::runHandler([this] { FormShow(); });
    }
}

// The places are filled before the record is opened: a bound combo filled while its row is
// edited would take its first item.
void TfrmAmDisPatcherSub::FormShow() {
    qryEdit.close();
    lib::FillCxDBComboFromSQL(QString::fromUtf16(kPlacesSql), cbLocation);
    // An issue or return asks for IDNO -1, meaning no existing record, and append below supplies
    // the row.
    qryEdit.params() = {{QStringLiteral("compid"), dmod().CompID},
                        {QStringLiteral("facode"), faCode},
                        {QStringLiteral("idno"), mode == 2 ? idno : QVariant(-1)}};
    qryEdit.open();
    if (mode == 2) {
        // If the record is no longer there, the dataset stays out of edit and btnOKClick has
        // nothing to post.
        if (!qryEdit.isEmpty())
            qryEdit.edit();
        setWindowTitle(QStringLiteral("资产") +
                       qryEdit.value(QStringLiteral("optType")).toString().trimmed());
    } else {
        qryEdit.append();
        qryEdit.setValue(QStringLiteral("FaCode"), faCode);
        qryEdit.setValue(QStringLiteral("optType"),
                         mode == 1 ? QStringLiteral("发放") : QStringLiteral("收回"));
        qryEdit.setValue(QStringLiteral("ddate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        setWindowTitle(mode == 1 ? QStringLiteral("资产发放") : QStringLiteral("资产收回"));
    }
    if (employees)
        ui::showLookupItems(*employees, cbOwnerName, nullptr, QStringLiteral("NewOwner"));
}

void TfrmAmDisPatcherSub::qryEditBeforePost() {
    const QString company = dmod().CompID;
    // The keys and the user and time stamps come from the login and the dialog's own state,
    // whatever the row held before.
    qryEdit.setValue(QStringLiteral("compid"), company);
    qryEdit.setValue(QStringLiteral("FaCode"), faCode);
    qryEdit.setValue(QStringLiteral("updid"), dmod().UserID);
    qryEdit.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
    if (mode == 1)
        qryEdit.setValue(QStringLiteral("optType"), QStringLiteral("发放"));
    else if (mode == 3)
        qryEdit.setValue(QStringLiteral("optType"), QStringLiteral("收回"));
    const db::Params card{{QStringLiteral("compid"), company}, {QStringLiteral("facode"), faCode}};
    if (dmod().dbcon.scalar(QString::fromUtf16(kCardSql), card).toLongLong() == 0)
        throw db::RefusedError(QString::fromUtf16(kNoCard));
    const QDate day = qryEdit.value(QStringLiteral("ddate")).toDate();
    db::Params later = card;
    later.set(QStringLiteral("ddate"), QDateTime(day, QTime(0, 0)));
    // A change leaves out its own IDNO, or the record would block itself. A new one has no IDNO
    // yet, so -1 excludes nothing.
    later.set(QStringLiteral("idno"), mode == 2 ? qryEdit.value(QStringLiteral("IDNO")) : QVariant(-1));
    // Once this passes, no other record of the card falls on or after the day, so the saved one is
    // the latest and its keeper and place may become the card's.
    if (dmod().dbcon.scalar(QString::fromUtf16(kLaterSql), later).toLongLong() > 0)
        throw db::RefusedError(
            QString::fromUtf16(kLaterRecord).arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
    db::Params move = card;
    move.set(QStringLiteral("admin"), qryEdit.value(QStringLiteral("NewOwner")));
    move.set(QStringLiteral("place"), qryEdit.value(QStringLiteral("NewLocation")));
    QString state;
    // LeadFlag becomes 0 on issue and 1 on return. For a change, state stays empty, %1 vanishes
    // from the statement and the card keeps its flag.
    if (mode == 1 || mode == 3) {
        state = QStringLiteral("LeadFlag = :lead, ");
        move.set(QStringLiteral("lead"), mode == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // The card is updated while the record is still unwritten. If writing the record then fails,
    // only the transaction opened in btnOKClick takes this back, so a post from elsewhere needs
    // one as well.
    dmod().dbcon.exec(QString::fromUtf16(kMoveCardSql).arg(state), move);
}

// The card and the record are written together: a record that cannot be written leaves the card
// as it was.
void TfrmAmDisPatcherSub::btnOKClick() {
    if (qryEdit.editing()) {
        db::Transaction transaction(dmod().dbcon);
        // An exception here skips both the commit and the base handler, so a refused record is not
        // treated as accepted.
        qryEdit.post();
        transaction.commit();
    }
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmAmDisPatcherSub::btnCancelClick() {
    if (qryEdit.editing())
        qryEdit.cancel();
    forms::TfrmBaseSDI::btnCancelClick();
}

void TfrmAmDisPatcherSub::AdminPropertiesButtonClick() {
    // The picker is handed the dataset and the field to fill, so it is opened only while the row
    // can be changed.
    if (qryEdit.editing())
        lib::PickEmployee(qryEdit, QStringLiteral("NewOwner"));
}

}  // namespace torva::assets
