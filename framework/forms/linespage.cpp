/*
 * Builds the widgets of a lines page and supplies the small dataset actions its tools run. Both
 * makeLinesPage overloads end in the one taking a view; the table-driven one then names the view,
 * attaches the dataset and adds the columns. The line actions check the dataset's state before
 * touching it, so a tool clicked at the wrong moment does nothing. Pages and controls are owned
 * through their Qt parents; the returned struct only points at them.
 */
#include "framework/forms/linespage.h"

#include "framework/db/dataset.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

LinesPage makeLinesPage(QWidget* parent, db::Dataset& lines, std::span<const LineColumn> columns,
                        std::initializer_list<LineTool> tools, const QString& gridName) {
    LinesPage made = makeLinesPage(parent, new ui::GridTableView, tools);
    made.grid->setObjectName(gridName);
    made.grid->setDataset(&lines);
    for (const LineColumn& c : columns) {
        // The reference is used up before the next addColumn call, so growth of the column list
        // cannot leave it dangling.
        ui::GridColumn& column =
            made.grid->addColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.field), c.width);
        column.editor = c.editor;
        column.readOnly = c.readOnly;
    }
    made.grid->applyColumns();
    return made;
}

LinesPage makeLinesPage(QWidget* parent, ui::GridTableView* view, std::initializer_list<LineTool> tools) {
    LinesPage made;
    made.page = new QWidget(parent);
    auto* layout = new QVBoxLayout(made.page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    for (const LineTool& tool : tools) {
        auto* button = new QToolButton(made.page);
        button->setObjectName(QString::fromUtf16(tool.name));
        button->setText(QString::fromUtf16(tool.text));
        button->setAutoRaise(true);
        bar->addWidget(button);
        // The handler is copied, as the tools list ends with the call that passed it. With the
        // page as context, the connection ends when the page is destroyed.
        QObject::connect(button, &QToolButton::clicked, made.page,
                         [run = tool.run] { runHandler([&] { run(); }); });
        // A tool may pass null when its caller has no use for the button.
        if (tool.button)
            *tool.button = button;
    }
    bar->addStretch();
    layout->addLayout(bar);
    auto* grid = new ui::Grid(view, made.page);
    made.grid = view;
    layout->addWidget(grid);
    return made;
}

LinesPage makeNavigatorPage(QWidget* parent, const QString& name, db::Dataset& lines) {
    LinesPage made;
    made.page = new QWidget(parent);
    made.page->setObjectName(name);
    auto* layout = new QVBoxLayout(made.page);
    layout->setContentsMargins(2, 2, 2, 2);
    made.navigator = new ui::DbNavigator(made.page);
    made.navigator->setDataset(&lines);
    layout->addWidget(made.navigator);
    auto* grid = new ui::Grid(made.page);
    made.grid = grid->view();
    made.grid->setDataset(&lines);
    made.grid->setAutoEdit(true);
    layout->addWidget(grid, 1);
    return made;
}

void appendLine(db::Dataset& lines) {
    if (lines.active())
        lines.append();
}

void editLine(db::Dataset& lines) {
    if (lines.active() && !lines.isEmpty())
        lines.edit();
}

void removeLineAsking(db::Dataset& lines, const QString& ask) {
    // Checked before asking, so the user is never questioned about a line that does not exist.
    if (!lines.active() || lines.isEmpty())
        return;
    if (ui::question(ask) == ui::mbYes)
        lines.remove();
}

void postLine(db::Dataset& lines) {
    if (lines.editing())
        lines.post();
}

void cancelLine(db::Dataset& lines) {
    if (lines.editing())
        lines.cancel();
}

}  // namespace torva::forms
