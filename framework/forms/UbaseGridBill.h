#pragma once
// djbh: a document's number (some tables name it jhdh, purid, qgdh), drawn by NewBillNo on add.
// shjg: its audit flag, '1' audited; an audited document's header and lines are locked.
// zzrq: its posting month; while that month of its factory is closed the document is frozen.
// djlx: the document kind, where one table holds several kinds (issue, return, transfer...).
//
// TfrmBaseGridBill: the header-and-lines document of the stores and assets wings on the list screen.
// A list filtered by a date range and one text field, a header editor block with the photo of the
// current line's material, a lines page with the line tools (新增, 修改, 删除, 保存, 取消), the number
// drawn on add, the audit and posting-month guards before every change, audit and un-audit through
// lib::AuditHeader, line deletion that renumbers the lines behind, and column widths of both grids.
// A screen describes its tables in a BillSpec beside its SQL and keeps its own rules in the hooks.
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/linespage.h"
#include "framework/lib/matphoto.h"
#include "framework/ui/dbform.h"

#include <functional>
#include <span>
#include <utility>
#include <vector>

class QHBoxLayout;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace torva::forms {

// The five line tools, for a document whose lines page has only some of them.
enum LineTools : unsigned {
    kLineNew = 1,
    kLineEdit = 2,
    kLineDelete = 4,
    kLineSave = 8,
    kLineCancel = 16,
    kAllLineTools = 31
};

struct BillSpec {
    const char16_t* listSql;     // with :bdate, :edate and %1 where the text filter goes
    const char16_t* textFilter;  // " and <field> = :<textParam>", added when the filter has text
    const char16_t* textParam;
    const char16_t* linesSql;    // the lines of :<key>
    const char16_t* key;         // the number's field, shared by header and lines
    const char16_t* dateField;   // the document date, today on add
    const char16_t* monthField;  // the date whose month the guards check; null: none
    const char16_t* linesTable;  // where a deleted line is taken out and the later ones renumbered
    const char16_t* deleteProc;  // deletes a whole document, given its number
    const char16_t* deleteParam;
    const char16_t* widthsKey = nullptr;      // of the lines' widths; null: the window title
    const char16_t* numberCaption = nullptr;  // the numbering rule's caption; null: the window title
    bool audited = true;                      // the header has shjg: listed by name, guarded
    bool auditButtons = true;                 // the audit buttons follow the audit right and the document
    bool widthsByLinesFocus = false;          // 列宽 keeps the lines' widths only while they have the focus
    bool byCompany = true;                    // the list is narrowed to the login company
    bool byKind = false;                      // the list and a new document carry djlx = Kind
    bool byFactory = false;                   // the list is narrowed to the login factory
    bool kindRequired = false;                // a list without a kind is refused
    bool zzrqOnAdd = true;                    // a new document's zzrq is today
    bool factoryOnAdd = true;                 // a new document's factid is the login factory
    bool stampOnAdd = true;                   // a new document's updid and updtime
    bool linesNeedHeader = true;              // the line tools do nothing on an empty list
    bool auditNeedsLines = false;             // a document without lines is not audited (and says nothing)
    bool reopenLines = false;                 // listing reads the lines again even when they are open
    bool bandedLines = false;                 // the lines' grid is banded (its widths kept per band)
    bool keyOnNewLine = true;                 // a new line takes the document's number and itemid 0
    unsigned lineTools = kAllLineTools;       // the tools the lines page has
    int listDays = 30;                        // the list's first range: the last days up to today
};

// The places the guards stand in, for a screen whose rules differ by place.
enum class BillStep { Edit, Save, Delete, Audit, AntiAudit, LineNew, LineEdit, LineDelete, LinePost };

inline bool isLineStep(BillStep step) {
    return step == BillStep::LineNew || step == BillStep::LineEdit || step == BillStep::LineDelete ||
           step == BillStep::LinePost;
}

class TfrmBaseGridBill : public TfrmBaseGrid {
    Q_OBJECT
public:
    // The BillSpec is a screen's constant and outlives it; it is kept by reference.
    TfrmBaseGridBill(QWidget* parent, const BillSpec& spec);

    QString Kind;                // djlx of the documents listed, where the document has kinds
    db::Dataset qryDetail;       // lines of the current document
    db::Dataset qryAuditResult;  // the audit flag's names in the list
    ui::GridTableView* gdtvDetail = nullptr;
    DateRange filter;  // dtFrom, dtTo and the text filter
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    lib::MaterialPhoto* matPhoto = nullptr;  // photo of the current line's material
    QWidget* pnlFilter = nullptr;            // the filter row
    QTabWidget* pgcDetail = nullptr;         // the lines page and any further page
    QWidget* pnlLines = nullptr;             // the lines page: line tools over the grid

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void matPhotoDblClick();

    // The guards of a step, refusing by throwing. Header steps: Edit and Delete check the posting
    // month, then the audit; Save checks the audit, then the month; Audit and AntiAudit the month
    // only. Line steps check that the header is saved, then the audit, then the month.
    virtual void CheckEditFlag(BillStep step);
    // The posting month of the document's factory (both factories of a transfer).
    virtual void CheckPostingMonth();
    // The header's audit flag, where the document has one.
    void CheckAudited();
    // Before a line is written: the line guards, then its number.
    virtual void dstDetailBeforePost();
    // After the shared defaults of a new document.
    virtual void SetNewDefaults() {}
    // The audit's check of the lines against stock, once the document has lines.
    virtual void CheckLineStock() {}
    // Shows whether the current document can be audited or un-audited.
    virtual void ShowAuditState();
    // A line's "…" button: the handler given for its field.
    virtual void lineButton(int column);

    // Opens the list with the statement and values given, then its lines and both grids' widths
    // (the lines' under widths, or the BillSpec's key).
    void openList(const QString& sql, const db::Params& params, const QString& widths = {});
    // The document's value of a field, trimmed.
    QString headerText(const char16_t* field) const;
    const BillSpec& spec() const { return spec_; }

protected:
    // The layout, in screen order: the filter row, the header block (with the photo), the lines page.
    // The filter row is returned so a screen may add its own tools before the stretch at its end.
    QHBoxLayout* addFilter(const QString& dateCaption, const QString& textCaption,
                           const QString& textName = QStringLiteral("edtPerson"));
    ui::EditorGrid addHeader(bool withPhoto = true, int pairsPerRow = 3);
    // The header's 审核结果, read-only and shown by its name through qryAuditResult, as the list shows it.
    void addAuditResult(ui::EditorGrid& block, int row, int column);
    void addLinesPage(const QString& caption, std::span<const LineColumn> columns);
    // A lines page the screen made itself (its own tools, a banded grid), wired as addLinesPage does.
    void addLinesTab(QWidget* page, const QString& caption, ui::GridTableView* view);
    // The lines' "…" buttons, by field.
    void setLineButtons(std::vector<std::pair<QString, std::function<void()>>> handlers);
    // Gives each named line column its lookup list.
    void setLineLookups(std::initializer_list<std::pair<const char16_t*, db::Dataset*>> lists);
    // A new line's number is its position.
    void numberLine();
    // The datasets the screen opens, on the login's business connection.
    void connectLists(std::initializer_list<db::Dataset*> lists);
    QString widthsKey() const;

    QVBoxLayout* panel = nullptr;  // pnlMain's rows

private:
    const BillSpec& spec_;
    std::vector<std::pair<QString, std::function<void()>>> lineButtons_;
};

}  // namespace torva::forms
