#pragma once
// Custom reports (.rmf) of the document and batch-edit screens: the screen names its report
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
