/*
 * Sets up a form whose main grid edits in place, with a hidden panel under it and custom reports
 * fed from the main and detail queries. Toolbar and menu clicks pass through runHandler to the
 * virtual handlers, so a descendant's override is what runs. The report handlers each build a
 * fresh source with reportSource and take the template from the report box through templatePath.
 * Which report actions exist depends on the hooks set in customReporting, and each is tested
 * before it is called.
 */
#include "framework/forms/uBaseBatEdit.h"

#include "framework/core/Udm.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

// Without a data module the detail query is built with a null connection, so constructing the form
// does not dereference it.
TfrmBaseBatEdit::TfrmBaseBatEdit(QWidget* parent)
    : TfrmBase(parent), qryDetail(this, core::dm ? &core::dm->dbcon : nullptr), dsDetail(&qryDetail, this) {
    setObjectName(QStringLiteral("frmBaseBatEdit"));
    setWindowTitle(QStringLiteral("批量编辑模板"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    splMain = new QSplitter(Qt::Vertical, pnlClient);
    splMain->setObjectName(QStringLiteral("splMain"));
    client->addWidget(splMain);

    gdMain = new ui::Grid(splMain);
    gdMain->setObjectName(QStringLiteral("gdMain"));
    tvMain = gdMain->view();
    tvMain->setObjectName(QStringLiteral("tvMain"));
    tvMain->setDataset(&qryMain);
    tvMain->setFooterVisible(true);
    tvMain->setNewItemRowVisible(false);
    tvMain->setAppendingAllowed(false);
    tvMain->setIndicatorWidth(30);
    tvMain->setAutoEdit(true);
    tvMain->setDeletingAllowed(true);
    // The callback accepts every row; it serves to set the grid's options as focus moves. It calls
    // the virtual method at focus time, so overrides take effect.
    tvMain->canFocusRecord = [this](int) {
        tvMainCanFocusRecord();
        return true;
    };
    splMain->addWidget(gdMain);

    pnlBottom = new QWidget(splMain);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    // The panel gets its layout now but stays hidden and empty; a descendant can add widgets to it
    // and show it.
    new QVBoxLayout(pnlBottom);
    splMain->addWidget(pnlBottom);
    pnlBottom->hide();
    // Pane 0 is the grid, so extra height goes mainly to it once the bottom panel is shown.
    splMain->setStretchFactor(0, 3);

    bindAfterPostAndCancel(qryDetail);

    ppCheck = new QMenu(this);
    ppCheck->setObjectName(QStringLiteral("ppCheck"));
    mniCheckAll = ppCheck->addAction(QStringLiteral("全选"));
    mniUncheckAll = ppCheck->addAction(QStringLiteral("取消全选"));

    ppDesignReport = new QMenu(this);
    ppDesignReport->setObjectName(QStringLiteral("ppDesignReport"));
    N11 = ppDesignReport->addAction(QStringLiteral("设计自定义式报表"));
    connect(N11, &QAction::triggered, this, [this] { runHandler([this] { N11Click(); }); });
    cbbReport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbbReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppDesignReport->popup(cbbReport->mapToGlobal(at)); });

    connect(spdPreview, &QToolButton::clicked, this, [this] { runHandler([this] { spdPreviewClick(); }); });
    connect(spdPrint, &QToolButton::clicked, this, [this] { runHandler([this] { spdPrintClick(); }); });
}

void TfrmBaseBatEdit::FormShow() {
    TfrmBase::FormShow();
    if (customReporting().prepare)
        customReporting().prepare(reportSource());
}

// The names are the keys that tie datasets and columns together: rdMain has both, rdDetail has
// data but no grid. The source holds pointers into this form and must not outlive it.
CustomReportSource TfrmBaseBatEdit::reportSource() {
    CustomReportSource source;
    source.owner = this;
    source.datasets = {{QStringLiteral("rdMain"), &qryMain}, {QStringLiteral("rdDetail"), &qryDetail}};
    source.columns = {{QStringLiteral("rdMain"), tvMain}};
    return source;
}

void TfrmBaseBatEdit::tvMainCanFocusRecord() {
    // Every row takes typing; the row enters edit state at its first change, and moving on
    // posts it.
    tvMain->setAutoEdit(true);
    tvMain->setDeletingAllowed(true);
}

void TfrmBaseBatEdit::tvDetailCanFocusRecord() {}

QString TfrmBaseBatEdit::templatePath() const {
    return customReportPath(cbbReport->currentText());
}

void TfrmBaseBatEdit::spdPreviewClick() {
    // Preview and print need at least one row; otherwise the click is dropped silently. N11Click
    // has no such test, so a template can be designed with the query closed or empty.
    if (!qryMain.active() || qryMain.isEmpty() || !customReporting().preview)
        return;
    customReporting().preview(reportSource(), templatePath());
}

void TfrmBaseBatEdit::spdPrintClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !customReporting().print)
        return;
    customReporting().print(reportSource(), templatePath());
}

void TfrmBaseBatEdit::N11Click() {
    if (customReporting().design)
        customReporting().design(reportSource(), templatePath());
}

void registerBatEditForms() {
    FormRegistry::instance().add(
        {QStringLiteral("TfrmBaseBatEdit"), QStringLiteral("批量编辑模板"), FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBaseBatEdit>(parent); }});
}

}  // namespace torva::forms
