/*
 * Adapts the base repair order form to works orders and adds a read-only view of the order each
 * one came from. The data hangs in a chain: the current row of qryMain selects the source order in
 * qryFrom, whose own number selects its labour and material lines. The constructor builds the
 * extra tabs and that chain, FormShow fills the lookups after the base class has run, and a query
 * reopens the chain from the top. Passing an order on, or undoing that, ends in a new query.
 */
#include "fleet/UVfGongWuWeiXiu.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// The link is stored on the source side: cwzdbh holds the number of the order that a row was
// passed on to. If order A has cwzdbh = B, showing B finds A here.
constexpr char16_t kFromSql[] = uR"(select * from Vf_SbwxZd where cwzdbh =:wxdh)";
constexpr char16_t kFromLabourSql[] = uR"(select * from Vf_SbwxGsMx where wxdh = :wxdh order by itemid)";
constexpr char16_t kFromMaterialSql[] = uR"(select * from Vf_SbwxYlMx where wxdh = :wxdh order by itemid)";

const char16_t kNotPassedOn[] = u"此单尚未转单，不能撤销！";

// A read-only copy of a line grid's columns over another dataset.
ui::GridTableView* readOnlyLines(QTabWidget* tabs, const QString& caption, const QString& name,
                                 db::Dataset& lines, const ui::GridTableView* like) {
    auto* grid = new ui::Grid(tabs);
    ui::GridTableView* view = grid->view();
    view->setObjectName(name);
    view->setDataset(&lines);
    // Columns are copied in index order, so column c here matches column c of the other grid;
    // FormShow relies on that when it copies the lookup items.
    for (int c = 0; c < like->columnCount(); ++c) {
        ui::GridColumn& column =
            view->addColumn(like->column(c).caption, like->column(c).fieldName, like->column(c).width);
        // Only the lookup editor is carried over, because it affects what the cell shows; the
        // others matter for input, which these columns refuse.
        if (like->column(c).editor == ui::EditorKind::LookupCombo)
            column.editor = ui::EditorKind::LookupCombo;
        column.readOnly = true;
    }
    view->applyColumns();
    tabs->addTab(grid, caption);
    return view;
}

}  // namespace

TfrmVfGongWuWeiXiu::TfrmVfGongWuWeiXiu(QWidget* parent)
    : TfrmVfSheBeiWeiXiuDan(parent),
      qryFrom(this),
      qryFromLabour(this),
      qryFromMaterial(this),
      dsFrom(&qryFrom, this) {
    setObjectName(QStringLiteral("frmVfGongWuWeiXiu"));
    setWindowTitle(QStringLiteral("工务维修"));
    // Tabs 0 and 1 must already exist from the base class and are only renamed; the source order's
    // tabs are appended after them.
    pgcLines->setTabText(0, QStringLiteral("工务维修工时明细"));
    pgcLines->setTabText(1, QStringLiteral("工务维修用料明细"));
    gdtvFromLabour = readOnlyLines(pgcLines, QStringLiteral("厂务维修工时明细"),
                                   QStringLiteral("gdtvFromLabour"), qryFromLabour, gdtvDetail);
    gdtvFromMaterial = readOnlyLines(pgcLines, QStringLiteral("厂务维修用料明细"),
                                     QStringLiteral("gdtvFromMaterial"), qryFromMaterial, gdtvMatDetail);

    auto* page = new QWidget(pgcHeader);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid from(grid, &dsFrom, 4, QStringLiteral("dbedtFrom"));
    const std::tuple<int, int, const char16_t*, const char16_t*> fields[] = {
        {0, 0, u"厂务维修单号", u"wxdh"},
        {0, 1, u"维修开始时间", u"wxkssj"},
        {0, 2, u"维修结束时间", u"wxjssj"},
        {1, 0, u"维修天数(日)", u"cwwxts"},
        {1, 1, u"维修时数(小时)", u"cwwxss"},
        {2, 0, u"待料起始时间", u"dlkssj"},
        {2, 1, u"待料结束时间", u"dljssj"},
        {2, 2, u"待料天数(日)", u"dlts"},
        {2, 3, u"待料时数(小时)", u"dlss"},
        {3, 0, u"维修主管", u"cwwxzg"},
        {3, 1, u"维修进度", u"cwwxjd"},
        {4, 0, u"转单时间", u"zdsj"},
        {4, 1, u"结案否", u"jaf"},
        {4, 2, u"更新人员", u"updid"}};
    // The field name picks the editor: two exact names get a lookup, names ending in sj, such as
    // wxkssj, show date and time, and the rest are plain text.
    for (const auto& [row, pair, label, field] : fields) {
        const QString name = QString::fromUtf16(field);
        if (name == QLatin1String("cwwxzg") || name == QLatin1String("cwwxjd")) {
            from.add<ui::DbLookupCombo>(row, pair, QString::fromUtf16(label), name)->keepReadOnly = true;
        } else if (name.endsWith(QLatin1String("sj"))) {
            auto* date = from.add<ui::DbDateEdit>(row, pair, QString::fromUtf16(label), name);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
            date->keepReadOnly = true;
        } else {
            from.add<ui::DbEdit>(row, pair, QString::fromUtf16(label), name)->keepReadOnly = true;
        }
    }
    from.add<ui::DbEdit>(5, 0, QStringLiteral("维修说明"), QStringLiteral("cwwxsm"), false, 4)->keepReadOnly =
        true;
    from.stretchEditorColumns();
    grid->setRowStretch(6, 1);
    pgcHeader->addTab(page, QStringLiteral("厂务维修信息"));

    qryFrom.setConnection(&dmod().dbcon);
    qryFrom.setSQL(QString::fromUtf16(kFromSql));
    // The master's wxdh only fills the :wxdh parameter, which the statement compares with cwzdbh,
    // so the two orders do not share a number.
    qryFrom.setMaster(&qryMain, {{QStringLiteral("wxdh"), QStringLiteral("wxdh")}});
    qryFrom.setReadOnly(true);
    for (auto& [lines, sql] :
         {std::pair<db::Dataset*, const char16_t*>{&qryFromLabour, kFromLabourSql},
          std::pair<db::Dataset*, const char16_t*>{&qryFromMaterial, kFromMaterialSql}}) {
        lines->setConnection(&dmod().dbcon);
        lines->setSQL(QString::fromUtf16(sql));
        lines->setMaster(&qryFrom, {{QStringLiteral("wxdh"), QStringLiteral("wxdh")}});
        lines->setReadOnly(true);
    }
}

