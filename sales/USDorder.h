#pragma once
// TfrmSDorder (签约合同管理): the sales office enters the signed contracts (SD_Ordh, type '01')
// with their grades and prices (SD_ordb), surcharges (SD_ordc) and the site's distance from each
// plant (SD_ordg). Opened as 合同确认作业 the same screen lists contracts of every type and
// confirms them ("确认") or takes the confirmation back ("取消") through AuditBill. A confirmed or
// closed contract is no longer edited here; a contract a task sheet (pd_shiph) names is never
// deleted. The header editors, the line pages, the edit guard and the pickers are shared with the
// cash-contract screen (USDorder_nowbuy) through TfrmSDorderBase.
#include "framework/forms/UbaseGrid.h"

#include <QDateTime>
#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace torva::ui {
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::sales {

class TfrmSDorderBase : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    // cash: the cash-contract screen's variant of the header (payment panel hidden, credit limit
    // required, contracted quantity and amount read-only).
    TfrmSDorderBase(QWidget* parent, bool cash);

    // The clock of the defaults and of the query panel's month; tests set another day.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Query panel
    QLineEdit* edtOrdid = nullptr;
    QLineEdit* edtDate = nullptr;
    // Header
    QWidget* pnlHead = nullptr;
    QWidget* pnlPay = nullptr;
    QLabel* lblStrOrdChk = nullptr;
    QLabel* lblStrClosed = nullptr;
    ui::DbEdit *edtordid = nullptr, *edtCustid = nullptr, *edtcustName = nullptr;
    ui::DbLookupCombo *edtordfactid = nullptr, *edtempid = nullptr, *edtplacetype = nullptr,
                      *edtstatus = nullptr;
    ui::DbEdit *edtmaxqty = nullptr, *edtordqty = nullptr, *edtordamt = nullptr;
    ui::DbComboBox *edtordh39 = nullptr, *edtpayType = nullptr;
    QToolButton* btnCustid = nullptr;
    // Lines
    QTabWidget* pgcDetail = nullptr;
    QWidget *tsOrdb = nullptr, *tsOrdc = nullptr, *tsOrdg = nullptr;
    ui::GridTableView *tvOrdb = nullptr, *tvOrdc = nullptr, *tvOrdg = nullptr;
    ui::DbNavigator *navOrdb = nullptr, *navOrdc = nullptr, *navOrdg = nullptr;
    db::Dataset qryOrdb, qryOrdc, qryOrdg;
    db::Dataset qrySaler, qryFactory;

    void FormShow() override;
    void gdtvCellClick() override;

    // The edit guard: refuses a confirmed contract, then a closed one.
    virtual void CheckOrderEditState();
    // Refuses, with the screen's message, to delete a contract that a task sheet names.
    bool CheckOrderUnused(const QString& message);
    // Defaults of a new header, in their order; the contract screen adds its own after them.
    void SetNewOrderDefaults(const QString& ordtype);
    void btnCustidClick();
    void colStgidPropertiesButtonClick();
    void colAddidPropertiesButtonClick();

protected:
    // Opens the list with the screen's conditions, then the lines and the drop-down lists.
    void OpenOrders(const QString& condition, const db::Params& params);
    // Deletes the contract and its lines in one transaction once the base delete confirms it.
    void DeleteOrder();
    // The list of the closing and the change screens: the confirmed contracts the query panel's
    // number or date selects.
    void QueryConfirmedOrders();
    // Their delete: a confirmed contract is refused with confirmed, one a task sheet names with used.
    void DeleteUnconfirmedOrder(const QString& confirmed, const QString& used);
    // Audit buttons, header and line pages follow the current contract's confirmation.
    virtual void FollowOrderState();

private:
    void buildQueryPanel();
    void buildHeader(bool cash);
    void buildLines();
    void bindLines(db::Dataset& lines, const QString& sql);
    void showOrderLabels();
    bool listsOpened_ = false;
};

class TfrmSDorder : public TfrmSDorderBase {
    Q_OBJECT
public:
    explicit TfrmSDorder(QWidget* parent = nullptr);

    // The confirmation screen: opened under 合同确认作业.
    bool ConfirmMode() const;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
};

}  // namespace torva::sales
