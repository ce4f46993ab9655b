/*
 * Edits one contact at a time on bound pages and keeps the grid of that contact's relatives in
 * step with it. The constructor lays out the pages, ties their editors to dsMain, links
 * qryContactA to qryMain through CtNo and registers the dataset handlers that carry the rules.
 * Leaving, closing or saving a contact goes through postRelative, so a half-entered relative is
 * written first, while cancelling drops it. A contact being inserted has an open but empty list of
 * relatives and takes none until it is saved.
 */
#include "sales/UCrmContacter.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "sales/UCRMcust.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// The :CtNo parameter comes from the current contact through the master link, or is set to null by
// showNoRelatives, which matches no row.
constexpr char16_t kRelativesSql[] = uR"(select * from CRM_ContactA where CtNo = :CtNo order by id)";

const char16_t kSaveContactFirst[] = u"请先保存主表数据!";

QWidget* addPage(QTabWidget* tabs, const QString& name, const QString& caption) {
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

// Pushes the rows of an edit block to the top of its page.
void closeBlock(ui::EditorGrid& block) {
    // Rows count from 0, so a block of n rows gets its stretch on row n, an empty one that takes
    // the spare height. Call this after the last editor of the block has been added.
    block.grid()->setRowStretch(block.grid()->rowCount(), 1);
}

}  // namespace

