/*
 * Searches asset cards by conditions that are kept as one database row per user. FormShow loads
 * the lookup lists and opens that row for editing, creating it on first use. spdQueryClick posts
 * the row and runs PAm_CardList, which receives only the user number, then builds the grid's
 * columns from whatever result comes back. Moving through the result drives showPhoto, while
 * changes to the conditions drive showNames, which puts readable names beside the codes.
 */
#include "assets/UAmCardList.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/matphoto.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

constexpr char16_t kConditionsSql[] = uR"(select * from Am_CardListQuery where userid = :userid)";
// The column order matters: showNames reads idno, clsNo and clsName by position 0, 1 and 2.
constexpr char16_t kClassSql[] =
    uR"(select idno, clsNo, clsName from Am_FaClass where compid = :compid order by clsNo)";
constexpr char16_t kPhotoSql[] = uR"(select * from Am_FaPhoto where compid = :compid and facode = :facode)";

// The result's card number, the column the photo follows.
const char16_t kCardColumn[] = u"资产编号";
// The first columns of the result, kept in the fixed band.
constexpr int kFixedColumns = 2;

// The name of a key in an open (key, ..., name) list; empty when it is not there.
QString nameIn(db::Dataset& list, const QString& key, int nameColumn) {
    // An empty key is turned away first, otherwise it would match a row whose key cell is blank.
    if (key.isEmpty() || !list.active())
        return {};
    // The list is scanned from the top and the first match wins. Only the cell is trimmed, so the
    // caller has to pass a key without surrounding blanks.
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.cell(r, 0).toString().trimmed() == key)
            return list.cell(r, nameColumn).toString();
    return {};
}

}  // namespace

