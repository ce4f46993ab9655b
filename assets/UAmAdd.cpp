/*
 * Maintains asset cards (Am_Card) with a filter row, a list and an editor panel on the current
 * card, plus a variant for cards saved with isList 1. FormShow loads the lookup sets and the
 * numbering setting; spdQueryClick opens qryMain, which the editors, the photo dataset and the
 * audit button follow. The pick buttons act only while the record is being edited, and the
 * before-post handlers fill in the registration date, the list flag and the photo's key. A filled
 * WriteDate marks a card as posted: it can no longer be edited, and the audit button opens it in
 * another mode. Refusals are thrown as RefusedError.
 */
#include "assets/UAmAdd.h"

#include "assets/UAmFaCard.h"
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

// %1 the filters, each bound.
constexpr char16_t kListSql[] =
    uR"(select * from Am_Card where compid = :compid and isList = :islist%1 order by FACode)";
constexpr char16_t kPhotoSql[] = uR"(select * from Am_FaPhoto where compid = :compid and facode = :facode)";
// coalesce turns a null supplier into empty text, so the single test drops null and empty names
// alike.
constexpr char16_t kSupplierSql[] =
    uR"(select distinct Product from Am_Card where coalesce(Product,'') <> '')";
constexpr char16_t kStateSql[] =
    uR"(select code, codename from pub_BaseData where ctype = '资产使用状态设置')";
constexpr char16_t kChangeSql[] =
    uR"(select code, codename from pub_BaseData where ctype = '资产变动方式设置')";
constexpr char16_t kSpecSql[] =
    uR"(select code, codename from pub_BaseData where ctype = '资产规格型号设置')";
// The column order matters: FormShow reads id, number and name by position as cells 0, 1 and 2.
constexpr char16_t kClassSql[] = uR"(select idno, clsNo, clsName from Am_FaClass where compid = :compid)";
// Issue, transfer, stock-take and disposal records naming the card.
constexpr char16_t kCardRecordsSql[] =
    uR"(select (select count(*) from Am_Dispatcher where compid = :compid and FaCode = :facode)
  + (select count(*) from Am_TransferMx l join Am_TransferZd h on h.djbh = l.djbh
     where h.compid = :compid and l.FaCode = :facode)
  + (select count(*) from Am_CheckMx l join Am_CheckZd h on h.djbh = l.djbh
     where h.compid = :compid and l.FaCode = :facode)
  + (select count(*) from Am_Reduce where compid = :compid and FaCode = :facode))";

const char16_t kPostedNoEdit[] = u"该资产已经入账，不能再修改！";
const char16_t kHasRecords[] = u"该资产已经有业务记录，不能删除！";
const char16_t kNoRenumber[] = u"修改数据时不能重新生成资产编号！";
const char16_t kTypedNumbers[] = u"系统设定资产编号由用户自行手工输入，不能由系统自动生成！";

