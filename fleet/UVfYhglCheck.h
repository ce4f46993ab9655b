#pragma once
// TfrmVfYhglCheck (油耗管理审核): the audit of fuel lines, one by one, on the fuel sheet screen. The
// line panel shows the lines read-only but for the audit result and remark; the line tools move
// through the lines, and a line is edited only while the stores month of its sheet's date is open
// for the sheet's factory. A refusal needs a remark; a line keeps its first auditor and time.
#include "fleet/UVfYhgl.h"

class QToolButton;

namespace torva::fleet {

class TfrmVfYhglCheck : public TfrmVfYhgl {
    Q_OBJECT
public:
    explicit TfrmVfYhglCheck(QWidget* parent = nullptr);

    QToolButton* BitBtn1 = nullptr;  // 取消(&A)

    // The inherited line tools keep their handlers under the audit's captions.
    void btnDetailWidthClick() override;  // 首项(&F)
    void SpeedButton1Click() override;    // 后项(&N)
    void SpeedButton3Click() override;    // 修改(&E)
    void BitBtnSaveClick() override;      // 末项(&L)
    void BitBtnCancelClick() override;    // 保存(&S)
    void BitBtnEditClick() override;      // 前项(&P)
    virtual void BitBtn1Click();          // 取消(&A)
    void dstDetailBeforePost() override;
};

}  // namespace torva::fleet
