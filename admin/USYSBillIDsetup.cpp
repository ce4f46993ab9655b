/*
 * Edits the numbering rules in SYS_MaxNo, each naming a table, its number field and the format of
 * the number. Editors are bound to the current row of qryMain through dsMain. The formats on offer
 * depend on whether the date, factory and prefix editors are filled, so the list is rebuilt
 * whenever a drop-down opens. Serial length is checked twice, on leaving its editor and again on
 * saving. Saving first decides whether the prefix is required, then tests names and length, and
 * only then hands over to the base form.
 */
#include "admin/USYSBillIDsetup.h"

#include "framework/core/Udm.h"
#include "framework/db/sqltext.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

namespace torva::admin {

namespace {

// The three pieces are joined as text: 1=1 lets the condition start with "and", the leading spaces
// keep the words apart, and the order has to come last.
constexpr char16_t kRulesSql[] = uR"(select * from SYS_MaxNo where 1=1)";
constexpr char16_t kCaptionCondition[] = uR"( and frmcaption like :caption)";
constexpr char16_t kRulesOrder[] = uR"( order by frmcaption)";

const QString kSerialTooLong = QStringLiteral("流水号长度不要超过5位数!");
// The text CreateMaxNo refuses such a rule with.
const QString kBadName = QStringLiteral("编号规则“%1”的表名或字段名不合法：%2.%3");
// The limit is inclusive. The warning text above and the hint beside the editor spell out the 5
// themselves, so they have to change along with it.
constexpr int kMaxSerialDigits = 5;

// Shared by formatsFor, which writes it into the formats, and spdSaveClick, which looks for it in
// the stored one. If it changes, rows stored with the old word no longer make the prefix required.
const QString kPrefixPart = QStringLiteral("前缀");

// The format and data-type lists: the format list is refilled just before either drops down.
// The format list takes the stored value as its text, so a row shows its format whether or
// not the list holds it now; only a pick from the list changes it.
class DropDownCombo : public ui::DbComboBox {
public:
    explicit DropDownCombo(QWidget* parent) : ui::DbComboBox(parent) {}
    std::function<void()> beforeDropDown;
    void showPopup() override {
        if (beforeDropDown)
            forms::runHandler(beforeDropDown);
        ui::DbComboBox::showPopup();
    }
    // New items without writing to the field; the field's value is shown again afterwards.
    void refill(const QStringList& items) {
        // Qt selects the first item added to an empty combo box, which must not pass for the
        // user's choice.
        refreshing_ = true;
        clear();
        addItems(items);
        refreshing_ = false;
        refresh();
    }
};

}  // namespace

TfrmSYSBillIDsetup::TfrmSYSBillIDsetup(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmSYSBillIDsetup"));
    setWindowTitle(QStringLiteral("单据编码设置"));

    // The cast is unchecked and relies on the base form giving pnlQry a QHBoxLayout. Positions 0
    // and 1 put the caption filter ahead of what the panel already holds.
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtfrmcaption = new QLineEdit(pnlQry);
    edtfrmcaption->setObjectName(QStringLiteral("edtfrmcaption"));
    edtfrmcaption->setMaximumWidth(200);
    panel->insertWidget(0, new QLabel(QStringLiteral("模块名称"), pnlQry));
    panel->insertWidget(1, edtfrmcaption);

    const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"模块名称", u"frmcaption"}, {u"表名", u"tbname"}, {u"编号字段", u"fldname"},
        {u"前缀", u"prefix"},         {u"后缀", u"suffix"}, {u"编号格式", u"idformat"},
        {u"流水号长度", u"lshlen"}};
    for (const auto& [caption, field] : columns)
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 110);
    // The suffix is hidden in the grid and has no editor below either.
    gdtv->column(gdtv->columnOfField(QStringLiteral("suffix"))).visible = false;
    gdtv->applyColumns();

    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QWidget(pnlMain);
    fields->setObjectName(QStringLiteral("pnlFields"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fields);
    layout->addStretch();

    // Two label-editor pairs a row, each editor named "f" and its field. The prefix is marked
    // required while the chosen format names it (spdSaveClick).
    ui::EditorGrid editors(grid, &dsMain, 2, QStringLiteral("f"));
    using ui::DbEdit;
    ffrmcaption = editors.add<DbEdit>(QStringLiteral("模块名称："), QStringLiteral("frmcaption"), true);
    ftbname = editors.add<DbEdit>(QStringLiteral("表名："), QStringLiteral("tbname"), true);
    ffldname = editors.add<DbEdit>(QStringLiteral("编号字段："), QStringLiteral("fldname"), true);
    fprefix = editors.add<DbEdit>(QStringLiteral("前缀："), QStringLiteral("prefix"));
    ffldate = editors.add<DbEdit>(QStringLiteral("日期字段："), QStringLiteral("fldate"));
    ffldfactid = editors.add<DbEdit>(QStringLiteral("厂别字段："), QStringLiteral("fldfactid"));
    auto* formats = ui::boundEditor<DropDownCombo>(fields, &dsMain, QStringLiteral("idformat"),
                                                   QStringLiteral("fidformat"));
    // An editable box can show a text that is not among its items; the read-only line edit keeps
    // the user from typing one.
    formats->setEditable(true);
    formats->lineEdit()->setReadOnly(true);
    formats->beforeDropDown = [this] { fidformatDropDown(); };
    editors.place(QStringLiteral("编号格式："), formats);
    fidformat = formats;
    auto* types = ui::boundEditor<DropDownCombo>(fields, &dsMain, QStringLiteral("dateType"),
                                                 QStringLiteral("fdateType"));
    types->addItems({QStringLiteral("日期型"), QStringLiteral("字符型")});
    // This refills the format list, not this one, whose two entries are fixed.
    types->beforeDropDown = [this] { fidformatDropDown(); };
    types->refresh();
    editors.place(QStringLiteral("数据类型："), types);
    fdateType = types;
    flshlen = editors.add<DbEdit>(QStringLiteral("流水号长度："), QStringLiteral("lshlen"));
    // Digits only, so the length always reads as a number.
    flshlen->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), flshlen));
    // Routes the editor's focus events through eventFilter, which leads to flshlenExit.
    flshlen->installEventFilter(this);
    editors.place(QString(), new QLabel(QStringLiteral("流水号长度不要大于5"), fields));
    editors.stretchEditorColumns();
}

