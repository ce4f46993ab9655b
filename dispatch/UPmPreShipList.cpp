/*
 * Runs the forecast query for a range of dates and shows the result twice, as a grid and as a
 * report preview in a tab of the same window. The statement is not written here but comes from
 * MainSQL, and the report from the template chosen in the toolbar. The query comes first, since
 * the report is built from the screen's report source; a missing or unloadable template leaves
 * just the grid.
 */
#include "dispatch/UPmPreShipList.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/report/report.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace torva::dispatch {

TfrmPmPreShipList::TfrmPmPreShipList(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPmPreShipList"));
    setWindowTitle(QStringLiteral("预计排货表"));
    qryMain.setReadOnly(true);
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    makeShipDates(pnlQry, edtBDate, edtEDate);
    insertShipDates(panel, 0, edtBDate, edtEDate);
    gdtv->addColumns({{u"出货日期", u"shipdate", 80},
                      {u"预计时间", u"shiptime", 60},
                      {u"客户编号", u"custid", 80},
                      {u"客户名称", u"custName", 160},
                      {u"工程名称", u"engname", 160},
                      {u"施工部位", u"workpart", 100},
                      {u"强度", u"stgid", 60},
                      {u"预计量", u"preQty", 70},
                      {u"任务单号", u"shipid", 100}});
    // Refers to shipdate by its position in the list above, so the index must follow if the
    // columns are reordered.
    gdtv->column(0).displayFormat = QStringLiteral("yyyy/MM/dd");
    tsPreview = new QWidget(pgc1);
    tsPreview->setObjectName(QStringLiteral("tsPreview"));
    pgc1->addTab(tsPreview, QStringLiteral("预览"));
}

void TfrmPmPreShipList::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    edtBDate->setValue(today);
    edtEDate->setValue(today);
    // The list is read-only, so the edit panel has no use here.
    pnlMain->hide();
}

// The menu row's statement names the panel's dates :bdate and :edate (YYYYMMDD, both included).
void TfrmPmPreShipList::spdQueryClick() {
    if (MainSQL.isEmpty())
        return;
    const QString day = QStringLiteral("yyyyMMdd");
    dm().OpenBizQuery(MainSQL, qryMain,
                      {{QStringLiteral("bdate"), edtBDate->value().date().toString(day)},
                       {QStringLiteral("edate"), edtEDate->value().date().toString(day)}});
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    const QString path = templatePath();
    // No template chosen, or its file not found: the grid result stands and no preview is
    // attempted.
    if (cbbReport->currentText().trimmed().isEmpty() || !QFileInfo::exists(path))
        return;
    report::Report& r = report::gridReportOf(reportSource());
    if (!report::loadReportTemplate(r, path))
        return;
    preview = previewInPane(r, tsPreview);
    // The tab changes just when a preview was made; otherwise the user stays on the page in view.
    if (preview)
        pgc1->setCurrentWidget(tsPreview);
}

}  // namespace torva::dispatch
