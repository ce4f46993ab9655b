#pragma once
// The lines page of a document screen: a row of line tools (新增, 修改, 删除, 保存, 取消 or the
// screen's own) over the grid of the lines, its columns given as a table. Each tool runs its
// handler through the handler guard, so a refusal shows as a message. A navigator page puts the
// lines' own navigator over a grid that edits as typed, its columns added by the screen.
#include "framework/ui/gridview.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <span>

class QToolButton;
class QWidget;

namespace torva::db {
class Dataset;
}

namespace torva::ui {
class DbNavigator;
}

namespace torva::forms {

struct LineColumn {
    const char16_t* caption;
    const char16_t* field;
    int width;
    ui::EditorKind editor;
    bool readOnly;
};

struct LineTool {
    QToolButton** button;  // receives the button made
    const char16_t* name;
    const char16_t* text;
    std::function<void()> run;
};

struct LinesPage {
    QWidget* page = nullptr;
    ui::GridTableView* grid = nullptr;
    ui::DbNavigator* navigator = nullptr;  // a navigator page's only
};

LinesPage makeLinesPage(QWidget* parent, db::Dataset& lines, std::span<const LineColumn> columns,
                        std::initializer_list<LineTool> tools,
                        const QString& gridName = QStringLiteral("gdtvDetail"));

// The same page over a grid showing view (a banded one, say), which it takes; the screen names
// the view, gives it its dataset and columns.
LinesPage makeLinesPage(QWidget* parent, ui::GridTableView* view, std::initializer_list<LineTool> tools);

// A page named name under parent: the navigator of lines over its grid, with no columns yet.
LinesPage makeNavigatorPage(QWidget* parent, const QString& name, db::Dataset& lines);

// The plain line tools over lines: 新增 appends to an open set, 修改 edits the current line, 删除
// removes it once the user says yes to ask, 保存 posts and 取消 drops the line being edited.
void appendLine(db::Dataset& lines);
void editLine(db::Dataset& lines);
void removeLineAsking(db::Dataset& lines, const QString& ask);
void postLine(db::Dataset& lines);
void cancelLine(db::Dataset& lines);

}  // namespace torva::forms
