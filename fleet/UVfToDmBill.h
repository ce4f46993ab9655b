#pragma once
// TfrmVfToDmBill (生成领料单): makes the stores issue of a repair order's materials. The dialog
// shows a new issue header (Dm_TiaoZhenDanZd, kind '1') numbered under 领料作业; on OK the
// header is written and PVf_Dm_LingLiaoDan fills it with the order's material lines not yet
// issued, from the warehouse chosen, both in one transaction. The repair-order screen makes it.
// TfrmVfMakeBillBase is the dialog it shares with the requisition of a maintenance plan
// (TfrmVfYpToQg).
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/dbform.h"

#include <vector>

class QComboBox;
class QToolButton;

namespace torva::fleet {

// What one document-making dialog names beside its editors.
struct MakeBillSpec {
    const char16_t* emptyHeaderSql;  // the header table's columns without a row
    bool refusalAsError;             // the server's refusal in an error box, else as a warning
    const char16_t* doneMessage;     // shown once the document stands; null: nothing
};

// A dialog that makes a stores document: a new header on the dialog's editors and the warehouse
// its lines come from; on OK the header is written and a server procedure fills its lines, both
// in one transaction. A refusal rolls both back, shows the server's text and keeps the dialog
// open with the values entered. The required editors (Tag 1) have red labels; OK checks the
// header's values of the required fields and the warehouse before anything is written.
class TfrmVfMakeBillBase : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    TfrmVfMakeBillBase(QWidget* parent, const MakeBillSpec& spec);

    db::Dataset qryMain;  // the new header
    ui::DataSource dsMain;
    db::Dataset qryFactory, qryDepartment, qryEmployee, qryWarehouse;
    QComboBox* cbbWarehouse = nullptr;  // 仓库编号, not part of the row

    // Published handlers.
    void FormShow();
    void btnOKClick() override;
    void btnCancelClick() override;

protected:
    using Values = std::vector<std::pair<QString, QVariant>>;
    // The editor block: the screen adds rows 0 to 3, then finishBlock puts the warehouse and the
    // remark under them.
    ui::EditorGrid block;
    void finishBlock();
    // The screen's own drop-down lists and the lookups of its editors, under FormShow's busy cursor.
    virtual void loadLists() = 0;
    // The header fields OK requires, in their order; "" stands for the warehouse. The values are
    // checked, not the editors: a code missing from its editor's list still counts as entered.
    virtual std::vector<const char*> requiredFields() const = 0;
    // The new header's values, its number drawn.
    virtual Values newDefaults() = 0;
    // Fills the header's lines from warehouse whid, inside the header's transaction.
    virtual void fillLines(const QString& whid) = 0;
    // The items of list in the lookup editor of field.
    void showItems(db::Dataset& list, const char* field);
    // The header's field as entered.
    QString value(const char* field) const;
    void showEvent(QShowEvent* event) override;

private:
    void newHeader(const Values& values);
    const MakeBillSpec& spec_;
    bool shown_ = false;
};

class TfrmVfToDmBill : public TfrmVfMakeBillBase {
    Q_OBJECT
public:
    explicit TfrmVfToDmBill(QWidget* parent = nullptr);

    QString IssueNo;        // the new issue's number
    QString RepairOrderNo;  // set by the caller
    QString EquipmentCode;  // set by the caller

    db::Dataset qryReason;
    QToolButton* btnLlph = nullptr;  // 领料批号's pick button, without an action

protected:
    std::vector<const char*> requiredFields() const override;
    void loadLists() override;
    Values newDefaults() override;
    void fillLines(const QString& whid) override;
};

}  // namespace torva::fleet
