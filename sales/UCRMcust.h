#pragma once
// TfrmCRMcust (客户信息设置): the sales department keeps its customers in crm_customer, each with
// its salesman from the employees marked isSaler, and sees the customer's sales and collections
// per month (crm_CustomerA, written by the receivables side) on the page 销售收款明细. The short
// name follows the long name when the user leaves it. The customer screens share the short-name
// rule and the edit-block helper declared here.
#include "framework/forms/UbaseGrid.h"

class QGridLayout;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

// The short name a long name gives: its beginning, at most 8 bytes of GBK text, never half a
// character.
QString crmShortName(const QString& longName);

// Puts the rows of an open (key, name) list into a lookup editor and the grid column of a field,
// which then shows the names; either may be missing.
void showLookupItems(db::Dataset& list, ui::DbLookupCombo* editor, ui::GridTableView* grid,
                     const QString& field);

// Labelled editors of the fields of one data source, laid out in rows of label-editor pairs.
// Each editor is named after its field; a required one carries Tag 1.
class CrmEditorBlock {
public:
    CrmEditorBlock(QWidget* page, ui::DataSource& source);

    template <class Editor>
    Editor* add(int row, int pair, const QString& label, const QString& field, bool required = false,
                int pairs = 1) {
        auto* editor = new Editor(page_);
        prepare(editor, field, required);
        editor->bind(&source_, field);
        place(row, pair, label, editor, pairs);
        return editor;
    }
    // An editor with a "…" button beside it, which the screen connects.
    template <class Editor>
    Editor* addWithButton(int row, int pair, const QString& label, const QString& field, bool required,
                          QToolButton*& button, const QString& buttonName) {
        auto* editor = new Editor(page_);
        prepare(editor, field, required);
        editor->bind(&source_, field);
        button = placeWithButton(row, pair, label, editor, buttonName);
        return editor;
    }
    ui::DbCheckBox* addCheck(int row, int pair, const QString& text, const QString& field);
    void place(int row, int pair, const QString& label, QWidget* widget, int pairs = 1);
    QGridLayout* grid() const { return grid_; }

private:
    void prepare(QWidget* editor, const QString& field, bool required);
    QToolButton* placeWithButton(int row, int pair, const QString& label, QWidget* editor,
                                 const QString& buttonName);
    QWidget* page_;
    ui::DataSource& source_;
    QGridLayout* grid_;
};

class TfrmCRMcust : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCRMcust(QWidget* parent = nullptr);

    ui::DbEdit *dbedtCustid = nullptr, *dbedtLongname = nullptr, *dbedtShortname = nullptr;
    ui::DbComboBox *dbcbbCustType = nullptr, *dbcbbCrlevel = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;
    ui::DbEdit *dbedtTel = nullptr, *dbedtFax = nullptr, *dbedtAddr = nullptr, *dbedtContack = nullptr;
    ui::DbEdit* dbedtCmotel = nullptr;
    ui::DbCheckBox* dbchkUseing = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QWidget* tsCustA = nullptr;  // 销售收款明细
    ui::GridTableView* gdtvCustA = nullptr;

    db::Dataset qrySaler;
    db::Dataset qryCustA;  // lines of the current customer

    void spdQueryClick() override;
    void spdAddClick() override;
    // Leaving the long name while the row is edited sets the short name from it.
    void dbedtLongnameExit();
};

}  // namespace torva::sales
