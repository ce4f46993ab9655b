#pragma once
// TfrmCrmEvaluate (客户初评表): the initial evaluations of customers (CRM_CustEvaluateZd, cType
// '1'), each with the customer's panel from VCrm_Customer and one line per scoring item of class
// 初评, which the server makes when a new evaluation is saved (PCrm_CustEvaluateInsert). The user
// chooses each line's answer; its marks become the line's score. Evaluations are audited through
// the generic audit. TfrmCrmCustEndEvaluate (客户结评表) is the same screen for the final
// evaluations (cType '2') of a customer's contract. An evaluation goes with its lines.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

class TfrmCrmEvaluate : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmEvaluate(QWidget* parent = nullptr);

    // Query panel.
    QLineEdit *edtCustid = nullptr, *edtCustName = nullptr;

    ui::DbEdit *dbedtDjbh = nullptr, *dbedtCustID = nullptr, *dbedtUpdID = nullptr, *dbedtUpdTime = nullptr;
    ui::DbEdit *dbedtOrderID = nullptr, *dbedtEngName = nullptr;
    ui::DbDateEdit* dbdtDdate = nullptr;
    ui::DbLookupCombo* dblcbCredit = nullptr;
    ui::DbMemo* dbmmRemark = nullptr;
    QToolButton *btnCustID = nullptr, *btnOrderID = nullptr;
    QWidget* pnlOrder = nullptr;  // contract and project: final evaluations only

    // Customer panel (read-only).
    QWidget* pnlCust = nullptr;
    ui::DataSource dsCust;
    ui::DbEdit *dbedtLongname = nullptr, *dbedtShortname = nullptr, *dbedtCustType = nullptr;
    ui::DbEdit *dbedtAddr = nullptr, *dbedtTel = nullptr, *dbedtFax = nullptr, *dbedtDirector = nullptr;
    ui::DbEdit* dbedtDmotel = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;

    QTabWidget* pgcDetail = nullptr;
    QWidget* tsMx = nullptr;
    ui::GridTableView* gdtvMx = nullptr;

    db::Dataset qryCust;      // VCrm_Customer of the evaluation's customer
    db::Dataset qryMx;        // lines of the current evaluation
    db::Dataset qryType;      // code list 客户评分类别设置
    db::Dataset qryCredit;    // code list 信用等级设置
    db::Dataset qryEmployee;  // the company's active employees
    db::Dataset qryOption;    // sidno, siddesc, smark of every option

    // '1' initial, '2' final.
    QString EvaluateType() const { return cType_; }

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    // Refuses an evaluation without a customer; a new one first gets its lines from the server.
    void qryMainBeforePost() override;
    void spdColWidthClick() override;
    void btnCustIDClick();
    void btnOrderIDClick();
    // The result button of the current line.
    void colIdResultButtonClick();

protected:
    // The final-evaluation screen: its class, with the contract editors shown and the short name
    // and address of the customer hidden.
    void makeFinal();

private:
    void showCustomer();
    void callLines(const QString& flag);
    QString cType_ = QStringLiteral("1");
};

class TfrmCrmCustEndEvaluate : public TfrmCrmEvaluate {
    Q_OBJECT
public:
    explicit TfrmCrmCustEndEvaluate(QWidget* parent = nullptr);
    void spdAddClick() override;
};

}  // namespace torva::sales