QString msg(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace

TfrmAmAdd::TfrmAmAdd(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      dstPhoto(this),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryState(this),
      qryChange(this),
      qrySpec(this),
      qryClass(this) {
    setObjectName(QStringLiteral("frmAmAdd"));
    setWindowTitle(QStringLiteral("资产新增"));

    // Relies on the base class having given pnlQry a QHBoxLayout. The cast is unchecked, so
    // another layout type there would make the insertions below undefined.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbFactory = new QComboBox(pnlQry);
    cbFactory->setObjectName(QStringLiteral("cbFactory"));
    edtCode = new QLineEdit(pnlQry);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtName = new QLineEdit(pnlQry);
    edtName->setObjectName(QStringLiteral("edtName"));
    chkNoReduced = new QCheckBox(QStringLiteral("不显示已经减少或报废资产  "), pnlQry);
    chkNoReduced->setObjectName(QStringLiteral("chkNoReduced"));
    // Counting up from 0 puts the filters in the order of the list, ahead of whatever the base
    // class has already placed in the row.
    int at = 0;
    for (QWidget* w :
         {static_cast<QWidget*>(new QLabel(QStringLiteral("厂别"), pnlQry)), static_cast<QWidget*>(cbFactory),
          static_cast<QWidget*>(new QLabel(QStringLiteral("资产编号"), pnlQry)),
          static_cast<QWidget*>(edtCode),
          static_cast<QWidget*>(new QLabel(QStringLiteral("资产名称"), pnlQry)),
          static_cast<QWidget*>(edtName), static_cast<QWidget*>(chkNoReduced)})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"资产编号", u"FACode", 100},
                      {u"资产名称", u"FAName", 140},
                      {u"所属厂别", u"Fowner", 70},
                      {u"使用厂别", u"Fuser", 70},
                      {u"资产大类", u"bClsID", 110},
                      {u"资产中类", u"mClsID", 110},
                      {u"资产细类", u"sClsID", 110},
                      {u"规格型号", u"SpecificationMode", 80},
                      {u"保管人", u"Admin", 70},
                      {u"存放地点", u"Flocation", 90},
                      {u"资产单价(RMB:元)", u"FAValue", 90},
                      {u"使用状态", u"FAStateCode", 70},
                      {u"登记日期", u"RecDate", 90},
                      {u"入账日期", u"WriteDate", 90}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    // The last argument is the prefix of the editors' object names: the editor of FACode is found
    // as dbedtFACode. FormShow and spdAddClick look editors up by these names, so a changed prefix
    // or field name has to be changed there too.
    ui::EditorGrid card(grid, &dsMain, 3, QStringLiteral("dbedt"));
    card.add<ui::DbEdit>(0, 0, QStringLiteral("资产编号"), QStringLiteral("FACode"), true)->keyField = true;
    card.add<ui::DbEdit>(0, 1, QStringLiteral("资产名称"), QStringLiteral("FAName"), true);
    btnCreateFAIdNo = new QPushButton(QStringLiteral("生成资产编号"), editors);
    btnCreateFAIdNo->setObjectName(QStringLiteral("btnCreateFAIdNo"));
    // Row 0 holds just two editors, so the button is put straight into the grid in the free place.
    // The picture button in row 6 is placed the same way.
    grid->addWidget(btnCreateFAIdNo, 0, 4);
    card.add<ui::DbLookupCombo>(1, 0, QStringLiteral("所属厂别"), QStringLiteral("Fowner"));
    card.add<ui::DbLookupCombo>(1, 1, QStringLiteral("使用厂别"), QStringLiteral("Fuser"));
    card.addWithButton<ui::DbEdit>(1, 2, QStringLiteral("使用部门"), QStringLiteral("DeptCode"), false,
                                   btnDept, QStringLiteral("btnDept"));
    card.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("资产大类"), QStringLiteral("bClsID"), false, btnBCls,
                                   QStringLiteral("btnBCls"));
    card.addWithButton<ui::DbEdit>(2, 1, QStringLiteral("资产中类"), QStringLiteral("mClsID"), false, btnMCls,
                                   QStringLiteral("btnMCls"));
    card.addWithButton<ui::DbEdit>(2, 2, QStringLiteral("资产细类"), QStringLiteral("sClsID"), false, btnSCls,
                                   QStringLiteral("btnSCls"));
    card.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("规格型号"), QStringLiteral("SpecificationMode"),
                                   false, btnSpec, QStringLiteral("btnSpec"));
    card.addWithButton<ui::DbEdit>(3, 1, QStringLiteral("保管人"), QStringLiteral("Admin"), false, btnAdmin,
                                   QStringLiteral("btnAdmin"));
    card.add<ui::DbEdit>(3, 2, QStringLiteral("存放地点"), QStringLiteral("Flocation"));
    card.add<ui::DbEdit>(4, 0, QStringLiteral("资产单价(RMB:元)"), QStringLiteral("FAValue"));
    card.addWithButton<ui::DbEdit>(4, 1, QStringLiteral("使用状态"), QStringLiteral("FAStateCode"), false,
                                   btnState, QStringLiteral("btnState"));
    card.addWithButton<ui::DbEdit>(4, 2, QStringLiteral("变动方式"), QStringLiteral("FAVariCode"), false,
                                   btnChange, QStringLiteral("btnChange"));
    // Editable because the list, filled in FormShow, holds the suppliers already used on cards; a
    // new supplier has to be typed in.
    card.add<ui::DbComboBox>(5, 0, QStringLiteral("供应商"), QStringLiteral("Product"))->setEditable(true);
    card.add<ui::DbEdit>(5, 1, QStringLiteral("车辆自编号"), QStringLiteral("CarNO"));
    card.add<ui::DbEdit>(5, 2, QStringLiteral("用途"), QStringLiteral("FUseFor"));
    // Not typed by the user: qryMainBeforePost stamps the registration date when a new card is
    // saved.
    card.add<ui::DbDateEdit>(6, 0, QStringLiteral("登记日期"), QStringLiteral("RecDate"))->keepReadOnly =
        true;
    card.add<ui::DbDateEdit>(6, 1, QStringLiteral("入账日期"), QStringLiteral("WriteDate"))->keepReadOnly =
        true;
    auto* photo = new QPushButton(QStringLiteral("资产图片"), editors);
    photo->setObjectName(QStringLiteral("cxDBImage1"));
    grid->addWidget(photo, 6, 4);
    card.add<ui::DbEdit>(7, 0, QStringLiteral("备注信息"), QStringLiteral("Remark"), false, 3);
    card.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();

    // Handlers such as btnCreateFAIdNoClick refuse by throwing, and an exception must not pass
    // through Qt's signal delivery. A click therefore goes through runHandler. The member pointer
    // is captured by value, since the lambda outlives this call.
    const auto wire = [this](QAbstractButton* button, void (TfrmAmAdd::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { forms::runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Has to follow the building of the panel: the pick buttons come from the addWithButton calls
    // above, and connecting a null button would have no effect.
    wire(btnCreateFAIdNo, &TfrmAmAdd::btnCreateFAIdNoClick);
    wire(btnBCls, &TfrmAmAdd::bClsIDPropertiesButtonClick);
    wire(btnMCls, &TfrmAmAdd::mClsIDPropertiesButtonClick);
    wire(btnSCls, &TfrmAmAdd::sClsIDPropertiesButtonClick);
    wire(btnSpec, &TfrmAmAdd::SpecificationModePropertiesButtonClick);
    wire(btnAdmin, &TfrmAmAdd::AdminPropertiesButtonClick);
    wire(btnState, &TfrmAmAdd::FAStateCodePropertiesButtonClick);
    wire(btnChange, &TfrmAmAdd::FAVariCodePropertiesButtonClick);
    wire(btnDept, &TfrmAmAdd::DeptCodePropertiesButtonClick);
    wire(photo, &TfrmAmAdd::cxDBImage1DblClick);

    spdAudit->setProperty("Tag", 0);
    spdAudit->setText(QStringLiteral("入账"));
    // Takes the connection from the global data module, so core::dm must exist before this screen
    // is constructed.
    for (db::Dataset* d :
         {&dstPhoto, &qryFactory, &qryDept, &qryEmployee, &qryState, &qryChange, &qrySpec, &qryClass})
        d->setConnection(&core::dm->dbcon);
    dstPhoto.setSQL(msg(kPhotoSql));
    // Pairs the two parameters of kPhotoSql with fields of the current card, so the photo query
    // takes its company and asset number from the row qryMain stands on.
    dstPhoto.setMaster(&qryMain, {{QStringLiteral("compid"), QStringLiteral("compid")},
                                  {QStringLiteral("facode"), QStringLiteral("FACode")}});
    dstPhoto.beforePost.add([this](db::Dataset&) { dstPhotoBeforePost(); });
    // Moving to another card can change between posted and unposted, so the audit button's caption
    // is worked out again after each scroll.
    qryMain.afterScroll.add([this](db::Dataset&) { WriteDatePropertiesChange(); });
}

void TfrmAmAdd::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    ui::BusyCursor busy;
    lib::LoadFactories(qryFactory);
    lib::LoadDepartments(qryDept);
    lib::LoadEmployees(qryEmployee);
    // The supplier editor is fetched by its object name, which the constructor made from the
    // prefix dbedt and the field Product.
    lib::FillCxDBComboFromSQL(msg(kSupplierSql), findChild<QWidget*>(QStringLiteral("dbedtProduct")));
    core::dm->OpenBizQuery(msg(kStateSql), qryState);
    core::dm->OpenBizQuery(msg(kChangeSql), qryChange);
    core::dm->OpenBizQuery(msg(kSpecSql), qrySpec);
    core::dm->OpenBizQuery(msg(kClassSql), qryClass, {{QStringLiteral("compid"), core::dm->CompID}});
    // The two plant fields are edited in lookup combos, so both the combo and the list column get
    // the factory names. The calls after the loop pass nullptr for the combo, because those fields
    // have a plain editor with a pick button and just the list column needs the names.
    for (const char* field : {"Fowner", "Fuser"})
        if (auto* combo = findChild<ui::DbLookupCombo*>(QStringLiteral("dbedt") + QLatin1String(field)))
            ui::showLookupItems(qryFactory, combo, gdtv, QString::fromLatin1(field));
    ui::showLookupItems(qryEmployee, nullptr, gdtv, QStringLiteral("Admin"));
    ui::showLookupItems(qryState, nullptr, gdtv, QStringLiteral("FAStateCode"));
    ui::showLookupItems(qrySpec, nullptr, gdtv, QStringLiteral("SpecificationMode"));
    // The class columns hold the class ids; the list shows each class's number and name.
    std::vector<std::pair<QVariant, QString>> classes;
    // Testing active() in the loop condition leaves the class list empty if the query did not
    // open. A row with id 7, number 01 and name Vehicles becomes the pair 7 and "01 Vehicles".
    for (int r = 0; qryClass.active() && r < qryClass.recordCount(); ++r)
        classes.emplace_back(qryClass.cell(r, 0), qryClass.cell(r, 1).toString().trimmed() +
                                                      QLatin1Char(' ') +
                                                      qryClass.cell(r, 2).toString().trimmed());
    for (const char* field : {"bClsID", "mClsID", "sClsID"}) {
        // The three fields must be among the columns added in the constructor, because the column
        // index is used here without a check.
        ui::GridColumn& column = gdtv->column(gdtv->columnOfField(QString::fromLatin1(field)));
        column.editor = ui::EditorKind::LookupCombo;
        column.lookupItems = classes;
    }
    // The column objects were changed in place, so the view is told once, after the last change.
    gdtv->applyColumns();
    cbFactory->clear();
    // The blank first entry stands for all plants: spdQueryClick adds no plant condition for it.
    cbFactory->addItem(QString());
    // The code has to come first in the entry, because spdQueryClick cuts it back out of the text
    // by position.
    for (int r = 0; qryFactory.active() && r < qryFactory.recordCount(); ++r)
        cbFactory->addItem(qryFactory.cell(r, 0).toString().trimmed() + QLatin1Char(' ') +
                           qryFactory.cell(r, 1).toString());
    // Read here and kept: spdAddClick and btnCreateFAIdNoClick both go by this value, so a changed
    // setting takes effect when FormShow runs again.
    autoNumber = lib::ReadParmBool(QStringLiteral("AM_ZCBH_BHGS"));
}

// A filled name filter lists every card whose name holds it: the number filter is then set aside.
void TfrmAmAdd::spdQueryClick() {
    ui::BusyCursor busy;
    db::Params p{{QStringLiteral("compid"), core::dm->CompID}, {QStringLiteral("islist"), listFlag()}};
    // The condition text and the parameters grow together. A placeholder added to filters needs
    // its own p.set, and a skipped filter adds neither. With plant 01 and number A100, the text
    // becomes " and Fowner = :fowner and FACode = :facode".
    QString filters;
    // The first two characters are the plant code: "01 North" gives 01. This holds for
    // two-character codes, the same length that btnCreateFAIdNoClick declares for @factid.
    const QString plant = cbFactory->currentText().trimmed().left(2);
    if (!plant.isEmpty()) {
        filters += QStringLiteral(" and Fowner = :fowner");
        p.set(QStringLiteral("fowner"), plant);
    }
    const QString name = edtName->text().trimmed();
    const QString code = edtCode->text().trimmed();
    if (!name.isEmpty()) {
        filters += QStringLiteral(" and FAName like :faname");
        // The percent signs make it a search for part of the name: pump becomes %pump% and also
        // finds "water pump 2". The wildcards belong in the bound value, since a placeholder
        // inside quotes would not be bound.
        p.set(QStringLiteral("faname"), QString(QLatin1Char('%') + name + QLatin1Char('%')));
    } else if (!code.isEmpty()) {
        filters += QStringLiteral(" and FACode = :facode");
        p.set(QStringLiteral("facode"), code);
    }
    if (chkNoReduced->isChecked())
        filters += QStringLiteral(" and DeleteFlag = '0'");
    // arg() puts the collected conditions at %1, between the fixed conditions and the order by.
    // Empty filters leave the plain list of the company.
    core::dm->OpenBizQuery(msg(kListSql).arg(filters), qryMain, p);
    // Column widths go by the window title, so TfrmAmList, which sets its own title, is looked up
    // separately. Changing a title changes which widths are found.
    core::dm->ReadColWidths(*gdtv, windowTitle());
    if (!qryMain.active())
        return;
    // Opened again so that the photo belongs to the current card of the new result and not to the
    // previous list.
    dstPhoto.close();
    dstPhoto.open();
    SetBrowseButtons();
    // With automatic editing off, typing into an editor does not start a change. Editing has to
    // begin at spdEditClick, where posted cards are refused.
    dsMain.setAutoEdit(false);
    // Called directly too, because an empty result may have no row to scroll to; the caption then
    // goes back to 入账.
    WriteDatePropertiesChange();
}

void TfrmAmAdd::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // Runs after the base call so that this setting has the last word. With automatic numbering
    // the number comes from btnCreateFAIdNoClick and is not typed; otherwise the field is open for
    // typing.
    if (auto* number = findChild<ui::DbEdit*>(QStringLiteral("dbedtFACode")))
        number->setReadOnly(autoNumber);
}