TfrmCrmContacter::TfrmCrmContacter(QWidget* parent) : forms::TfrmBaseGrid(parent), qryContactA(this) {
    setObjectName(QStringLiteral("frmCrmContacter"));
    setWindowTitle(QStringLiteral("联系人管理"));

    gdtv->addColumns({{u"编号", u"CtNo", 80},
                      {u"姓名", u"name", 70},
                      {u"性别", u"sex", 40},
                      {u"出生日期", u"birthday", 80},
                      {u"籍贯", u"homeold", 90},
                      {u"手机", u"phone", 100},
                      {u"电话", u"tel", 100},
                      {u"客户名称", u"CustName", 200},
                      {u"职务", u"duty", 80}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pgcContact = new QTabWidget(pnlMain);
    pgcContact->setObjectName(QStringLiteral("pgcContact"));
    panel->addWidget(pgcContact);

    tsBase = addPage(pgcContact, QStringLiteral("tsBase"), QStringLiteral("基本信息"));
    ui::EditorGrid base = crmEditorBlock(tsBase, dsMain);
    dbedtCtNo = base.add<ui::DbEdit>(0, 0, QStringLiteral("编号"), QStringLiteral("CtNo"));
    dbedtCtNo->keyField = true;
    dbedtName = base.add<ui::DbEdit>(0, 1, QStringLiteral("姓名"), QStringLiteral("name"));
    dbcbbSex = base.add<ui::DbComboBox>(1, 0, QStringLiteral("性别"), QStringLiteral("sex"));
    dbdtBirthday = base.add<ui::DbDateEdit>(1, 1, QStringLiteral("出生日期"), QStringLiteral("birthday"));
    dbedtCardNO = base.add<ui::DbEdit>(2, 0, QStringLiteral("身份证号"), QStringLiteral("CardNO"));
    dbcbbFolk = base.add<ui::DbComboBox>(2, 1, QStringLiteral("民族"), QStringLiteral("folk"));
    dbedtHomeold = base.add<ui::DbEdit>(3, 0, QStringLiteral("籍贯"), QStringLiteral("homeold"));
    dbedtSchool = base.add<ui::DbEdit>(3, 1, QStringLiteral("毕业学校"), QStringLiteral("School"));
    dbcbbPolitics = base.add<ui::DbComboBox>(4, 0, QStringLiteral("政治面貌"), QStringLiteral("Politics"));
    dbcbbBelief = base.add<ui::DbComboBox>(4, 1, QStringLiteral("宗教信仰"), QStringLiteral("belief"));
    dbcbbMarriage = base.add<ui::DbComboBox>(5, 0, QStringLiteral("婚否"), QStringLiteral("marriage"));
    closeBlock(base);
    dbcbbSex->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    // The list offers a single entry, so the box is editable to let other values be typed.
    dbcbbFolk->setEditable(true);
    dbcbbFolk->addItems({QStringLiteral("汉")});
    dbcbbPolitics->addItems(
        {QString(), QStringLiteral("党员"), QStringLiteral("民众"), QStringLiteral("其他")});
    dbcbbBelief->addItems({QString(), QStringLiteral("无"), QStringLiteral("佛教"),
                           QStringLiteral("伊斯兰教"), QStringLiteral("其他")});
    dbcbbMarriage->addItems({QString(), QStringLiteral("是"), QStringLiteral("否")});
    dbdtBirthday->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));

    tsLink = addPage(pgcContact, QStringLiteral("tsLink"), QStringLiteral("联系信息"));
    ui::EditorGrid link = crmEditorBlock(tsLink, dsMain);
    dbedtPhone = link.add<ui::DbEdit>(0, 0, QStringLiteral("手机"), QStringLiteral("phone"));
    dbedtTel = link.add<ui::DbEdit>(0, 1, QStringLiteral("电话"), QStringLiteral("tel"));
    dbedtFax = link.add<ui::DbEdit>(1, 0, QStringLiteral("传真"), QStringLiteral("fax"));
    dbedtQQ = link.add<ui::DbEdit>(1, 1, QStringLiteral("QQ"), QStringLiteral("QQ"));
    dbedtMsn = link.add<ui::DbEdit>(2, 0, QStringLiteral("MSN"), QStringLiteral("msn"));
    dbedtEmail = link.add<ui::DbEdit>(2, 1, QStringLiteral("EMAIL"), QStringLiteral("EMAIL"));
    dbedtZipcode = link.add<ui::DbEdit>(3, 0, QStringLiteral("邮编"), QStringLiteral("zipcode"));
    dbedtAddr = link.add<ui::DbEdit>(4, 0, QStringLiteral("地址"), QStringLiteral("addr"), false, 2);
    closeBlock(link);

    tsWork = addPage(pgcContact, QStringLiteral("tsWork"), QStringLiteral("工作信息"));
    ui::EditorGrid work = crmEditorBlock(tsWork, dsMain);
    dbedtCustID = work.add<ui::DbEdit>(0, 0, QStringLiteral("客户编号"), QStringLiteral("CustID"));
    dbedtCustName =
        work.add<ui::DbEdit>(1, 0, QStringLiteral("客户名称"), QStringLiteral("CustName"), false, 2);
    dbedtDuty = work.add<ui::DbEdit>(2, 0, QStringLiteral("职务"), QStringLiteral("duty"));
    closeBlock(work);

    tsOther = addPage(pgcContact, QStringLiteral("tsOther"), QStringLiteral("其他"));
    ui::EditorGrid other = crmEditorBlock(tsOther, dsMain);
    dbedtLike = other.add<ui::DbEdit>(0, 0, QStringLiteral("爱好"), QStringLiteral("likes"), false, 2);
    dbedtSpecial = other.add<ui::DbEdit>(1, 0, QStringLiteral("特长"), QStringLiteral("special"), false, 2);
    dbedtHealth = other.add<ui::DbEdit>(2, 0, QStringLiteral("健康状况"), QStringLiteral("health"), false, 2);
    closeBlock(other);

    tsRelation = addPage(pgcContact, QStringLiteral("tsRelation"), QStringLiteral("关系人"));
    auto* page = new QVBoxLayout(tsRelation);
    page->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(tsRelation);
    gdtvContactA = grid->view();
    gdtvContactA->setObjectName(QStringLiteral("gdtvContactA"));
    gdtvContactA->setDataset(&qryContactA);
    gdtvContactA->setNewItemRowVisible(true);
    // Caption, field and in-place editor of each relative column. CtNo has no column here, so the
    // onNewRecord handler below has to fill it.
    const std::tuple<const char16_t*, const char16_t*, ui::EditorKind> relatives[] = {
        {u"关系", u"Relation", ui::EditorKind::Text},       {u"姓名", u"Name", ui::EditorKind::Text},
        {u"性别", u"Sex", ui::EditorKind::Combo},           {u"出生日期", u"Birthday", ui::EditorKind::Date},
        {u"电话", u"Phone", ui::EditorKind::Text},          {u"学校", u"School", ui::EditorKind::Text},
        {u"职业类别", u"CareerType", ui::EditorKind::Text}, {u"职务", u"duty", ui::EditorKind::Text},
        {u"爱好", u"likes", ui::EditorKind::Text},          {u"特长", u"special", ui::EditorKind::Text},
        {u"婚否", u"marriage", ui::EditorKind::Combo},      {u"健康状况", u"health", ui::EditorKind::Text}};
    for (const auto& [caption, field, editor] : relatives) {
        ui::GridColumn& c =
            gdtvContactA->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 80);
        c.editor = editor;
    }
    // The columns are looked up by field name, so reordering the table above cannot attach the
    // choices to the wrong column.
    gdtvContactA->column(gdtvContactA->columnOfField(QStringLiteral("Sex"))).comboItems = {
        QStringLiteral("男"), QStringLiteral("女")};
    gdtvContactA->column(gdtvContactA->columnOfField(QStringLiteral("marriage"))).comboItems = {
        QStringLiteral("是"), QStringLiteral("否")};
    gdtvContactA->applyColumns();
    page->addWidget(grid);

    // A relative typed but not posted goes with its contact before the list follows another one.
    qryMain.afterScroll.add([this](db::Dataset&) { postRelative(); });
    qryMain.beforeClose.add([this](db::Dataset&) { postRelative(); });
    qryContactA.setConnection(&dm().dbcon);
    qryContactA.setSQL(QString::fromUtf16(kRelativesSql));
    // The pair ties CtNo of the relatives to CtNo of the contact. Keep the scroll handler above
    // registered ahead of this link, since the pending row has to be posted before the list is
    // refilled.
    qryContactA.setMaster(&qryMain, {{QStringLiteral("CtNo"), QStringLiteral("CtNo")}});
    qryMain.afterInsert.add([this](db::Dataset&) { showNoRelatives(); });
    // Relatives belong to a saved contact: a contact still being added has none to take.
    qryContactA.beforeInsert.add([this](db::Dataset&) {
        // Throwing here stops the insert. It covers closed contacts, an empty contact list and a
        // contact in Insert state; a saved contact that is merely being edited passes and can take
        // relatives.
        if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
            throw db::RefusedError(QString::fromUtf16(kSaveContactFirst));
    });
    // Gives a new relative the number of the current contact. Without it the row would not match
    // the select and would be missing from the list at the next load.
    qryContactA.onNewRecord.add([this](db::Dataset& d) {
        d.setCurrentCell(d.fieldIndex(QStringLiteral("CtNo")), qryMain.value(QStringLiteral("CtNo")));
    });
}

// Does nothing unless a relative is being edited, so the scroll, close and save paths can call it
// unconditionally.
void TfrmCrmContacter::postRelative() {
    if (qryContactA.editing())
        qryContactA.post();
}

// Reopens the list with a null CtNo. In SQL a comparison with null is never true, so no rows come
// back, yet the dataset stays open for the grid.
void TfrmCrmContacter::showNoRelatives() {
    qryContactA.close();
    qryContactA.setParam(QStringLiteral("CtNo"), QVariant());
    qryContactA.open();
}

// The relative goes first: if its post throws, the base save is not reached.
void TfrmCrmContacter::spdSaveClick() {
    postRelative();
    forms::TfrmBaseGrid::spdSaveClick();
}

// The relative is cancelled before the contact. The other way round, a scroll of qryMain during
// the base cancel would run postRelative and store the row the user meant to drop.
void TfrmCrmContacter::spdCancelClick() {
    if (qryContactA.editing())
        qryContactA.cancel();
    forms::TfrmBaseGrid::spdCancelClick();
}

}  // namespace torva::sales
