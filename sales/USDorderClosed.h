#pragma once
// TfrmSDorderClosed (合同结案): the confirmed contracts of the login plant are closed ("结案")
// and reopened ("反结") through AuditBill, which sets SD_Ordh.closed. The header and its grade,
// surcharge and distance lines are shown only.
#include "sales/USDorder.h"

namespace torva::sales {

class TfrmSDorderClosed : public TfrmSDorderBase {
    Q_OBJECT
public:
    explicit TfrmSDorderClosed(QWidget* parent = nullptr);

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;

    // The number of a contract added here: the second character of the login factory, the year
    // and month of a 6- or 8-character date text (YYMM), and the number of listed rows + 1 with at
    // least two digits; empty for any other date text.
    QString NewClosedOrderNo(const QString& dateText, int listedRows);

protected:
    // "结案" while the contract is open, "反结" once it is closed.
    void FollowOrderState() override;
};

}  // namespace torva::sales
