#pragma once
// The report hooks of the base forms. Grid reports (.rls) of the list and report screens and
// custom reports (.rmf) of the document and batch-edit screens: the screen names its report
// datasets and the grids whose captions fill the report dictionary; the report engine plugs in
// the actions at start-up (report::registerGridReporting), so the base forms need not know it.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace torva::db {
class Dataset;
}
namespace torva::ui {
class GridTableView;
}

namespace torva::forms {

struct CustomReportSource {
    QWidget* owner = nullptr;  // the screen; its report lives and dies with it
    std::vector<std::pair<QString, db::Dataset*>> datasets;
    std::vector<std::pair<QString, ui::GridTableView*>> columns;  // dataset name, grid of its captions
};

// A grid report also prints the grid itself (grid preview, print and their set-ups).
struct GridReportSource : CustomReportSource {
    ui::GridTableView* grid = nullptr;
};

struct GridReporting {
    std::function<void(const GridReportSource&, const QString&templatePath)> preview, print, design;
    std::function<void(const GridReportSource&, const QString&title)> gridPreview, gridPrint;
    std::function<void(const GridReportSource&)> gridSetup, pageSetup;
};
GridReporting& gridReporting();

struct CustomReporting {
    std::function<void(const CustomReportSource&)> prepare;  // at show: datasets and dictionary
    std::function<void(const CustomReportSource&, const QString&path)> preview, print, design;
};
CustomReporting& customReporting();

// A template name becomes a file name under report/: it must not reach outside that folder.
bool isBareTemplateName(const QString& name);
// report/ beside the program + the trimmed template name + ".rmf"; empty for a name that is
// empty or would reach outside the report folder.
QString customReportPath(const QString& templateName);

}  // namespace torva::forms