// Builds the form and its connections; the data is loaded in FormShow.
TfrmAmCardList::TfrmAmCardList(QWidget* parent)
    : forms::TfrmBase(parent),
      qryClass(this),
      qryEmployee(this),
      qryDept(this),
      qryFactory(this),
      qryResult(this),
      dstPhoto(this) {
    setObjectName(QStringLiteral("frmAmCardList"));
    setWindowTitle(QStringLiteral("卡片查询"));
    // qryResult is left out because it runs no SQL of its own: spdQueryClick fills it with the
    // procedure's result set.
    for (db::Dataset* d : {&qryMain, &qryClass, &qryEmployee, &qryDept, &qryFactory, &dstPhoto})
        d->setConnection(&dmod().dbcon);
    qryMain.setSQL(QString::fromUtf16(kConditionsSql));

    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* conditions = new QWidget(pnlClient);
    conditions->setObjectName(QStringLiteral("pnlConditions"));
    auto* grid = new QGridLayout(conditions);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 4, QStringLiteral("edt"));
    // addWithButton also hands back the button through btnBCls. The click table at the end of the
    // constructor copies these pointers, so it has to come after the editors.
    block.addWithButton<ui::DbEdit>(0, 0, QStringLiteral("资产大类"), QStringLiteral("bClsID"), false,
                                    btnBCls, QStringLiteral("btnBCls"));
    block.addWithButton<ui::DbEdit>(0, 1, QStringLiteral("资产中类"), QStringLiteral("mClsID"), false,
                                    btnMCls, QStringLiteral("btnMCls"));
    block.addWithButton<ui::DbEdit>(0, 2, QStringLiteral("资产细类"), QStringLiteral("sClsID"), false,
                                    btnSCls, QStringLiteral("btnSCls"));
    block.add<ui::DbEdit>(0, 3, QStringLiteral("资产编号"), QStringLiteral("FACode"));
    // These labels show the names behind the typed codes. They are not bound to a field; showNames
    // sets their text.
    lblBCls = new QLabel(conditions);
    lblMCls = new QLabel(conditions);
    lblSCls = new QLabel(conditions);
    block.place(1, 0, {}, lblBCls);
    block.place(1, 1, {}, lblMCls);
    block.place(1, 2, {}, lblSCls);
    block.add<ui::DbEdit>(1, 3, QStringLiteral("资产名称"), QStringLiteral("FAName"));
    Fowner = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("所属厂别"), QStringLiteral("Fowner"));
    Fuser = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("使用厂别"), QStringLiteral("Fuser"));
    block.addWithButton<ui::DbEdit>(2, 2, QStringLiteral("保管人工号"), QStringLiteral("Admin"), false,
                                    btnAdmin, QStringLiteral("btnAdmin"));
    block.addWithButton<ui::DbEdit>(2, 3, QStringLiteral("使用部门"), QStringLiteral("DeptID"), false,
                                    btnDept, QStringLiteral("btnDept"));
    lblAdmin = new QLabel(conditions);
    lblDept = new QLabel(conditions);
    block.place(3, 2, {}, lblAdmin);
    block.place(3, 3, {}, lblDept);
    Djny = block.add<ui::DbComboBox>(3, 0, QStringLiteral("登记年月"), QStringLiteral("Djny"));
    rzny = block.add<ui::DbComboBox>(3, 1, QStringLiteral("入账年月"), QStringLiteral("rzny"));
    block.addCheck(4, 0, QStringLiteral("含列管资产"), QStringLiteral("isList"));
    block.addCheck(4, 1, QStringLiteral("仅查询列管资产"), QStringLiteral("isListOnly"));
    block.addCheck(4, 2, QStringLiteral("含已减少或报废资产"), QStringLiteral("isDelete"));
    block.addCheck(4, 3, QStringLiteral("仅查询已减少或报废资产"), QStringLiteral("isDeleteOnly"));
    block.stretchEditorColumns();
    const std::pair<QLabel*, const char*> names[] = {{lblBCls, "lblBCls"},
                                                     {lblMCls, "lblMCls"},
                                                     {lblSCls, "lblSCls"},
                                                     {lblAdmin, "lblAdmin"},
                                                     {lblDept, "lblDept"}};
    for (const auto& [label, name] : names) label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(conditions);

    auto* body = new QHBoxLayout();
    gdtvResult = new ui::GridBandedTableView();
    auto* resultGrid = new ui::Grid(gdtvResult, pnlClient);
    gdtvResult->setObjectName(QStringLiteral("gdtvResult"));
    gdtvResult->setDataset(&qryResult);
    // Band 0 stays in place while the rest scrolls; spdQueryClick puts the first kFixedColumns
    // columns into it.
    gdtvResult->setBandFixed(0);
    body->addWidget(resultGrid, 1);
    cxDBImage1 = new QLabel(pnlClient);
    cxDBImage1->setObjectName(QStringLiteral("cxDBImage1"));
    cxDBImage1->setFixedSize(200, 150);
    cxDBImage1->setScaledContents(true);
    cxDBImage1->setFrameShape(QFrame::Box);
    // A QLabel has no double-click signal, so the form watches the label's events and reacts in
    // eventFilter.
    cxDBImage1->installEventFilter(this);
    body->addWidget(cxDBImage1, 0, Qt::AlignTop);
    layout->addLayout(body, 1);

    qryResult.setReadOnly(true);
    // The photo is tied to the current result row, both when the user moves to another one and
    // when a new result opens.
    qryResult.afterScroll.add([this](db::Dataset&) { showPhoto(); });
    qryResult.afterOpen.add([this](db::Dataset&) { showPhoto(); });
    connect(&dsMain, &ui::DataSource::changed, this, [this] { showNames(); });
    // One table pairs the buttons with their methods, so that the clicks share a single connection
    // and all pass through runHandler.
    const std::pair<QToolButton*, void (TfrmAmCardList::*)()> buttons[] = {
        {btnBCls, &TfrmAmCardList::bClsIDPropertiesButtonClick},
        {btnMCls, &TfrmAmCardList::mClsIDPropertiesButtonClick},
        {btnSCls, &TfrmAmCardList::sClsIDPropertiesButtonClick},
        {btnAdmin, &TfrmAmCardList::AdminPropertiesButtonClick},
        {btnDept, &TfrmAmCardList::DeptCodePropertiesButtonClick},
        {spdColWidth, &TfrmAmCardList::spdColWidthClick}};
    // The handler is copied into h because C++17 does not let a lambda capture a structured
    // binding by name.
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

// Cuts the base form down to a query screen: the conditions have their own panel, so pnlQry and
// the buttons for editing, printing and auditing records are hidden.
void TfrmAmCardList::FormCreate() {
    forms::TfrmBase::FormCreate();
    pnlQry->hide();
    for (QToolButton* b : {spdAdd, spdAddSub, spdEdit, spdDelete, spdRefresh, spdSave, spdCancel, spdClear,
                           spdPreview, spdPrint, spdExcel, spdAudit, spdAntiAudit, spdSMS, btnList})
        b->hide();
    for (QToolButton* b : {spdQuery, spdColWidth, spdQuit}) {
        b->show();
        b->setEnabled(true);
    }
}