// With all three set the result is 厂别+前缀+YYMMDD+流水号 and the same with YYYYMMDD. Without a date
// column there is a single format, and with nothing set it is plain 流水号.
QStringList TfrmSYSBillIDsetup::formatsFor(bool dateColumn, bool factoryColumn, bool prefix) {
    QString head;
    if (factoryColumn)
        head += QStringLiteral("厂别+");
    if (prefix)
        head += kPrefixPart + QLatin1Char('+');
    if (!dateColumn)
        return {head + QStringLiteral("流水号")};
    return {head + QStringLiteral("YYMMDD+流水号"), head + QStringLiteral("YYYYMMDD+流水号")};
}

// Reads the editors' text, not the row, so what was just typed counts already; blanks alone count
// as empty. The cast holds because the constructor put a DropDownCombo into fidformat.
void TfrmSYSBillIDsetup::fidformatDropDown() {
    static_cast<DropDownCombo*>(fidformat)->refill(formatsFor(!ffldate->text().trimmed().isEmpty(),
                                                              !ffldfactid->text().trimmed().isEmpty(),
                                                              !fprefix->text().trimmed().isEmpty()));
}

void TfrmSYSBillIDsetup::spdQueryClick() {
    QString sql = QString::fromUtf16(kRulesSql);
    db::Params params;
    const QString caption = edtfrmcaption->text().trimmed();
    if (!caption.isEmpty()) {
        sql += QString::fromUtf16(kCaptionCondition);
        // Bound as a parameter and matched anywhere in the caption: typing 销售 searches for %销售%.
        // An empty filter lists all rules.
        params.set(QStringLiteral("caption"), QString(QLatin1Char('%') + caption + QLatin1Char('%')));
    }
    sql += QString::fromUtf16(kRulesOrder);
    dm().OpenBizQuery(sql, qryMain, params);
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

void TfrmSYSBillIDsetup::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The focus moves only if the base form really started a new row.
    if (qryMain.state() == db::Dataset::State::Insert)
        ffrmcaption->setFocus();
}

bool TfrmSYSBillIDsetup::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the edit within the window counts, not the window losing the focus; the focus goes
    // back to the edit once the focus change has ended.
    if (watched == flshlen && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QMetaObject::invokeMethod(
            this, [this] { forms::runHandler([this] { flshlenExit(); }); }, Qt::QueuedConnection);
    // The event is passed on, so the editor still handles its own loss of focus.
    return forms::TfrmBaseGrid::eventFilter(watched, event);
}

void TfrmSYSBillIDsetup::flshlenExit() {
    // An empty editor reads as 0 and passes, as does 5; 6 is refused. The validator allows three
    // digits, so values up to 999 can get here.
    if (flshlen->text().trimmed().toInt() <= kMaxSerialDigits)
        return;
    ui::warning(kSerialTooLong);
    flshlen->clear();
    // Outside an edit only the display is cleared; during one the field is emptied too, so the
    // refused length doesn't stay in the row.
    if (qryMain.editing())
        flshlen->write(QVariant());
    flshlen->setFocus();
}

// Returns the message to show, or an empty string if the rule may be saved. It reads the row's
// values, not the editors.
QString TfrmSYSBillIDsetup::ruleRefusal() {
    const QString table = qryMain.value(QStringLiteral("tbname")).toString().trimmed();
    const QString field = qryMain.value(QStringLiteral("fldname")).toString().trimmed();
    // Passing all three texts to one arg call replaces them in a single pass, so a "%2" within the
    // caption is not taken for a placeholder.
    if (!db::isPlainIdentifier(table) || !db::isPlainIdentifier(field))
        return kBadName.arg(qryMain.value(QStringLiteral("frmcaption")).toString().trimmed(), table, field);
    // Left without leaving the edit, the serial length is checked here too.
    if (qryMain.value(QStringLiteral("lshlen")).toInt() > kMaxSerialDigits)
        return kSerialTooLong;
    return {};
}

void TfrmSYSBillIDsetup::spdSaveClick() {
    if (qryMain.editing()) {
        // The format 前缀+YYMMDD+流水号 sets Tag to 1 and so requires a prefix; YYMMDD+流水号 sets it to
        // 0. This has to happen before CheckRequired runs.
        const bool prefixNamed = qryMain.value(QStringLiteral("idformat")).toString().contains(kPrefixPart);
        fprefix->setProperty("Tag", prefixNamed ? 1 : 0);
        if (!prefixNamed)
            fprefix->setStyleSheet(QString());
        // The rule is tested only once the required fields are filled. Otherwise control falls
        // through to the base form's save.
        if (CheckRequired().isEmpty()) {
            if (const QString refusal = ruleRefusal(); !refusal.isEmpty()) {
                ui::warning(refusal);
                // Returning here skips the base form's save and leaves the row in editing for
                // correction.
                return;
            }
        }
    }
    forms::TfrmBaseGrid::spdSaveClick();
}

}  // namespace torva::admin
