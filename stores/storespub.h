#pragma once
// What the stores screens share beyond the document base: switching line columns read-only or
// hidden by caption, as the purchasing screens (inquiry, purchase order and its change screens,
// goods receipt) do with their parameters; and the pick dialog that offers another document's lines
// as scratch rows of this workstation and user (the demand analysis's and the goods receipt's imports).
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/forms/UbaseGrid.h"
#include "framework/ui/gridview.h"

#include <initializer_list>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace torva::db {
class StoredProc;
}  // namespace torva::db

namespace torva::stores {

void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);
void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);

// What tells one pick dialog's scratch lines and column widths from another's.
struct ScratchPickSpec {
    const char16_t* scratchSql;    // the scratch lines of the current offered document
    const char16_t* stationParam;  // its parameter for the workstation
    const char16_t* masterField;   // the field that links the lines to the offered document
    const char16_t* masterWidths;  // column-width keys of the upper and lower grid
    const char16_t* detailWidths;
};

// The pick dialog: a date-range filter with the query (SpeedButton1) and column-width (btnDetailWidth)
// buttons, the documents offered above (qryMaster) and their scratch lines below (qryDetail). A screen
// builds its filter row with addFilterRow/addPickButtons, its two grids, then linkScratch; it fills
// the offer, loads its lookups and takes the ticked lines through the hooks.
class TfrmDmScratchPick : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    db::Dataset qryMaster;    // the documents offered
    db::Dataset qryDetail;    // this workstation's and user's scratch lines of the current one
    forms::DateRange filter;  // dtFrom, dtTo
    QToolButton *SpeedButton1 = nullptr, *btnDetailWidth = nullptr;
    ui::GridTableView *gdtvMaster = nullptr, *gdtvDetail = nullptr;

    virtual void FormShow();             // the last seven days, the screen's filter and lookups
    virtual void SpeedButton1Click();    // 查询(&Q)
    virtual void btnDetailWidthClick();  // 列宽(&C)
    void btnOKClick() override;

    // The workstation key of the scratch rows.
    static QString workstation();

protected:
    TfrmDmScratchPick(QWidget* parent, const ScratchPickSpec& spec);

    QVBoxLayout* page = nullptr;  // the client area, top to bottom
    QHBoxLayout* addFilterRow(const QString& dateCaption);
    void addPickButtons(QHBoxLayout* row);
    void linkScratch();
    // Opens the offer from a procedure that returns it as its first result.
    void openOffer(db::StoredProc& proc);

    virtual void fillFilter() {}     // on first show, before the lookups
    virtual void loadLookups() = 0;  // on first show, under the busy cursor
    virtual void fillOffer() = 0;    // the query: fills qryMaster and the scratch rows
    virtual void takePicked() = 0;   // OK: hands the ticked scratch lines to the document

    void showEvent(QShowEvent* event) override;

private:
    ScratchPickSpec spec_;
    bool shown_ = false;
};

}  // namespace torva::stores
