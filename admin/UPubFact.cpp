/*
 * Edits the factories and, on a second tab, the import settings of each factory's mixing machines.
 * qryUseParm is a detail of qryMain: spdQueryClick opens it for the current factory and then links
 * the two by compid and factid. The buttons of the second tab only start and end edits; the checks
 * sit in qryUseParmBeforePost. The connection string goes from the row through decipherConStr and
 * maskPassword into edtConStr, and returns through unmaskPassword and encipherConStr only if the
 * user typed in it.
 */
#include "admin/UPubFact.h"

#include "framework/core/secrets.h"

#include "framework/core/Udm.h"
#include "framework/core/inifile.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace torva::admin {

namespace {

constexpr char16_t kCompaniesSql[] = uR"(select compid from pub_company order by compid)";
constexpr char16_t kUseParmSql[] =
    uR"(select * from MM_UseParm where compid = :compid and factid = :factid order by BJNO)";
// Both sides are compared trimmed and in lower case, so "MixA" and "mixa " count as one table. The
// last condition leaves out the row being edited, which would otherwise clash with its own saved
// name.
constexpr char16_t kSameTransferTableSql[] =
    uR"(select count(*) from MM_UseParm
where factid = :factid and lower(trim(tTabName)) = lower(:ttabname)
  and not (compid = :compid and BJNO = :bjno))";
constexpr char16_t kServerTimeSql[] = uR"(select getdate() as dtime)";
constexpr char16_t kDeleteUseParmSql[] =
    uR"(delete from MM_UseParm where compid = :compid and factid = :factid)";

const char16_t kAskDelete[] = u"确定要删除当前记录吗？";
const char16_t kRule[] =
    u"提示：每一个厂的每一台拌机都要对应一张SQL中转数据表，中转表不能重复，否则会造成数据被覆盖的现象。"
    u"中转数据表需手动建立，中转数据表中的字段结构必须和原表中的数据结构一致，且需要手动增加以下几个字段："
    u"BJNO、COMPID、FACTID。";
const char16_t kPropHint[] = u"厂别性质：1 表示集团总部 2 表示子公司 3 分厂";
// maskPassword writes this text and unmaskPassword looks for it, so both must use the same
// constant.
const QString kMask = QStringLiteral("******");

QPushButton* pageButton(QHBoxLayout* row, const QString& text, const QString& name) {
    // The layout knows its parent widget only once it has been added to a page, so the caller adds
    // the row to the page before making buttons.
    auto* b = new QPushButton(text, row->parentWidget());
    b->setObjectName(name);
    // In a dialog an auto-default button can be pressed by Enter; here Enter in an editor must not
    // start or save an edit.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// The parts of a connection string between ";" outside quotes and braces, as typed.
QStringList conStrParts(const QString& text) {
    // quote holds the character that ends the current quoted stretch, and is null outside one. For
    // Driver={a;b};Pwd="x;y" the result is two parts, Driver={a;b} and Pwd="x;y".
    QStringList parts;
    QString part;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('{')) {
            // A brace is closed by a different character than the one that opened it, so the
            // closing one is stored.
            quote = QLatin1Char('}');
        } else if (c == QLatin1Char(';')) {
            parts << part;
            part.clear();
            continue;
        }
        // Quotes and braces stay in the part. Joining the parts with ";" therefore gives back the
        // text exactly, which masking and unmasking rely on.
        part += c;
    }
    // The last part has no ";" after it. It is added even when empty, so a trailing ";" survives
    // the join.
    parts << part;
    return parts;
}

// " Database Password = x" gives "database password". A part without "=" gives an empty key, which
// isPasswordKey turns down, so callers may cut at the "=" of any part it accepts.
QString partKey(const QString& part) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : part.left(eq).trimmed().toLower();
}

// Password=, Pwd= and the keys that name a database password ("Database Password=").
bool isPasswordKey(const QString& key) {
    // The key must come from partKey, already trimmed and in lower case, because both comparisons
    // are case-sensitive.
    return key == QLatin1String("pwd") || key.endsWith(QLatin1String("password"));
}

}  // namespace

