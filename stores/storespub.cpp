/*
 * Switches grid columns by caption and runs a pick dialog from its first show to OK. The first
 * show sets the date range and loads the lookups; the query button lets the screen fill the offer
 * and then opens the scratch lines under it; OK hands over the ticked lines. A screen must have
 * built its grids and called linkScratch before the first query, which uses both.
 */
#include "stores/storespub.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::stores {

void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on) {
    // A caption this view lacks gives a negative index and is skipped, so one list can serve views
    // with different columns.
    for (const char16_t* caption : captions)
        if (const int at = view->columnOfCaption(caption); at >= 0)
            view->column(at).readOnly = on;
    view->applyColumns();
}

void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on) {
    for (const char16_t* caption : captions)
        if (const int at = view->columnOfCaption(caption); at >= 0)
            view->column(at).visible = on;
    view->applyColumns();
}

TfrmDmScratchPick::TfrmDmScratchPick(QWidget* parent, const ScratchPickSpec& spec)
    : forms::TfrmBaseSDI(parent), qryMaster(this), qryDetail(this), spec_(spec) {}

QString TfrmDmScratchPick::workstation() {
    return platform::workstationAddress();
}

QHBoxLayout* TfrmDmScratchPick::addFilterRow(const QString& dateCaption) {
    page = new QVBoxLayout(pnlClient);
    page->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    filter = forms::addDateRange(row, pnlClient, dateCaption);
    return row;
}

void TfrmDmScratchPick::addPickButtons(QHBoxLayout* row) {
    SpeedButton1 = new QToolButton(pnlClient);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("查询(&Q)"));
    btnDetailWidth = new QToolButton(pnlClient);
    btnDetailWidth->setObjectName(QStringLiteral("btnDetailWidth"));
    btnDetailWidth->setText(QStringLiteral("列宽(&C)"));
    row->addWidget(SpeedButton1);
    row->addWidget(btnDetailWidth);
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton1Click(); }); });
    connect(btnDetailWidth, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnDetailWidthClick(); }); });
}

// After the grids, so that they follow the offer before the scratch lines do.
void TfrmDmScratchPick::linkScratch() {
    qryMaster.setConnection(&dmod().dbcon);
    qryDetail.setConnection(&dmod().dbcon);
    qryDetail.setSQL(QString::fromUtf16(spec_.scratchSql));
    qryDetail.setParam(QString::fromUtf16(spec_.stationParam), workstation());
    qryDetail.setParam(QStringLiteral("userid"), dmod().UserID);
    // The same field name stands on both sides of the link, so offered documents and scratch lines
    // must both carry it.
    const QString key = QString::fromUtf16(spec_.masterField);
    qryDetail.setMaster(&qryMaster, {{key, key}});
}

void TfrmDmScratchPick::openOffer(db::StoredProc& proc) {
    // Runs before the old offer is closed: if it throws, the previous offer stays open.
    proc.open();
    qryMaster.close();
    qryMaster.openResult(proc.takeResult(0));
}

void TfrmDmScratchPick::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    // Qt sends a show event on every showing; without the flag a second one would reset the user's
    // dates.
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmDmScratchPick::FormShow() {
    filter.lastDays(7);
    fillFilter();
    ui::BusyCursor busy;
    loadLookups();
}

void TfrmDmScratchPick::SpeedButton1Click() {
    ui::BusyCursor busy;
    fillOffer();
    if (!qryDetail.active())
        qryDetail.open();
    dmod().ReadColWidths(*gdtvMaster, QString::fromUtf16(spec_.masterWidths));
    dmod().ReadColWidths(*gdtvDetail, QString::fromUtf16(spec_.detailWidths));
}

void TfrmDmScratchPick::btnDetailWidthClick() {
    // Clicking a QToolButton does not take the focus, so the grid last used still has it. With
    // neither focused, the lower grid is saved.
    if (gdtvMaster->hasFocus())
        dmod().SaveColWidths(*gdtvMaster, QString::fromUtf16(spec_.masterWidths));
    else
        dmod().SaveColWidths(*gdtvDetail, QString::fromUtf16(spec_.detailWidths));
}

void TfrmDmScratchPick::btnOKClick() {
    // A tick still being edited is not yet in the scratch rows, so it must be posted before
    // takePicked works on them.
    if (qryDetail.editing())
        qryDetail.post();
    takePicked();
    forms::TfrmBaseSDI::btnOKClick();
}

}  // namespace torva::stores