void TfrmVfGongWuWeiXiu::FormCreate() {
    TfrmVfSheBeiWeiXiuDan::FormCreate();
    // Set after the base FormCreate, so that this value stands over whatever the base class
    // assigns.
    OrderKind = QStringLiteral("2");
    BitBtn1->setText(QStringLiteral("转外部维修(&B)"));
}

void TfrmVfGongWuWeiXiu::FormShow() {
    TfrmVfSheBeiWeiXiuDan::FormShow();
    BitBtn7->setVisible(false);
    ui::showLookupItems(qryEmployee, findChild<ui::DbLookupCombo*>(QStringLiteral("dbedtFromcwwxzg")),
                        nullptr, QStringLiteral("cwwxzg"));
    ui::showLookupItems(qryProgress, findChild<ui::DbLookupCombo*>(QStringLiteral("dbedtFromcwwxjd")),
                        nullptr, QStringLiteral("cwwxjd"));
    // Takes the lookup items from the editable grids by column position, so it has to follow the
    // base FormShow.
    for (ui::GridTableView* view : {gdtvFromLabour, gdtvFromMaterial}) {
        const ui::GridTableView* like = view == gdtvFromLabour ? gdtvDetail : gdtvMatDetail;
        for (int c = 0; c < view->columnCount(); ++c)
            view->column(c).lookupItems = like->column(c).lookupItems;
        view->applyColumns();
    }
}

void TfrmVfGongWuWeiXiu::spdQueryClick() {
    TfrmVfSheBeiWeiXiuDan::spdQueryClick();
    if (!qryMain.active())
        return;
    // Master first: the line datasets take their wxdh from the row that qryFrom holds, so opening
    // them earlier would select lines for the previous order.
    for (db::Dataset* d : {&qryFrom, &qryFromLabour, &qryFromMaterial}) {
        d->close();
        d->open();
    }
}

// A works order goes on to an outside repairer whether it is closed or not.
void TfrmVfGongWuWeiXiu::BitBtn1Click() {
    if (!hasOrder())
        return;
    TranDataToWeiXiu(QStringLiteral("3"));
    spdQueryClick();
}

void TfrmVfGongWuWeiXiu::BitBtn3Click() {
    if (!hasOrder())
        return;
    // Here cwzdbh is read on the works order itself, where it names the outside order made from
    // it. That number, not this order's own, goes to the procedure; blank means there is nothing
    // to undo.
    const QString onward = qryMain.value(QStringLiteral("cwzdbh")).toString().trimmed();
    if (onward.isEmpty()) {
        ui::warning(QString::fromUtf16(kNotPassedOn));
        return;
    }
    if (lib::ConfirmExecProc(QStringLiteral("PVf_WaiXiuDanShanChu"), QStringLiteral("@wxdh"), onward))
        spdQueryClick();
}

}  // namespace torva::fleet