TfrmPubFact::TfrmPubFact(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryUseParm(this), dsUseParm(&qryUseParm, this) {
    setObjectName(QStringLiteral("frmPubFact"));
    setWindowTitle(QStringLiteral("厂别信息设置"));
    gdtv->addColumn(QStringLiteral("厂别代号"), QStringLiteral("factid"));
    gdtv->addColumn(QStringLiteral("名称"), QStringLiteral("factname"));
    gdtv->addColumn(QStringLiteral("全称"), QStringLiteral("factlongname"), 160);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pgcEdit = new QTabWidget(pnlMain);
    pgcEdit->setObjectName(QStringLiteral("pgcEdit"));
    panel->addWidget(pgcEdit);

    tsFactory = new QWidget(pgcEdit);
    tsFactory->setObjectName(QStringLiteral("tsFactory"));
    pgcEdit->addTab(tsFactory, QStringLiteral("厂别信息"));
    auto* form = new QFormLayout(tsFactory);
    ui::DataSource* ds = &dsMain;
    cbbCompID = ui::addDbEditor<ui::DbComboBox>(form, QStringLiteral("公司代码"), QStringLiteral("edtcompid"),
                                                ds, QStringLiteral("compid"), true);
    auto* factid = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("厂别代码"), QStringLiteral("edtfactid"),
                                               ds, QStringLiteral("factid"), true);
    factid->setMaxLength(2);
    // The plant-import settings follow the factory by company and code.
    factid->keyField = true;
    cbbCompID->keyField = true;
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("厂别名称"), QStringLiteral("edtfactname"), ds,
                                QStringLiteral("factname"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("厂别全称"), QStringLiteral("edtfactlongname"), ds,
                                QStringLiteral("factlongname"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("法人"), QStringLiteral("edtdirector"), ds,
                                QStringLiteral("director"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("地址"), QStringLiteral("edtaddr"), ds,
                                QStringLiteral("addr"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("电话"), QStringLiteral("edttel"), ds,
                                QStringLiteral("tel"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("子厂服务器IP地址"), QStringLiteral("edtserverip"), ds,
                                QStringLiteral("serverip"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("母厂服务器IP地址"), QStringLiteral("edtdsn"), ds,
                                QStringLiteral("dsn"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("子厂数据库名称"), QStringLiteral("edtdbname"), ds,
                                QStringLiteral("dbname"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("母厂数据库名称"), QStringLiteral("edtservername"), ds,
                                QStringLiteral("servername"));
    cbbFactProp = ui::addDbEditor<ui::DbComboBox>(
        form, QStringLiteral("厂别性质"), QStringLiteral("edtFactProp"), ds, QStringLiteral("FactProp"));
    // Only the three levels can be chosen: the combo takes no typed text.
    cbbFactProp->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Filling an empty combo selects its first item. This takes the selection back, so the form
    // does not show level 1 before a row has supplied a value.
    cbbFactProp->setCurrentIndex(-1);
    form->addRow(new QLabel(QString::fromUtf16(kPropHint), tsFactory));

    tsUseParm = new QWidget(pgcEdit);
    tsUseParm->setObjectName(QStringLiteral("tsUseParm"));
    pgcEdit->addTab(tsUseParm, QStringLiteral("拌机耗用参数设置"));
    auto* page = new QVBoxLayout(tsUseParm);
    auto* buttons = new QHBoxLayout();
    page->addLayout(buttons);
    btnParmAdd = pageButton(buttons, QStringLiteral("新增(&A)"), QStringLiteral("btnParmAdd"));
    btnParmEdit = pageButton(buttons, QStringLiteral("修改(&E)"), QStringLiteral("btnParmEdit"));
    btnParmDelete = pageButton(buttons, QStringLiteral("删除(&D)"), QStringLiteral("btnParmDelete"));
    btnParmSave = pageButton(buttons, QStringLiteral("保存(&S)"), QStringLiteral("btnParmSave"));
    btnParmCancel = pageButton(buttons, QStringLiteral("取消(&C)"), QStringLiteral("btnParmCancel"));
    buttons->addStretch();
    auto* grid = new ui::Grid(tsUseParm);
    gdtvUseParm = grid->view();
    gdtvUseParm->setObjectName(QStringLiteral("gdtvUseParm"));
    gdtvUseParm->setDataset(&qryUseParm);
    // The grid only displays and selects rows; changes go through the editors below it.
    gdtvUseParm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [caption, field] : {std::pair{u"拌机号", u"BJNO"},
                                         {u"数据存储格式", u"DType"},
                                         {u"数据库名称", u"SDBName"},
                                         {u"源数据表名称", u"sTabName"},
                                         {u"SQL中转表名称", u"tTabName"},
                                         {u"日期识别字段名称", u"dFieldName"}})
        gdtvUseParm->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
    page->addWidget(grid, 1);
    auto* parm = new QFormLayout();
    page->addLayout(parm);
    dsUseParm.setAutoEdit(false);
    auto* bjno = ui::addDbEditor<ui::DbComboBox>(parm, QStringLiteral("拌机号"), QStringLiteral("edtBJNO"),
                                                 &dsUseParm, QStringLiteral("BJNO"));
    bjno->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    auto* dtype =
        ui::addDbEditor<ui::DbComboBox>(parm, QStringLiteral("数据存储格式"), QStringLiteral("edtDType"),
                                        &dsUseParm, QStringLiteral("DType"));
    dtype->addItems({QStringLiteral("SQLServer"), QStringLiteral("ACCESS"), QStringLiteral("DAT"),
                     QStringLiteral("TXT")});
    ui::addDbEditor<ui::DbEdit>(parm, QStringLiteral("数据库名称"), QStringLiteral("edtSDBName"), &dsUseParm,
                                QStringLiteral("SDBName"));
    ui::addDbEditor<ui::DbEdit>(parm, QStringLiteral("源数据表名称"), QStringLiteral("edtsTabName"),
                                &dsUseParm, QStringLiteral("sTabName"));
    ui::addDbEditor<ui::DbEdit>(parm, QStringLiteral("SQL中转表名称"), QStringLiteral("edttTabName"),
                                &dsUseParm, QStringLiteral("tTabName"));
    ui::addDbEditor<ui::DbEdit>(parm, QStringLiteral("日期识别字段名称"), QStringLiteral("edtdFieldName"),
                                &dsUseParm, QStringLiteral("dFieldName"));
    // This is a plain line edit, not a bound editor, because the field holds the enciphered string
    // while the box shows the deciphered one with its password masked. A bound editor would show
    // the cipher text and write the mask into the row.
    edtConStr = new QLineEdit(tsUseParm);
    edtConStr->setObjectName(QStringLiteral("edtConStr"));
    edtConStr->setReadOnly(true);
    parm->addRow(QStringLiteral("连接字符串"), edtConStr);
    ui::addDbEditor<ui::DbMemo>(parm, QStringLiteral("读取源数据的SQL"), QStringLiteral("edtTSQL"),
                                &dsUseParm, QStringLiteral("TSQL"))
        ->setMaximumHeight(80);
    auto* rule = new QLabel(QString::fromUtf16(kRule), tsUseParm);
    rule->setWordWrap(true);
    page->addWidget(rule);

    const std::pair<QPushButton*, void (TfrmPubFact::*)()> handlers[] = {
        {btnParmAdd, &TfrmPubFact::btnParmAddClick},
        {btnParmEdit, &TfrmPubFact::btnParmEditClick},
        {btnParmDelete, &TfrmPubFact::btnParmDeleteClick},
        {btnParmSave, &TfrmPubFact::btnParmSaveClick},
        {btnParmCancel, &TfrmPubFact::btnParmCancelClick}};
    // The method pointer is copied into each lambda, since the array is gone by the time a button
    // is clicked.
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });

    // The editor shows the current row's string; what the user types is enciphered when posted.
    connect(edtConStr, &QLineEdit::textEdited, this, [this] { conStrEdited_ = true; });
    // A reload and a move to another row both change which string belongs in the box.
    connect(&qryUseParm, &db::Dataset::reset, this, [this] { showConStr(); });
    connect(&qryUseParm, &db::Dataset::currentChanged, this, [this] { showConStr(); });
    connect(&qryUseParm, &db::Dataset::stateChanged, this, [this] {
        // The text is refreshed only when an edit has ended. Doing so as it opens or runs would
        // wipe what the user typed; after a cancel it brings the saved string back.
        if (!qryUseParm.editing())
            showConStr();
        edtConStr->setReadOnly(!qryUseParm.editing());
    });
    // The number is kept as it was before the edit, because the saved row still carries it when
    // the duplicate check runs.
    qryUseParm.beforeEdit.add([this](db::Dataset& d) { editedBjno_ = d.value(QStringLiteral("BJNO")); });
    qryUseParm.beforeInsert.add([this](db::Dataset&) { editedBjno_ = QVariant(); });
    // A new row belongs to the factory that is current on the first tab. Neither key has an editor
    // on this page, so without this they would stay unset.
    qryUseParm.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("compid"), qryMain.value(QStringLiteral("compid")));
        d.setValue(QStringLiteral("factid"), qryMain.value(QStringLiteral("factid")));
    });
    qryUseParm.beforePost.add([this](db::Dataset&) { qryUseParmBeforePost(); });
    // A deleted factory takes its plant-import settings along.
    auto deleted = std::make_shared<db::Params>();
    // The key is copied before the delete, because afterwards the current row is another factory
    // or none. The shared pointer lets both handlers use the same copy after the constructor has
    // returned.
    qryMain.beforeDelete.add([deleted](db::Dataset& d) {
        *deleted = {{QStringLiteral("compid"), d.value(QStringLiteral("compid"))},
                    {QStringLiteral("factid"), d.value(QStringLiteral("factid"))}};
    });
    // The settings go only after the factory's own row is gone, so a delete that is refused leaves
    // them in place.
    qryMain.afterDelete.add([this, deleted](db::Dataset&) {
        dm().dbcon.exec(QString::fromUtf16(kDeleteUseParmSql), *deleted);
        if (qryUseParm.active())
            qryUseParm.refresh();
    });
}

QString TfrmPubFact::keyFilePath() {
    return core::SecretKeyPath(*core::dm);
}

QString TfrmPubFact::encipherConStr(const QString& plain) {
    return core::EncipherSecret(*core::dm, plain);
}

// A string that cannot be deciphered may raise db::RefusedError, which showConStr catches to show
// the reason in the box.
QString TfrmPubFact::decipherConStr(const QString& stored) {
    return core::DecipherSecret(*core::dm, stored);
}

// Server=a;Pwd="x;y" becomes Server=a;Pwd=******. The cut is at the first "=", so a password that
// contains "=" is hidden whole.
QString TfrmPubFact::maskPassword(const QString& conStr) {
    QStringList parts = conStrParts(conStr);
    for (QString& part : parts)
        if (isPasswordKey(partKey(part)))
            part = part.left(part.indexOf(QLatin1Char('=')) + 1) + kMask;
    return parts.join(QLatin1Char(';'));
}

// Puts the real passwords back where the mask was left standing. With previous Server=a;Pwd=x, the
// edited text Server=b;Pwd=****** gives Server=b;Pwd=x, while Server=b;Pwd=z is kept as typed.
QString TfrmPubFact::unmaskPassword(const QString& edited, const QString& previous) {
    QHash<QString, QString> kept;
    for (const QString& part : conStrParts(previous))
        if (isPasswordKey(partKey(part)))
            kept.insert(partKey(part), part.mid(part.indexOf(QLatin1Char('=')) + 1));
    QStringList parts = conStrParts(edited);
    for (QString& part : parts) {
        const QString key = partKey(part);
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Passwords are matched by key, so parts may be reordered. A mask under a key the previous
        // string did not have yields an empty value.
        if (isPasswordKey(key) && part.mid(eq + 1).trimmed() == kMask)
            part = part.left(eq + 1) + kept.value(key);
    }
    return parts.join(QLatin1Char(';'));
}

// Clearing the flag marks the box as untouched, and shownPlain_ keeps the unmasked string that
// unmaskPassword needs at the next save. Both must always belong to the row on display.
void TfrmPubFact::showConStr() {
    conStrEdited_ = false;
    shownPlain_.clear();
    edtConStr->setPlaceholderText(QString());
    if (qryUseParm.active() && !qryUseParm.isEmpty()) {
        try {
            shownPlain_ = decipherConStr(qryUseParm.value(QStringLiteral("ConStr")).toString());
        } catch (const db::RefusedError& e) {
            // shownPlain_ is still empty here, so the box stays empty and the placeholder shows
            // the reason. Saving without typing then leaves the stored string alone.
            edtConStr->setPlaceholderText(e.message());
        }
    }
    edtConStr->setText(maskPassword(shownPlain_));
}

void TfrmPubFact::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dm().FillCxDBComboItems(QString::fromUtf16(kCompaniesSql), cbbCompID);
}