// The lookup lists are loaded before the conditions row is opened, so the names for its codes can
// be found at once.
void TfrmAmCardList::FormShow() {
    ui::BusyCursor busy;
    lib::FillYearMonthCxDBCombo(Djny);
    lib::FillYearMonthCxDBCombo(rzny);
    dmod().OpenBizQuery(QString::fromUtf16(kClassSql), qryClass, {{QStringLiteral("compid"), dmod().CompID}});
    lib::LoadEmployees(qryEmployee);
    lib::LoadDepartments(qryDept);
    lib::LoadFactories(qryFactory);
    // The null argument stands where a grid would go: these two fields appear only in the editors.
    ui::showLookupItems(qryFactory, Fowner, nullptr, QStringLiteral("Fowner"));
    ui::showLookupItems(qryFactory, Fuser, nullptr, QStringLiteral("Fuser"));
    dmod().OpenBizQuery(QString::fromUtf16(kConditionsSql), qryMain,
                        {{QStringLiteral("userid"), dmod().UserID}});
    if (qryMain.active()) {
        // A user without stored conditions gets a new row with the four check flags at "0"; it
        // reaches the database only when it is posted. An existing row goes straight into edit
        // mode, so in both cases the conditions can be changed at once.
        if (qryMain.isEmpty()) {
            qryMain.append();
            qryMain.setValue(QStringLiteral("userid"), dmod().UserID);
            for (const char* flag : {"isList", "isListOnly", "isDelete", "isDeleteOnly"})
                qryMain.setValue(QString::fromLatin1(flag), QStringLiteral("0"));
        } else {
            qryMain.edit();
        }
    }
    forms::TfrmBase::FormShow();
    // Unlike a record form, typing may start an edit here, since the row holds nothing but search
    // settings.
    dsMain.setAutoEdit(true);
    // Called directly so that the labels are right on opening even if no change signal follows the
    // loading of the lists.
    showNames();
}

// The conditions go to the procedure through the stored row, which carries the login company.
void TfrmAmCardList::spdQueryClick() {
    if (!qryMain.active())
        return;
    ui::BusyCursor busy;
    // The procedure receives only the user number, so conditions still in the editors would be
    // missed unless they are posted first. qryMainAfterPost then returns the row to edit mode.
    if (qryMain.editing())
        qryMain.post();
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PAm_CardList"));
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
    proc.open();
    // A procedure that returns no result set gives an empty one, which replaces the rows of the
    // previous search.
    qryResult.openResult(proc.results().empty() ? db::ResultSet{} : proc.takeResult());
    // The procedure decides which columns exist, so those of the last result are dropped and new
    // ones made from the fields.
    gdtvResult->clearColumns();
    gdtvResult->createColumnsFromFields();
    // Two bands without captions: one fixed, one scrolling.
    gdtvResult->bands = QStringList{QString(), QString()};
    for (int i = 0; i < gdtvResult->columnCount(); ++i) {
        ui::GridColumn& column = gdtvResult->column(i);
        // With kFixedColumns at 2, columns 0 and 1 go to band 0 and column 2 onwards to band 1.
        column.band = i < kFixedColumns ? 0 : 1;
        column.readOnly = true;
    }
    gdtvResult->applyColumns();
    // Stored widths can be applied only now, once the columns exist and have their bands.
    dmod().ReadBandedColWidths(*gdtvResult, windowTitle());
    showPhoto();
}

// The row is the user's own settings: no company, user or time stamps of the base form, only the
// company the procedure reads the cards of.
void TfrmAmCardList::qryMainBeforePost() {
    // The base handler is deliberately not called. The company is written on each post, so a row
    // saved under another login company is brought up to date before the procedure reads it.
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
}

// Posting ends the edit, so it is started again to let the user refine the conditions for the next
// search.
void TfrmAmCardList::qryMainAfterPost() {
    forms::TfrmBase::qryMainAfterPost();
    qryMain.edit();
}

