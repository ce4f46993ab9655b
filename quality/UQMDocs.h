#pragma once
// TfrmQMDocs (技术文档管理): the laboratory's technical documents, a tree of topics (qs_docs), each
// with its text kept as HTML. The text of a node is stored only when the editor is left while the
// node is being edited or added.
#include "framework/forms/UbaseTree.h"

class QTextEdit;

namespace torva::quality {

class TfrmQMDocs : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmQMDocs(QWidget* parent = nullptr);

    QTextEdit* cxDBRichEdit1 = nullptr;

    void qryMainBeforePost() override;
    void N1Click() override;  // 编辑节点
    void tvLeftClick();
    void cxDBRichEdit1Exit();  // the document's text

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString pending_;  // the text left in the editor while the node was edited
    bool hasPending_ = false;
};

}  // namespace torva::quality
