#pragma once
// TfrmFICheckItem (核算项目): the accountants keep the login company's check-item classes
// (FI_CheckItemCls) as a tree of codes under their parent classes, and the items of each class
// (FI_CheckItem) in the list beside it. Items sit only in classes without sub-classes, and a
// class that has items gets no sub-class; a class with sub-classes or items is not deleted.
#include "framework/forms/UbaseTree.h"

class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::finance {

class TfrmFICheckItem : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmFICheckItem(QWidget* parent = nullptr);

    ui::DbEdit *dbedtClsID = nullptr, *dbedtClsName = nullptr, *dbedtPid = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDelete = nullptr;
    QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    ui::GridTableView* gdtvItem = nullptr;
    db::Dataset qryItem;  // items of the current class

    void qryMainBeforePost() override;
    void N4Click() override;   // 添加子节点
    void N19Click() override;  // 增加节点
    void N2Click() override;   // 删除节点
    void spdAddClick() override;
    void spdQueryClick() override;
    void spdDeleteClick() override;
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void SpeedButton2Click();  // 保存(&S)
    virtual void SpeedButton3Click();  // 取消(&C)
    virtual void spdColWidthClick();

private:
    void appendTopClass();
    void checkDeletable();
    void setItemEditing(bool editing);
    void postItem();
};

}  // namespace torva::finance
