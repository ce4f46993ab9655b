#pragma once
// TfrmSysMenu (菜单管理): the menu tree S_Tree on the system database with each node's texts, form
// class, statements and level flags, and per leaf node its query-panel fields (S_Tree_Qry), new-row
// defaults (S_Tree_frmPara), report configuration (S_Tree_Report) and report templates
// (S_Tree_rptTemp). New nodes are numbered from 100000 up; a node with children is not deleted.
#include "framework/forms/UbaseTree.h"

class QPushButton;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::admin {

class TfrmSysMenu : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmSysMenu(QWidget* parent = nullptr);

    QTabWidget* pgcDetail = nullptr;
    QWidget *tsQry = nullptr, *tsPara = nullptr, *tsReport = nullptr, *tsTemp = nullptr;
    QPushButton *btnEnableChildNodes = nullptr, *btnDisableChildNodes = nullptr, *btnClose = nullptr;
    QToolButton *btnFile = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
    ui::GridTableView *gdtvQry = nullptr, *gdtvPara = nullptr, *gdtvTemp = nullptr;
    ui::DbNavigator *navQry = nullptr, *navPara = nullptr, *navReport = nullptr, *navTemp = nullptr;
    ui::DbComboBox* edtqryType = nullptr;
    ui::DbEdit* edtqryPK = nullptr;
    db::Dataset qryQry, qryPara, qryReport, qryTemp;
    ui::DataSource dsReport;
    QString TemplateFile;  // the file chosen with 文件流, stored by 保存

    void FormCreate() override;
    void spdQueryClick() override;
    void spdDeleteClick() override;
    void qryMainBeforePost() override;
    void N2Click() override;  // 删除节点
    virtual void tvLeftClick();
    virtual void btnEnableChildNodesClick();
    virtual void btnDisableChildNodesClick();
    virtual void edtqryPKEnter();
    virtual void dxDBGrid1Column4EditButtonClick();  // 文件流
    virtual void SpeedButton3Click();                // 保存
    virtual void SpeedButton4Click();                // 查看
    virtual void btnCloseClick();

    // The node the details belong to; 0 when none.
    int currentNode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setChildNodesVisible(const QString& flag);
    void detailBeforePost(db::Dataset& detail);
    void deleteNode();
    int detailNode_ = 0;
};

}  // namespace torva::admin
