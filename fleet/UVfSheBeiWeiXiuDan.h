#pragma once
// TfrmVfSheBeiWeiXiuDan (厂务维修): repair orders of the plant's workshop (Vf_SbwxZd, kind '1')
// with their labour lines (Vf_SbwxGsMx) and material lines (Vf_SbwxYlMx). An order records the
// repair's times, is passed on to the works department or an outside repairer, makes work cards
// and a stores issue of its materials (TfrmVfToDmBill), and is closed when the repair is done; a
// closed order takes no edit until it is reopened. TfrmVfRepairOrderBase is the repair order this
// screen shares with the outside orders (TfrmVfSheBeiWaiXiuDan).
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/linespage.h"

#include <functional>
#include <initializer_list>
#include <span>

class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DateEdit;
class DbCheckBox;
class DbDateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

// What one repair-order screen names: its tables, statements and widths keys. One constant per
// screen, beside its SQL.
struct RepairOrderSpec {
    const char16_t* listSql;       // the list, with :bdate, :edate and %1 for the equipment filter
    const char16_t* numberRule;    // the numbering rule of a new order; null: the window title
    const char16_t* deleteProc;    // deletes the order and its lines (@wxdh)
    const char16_t* closeCode;     // PVf_CloseDocket's flag that closes this kind of order
    const char16_t* reopenCode;    // and the one that reopens it
    const char16_t* labourSql;     // the labour lines of :wxdh
    const char16_t* labourTable;   // where a labour line is deleted
    const char16_t* labourWidths;  // the column-width key after the window title
    const char16_t* labourCaption;
    const char16_t* labourGrid;  // the grid's object name
    std::span<const forms::LineColumn> labourColumns;
    const char16_t* partsSql;  // the material or parts lines, likewise
    const char16_t* partsTable;
    const char16_t* partsWidths;
    const char16_t* partsCaption;
    const char16_t* partsGrid;
    std::span<const forms::LineColumn> partsColumns;
    // The numbers of the SpeedButtons of the parts page in the order 新增, 修改, 删除, 保存, 取消.
    int partsTools[5];
};

// A repair order (wxdh, closed flag jaf) with its labour page and its parts page: the list by
// request date and equipment, the new order's defaults, close and reopen, the history, and the
// lines' five tools on each page. Each screen adds its header pages to pgcHeader and its buttons
// to the row under them; CheckDockerEditFlag is the screen's own edit guard.
class TfrmVfRepairOrderBase : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    TfrmVfRepairOrderBase(QWidget* parent, const RepairOrderSpec& spec);

    db::Dataset dstDetail;  // labour lines of the current order
    db::Dataset dstUseMat;  // material or parts lines of the current order
    db::Dataset qryFactory, qryEmployee, qryState, qryUrgency, qryProgress, qryEquipmentClass, qryVehicle,
        qryRepairItem, qryUnit;
    ui::GridTableView *gdtvDetail = nullptr, *gdtvMatDetail = nullptr;
    QTabWidget* pgcHeader = nullptr;   // the order's pages
    QTabWidget* pgcLines = nullptr;    // the line pages
    forms::DateRange filter;           // dtFrom, dtTo, edtEquipment
    ui::DbCheckBox* chkJaf = nullptr;  // set by the screen's header
    // The labour page's tools: 新增, 修改, 删除, 保存, 取消.
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *SpeedButton2 = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    // The parts page's tools; which is which is the screen's partsTools.
    QToolButton *SpeedButton1 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn5 = nullptr;  // made by the screen in its button row

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void BitBtn4Click();  // 维修结案 / 维修反结案
    virtual void BitBtn5Click();  // 维修记录
    virtual void jafPropertiesChange();
    // The line tools of either page.
    void lineNew(db::Dataset& lines);
    void lineEdit(db::Dataset& lines);
    void lineDelete(db::Dataset& lines);
    void linePost(db::Dataset& lines);
    void lineCancel(db::Dataset& lines);
    // Refuses, by throwing, an edit of the current order; an order without the rule takes every edit.
    virtual bool CheckDockerEditFlag() { return true; }

protected:
    struct ActionButton {
        QPushButton** button;  // receives the button made
        const char16_t* name;
        const char16_t* caption;
        std::function<void()> run;
    };
    // The buttons under the header pages, in their order.
    void addActions(std::initializer_list<ActionButton> buttons);
    bool hasOrder();
    // The list of the filter, then the lines of its current order read again.
    void queryOrders();
    // The conditions the list binds beside the date range and the equipment.
    virtual db::Params listParams() { return {}; }
    // After the shared defaults of a new order.
    virtual void newDefaults() {}
    // The screen's own drop-down lists, read under FormShow's busy cursor.
    virtual void loadLists() {}
    // Before a line of either page is written: the edit guard, then the next item number.
    virtual void linesBeforePost(db::Dataset& lines);
    // A grid cell's button: the screen's pick handlers.
    virtual void lineButton(ui::GridTableView* view, int column) = 0;
    // The items of list for every lookup editor named name, over field.
    void showComboItems(db::Dataset& list, const QString& name, const QString& field);
    template <class Editor>
    static Editor* shown(Editor* editor) {
        editor->keepReadOnly = true;
        return editor;
    }

private:
    void addLinePages();
    const RepairOrderSpec& spec_;
    QHBoxLayout* actions_ = nullptr;
};

class TfrmVfSheBeiWeiXiuDan : public TfrmVfRepairOrderBase {
    Q_OBJECT
public:
    explicit TfrmVfSheBeiWeiXiuDan(QWidget* parent = nullptr);

    // The kind the screen lists and creates: '1' in-house, '2' works.
    QString OrderKind;

    db::Dataset qryCategory, qryTransferType, qryMaterial;
    ui::DbDateEdit *dbdtWxjssj = nullptr, *dbdtDljssj = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn6 = nullptr,
                *BitBtn7 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    virtual void cxGridDBBandedColumn3PropertiesButtonClick();   // 维修人员
    virtual void cxGridDBBandedColumn4PropertiesButtonClick();   // 维修项目
    virtual void btvDetailColumn1PropertiesButtonClick();        // 验收人员
    virtual void cxGridDBBandedColumn12PropertiesButtonClick();  // 物料编码
    virtual void cxGridDBBandedColumn13PropertiesButtonClick();  // 维修项目 of a material line
    virtual void cxGridDBBandedColumn17PropertiesButtonClick();  // 计量单位
    virtual void btvMatDetailColumn1PropertiesButtonClick();     // 领料人员
    virtual void BitBtn1Click();                                 // 转工务维修
    virtual void BitBtn2Click();                                 // 生成工时卡
    virtual void BitBtn3Click();                                 // 撤销转单
    virtual void BitBtn6Click();                                 // 维修领料
    virtual void BitBtn7Click();                                 // 转外部维修
    virtual void wxjssjExit();
    virtual void dljssjExit();
    void TranDataToWeiXiu(const QString& type);
    bool CheckDockerEditFlag() override;

protected:
    db::Params listParams() override;
    void newDefaults() override;
    void loadLists() override;
    void linesBeforePost(db::Dataset& lines) override;
    void lineButton(ui::GridTableView* view, int column) override;

private:
    void SplitDurations(const QString& startField, const QString& endField, const QString& hoursField,
                        const QString& daysField);
};

}  // namespace torva::fleet