void TfrmAmAdd::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Null and blank both count as not posted. The test stands before the base call, so a refused
    // card does not enter the edit state.
    const QVariant written = qryMain.value(QStringLiteral("WriteDate"));
    if (!written.isNull() && !written.toString().trimmed().isEmpty())
        throw db::RefusedError(msg(kPostedNoEdit));
    forms::TfrmBaseGrid::spdEditClick();
}

// A card that has been depreciated, or that documents name, keeps its history: it is not deleted.
void TfrmAmAdd::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Tested first because it needs no query. A null count reads as 0 and lets the deletion go on
    // to the next test.
    if (qryMain.value(QStringLiteral("DeprMothes")).toInt() > 0)
        throw db::RefusedError(msg(kHasRecords));
    const db::Params card{
        {QStringLiteral("compid"), core::dm->CompID},
        {QStringLiteral("facode"), qryMain.value(QStringLiteral("FACode")).toString().trimmed()}};
    // One query returns the sum of four counts, so a single record in one of them is enough: 0 + 1
    // + 0 + 0 refuses the deletion. The transfer and stock-take lines are joined to their headers
    // by djbh, since the company is tested on the header.
    if (core::dm->dbcon.scalar(msg(kCardRecordsSql), card).toLongLong() > 0)
        throw db::RefusedError(msg(kHasRecords));
    forms::TfrmBaseGrid::spdDeleteClick();
}