void TfrmPubFact::spdQueryClick() {
    // The link is dropped first, so that qryUseParm does not follow qryMain while that is being
    // reloaded.
    qryUseParm.setMaster(nullptr, {});
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    // With no factory the keys are null, which equal nothing in SQL: the detail opens with its
    // columns but no rows.
    const db::Params current{
        {QStringLiteral("compid"), qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("compid"))},
        {QStringLiteral("factid"), qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("factid"))}};
    dm().OpenBizQuery(QString::fromUtf16(kUseParmSql), qryUseParm, current);
    // From here on, moving to another factory brings up that factory's settings.
    qryUseParm.setMaster(&qryMain, {{QStringLiteral("compid"), QStringLiteral("compid")},
                                    {QStringLiteral("factid"), QStringLiteral("factid")}});
}

// The company is the user's choice here: the login company is not stamped over it.
void TfrmPubFact::qryMainBeforePost() {
    if (!qryMain.editing())
        return;
    // The base method writes the login company into compid, so the choice is saved before the call
    // and put back after it. The base's other stamps stay.
    const QVariant chosen = qryMain.value(QStringLiteral("compid"));
    forms::TfrmBaseGrid::qryMainBeforePost();
    qryMain.setValue(QStringLiteral("compid"), chosen);
}

void TfrmPubFact::btnParmAddClick() {
    // A factory not saved yet has no rows of its own to add to.
    if (!qryUseParm.active() || qryMain.state() == db::Dataset::State::Insert || qryMain.isEmpty())
        return;
    // This fires the beforeInsert and onNewRecord handlers set in the constructor, which forget
    // the old machine number and fill in the factory's keys.
    qryUseParm.append();
}

