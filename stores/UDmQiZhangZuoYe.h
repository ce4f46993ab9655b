#pragma once
// TfrmDmQiZhangZuoYe (起初库存录入): the opening stock of a factory, a document of kind '1' on the
// closing screen whose lines are typed and booked into the stock ledger as they are posted. It is
// refused once later business of its factory exists (CheckBillEdit).
#include "stores/UDmGuanZhang.h"

namespace torva::stores {

class TfrmDmQiZhangZuoYe : public TfrmDmGuanZhang {
    Q_OBJECT
public:
    explicit TfrmDmQiZhangZuoYe(QWidget* parent = nullptr);

    void FormCreate() override;
    void spdSaveClick() override;
    void qryMainBeforePost() override;
    void dstDetailBeforePost() override;
    void spdDNewClick() override;
    void spdDEditClick() override;
    // Refuses "已经存在后续业务数据,不能再起帐！" while the header's factory has a closing document of
    // the opening month or later, or a receipt, movement document, audited count or transfer posted
    // in that month or later.
    virtual void CheckBillEdit();

private:
    void book();
};

}  // namespace torva::stores