void TfrmAmAdd::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    // Stamped on insert alone, so a later edit keeps the first registration date. The value is the
    // workstation's date at midnight.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("RecDate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TfrmAmList::qryMainBeforePost() {
    // Set on edits as well as inserts, before the inherited work, so a card saved from this screen
    // is stored with isList 1.
    qryMain.setValue(QStringLiteral("isList"), QStringLiteral("1"));
    TfrmAmAdd::qryMainBeforePost();
}

void TfrmAmAdd::dstPhotoBeforePost() {
    // A photo that already exists keeps its key; the two fields are filled for a new record alone.
    // The number is read from the card at the moment of saving, so the card needs its FACode
    // before its photo is posted.
    if (dstPhoto.state() != db::Dataset::State::Insert)
        return;
    dstPhoto.setValue(QStringLiteral("compid"), core::dm->CompID);
    dstPhoto.setValue(QStringLiteral("facode"), qryMain.value(QStringLiteral("FACode")));
}

void TfrmAmAdd::btnCreateFAIdNoClick() {
    // The order of the tests decides the answer: an existing card being edited is refused with a
    // message, a card merely being viewed does nothing, and a new card goes on to the test of the
    // numbering setting.
    if (qryMain.state() == db::Dataset::State::Edit)
        throw db::RefusedError(msg(kNoRenumber));
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    if (!autoNumber)
        throw db::RefusedError(msg(kTypedNumbers));
    db::StoredProc proc(core::dm->dbcon, QStringLiteral("PAm_CreateFaNumber"));
    // Reads the card's values as they stand in the unsaved record, trimmed, with null as empty
    // text. Owning plant, large class and middle class are what the procedure gets from the card,
    // so they should be chosen before the button is pressed.
    const auto text = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, core::dm->CompID);
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, text("Fowner"));
    proc.addParam(QStringLiteral("@bClsID"), db::ParamType::Text, 20, db::ParamDir::Input, text("bClsID"));
    proc.addParam(QStringLiteral("@mClsID"), db::ParamType::Text, 20, db::ParamDir::Input, text("mClsID"));
    proc.open();
    // The number is the first column of the first row returned. Both levels are tested before
    // front() is used, and without a row the card keeps the FACode it had.
    if (!proc.results().empty() && !proc.results().front().rows.empty())
        qryMain.setValue(QStringLiteral("FACode"), proc.results().front().rows.front().at(0));
}

