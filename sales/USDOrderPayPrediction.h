#pragma once
// TfrmSDOrderPayPrediction (案件付款预估): the salesman enters a case (Sd_Order_Prediction, a
// contract under negotiation) with its expected deliveries per month (Sd_Order_GoodsMx) and the
// expected payments of each month's deliveries (Sd_Order_PayMx); PSd_CopyPayMx copies, splits or
// recomputes the payment lines. A case is changed only while it is neither closed, confirmed nor
// submitted.
#include "framework/forms/UbaseGrid.h"

#include <QDateTime>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace torva::sales {

class TfrmSDOrderPayPrediction : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSDOrderPayPrediction(QWidget* parent = nullptr);

    // The clock of the defaults, the query panel's month and the line stamps; tests set another.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Query panel
    QLineEdit *edtQryOrdid = nullptr, *edtQryCustid = nullptr, *edtQryEngName = nullptr,
              *edtQryDate = nullptr;
    // Header
    QToolButton* btnCustid = nullptr;
    ui::DbLookupCombo *edtordfactid = nullptr, *edtempid = nullptr, *edtEvFlag = nullptr;
    // Lines
    QTabWidget* pgcLines = nullptr;
    QWidget *tsGoods = nullptr, *tsPay = nullptr;
    ui::GridTableView *tvGoods = nullptr, *tvPay = nullptr;
    QPushButton *btnGoodsAdd = nullptr, *btnGoodsEdit = nullptr, *btnGoodsDelete = nullptr,
                *btnGoodsSave = nullptr, *btnGoodsCancel = nullptr;
    QPushButton *btnPayAdd = nullptr, *btnPayEdit = nullptr, *btnPayDelete = nullptr, *btnPaySave = nullptr,
                *btnPayCancel = nullptr, *btnPayCopy = nullptr, *btnPaySplit = nullptr,
                *btnPayRecalc = nullptr;
    QLineEdit* edtMonths = nullptr;
    db::Dataset qryGoods, qryPay;
    db::Dataset qryEmployee, qryFactory, qryEvFlag;

    // Opens the drop-down lists: employees, plants and the submission states.
    void FormCreate() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;

    // The edit guard: each failing check warns; true when the case may be changed.
    bool CheckCaseEditable();
    void btnCustidClick();
    // The line toolbars.
    void LineAdd(db::Dataset& lines);
    void LineEdit(db::Dataset& lines);
    void LineDelete(db::Dataset& lines);
    void LineSave(db::Dataset& lines);
    void LineCancel(db::Dataset& lines);
    // A month picker of a line's month column.
    void PickLineMonth(db::Dataset& lines, const QString& field);
    // 复制(P) 1, 拆分余款(I) 2, 重算金额(&R) 3.
    void RunCopyPayMx(int flag);

private:
    void buildQueryPanel();
    void buildHeader();
    void buildLines();
    QWidget* linePage(const QString& name, ui::GridTableView*& view, db::Dataset& lines,
                      std::initializer_list<QPushButton**> buttons,
                      std::initializer_list<const char16_t*> texts);
    void bindLines(db::Dataset& lines, const QString& sql, const QString& table);
    void goodsBeforePost(db::Dataset& d);
    void payBeforePost(db::Dataset& d);
    // The header's quantity and amount: the sums of the stored delivery lines.
    void sumDeliveries();
};

}  // namespace torva::sales