void TfrmPubFact::btnParmEditClick() {
    if (!qryUseParm.active() || qryUseParm.isEmpty())
        return;
    qryUseParm.edit();
}

void TfrmPubFact::btnParmDeleteClick() {
    if (!qryUseParm.active() || qryUseParm.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes)
        qryUseParm.remove();
}

void TfrmPubFact::btnParmSaveClick() {
    // Posting runs qryUseParmBeforePost first; if that throws, the row is not written.
    if (qryUseParm.active())
        qryUseParm.post();
}

void TfrmPubFact::btnParmCancelClick() {
    if (qryUseParm.active())
        qryUseParm.cancel();
}

void TfrmPubFact::qryUseParmBeforePost() {
    // The trimmed name is what gets stored. A blank one becomes null and skips the check below, so
    // several machines may have no transfer table yet.
    const QString table = qryUseParm.value(QStringLiteral("tTabName")).toString().trimmed();
    qryUseParm.setValue(QStringLiteral("tTabName"), table.isEmpty() ? QVariant() : QVariant(table));
    if (!table.isEmpty()) {
        // The check uses the machine number from before the edit. If machine 1 is being renumbered
        // to 2, the database still holds it as 1, and searching with 2 would report the row as its
        // own duplicate.
        const qlonglong same =
            dm().dbcon
                .scalar(QString::fromUtf16(kSameTransferTableSql),
                        {{QStringLiteral("factid"), qryUseParm.value(QStringLiteral("factid"))},
                         {QStringLiteral("ttabname"), table},
                         {QStringLiteral("compid"), qryUseParm.value(QStringLiteral("compid"))},
                         {QStringLiteral("bjno"), editedBjno_.isNull() ? QVariant(QString()) : editedBjno_}})
                .toLongLong();
        if (same > 0)
            throw db::RefusedError(
                QStringLiteral("SQL中转表名称“%1”已被本厂其他拌机使用，中转表不能重复！").arg(table));
    }
    // An untouched string is not written. If it were, a row whose string could not be deciphered
    // would have it replaced by an empty one.
    if (conStrEdited_)
        qryUseParm.setValue(QStringLiteral("ConStr"),
                            encipherConStr(unmaskPassword(edtConStr->text(), shownPlain_)));
    qryUseParm.setValue(QStringLiteral("updid"), dm().UserID);
    qryUseParm.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
}

}  // namespace torva::admin
