#pragma once
// AmCardPanel: the read-only data of one asset card of the login company (vam_Card) with its
// photo (Am_FaPhoto), shown beside the asset documents for the card of their current row or line.
// A double click on the photo opens the zoom dialog.
#include "framework/db/dataset.h"

#include <QWidget>

class QLabel;

namespace torva::ui {
class DataSource;
class GridTableView;
}  // namespace torva::ui

namespace torva::assets {

class AmCardPanel : public QWidget {
    Q_OBJECT
public:
    explicit AmCardPanel(QWidget* parent);

    db::Dataset qryCard;   // vam_Card of the card shown
    db::Dataset qryPhoto;  // its Am_FaPhoto row
    QLabel* photo = nullptr;

    // Opens the card's data and photo of a company (the login company when empty); an empty
    // number clears them.
    void showCard(const QString& faCode, const QString& compid = {});
    // Shows the card named by a field of the current row of a query, following it; the company is
    // the row's companyField when given, else the login company.
    void follow(db::Dataset& rows, const QString& field, const QString& companyField = {});
    const QString& card() const { return faCode_; }
    // The zoom dialog of the card shown (the screens' cxDBImage1DblClick).
    void zoom();

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::DataSource* dsCard = nullptr;
    QString faCode_, compid_;
};

// Shows the names of an open (key, name) list in the grid column of that caption (a name column
// beside a code column of the same field).
void showNameColumn(ui::GridTableView* grid, const QString& caption, db::Dataset& list);

}  // namespace torva::assets
