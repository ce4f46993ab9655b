#pragma once
// TfrmMMused (耗用作业): the consumption documents, one per plant and day, the header MM_Used with
// its lines MM_UsedB per silo (耗用明细_依库别查看) and its rows per mix VMM_UsedBF
// (耗用明细_依配比查看). "转入耗用数据" copies the day's batches of every mixer of the document's
// plant (MM_UseParm) from the plant's own database into its staging table and books them with
// PMM_ImportUseMaterilData, all in one transaction under the plant's lock: a mixer that fails
// is logged, the others run, and then nothing is kept. "手工补录数据" opens the hand lines
// (TfrmMMUsedEdit). Nothing of a document of a closed month is imported, changed or deleted; a
// line counts in its silo's stock once saved.
#include "materials/materialspub.h"

class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class GridTableView;
class GridBandedTableView;
}  // namespace torva::ui

namespace torva::materials {

inline constexpr char16_t kUseQtyMissing[] = u"【本次耗用】不可为空";
inline constexpr char16_t kSaveUsedFirst[] = u"请先保存主表数据!";

class TfrmMMused : public TfrmMMStockDoc {
    Q_OBJECT
public:
    explicit TfrmMMused(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QComboBox* cbFactory = nullptr;  // "factid   factname"
    ui::DbEdit *dbedtUseid = nullptr, *dbedtShipqty = nullptr, *dbedtMemo = nullptr;
    ui::DbDateEdit* dbdtUsedate = nullptr;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbEmpid = nullptr;
    QPushButton *btnImportData = nullptr, *spdDNew = nullptr;
    QPlainTextEdit* mmoLog = nullptr;
    QProgressBar *pbTotal = nullptr, *pbMixer = nullptr;
    QTabWidget* pgcDetail = nullptr;
    ui::GridTableView* gdtvUsedb = nullptr;      // 耗用明细_依库别查看
    ui::GridBandedTableView* gdtvPHB = nullptr;  // 耗用明细_依配比查看

    db::Dataset qryUsedb, qryPHB, qryEmployee, qryFactory;

    void FormCreate() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    virtual void spdDNewClick();
    virtual void btnImportDataClick();
    void colStkidPropertiesButtonClick();
    void qryUsedbBeforePost();

    // The lines of the log memo of the last import.
    QStringList logLines() const;

private:
    bool guard();
    void log(const QString& line);
    QStringList touched_;
};

}  // namespace torva::materials