void TfrmAmCardList::qryMainAfterCancel() {
    forms::TfrmBase::qryMainAfterCancel();
    // Cancelling a first, unsaved row can leave the dataset empty, and then there is no row to
    // edit.
    if (!qryMain.isEmpty())
        qryMain.edit();
}

void TfrmAmCardList::spdColWidthClick() {
    dmod().SaveBandedColWidths(*gdtvResult, windowTitle());
}

void TfrmAmCardList::bClsIDPropertiesButtonClick() {
    if (qryMain.active())
        lib::PickAssetClass(qryMain, QStringLiteral("bClsID"), QString(), QString());
}

void TfrmAmCardList::mClsIDPropertiesButtonClick() {
    // The chosen main class goes along as the parent; the main class picker above passes none.
    if (qryMain.active())
        lib::PickAssetClass(qryMain, QStringLiteral("mClsID"), text(qryMain, "bClsID"), QString());
}

void TfrmAmCardList::sClsIDPropertiesButtonClick() {
    // Here the parent is the middle class, handed over in the last argument instead of the third.
    if (qryMain.active())
        lib::PickAssetClass(qryMain, QStringLiteral("sClsID"), QString(), text(qryMain, "mClsID"));
}

void TfrmAmCardList::AdminPropertiesButtonClick() {
    if (qryMain.active())
        lib::PickEmployee(qryMain, QStringLiteral("Admin"));
}

void TfrmAmCardList::DeptCodePropertiesButtonClick() {
    if (qryMain.active())
        lib::PickDepartment(qryMain, QStringLiteral("DeptID"), dmod().CompID);
}

// Gives the card number of the current result row, or an empty string when there is no result, no
// row or no such column. The column is looked up by name because the procedure determines the
// fields.
QString TfrmAmCardList::currentCard() {
    if (!qryResult.active() || qryResult.isEmpty())
        return {};
    const db::Field card = qryResult.findField(QString::fromUtf16(kCardColumn));
    return card.isValid() ? card.value().toString().trimmed() : QString();
}

void TfrmAmCardList::showPhoto() {
    const QString card = currentCard();
    // Without a card the old picture must go as well, or it would seem to belong to the new
    // result.
    if (card.isEmpty()) {
        dstPhoto.close();
        cxDBImage1->clear();
        return;
    }
    // The photo is looked up by company and card number together, as the card number alone is not
    // what the query relies on.
    dmod().OpenBizQuery(QString::fromUtf16(kPhotoSql), dstPhoto,
                        {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("facode"), card}});
    lib::ShowPhotoColumn(*cxDBImage1, dstPhoto);
}

// Loads the photo afresh by card number for the large view instead of enlarging the small one;
// without a current card no dialog opens.
void TfrmAmCardList::cxDBImage1DblClick() {
    const QString card = currentCard();
    if (card.isEmpty())
        return;
    lib::TfrmDmShowBigPhoto dialog(this);
    lib::LoadAssetPhoto(dialog, card);
    ui::runModal(dialog);
}

bool TfrmAmCardList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxDBImage1 && event->type() == QEvent::MouseButtonDblClick) {
        forms::runHandler([this] { cxDBImage1DblClick(); });
        // Returning true ends the handling of the double click; other events go on to the base
        // form.
        return true;
    }
    return forms::TfrmBase::eventFilter(watched, event);
}

void TfrmAmCardList::showNames() {
    // With no conditions row the keys are all empty, so the labels are cleared instead of keeping
    // old names.
    const bool open = qryMain.active() && !qryMain.isEmpty();
    const auto key = [this, open](const char* field) { return open ? text(qryMain, field) : QString(); };
    // Joins class number and name: an id whose row holds "0102" and "Pumps" gives "0102 Pumps". An
    // unknown id, or one without a number, gives an empty label and not a lone blank.
    const auto className = [this](const QString& id) {
        const QString number = nameIn(qryClass, id, 1);
        return number.isEmpty() ? QString() : number + QLatin1Char(' ') + nameIn(qryClass, id, 2);
    };
    lblBCls->setText(className(key("bClsID")));
    lblMCls->setText(className(key("mClsID")));
    lblSCls->setText(className(key("sClsID")));
    lblAdmin->setText(nameIn(qryEmployee, key("Admin"), 1));
    lblDept->setText(nameIn(qryDept, key("DeptID"), 1));
}

}  // namespace torva::assets
