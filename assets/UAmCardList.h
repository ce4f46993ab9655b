#pragma once
// TfrmAmCardList (卡片查询): the asset cards that PAm_CardList selects for the user's stored query
// conditions (Am_CardListQuery, one row per user, kept between uses and always editable), with
// the photo of the current card (Am_FaPhoto).
#include "framework/forms/Ubase.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DbComboBox;
class DbLookupCombo;
class GridBandedTableView;
}  // namespace torva::ui

namespace torva::assets {

class TfrmAmCardList : public forms::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmAmCardList(QWidget* parent = nullptr);

    db::Dataset qryClass, qryEmployee, qryDept, qryFactory;
    db::Dataset qryResult;  // the cards of the last query
    db::Dataset dstPhoto;   // the photo of the current card
    ui::GridBandedTableView* gdtvResult = nullptr;
    ui::DbComboBox *Djny = nullptr, *rzny = nullptr;
    ui::DbLookupCombo *Fowner = nullptr, *Fuser = nullptr;
    QToolButton *btnBCls = nullptr, *btnMCls = nullptr, *btnSCls = nullptr, *btnAdmin = nullptr,
                *btnDept = nullptr;
    QLabel *lblBCls = nullptr, *lblMCls = nullptr, *lblSCls = nullptr, *lblAdmin = nullptr,
           *lblDept = nullptr;
    QLabel* cxDBImage1 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void qryMainBeforePost() override;
    void qryMainAfterPost() override;
    void qryMainAfterCancel() override;
    virtual void spdColWidthClick();
    virtual void bClsIDPropertiesButtonClick();
    virtual void mClsIDPropertiesButtonClick();
    virtual void sClsIDPropertiesButtonClick();
    virtual void AdminPropertiesButtonClick();
    virtual void DeptCodePropertiesButtonClick();
    virtual void cxDBImage1DblClick();

    // The card number of the current result row; empty when there is none.
    QString currentCard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNames();
    void showPhoto();
};

}  // namespace torva::assets
