#pragma once
// TfrmShipGoodsLeader (总调查询): the dispatch board. The day's task sheets of a plant as cards, six
// to a page, each with its trips, newest first. The pages are computed by PPm_ShipLeaderQuery into
// Pm_ShipLeader for this workstation and user; the six cards are made once and refilled, and a page
// turn reads only the sheets and trips of its page.
#include "framework/db/dataset.h"

#include <QWidget>

#include <array>
#include <map>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmShipGoodsLeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCards = 6;

    explicit TfrmShipGoodsLeader(QWidget* parent = nullptr);

    struct Card {
        QGroupBox* box = nullptr;
        std::map<QString, QLabel*> values;  // by field of VPm_ShipLeaderQuery
        db::Dataset* trips = nullptr;
        ui::GridTableView* view = nullptr;
        QString shipid;  // empty for an empty card
    };
    std::array<Card, kCards> cards;

    QComboBox* cbbFactID = nullptr;
    ui::DateEdit* edtDate = nullptr;
    QLineEdit* edtEngName = nullptr;
    QPushButton *btnQuery = nullptr, *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr;
    QPushButton *btnLast = nullptr, *btnExit = nullptr;
    QLabel *lblShipCount = nullptr, *lblQty = nullptr, *lblCar = nullptr, *lblPage = nullptr;
    QScrollBar* scbMain = nullptr;
    QStatusBar* stbMain = nullptr;
    std::array<QLabel*, 3> panes{};  // IP address, user, progress

    // The workstation address the pages are kept under; tests set another one.
    QString IPAddress;
    // Pm_ShipLeader rows of this workstation and user, by qkey.
    db::Dataset qryPages;
    int page() const { return page_; }  // from 1; 0 without pages
    int pageCount() const;

    void FormCreate();
    void FormShow();
    void FormClose();
    void btnQueryClick();
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void scbMainScroll(int position);
    void btnExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeading();
    void buildCards();
    void progress(const QString& text);
    void enableNavigation(bool on);
    void showPage(int page);
    void showTotals();
    QString factid() const;
    db::Dataset cardRows_, tripRows_;
    int page_ = 0;
    bool shown_ = false, closed_ = false;
};

}  // namespace torva::dispatch