// The large class is the top level, so neither parent argument is filled. Outside editing the
// button does nothing, because the pick writes into the current record.
void TfrmAmAdd::bClsIDPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickAssetClass(qryMain, QStringLiteral("bClsID"), QString(), QString());
}

// The card's large class is handed over as the parent in the third argument; it is empty text if
// none has been chosen yet.
void TfrmAmAdd::mClsIDPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickAssetClass(qryMain, QStringLiteral("mClsID"),
                            qryMain.value(QStringLiteral("bClsID")).toString().trimmed(), QString());
}

// Here the parent is the middle class, and it goes into the fourth argument while the third stays
// empty. The two positions stand for different class levels and must not be swapped.
void TfrmAmAdd::sClsIDPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickAssetClass(qryMain, QStringLiteral("sClsID"), QString(),
                            qryMain.value(QStringLiteral("mClsID")).toString().trimmed());
}

void TfrmAmAdd::SpecificationModePropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickAssetSpec(qryMain, QStringLiteral("SpecificationMode"));
}

void TfrmAmAdd::AdminPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickEmployee(qryMain, QStringLiteral("Admin"));
}

void TfrmAmAdd::FAStateCodePropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickAssetState(qryMain, QStringLiteral("FAStateCode"));
}

void TfrmAmAdd::FAVariCodePropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickAssetChangeMode(qryMain, QStringLiteral("FAVariCode"));
}

