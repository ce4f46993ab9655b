/*
 * Keeps the customer master on the base grid form and provides three helpers shared by the
 * customer screens: the short-name rule, the editor layout and the deletion of details. The
 * constructor binds the editors to the current customer and links qryCustA to it by custid, so the
 * monthly figures follow the selected row. A query opens the customers and then the salesmen for
 * the lookup, while adding a row fills in defaults. Leaving the long name rewrites the short name
 * through crmShortName.
 */
#include "sales/UCRMcust.h"

#include "framework/core/Udm.h"
#include "framework/core/gbk.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// Filters on isSaler alone, with no condition on the employee still being in service.
constexpr char16_t kSalesmenSql[] =
    uR"(select empid, empname from hr_employee where isSaler = '1' order by empid)";
constexpr char16_t kAccountLinesSql[] =
    uR"(select yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt from crm_CustomerA
where custid = :custid order by yyyymm)";

// Counted in GBK bytes, not characters: four Chinese characters at two bytes each, or eight ASCII
// letters.
constexpr int kShortNameBytes = 8;

}  // namespace

// Adds whole characters until the next one would pass the limit, then stops without trying later,
// narrower ones. For 北京ABC建材 the sizes are 2, 2, 1, 1, 1, which make 7; 建 would make 9, so the
// result is 北京ABC. An empty name gives an empty short name.
QString crmShortName(const QString& longName) {
    QString shortName;
    int bytes = 0;
    for (qsizetype i = 0; i < longName.size();) {
        // A character outside the basic plane takes two QChars and must be converted as one, or
        // each half would be measured and cut separately. The length check keeps the look-ahead
        // inside the string.
        const bool pair =
            longName[i].isHighSurrogate() && i + 1 < longName.size() && longName[i + 1].isLowSurrogate();
        const QString character = longName.mid(i, pair ? 2 : 1);
        const int size = int(core::toGbk(character).size());
        // Tested before appending, so bytes never exceeds the limit; a total of exactly 8 is still
        // accepted.
        if (bytes + size > kShortNameBytes)
            break;
        shortName += character;
        bytes += size;
        // Advances by one or two units, whichever the character took; the loop header has no step
        // of its own.
        i += character.size();
    }
    return shortName;
}

// The layout is installed on page and owned by it, so page must not have a layout already. The
// returned block keeps a pointer to source, which has to outlive the editors.
ui::EditorGrid crmEditorBlock(QWidget* page, ui::DataSource& source) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    ui::EditorGrid block(grid, &source, 2);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return block;
}

// Registers a handler and runs nothing itself. keyField and statements are captured by value
// because the handler runs long after the caller's arguments are gone. The statements run in the
// order given, so one that depends on another's rows must come first.
void crmDeleteDetails(db::Dataset& header, const QString& keyField, const std::vector<QString>& statements) {
    header.afterWrite.add([keyField, statements](db::Dataset& d) {
        // A write while the row is still in edit is a save, and its details must stay; only the
        // write of a delete goes on to the statements.
        if (d.editing())
            return;
        // The key is read from the header after its own delete, so d must still give the deleted
        // row's values at this point.
        const db::Params key{{QStringLiteral("key"), d.value(keyField)}};
        for (const QString& sql : statements) d.connection()->exec(sql, key);
    });
}

