#pragma once
// TfrmMMUsedEdit (原材耗用-手工补录): the hand lines of one consumption document, the lines the
// batching plants do not deliver. Its grid lists the document's MM_UsedB lines of cType
// '手动补入'; the detail page (详细资料) adds, changes and deletes one through PMM_UsedBEditData,
// one line per silo and material. Lines posted directly in its grids follow the same rules
// (checkUsedLine). Made by the consumption screen with the document number and shown modally.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::materials {

inline constexpr char16_t kHandLine[] = u"手动补入";
inline constexpr char16_t kAutoLine[] = u"自动转入";
inline constexpr char16_t kSavedHandLine[] = u"数据保存成功！";
inline constexpr char16_t kAskDeleteHandLine[] = u"确定要删除当前数据吗？";
inline constexpr char16_t kDeletedHandLine[] = u"数据删除成功!";

// The rules of a consumption line posted directly in a grid, in the order they refuse (each a
// db::RefusedError): the document's month is closed; a hand line whose silo does not hold its
// material ("库别%s不存放原材%s！"), or a second hand line of the document for that silo and
// material ("该库别已有手工补录数据！"). Then wcsl := UseQty − StdQty.
void checkUsedLine(db::Dataset& lines);
// The closed-month refusal of consumption document useid (a document of a closed month of its
// plant is neither imported nor changed); nothing for an unknown document.
void refuseClosedDocument(const QString& useid);

class TfrmMMUsedEdit : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    TfrmMMUsedEdit(const QString& useid, QWidget* parent = nullptr);

    QString UseID;
    int mode = 0;  // 0 browsing, 1 adding, 2 changing, 3 deleting

    QTabWidget* pgcMain = nullptr;
    QWidget *tsStock = nullptr, *tsPHBBH = nullptr, *tsDetail = nullptr;
    ui::GridTableView *gdtvStock = nullptr, *gdtvPHBBH = nullptr;
    QComboBox *cbStkid = nullptr, *cbMatid = nullptr;
    QDoubleSpinBox *edtStdQty = nullptr, *edtUseQty = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;

    db::Dataset qryStock, qryPHBBH, qrySilo, qryMaterial;

    virtual void FormCreate();
    virtual void FormShow();
    void btnOKClick() override;
    void qryStockBeforePost();
    void qryPHBBHBeforePost();
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setEditing(bool editing);
    void copyCurrentLine();
    void runEdit(int flag);
    bool shown_ = false;
    QStringList touched_;
};

}  // namespace torva::materials
