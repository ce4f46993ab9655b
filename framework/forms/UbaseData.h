#pragma once
// TfrmbaseData: the single-row lookup dialog (选择). It offers the rows of a SELECT, lets the user
// narrow them by a search text, and writes the chosen row's columns, by their position in the
// SELECT, into the named fields of a target dataset that is being edited. Tdm::ShowLookup opens
// it from the data module's lookup parameters; screens may also make it and set the fields.
// The multi-row lookup (uBaseMultiSelect) builds on it.
#include "framework/db/dataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::forms {

class TfrmbaseData : public QDialog {
    Q_OBJECT
public:
    explicit TfrmbaseData(QWidget* parent = nullptr);
    ~TfrmbaseData() override;

    // "dts" writes into dtsTran, anything else into qryTran.
    QString TranMode;
    QString LookupSQL;
    db::Params LookupParams;  // bound base parameters of LookupSQL
    QString TargetFields;     // ";"-separated; the i-th receives the i-th column of the chosen row
    QString SourceFields;     // ";"-separated columns shown in the grid
    QString ColumnCaptions;   // their captions, same order
    QString SearchField;      // column searched with LIKE; empty hides the search panel
    QString TitleText;
    db::Dataset* qryTran = nullptr;
    db::Dataset* dtsTran = nullptr;

    QWidget* pnltop = nullptr;
    QLabel* LblTitle = nullptr;
    QLineEdit* edtField = nullptr;
    QPushButton* btn1 = nullptr;
    ui::GridTableView* dtvmain = nullptr;
    QWidget* pnlBottom = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    db::Dataset qryHelp;

    // Published handlers.
    virtual void FormShow();
    virtual void dtvmainDblClick();
    virtual void btnOkClick();
    virtual void btn1Click();

    // The statement narrowed by further conditions: joined with AND to its own top-level WHERE
    // clause (kept in parentheses, so an OR in it still narrows), or, without one, added as
    // "where 1=1 and ..." ahead of a top-level GROUP BY, ORDER BY or LIMIT.
    static QString NarrowSQL(const QString& sql, const QStringList& conditions);

protected:
    // Closes the dialog with OK when OK's work ends, however it ends, as the OK button always does.
    struct CloseWithOk {
        QDialog* dialog;
        ~CloseWithOk() { dialog->accept(); }
    };
    void showEvent(QShowEvent* event) override;
    // Reopens qryHelp; a statement that fails leaves it closed and the grid empty, silently.
    void openHelp(const QString& sql, const db::Params& params);
    void rebuildColumns();
    // The target that receives the chosen rows.
    db::Dataset* target() const;
    // The target fields by position; an empty name between separators takes no column.
    QStringList targetList() const;

private:
    bool shown_ = false;
};

// Registers the tree base and the OK/Cancel dialog base with their captions, and the two lookup
// dialogs as the ones Tdm::ShowLookup and Tdm::ShowMultiLookup open.
void registerDialogBases();

}  // namespace torva::forms
