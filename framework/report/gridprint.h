#pragma once
// Grid printing: a grid printed as it stands — its shown columns in their order and widths, their
// captions, the rows in the view's order with the group rows, and the footer — under a title,
// with page numbers. The print link keeps a screen's settings and page setup while it is open.
#include "framework/report/render.h"

#include <QDialog>
#include <QObject>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace torva::ui {
class GridTableView;
}

namespace torva::report {

struct GridPrintSettings {
    QString title;
    double fontSize = 9;
    bool gridLines = true;
    bool fitToWidth = false;  // the columns share the page's width in proportion to their widths
    bool printFooter = true;  // when the grid shows its footer
    PageSettings page;
};

RenderedReport renderGrid(const ui::GridTableView& grid, const GridPrintSettings& settings);

// The grid printer of one screen, a child of the screen ("gdMainPrint").
class GridPrintLink : public QObject {
    Q_OBJECT
public:
    GridPrintLink(QObject* owner, ui::GridTableView& grid);
    // The link of a screen's grid, made on first use.
    static GridPrintLink& of(QObject& owner, ui::GridTableView& grid);

    GridPrintSettings settings;
    ui::GridTableView& grid() const { return grid_; }

    void preview(QWidget* parent);
    bool print(bool showDialog, QWidget* parent);
    bool editSettings(QWidget* parent);   // "表格设置"
    bool editPageSetup(QWidget* parent);  // "页面设置"

private:
    ui::GridTableView& grid_;
};

// The settings dialog of grid printing.
class TfrmGridPrintSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGridPrintSetup(GridPrintSettings& settings, QWidget* parent = nullptr);

    QLineEdit* edtTitle = nullptr;
    QDoubleSpinBox* edtFontSize = nullptr;
    QCheckBox *chkGridLines = nullptr, *chkFitToWidth = nullptr, *chkFooter = nullptr;

    void accept() override;  // writes the settings

private:
    GridPrintSettings& settings_;
};

}  // namespace torva::report