void TfrmAmAdd::DeptCodePropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickDepartment(qryMain, QStringLiteral("DeptCode"), core::dm->CompID);
}

void TfrmAmAdd::cxDBImage1DblClick() {
    // Looking at the picture needs a current card but not the edit state, unlike the pick buttons.
    // The photo is loaded before the dialog runs, since runModal returns when it is closed.
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::TfrmDmShowBigPhoto dialog(this);
    lib::LoadAssetPhoto(dialog, qryMain.value(QStringLiteral("FACode")).toString());
    ui::runModal(dialog);
}

// The audit button reads 卡片 on a posted card and 入账 otherwise.
void TfrmAmAdd::WriteDatePropertiesChange() {
    // Null and blank dates both read as not posted. spdEditClick and spdAuditClick make the same
    // distinction, so a change to what counts as posted has to be made in all three places.
    const bool posted = qryMain.active() && !qryMain.isEmpty() &&
                        !qryMain.value(QStringLiteral("WriteDate")).toString().trimmed().isEmpty();
    spdAudit->setText(posted ? QStringLiteral("卡片") : QStringLiteral("入账"));
}

void TfrmAmAdd::spdAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    TfrmAmFaCard card(this);
    card.faCode = qryMain.value(QStringLiteral("FACode")).toString().trimmed();
    // The mode agrees with the button's caption: an empty WriteDate gives mode 1 under 入账, and a
    // filled one gives mode 2 under 卡片. Number and mode are set before the dialog is run.
    card.mode = qryMain.value(QStringLiteral("WriteDate")).toString().trimmed().isEmpty()
                    ? QStringLiteral("1")
                    : QStringLiteral("2");
    ui::runModal(card);
}

// The inherited constructor has already built and wired the whole screen; just the object name and
// the title differ, and the title also selects the stored column widths.
TfrmAmList::TfrmAmList(QWidget* parent) : TfrmAmAdd(parent) {
    setObjectName(QStringLiteral("frmAmList"));
    setWindowTitle(QStringLiteral("列管资产"));
}

void TfrmAmList::FormShow() {
    TfrmAmAdd::FormShow();
    // Hidden after the inherited FormShow, so that nothing done there can bring the two buttons
    // back. The caption of spdAudit goes on being updated unseen.
    spdAudit->setVisible(false);
    spdAntiAudit->setVisible(false);
}

}  // namespace torva::assets
