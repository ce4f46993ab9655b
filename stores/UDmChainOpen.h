#pragma once
// Opening a document of another kind in the purchasing chain (requisition, demand analysis,
// inquiry, purchase order): the target screen is the one of the role's own menu node with the
// target caption, opened with that node's context and rights and shown with the document.
#include <QString>

class QWidget;

namespace torva::stores {

// Sets the main window's node context to the node captioned caption (the role's rights of that
// node), creates its screen beside the calling screen, calls its ShowBill(number) and shows it.
// Without the node's query right it shows "您没有此功能权限!"; a caption without a node, or a
// node whose screen is not built, does nothing. Returns the screen shown, or nullptr.
QWidget* OpenChainDocument(QWidget* from, const QString& caption, const QString& number);

}  // namespace torva::stores
