#pragma once
// TfrmCrmCustComplain (客户投诉): the customers' complaints (Crm_CustComplainZd) with the expected
// and the actual compensation, their sign-off lines (CRM_CustCompSign: who signed, when, and the
// opinion) and their Word attachments (CRM_CustComplainMx). Its own query panel takes a range of
// acceptance dates and a customer number. A sign-off line is always the login user's own. A
// complaint goes with its sign-off lines and attachments.
#include "framework/forms/UbaseGrid.h"

#include <functional>

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::sales {

class TfrmCrmCustComplain : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmCustComplain(QWidget* parent = nullptr);

    // Query panel.
    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QLineEdit* edtCustid = nullptr;

    ui::DbEdit *dbedtDjbh = nullptr, *dbedtCustid = nullptr, *dbedtOrdid = nullptr, *dbedtSalesMan = nullptr;
    ui::DbEdit *dbedtMainUnit = nullptr, *dbedtLinkman = nullptr, *dbedtLinkTel = nullptr;
    ui::DbEdit *dbedtRecType = nullptr, *dbedtRecMoney = nullptr, *dbedtPayType = nullptr,
               *dbedtPayMoney = nullptr;
    ui::DbEdit *dbedtCloseMan = nullptr, *dbedtDelayDays = nullptr, *dbedtUpdID = nullptr,
               *dbedtUpdTime = nullptr;
    ui::DbDateEdit *dbdtRecDate = nullptr, *dbdtShipdate = nullptr, *dbdtCloseDate = nullptr;
    ui::DbLookupCombo* dblcbFactid = nullptr;
    ui::DbCheckBox* dbchkClosed = nullptr;
    ui::DbMemo* dbmmComplainDesc = nullptr;
    QToolButton *btnCustid = nullptr, *btnOrdid = nullptr, *btnSalesMan = nullptr, *btnMainUnit = nullptr;
    QToolButton *btnRecType = nullptr, *btnPayType = nullptr;

    // Sign-off lines.
    QTabWidget* pgcSign = nullptr;
    QWidget *tsSignList = nullptr, *tsSignDetail = nullptr;  // 处理/签核意见, 明细内容
    ui::GridTableView* gdtvSign = nullptr;
    ui::DataSource dsSign;
    ui::DbEdit *dbedtSignItemid = nullptr, *dbedtSignMan = nullptr, *dbedtSTime = nullptr;
    QLineEdit* edtSignManName = nullptr;
    ui::DbMemo* dbmmSRemark = nullptr;
    QToolButton *spdSignNew = nullptr, *spdSignEdit = nullptr, *spdSignDel = nullptr, *spdSignSave = nullptr,
                *spdSignCancel = nullptr;

    // Attachments.
    QTabWidget* pgcFj = nullptr;
    QWidget *tsFjList = nullptr, *tsFjDetail = nullptr;  // 附件列表, 附件明细
    ui::GridTableView* gdtvFj = nullptr;
    ui::DataSource dsFj;
    ui::DbEdit *dbedtFjItemid = nullptr, *dbedtFjName = nullptr, *dbedtFjDesc = nullptr;
    QToolButton *spdFjNew = nullptr, *spdFjEdit = nullptr, *spdFjDel = nullptr, *spdFjSave = nullptr,
                *spdFjCancel = nullptr, *btnUpload = nullptr, *btnOpen = nullptr;

    db::Dataset qrySign, qryFj;
    db::Dataset qryFactory, qryEmployee, qryUser;

    // The file an attachment named fjName is written to inside folder: the last part of the trimmed
    // name after "/" or "\", leading dots dropped, with the extension ".doc".
    static QString attachmentPath(const QString& folder, const QString& fjName);
    // Hands a written attachment to the program that opens it; false when there is none. The
    // desktop's default application unless a test puts its own.
    static std::function<bool(const QString& path)>& attachmentOpener();
    static constexpr qint64 kMaxAttachmentBytes = 16 * 1024 * 1024;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdColWidthClick() override;
    void pickInto(const QString& field, const QString& list);
    void spdSignNewClick();
    void spdSignEditClick();
    void spdSignDelClick();
    void spdSignSaveClick();
    void spdSignCancelClick();
    void spdFjNewClick();
    void spdFjEditClick();
    void spdFjDelClick();
    void spdFjSaveClick();
    void spdFjCancelClick();
    void btnUploadClick();
    void btnOpenClick();

private:
    void showSignManName();
};

}  // namespace torva::sales
