/*
 * Shows a tree of topics and keeps each topic's HTML text in step with the selected node.
 * Scrolling loads the text from qs_docs; leaving the editor during an edit holds the new text in
 * pending_, and the node's post writes it to the table. The text therefore passes outside the
 * dataset, and a cancel has to drop it separately.
 */
#include "quality/UQMDocs.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"

#include <QEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

// The next number is the highest plus one: 8 after 7, and 1 in an empty table.
constexpr char16_t kNextIdSql[] = uR"(select coalesce(max(nid), 0) + 1 from qs_docs)";
constexpr char16_t kContentSql[] = uR"(select Content from qs_docs where nid = :nid)";
constexpr char16_t kStoreContentSql[] = uR"(update qs_docs set Content = :content where nid = :nid)";

}  // namespace

TfrmQMDocs::TfrmQMDocs(QWidget* parent) : forms::TfrmBaseTree(parent) {
    setObjectName(QStringLiteral("frmQMDocs"));
    setWindowTitle(QStringLiteral("技术文档管理"));
    SetTreeFields(QStringLiteral("nid"), QStringLiteral("pid"), QStringLiteral("topic"));
    TreeEditable = true;
    auto* layout = new QVBoxLayout(pnlMain);
    cxDBRichEdit1 = new QTextEdit(pnlMain);
    cxDBRichEdit1->setObjectName(QStringLiteral("cxDBRichEdit1"));
    cxDBRichEdit1->setAcceptRichText(true);
    cxDBRichEdit1->installEventFilter(this);
    layout->addWidget(cxDBRichEdit1);
    qryMain.afterScroll.add([this](db::Dataset&) { forms::runHandler([this] { tvLeftClick(); }); });
    // The text is stored with its node once the node itself is saved.
    qryMain.afterPost.add([this](db::Dataset& d) {
        if (!hasPending_)
            return;
        hasPending_ = false;
        dm().ExecBizSQL(
            QString::fromUtf16(kStoreContentSql),
            {{QStringLiteral("content"), pending_}, {QStringLiteral("nid"), d.value(QStringLiteral("nid"))}});
    });
    qryMain.afterCancel.add([this](db::Dataset&) { hasPending_ = false; });
}

bool TfrmQMDocs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxDBRichEdit1 && event->type() == QEvent::FocusOut)
        forms::runHandler([this] { cxDBRichEdit1Exit(); });
    // The event is passed on, so the editor's own focus handling is not cut off here.
    return forms::TfrmBaseTree::eventFilter(watched, event);
}

void TfrmQMDocs::qryMainBeforePost() {
    forms::TfrmBaseTree::qryMainBeforePost();
    // Only a new node without a number gets one; an existing nid is left alone, as the content is
    // stored under it.
    if (qryMain.state() == db::Dataset::State::Insert && qryMain.value(QStringLiteral("nid")).isNull())
        qryMain.setValue(QStringLiteral("nid"), dm().dbcon.scalar(QString::fromUtf16(kNextIdSql)));
}

void TfrmQMDocs::tvLeftClick() {
    if (!qryMain.active())
        return;
    // A null nid, as on an empty tree or an unsaved node, empties the editor.
    const QVariant nid = qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("nid"));
    const QVariant html =
        nid.isNull() ? QVariant()
                     : dm().dbcon.scalar(QString::fromUtf16(kContentSql), {{QStringLiteral("nid"), nid}});
    cxDBRichEdit1->setHtml(html.toString());
}

void TfrmQMDocs::cxDBRichEdit1Exit() {
    if (!qryMain.editing())
        return;
    pending_ = cxDBRichEdit1->toHtml();
    hasPending_ = true;
}

void TfrmQMDocs::N1Click() {
    forms::TfrmBaseTree::N1Click();
    // Opens the node for editing if the base class has not, since text is held only during an
    // edit.
    if (qryMain.active() && !qryMain.isEmpty() && !qryMain.editing())
        qryMain.edit();
}

}  // namespace torva::quality
