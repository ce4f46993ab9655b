#pragma once
// Where a rendered report goes: PDF files, spreadsheets, printers; and the page setup dialog.
#include "framework/report/render.h"

#include <QPageLayout>
#include <functional>

class QPrinter;
class QWidget;

namespace torva::report {

QPageLayout pageLayoutOf(const PageSettings& page);
// Paper, orientation and margins of a layout, on top of the rest of base.
PageSettings pageSettingsOf(const QPageLayout& layout, const PageSettings& base);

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

}  // namespace torva::report
