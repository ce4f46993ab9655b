#pragma once
// TfrmDmReadMatData: the read-only card of one stores material (物料基本信息), opened by
// ShowMaterialCard. Three pages: the general data with the units (code and name) and the photo,
// whose double click shows it enlarged; the free attributes and remarks; the unit conversions.
// Nothing on the card is saved.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/ui/dbedits.h"

#include <vector>

class QLabel;
class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::lib {

class TfrmDmReadMatData : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmDmReadMatData(QWidget* parent = nullptr);

    db::Dataset qryMaterial;  // the material of the login company
    db::Dataset qryMatUnit;   // its unit conversions, following qryMaterial
    db::Dataset qryMatPhoto;  // its photo, following qryMaterial
    db::Dataset qryUnits;     // the units of the company, for the unit names
    ui::DataSource dsMaterial;
    QTabWidget* pgcMain = nullptr;
    ui::GridTableView* dgvUnit = nullptr;
    QLabel* matPhoto = nullptr;

    // Reads the material of the login company; the conversions and the photo follow.
    void LoadMaterial(const QString& matId);

    // Published handlers.
    virtual void FormShow();
    virtual void matPhotoDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct UnitName {
        QString field;
        QLabel* label;
    };
    void showUnitNames();
    void showPhoto();
    std::vector<UnitName> unitNames_;
    bool shown_ = false;
};

}  // namespace torva::lib
