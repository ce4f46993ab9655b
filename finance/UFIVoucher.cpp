/*
 * Builds one voucher screen and adapts it to the menu entry it was opened from. The constructor
 * lays out the list, the header edits and the lines grid; FormCreate and FormShow then compare the
 * entry's text with four constants to set the audit tags, button captions and visible parts.
 */
#include "finance/UFIVoucher.h"

#include "finance/UFIActStart.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::finance {

namespace {

// Compared for exact equality with the node text, so a menu entry spelled otherwise gets none of
// the special handling.
const QString kEntry = QStringLiteral("凭证录入");
const QString kQuery = QStringLiteral("凭证查询");
const QString kCheck = QStringLiteral("凭证检查");
const QString kPosting = QStringLiteral("凭证过账");

constexpr const char16_t* kHeaderFields[] = {u"制票日期", u"凭证类型", u"凭证日期",  u"制票号码", u"制票人员",
                                             u"凭证号码", u"附件张数", u"审核人员",  u"过账人员", u"备注信息",
                                             u"对象管制", u"管制对象", u"冲账注记1", u"冲账注记2"};

}  // namespace

TfrmFIvoucher::TfrmFIvoucher(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmFIvoucher"));
    setWindowTitle(QStringLiteral("记账凭证"));
    // The audit buttons follow the audit right here.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);

    gdtv->addColumns({{u"制单号码", u"VoucherNo", 100},
                      {u"凭证日期", u"VDate", 80},
                      {u"凭证编号", u"VNumber", 80},
                      {u"凭证字号", u"VCode", 70},
                      {u"记账人员", u"BookID", 70},
                      {u"出纳人员", u"CashierID", 70},
                      {u"审核人员", u"AuditID", 70},
                      {u"过账人员", u"PostID", 70},
                      {u"制单人员", u"MakerID", 70}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(pnlMain);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(6, 6, 6, 6);
    // No data source is given, so the edits placed here are plain fields that load and save
    // nothing.
    ui::EditorGrid block(grid, nullptr, 3);
    int at = 0;
    for (const char16_t* caption : kHeaderFields) {
        auto* edit = new QLineEdit(header);
        // Numbered from 0 in the order of kHeaderFields, so edtHeader0 is 制票日期; headerEdits has
        // the same order.
        edit->setObjectName(QStringLiteral("edtHeader%1").arg(at++));
        block.place(QString::fromUtf16(caption), edit);
        headerEdits.push_back(edit);
    }
    panel->addWidget(header);
    auto* box = new QGroupBox(QStringLiteral("科目明细"), pnlMain);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(2, 2, 2, 2);
    gdtvLines = addAccountLinesGrid(box, lines, true);
    gdtvLines->setObjectName(QStringLiteral("gdtvLines"));
    panel->addWidget(box, 1);
}

void TfrmFIvoucher::FormCreate() {
    // Reads the handed-over text, whereas FormShow reads the form's own NodeText. The tag is set
    // before the base FormCreate so that it is in place when that runs.
    if (forms::handOver().NodeText == kCheck)
        spdAntiAudit->setProperty("Tag", 2);
    forms::TfrmBaseGrid::FormCreate();
}

void TfrmFIvoucher::ShowEditButtons(bool visible) {
    spdRefresh->setVisible(visible);
    spdSave->setVisible(visible);
    spdCancel->setVisible(visible);
}

void TfrmFIvoucher::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    if (NodeText == kCheck) {
        spdAudit->setText(QStringLiteral("检查"));
    } else if (NodeText == kPosting) {
        spdAudit->setText(QStringLiteral("入账"));
        spdAntiAudit->setText(QStringLiteral("撤账"));
    }
    // Entry alone keeps refresh, save and cancel. Query loses the edit panel as well, while check
    // and posting keep it.
    if (NodeText != kEntry)
        ShowEditButtons(false);
    if (NodeText == kQuery)
        pnlMain->hide();
}

}  // namespace torva::finance
