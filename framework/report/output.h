#pragma once
// Where a rendered report goes: PDF files, spreadsheets, printers; and the page setup dialog.
#include "framework/report/render.h"

#include <QDialog>
#include <QPageLayout>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QWidget;

namespace torva::report {

QPageLayout pageLayoutOf(const PageSettings& page);

// These throw ReportError with a readable message when the file cannot be written.
void writePdf(const RenderedReport& report, const QString& path);
// Every page's texts on one sheet, each in the cell of its row and column on the page; texts
// that read as numbers become numbers.
void writeXlsx(const RenderedReport& report, const QString& path);

// Prints on the default printer, or on the one the user picks in the printer dialog when
// showDialog is set. False when the user cancelled or no printer is available (told to the
// user); throws ReportError when the printer refuses.
bool printRendered(const RenderedReport& report, bool showDialog, QWidget* parent = nullptr);
// Prepares every printer before use (and before its dialog): tests and unattended stations
// point it at a PDF file.
void setPrinterSetup(std::function<void(QPrinter&)> setup);

// The page setup dialog on page; true when the user confirmed it and page changed.
bool editPageSettings(PageSettings& page, QWidget* parent = nullptr);

// "页面设置": paper, orientation and margins. Our own, since the printer's page setup needs an
// installed printer and a report's page is set up before one is chosen.
class TfrmPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPageSetup(const PageSettings& page, QWidget* parent = nullptr);
    PageSettings page() const;

    QComboBox *cbPaper = nullptr, *cbOrientation = nullptr;
    QDoubleSpinBox *edtWidth = nullptr, *edtHeight = nullptr;
    QDoubleSpinBox *edtLeft = nullptr, *edtTop = nullptr, *edtRight = nullptr, *edtBottom = nullptr;

    void accept() override;  // refuses margins that leave no room on the paper

private:
    PageSettings base_;
};

}  // namespace torva::report
