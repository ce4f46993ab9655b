#pragma once
// The report layer as screens use it: load a template (a refusal is shown and nothing else
// happens), preview, print with or without the printer dialog, design; and the grid reports of
// the list and report screens, wired into the base forms by registerGridReporting() at start-up.
#include "framework/report/engine.h"

class QWidget;

namespace torva::forms {
struct CustomReportSource;
struct GridReportSource;
}  // namespace torva::forms

namespace torva::report {

// False, with the reason shown, when the file is missing or not a valid template; the report
// keeps its previous template then.
bool loadReportTemplate(Report& report, const QString& path);
void previewReport(Report& report, QWidget* parent = nullptr);
bool printReport(Report& report, bool showDialog, QWidget* parent = nullptr);
// The designer on the file; on a new report when the file does not exist (saved there) or no
// file is named (saved where the user says).
void designReport(const Report& report, const QString& path, QWidget* parent = nullptr);

// The grid report of a list or report screen, with the datasets it names (RmdsMain, rdLoginDs
// and whatever the screen adds) and the dictionary's captions from the grids it names.
Report& gridReportOf(const forms::GridReportSource& source);

// The custom report of a document or batch-edit screen, with the datasets and captions it names.
Report& customReportOf(const forms::CustomReportSource& source);

// Fills the report hooks of the base forms; the program and the test programs call it at start.
void registerGridReporting();

}  // namespace torva::report
