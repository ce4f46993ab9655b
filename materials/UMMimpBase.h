#pragma once
// What the truck and ship intake screens share: the intake header MM_IMP of one type with its
// lines MM_IMPb in a second grid, the employee, supplier and silo lists, the material pick from
// the supplier's approved open orders, and the guards of a confirmed document and of a closed
// month. A confirmed document (chk 'Y') is neither edited nor deleted; nothing of a document dated
// in a closed month of its plant is saved or deleted, header or line. Deleting a header deletes
// its lines in the same transaction. Lines belong to a saved header.
#include "materials/materialspub.h"

class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::materials {

inline constexpr char16_t kIntakeConfirmedNoEdit[] = u"进货单已确认，不可修改！";
inline constexpr char16_t kIntakeConfirmedStatus[] = u"单据已审核，无法修改！";
inline constexpr char16_t kSaveIntakeFirst[] = u"请先保存主表数据!";

class TfrmMMimpBase : public TfrmMMStockDoc {
    Q_OBJECT
public:
    TfrmMMimpBase(QWidget* parent, const QString& impType);

    ui::DbEdit *dbedtIMPid = nullptr, *edtMatID = nullptr, *dbedtMatName = nullptr, *dbedtMatSpec = nullptr;
    ui::DbEdit *dbedtChk = nullptr, *dbedtMemo = nullptr;
    ui::DbDateEdit* dbdtIMPdate = nullptr;
    ui::DbLookupCombo *dblcbIMPEmpid = nullptr, *dblcbVendid = nullptr;
    QToolButton* btnMatID = nullptr;
    ui::GridTableView* gdtvIMPb = nullptr;  // 采购明细

    db::Dataset qryIMPb, qryEmployee, qrySupplier, qryStock;

    void spdEditClick() override;
    void edtMatIDPropertiesButtonClick();

protected:
    // Opens the intakes of this type dated from begin to end (both days), newest first; then the
    // lines, the employee and supplier lists once, and browsing.
    void openIntakes(const QDate& begin, const QDate& end);
    // The silo list: every silo, or those of the material when one is given.
    void openSilos(const QString& matid);
    // Whether the current document is confirmed as stored.
    bool storedConfirmed();
    // The status pane and the edit panel for the current document (the list's click).
    void showDocumentState();
    // The delete of the header with its lines; refusal of a confirmed document with refusal.
    void deleteIntake(const QString& refusal);
    // The defaults of a new document of this type on day.
    void setNewDefaults(const QDateTime& day);
    // The line being posted passed the shared guards; the screen's own check and net follow.
    virtual void lineBeforePost() = 0;
    QString impType_;
    int siloNameColumn_ = -1;  // the lines' column showing the silo list's names of stkid

private:
    void guardLine();
};

}  // namespace torva::materials