TfrmCRMcust::TfrmCRMcust(QWidget* parent) : forms::TfrmBaseGrid(parent), qrySaler(this), qryCustA(this) {
    setObjectName(QStringLiteral("frmCRMcust"));
    setWindowTitle(QStringLiteral("客户信息设置"));

    gdtv->addColumns({{u"客户代号", u"custid", 80},
                      {u"客户全称", u"longname", 200},
                      {u"简称", u"shortname", 90},
                      {u"客户类型", u"custType", 70},
                      {u"业务员", u"empid", 80},
                      {u"电话", u"tel", 100},
                      {u"传真", u"fax", 100},
                      {u"营业地址", u"addr", 200},
                      {u"联系人", u"contack", 70},
                      {u"联系人电话", u"cmotel", 100},
                      {u"信用状态", u"crlevel", 70},
                      {u"使用否", u"useing", 50}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    dbedtCustid = block.add<ui::DbEdit>(0, 0, QStringLiteral("客户代号"), QStringLiteral("custid"), true);
    dbedtCustid->keyField = true;
    dbedtLongname = block.add<ui::DbEdit>(1, 0, QStringLiteral("全称"), QStringLiteral("longname"), true, 2);
    dbedtShortname = block.add<ui::DbEdit>(2, 0, QStringLiteral("简称"), QStringLiteral("shortname"), true);
    dbcbbCustType =
        block.add<ui::DbComboBox>(2, 1, QStringLiteral("客户类型"), QStringLiteral("custType"), true);
    dblcbEmpid = block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("业务员"), QStringLiteral("empid"), true);
    dbcbbCrlevel = block.add<ui::DbComboBox>(3, 1, QStringLiteral("信用"), QStringLiteral("crlevel"));
    dbedtTel = block.add<ui::DbEdit>(4, 0, QStringLiteral("电话"), QStringLiteral("tel"));
    dbedtFax = block.add<ui::DbEdit>(4, 1, QStringLiteral("传真"), QStringLiteral("fax"));
    dbedtAddr = block.add<ui::DbEdit>(5, 0, QStringLiteral("营业地址"), QStringLiteral("addr"), false, 2);
    dbedtContack = block.add<ui::DbEdit>(6, 0, QStringLiteral("联系人"), QStringLiteral("contack"));
    dbedtCmotel = block.add<ui::DbEdit>(6, 1, QStringLiteral("联系人电话"), QStringLiteral("cmotel"));
    dbchkUseing = block.addCheck(7, 0, QStringLiteral("使用否"), QStringLiteral("useing"));
    dbcbbCustType->addItems(
        {QString(), QStringLiteral("施工方"), QStringLiteral("开发商"), QStringLiteral("业主")});
    dbcbbCrlevel->addItems({QString(), QStringLiteral("优良"), QStringLiteral("一般"), QStringLiteral("异常"),
                            QStringLiteral("拒绝往来")});
    panel->addWidget(editors);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    tsCustA = new QWidget(pgcDetail);
    auto* page = new QVBoxLayout(tsCustA);
    page->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(tsCustA);
    gdtvCustA = grid->view();
    gdtvCustA->setObjectName(QStringLiteral("gdtvCustA"));
    gdtvCustA->setDataset(&qryCustA);
    gdtvCustA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const std::tuple<const char16_t*, const char16_t*> lines[] = {
        {u"年月", u"yyyymm"},     {u"方量", u"SaleQty"},    {u"金额", u"SaleAmt"},
        {u"发票金额", u"InvAmt"}, {u"收款金额", u"recamt"}, {u"欠款(应收减已收)", u"leftamt"}};
    for (const auto& [caption, field] : lines) {
        ui::GridColumn& c = gdtvCustA->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
        // The month keeps its stored form; the other columns are figures with two decimals.
        if (c.fieldName != QStringLiteral("yyyymm")) {
            c.displayFormat = QStringLiteral("#,##0.00");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    page->addWidget(grid);
    pgcDetail->addTab(tsCustA, QStringLiteral("销售收款明细"));
    // The stretch of 1 gives the spare height to the monthly lines, while the editors above keep
    // their own.
    panel->addWidget(pgcDetail, 1);

    // The figures are the server's: the screen only shows the current customer's lines.
    qryCustA.setConnection(&dm().dbcon);
    qryCustA.setSQL(QString::fromUtf16(kAccountLinesSql));
    qryCustA.setReadOnly(true);
    // Binds :custid in the lines' statement to the current customer's custid.
    qryCustA.setMaster(&qryMain, {{QStringLiteral("custid"), QStringLiteral("custid")}});
    // A customer being added has no lines yet; the list comes back when the row is posted or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) { qryCustA.close(); });

    // Qt emits editingFinished on Enter as well as on loss of focus, so the short name can be set
    // before the user leaves the field.
    connect(dbedtLongname, &QLineEdit::editingFinished, this,
            [this] { forms::runHandler([this] { dbedtLongnameExit(); }); });
}

// The salesmen are loaded after the customers and only if that query left qryMain open. The one
// list gives names to both the editor and the grid column.
void TfrmCRMcust::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kSalesmenSql), qrySaler);
    ui::showLookupItems(qrySaler, dblcbEmpid, gdtv, QStringLiteral("empid"));
}

// The defaults go only into a row that the base really started: in use, and belonging to the
// factory id held by the data module.
void TfrmCRMcust::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("useing"), QStringLiteral("1"));
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
}

// Does nothing while the row is merely browsed. The name is taken from qryMain, not from the
// editor, so the typed text must have reached the field by now. A short name typed by hand is
// replaced each time this runs.
void TfrmCRMcust::dbedtLongnameExit() {
    if (!qryMain.editing())
        return;
    qryMain.setValue(QStringLiteral("shortname"),
                     crmShortName(qryMain.value(QStringLiteral("longname")).toString()));
}

}  // namespace torva::sales
