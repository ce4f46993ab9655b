/*
 * Loads the task sheets of a date range with their trips and shows both through a report template
 * inside the window, in the pane that stands where the grid would be. The constructor builds the
 * pane and its popup, FormShow sets the range to the current day, and spdQueryClick fills the two
 * read-only data sets before it loads the template. Preview and designer take their data from
 * source(), so both work on the same data sets.
 */
#include "dispatch/UPmshipLeader.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/report/preview.h"
#include "framework/report/report.h"
#include "framework/ui/dateedit.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kSheetsSql[] =
    uR"(select * from pd_shiph where shipdate between :bdate and :edate
order by shipid)";
// Trips are picked by the delivery date of their sheet, hence the join on the full three-part key.
// Sorting by shipid first keeps them in the same order as the sheets.
constexpr char16_t kTripsSql[] =
    uR"(select b.* from pd_shipb b
join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
where h.shipdate between :bdate and :edate
order by b.shipid, b.bodyno)";

}  // namespace

TfrmPmshipLeader::TfrmPmshipLeader(QWidget* parent) : forms::TfrmBaseGrid(parent), qryShipB(this) {
    setObjectName(QStringLiteral("frmPmshipLeader"));
    setWindowTitle(QStringLiteral("总调发货中心"));
    qryMain.setReadOnly(true);
    qryShipB.setReadOnly(true);
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    makeShipDates(pnlQry, edtBDate, edtEDate);
    insertShipDates(panel, 0, edtBDate, edtEDate);
    // The report takes the grid's place.
    splMain->hide();
    pnlPreview = new QWidget(pnlClient);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    pnlClient->layout()->addWidget(pnlPreview);
    pmPreview = new QMenu(this);
    N12 = pmPreview->addAction(QStringLiteral("设计报表"));
    N14 = pmPreview->addAction(QStringLiteral("页面设置"));
    connect(N12, &QAction::triggered, this, [this] { forms::runHandler([this] { N12Click(); }); });
    connect(N14, &QAction::triggered, this, [this] { forms::runHandler([this] { N14Click(); }); });
    pnlPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPreview->popup(pnlPreview->mapToGlobal(at)); });
}

QString TfrmPmshipLeader::reportPath() {
    return QDir(reportFolder()).filePath(QStringLiteral("ShipCenter.rmf"));
}

void TfrmPmshipLeader::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    edtBDate->setValue(today);
    edtEDate->setValue(today);
    // Hidden again after the base FormShow, so the grid stays away whatever that call does to it.
    splMain->hide();
}

forms::CustomReportSource TfrmPmshipLeader::source() {
    forms::CustomReportSource s;
    s.owner = this;
    s.datasets = {{QStringLiteral("rdMain"), &qryMain},
                  {QStringLiteral("rdShipB"), &qryShipB},
                  {QStringLiteral("rdLoginDs"), &qryLoginDS}};
    return s;
}

void TfrmPmshipLeader::spdQueryClick() {
    const QString day = QStringLiteral("yyyyMMdd");
    // Both days are inclusive and go in as eight digits, so the fifth of March ends in 0305.
    const db::Params dates{{QStringLiteral("bdate"), edtBDate->value().date().toString(day)},
                           {QStringLiteral("edate"), edtEDate->value().date().toString(day)}};
    dm().OpenBizQuery(QString::fromUtf16(kSheetsSql), qryMain, dates);
    if (!qryMain.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kTripsSql), qryShipB, dates);
    // With no sheets, an earlier report is hidden, or it would pass for the result of the new
    // dates.
    if (qryMain.isEmpty()) {
        if (preview)
            preview->hide();
        return;
    }
    report::Report& r = report::customReportOf(source());
    if (!report::loadReportTemplate(r, reportPath()))
        return;
    preview = previewInPane(r, pnlPreview);
    if (preview) {
        preview->setContextMenuPolicy(Qt::CustomContextMenu);
        // Dropping the old connection first keeps one popup per right click, however many queries
        // have run on the same preview.
        disconnect(preview, &QWidget::customContextMenuRequested, this, nullptr);
        connect(preview, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { pmPreview->popup(preview->mapToGlobal(at)); });
    }
}

void TfrmPmshipLeader::N12Click() {
    report::designReport(report::customReportOf(source()), reportPath(), this);
}

void TfrmPmshipLeader::N14Click() {
    if (preview)
        preview->btnPageSetupClick();
}

}  // namespace torva::dispatch
