/*
 * Connects the report hooks of the screens to the report engine. A template hook finds or creates
 * the report object kept under the screen, binds its datasets and captions, and then loads a
 * template for preview or print, or passes the report to the designer. The hooks for plain grids
 * go through GridPrintLink instead. Because the report object stays with the screen, its loaded
 * template carries over from one action to the next. The hooks are empty of this code until
 * registerGridReporting has run.
 */
#include "framework/report/report.h"

#include "framework/core/Udm.h"
#include "framework/forms/customreport.h"
#include "framework/report/designer.h"
#include "framework/report/gridprint.h"
#include "framework/report/output.h"
#include "framework/report/preview.h"
#include "framework/ui/messages.h"

#include <QFileInfo>

namespace torva::report {

namespace {

// Holds a screen's grid report as a child of the screen, so it lives and dies with it.
class GridReportHolder : public QObject {
public:
    // The name set here is the key by which boundReport finds the holder again. It must equal the
    // name passed by gridReportOf, otherwise each call would add another holder.
    explicit GridReportHolder(QObject* owner) : QObject(owner) {
        setObjectName(QStringLiteral("RMGridReport1"));
    }
    Report report;
};

// Every report action runs from a click: what goes wrong is shown and goes no further.
template <class F>
void guarded(F&& f) {
    // The handlers go from the particular to the general. ReportError derives from
    // std::runtime_error, so a std::exception handler placed first would take it and bypass
    // message(), which returns the stored QString.
    try {
        f();
    } catch (const ReportError& e) {
        ui::warning(e.message());
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

// A document screen's custom report, a child of the screen.
class CustomReportHolder : public QObject {
public:
    explicit CustomReportHolder(QObject* owner) : QObject(owner) {
        setObjectName(QStringLiteral("RMReport1"));
    }
    Report report;
};

}  // namespace

// The report held by the screen under Holder's name, bound to the source's datasets and captions.
template <class Holder>
Report& boundReport(const forms::CustomReportSource& source, const QString& holderName) {
    // The holder classes have no Q_OBJECT macro, so the search asks for a plain QObject by name
    // and dynamic_cast settles the class. Only direct children count, so the holder of a screen
    // nested inside this one is not picked up.
    auto* holder =
        dynamic_cast<Holder*>(source.owner->findChild<QObject*>(holderName, Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new Holder(source.owner);  // owned by the screen
    Report& r = holder->report;
    // Runs on each call, not just for a new holder, so the report follows the datasets the source
    // names at that moment.
    for (const auto& [name, dataset] : source.datasets) r.setDataset(name, dataset);
    if (core::dm)
        for (const auto& [name, view] : source.columns)
            if (view)
                core::dm->AddReportColumns(name, r.dictionary, *view);
    return r;
}

Report& customReportOf(const forms::CustomReportSource& source) {
    return boundReport<CustomReportHolder>(source, QStringLiteral("RMReport1"));
}

// The result is the gate for the hooks below: they go on to preview or print only on true.
// TemplateError is a ReportError, so an invalid template is reported here as well.
bool loadReportTemplate(Report& report, const QString& path) {
    try {
        report.loadTemplate(path);
        return true;
    } catch (const ReportError& e) {
        ui::warning(e.message());
        return false;
    }
}

void previewReport(Report& report, QWidget* parent) {
    guarded([&] {
        // Rendering comes before the dialog is shown, so a report that fails to render gives a
        // warning and no preview. The callback below holds the report by reference, so the report
        // must outlive the dialog.
        TfrmReportPreview dialog(report.render(), parent);
        dialog.setRerender([&report](const PageSettings& page) { return report.render(page); });
        ui::runModal(dialog);
    });
}

bool printReport(Report& report, bool showDialog, QWidget* parent) {
    bool printed = false;
    // If rendering or printing throws, guarded shows the message and the assignment never happens,
    // so the caller gets false.
    guarded([&] { printed = printRendered(report.render(), showDialog, parent); });
    return printed;
}

void designReport(const Report& report, const QString& path, QWidget* parent) {
    guarded([&] {
        TfrmReportDesigner designer(report, parent);
        // A path without a template name (nothing chosen in the list) names no file.
        const QFileInfo file(path);
        // An existing file is opened. A missing "Reports/sales.rls" has the base name "sales" and
        // starts a new report for that path. "Reports/.rls" has an empty base name, so the
        // designer starts without either call.
        if (!path.isEmpty() && file.exists())
            designer.openFile(path);
        else if (!path.isEmpty() && !file.completeBaseName().isEmpty())
            designer.newReport(path);
        ui::runModal(designer);
    });
}

Report& gridReportOf(const forms::GridReportSource& source) {
    return boundReport<GridReportHolder>(source, QStringLiteral("RMGridReport1"));
}

void registerGridReporting() {
    using forms::GridReportSource;
    forms::GridReporting& hooks = forms::gridReporting();
    // The report still holds its previous template after a refused load, so going on without the
    // check would show the wrong report.
    hooks.preview = [](const GridReportSource& source, const QString& path) {
        Report& r = gridReportOf(source);
        if (loadReportTemplate(r, path))
            previewReport(r, source.owner);
    };
    // The toolbar's print goes straight to the printer.
    hooks.print = [](const GridReportSource& source, const QString& path) {
        Report& r = gridReportOf(source);
        if (loadReportTemplate(r, path))
            printReport(r, false, source.owner);
    };
    hooks.design = [](const GridReportSource& source, const QString& path) {
        designReport(gridReportOf(source), path, source.owner);
    };
    hooks.gridPreview = [](const GridReportSource& source, const QString& title) {
        guarded([&] {
            // Owner and grid are dereferenced here, so a source for the grid hooks must carry
            // both.
            GridPrintLink& link = GridPrintLink::of(*source.owner, *source.grid);
            link.settings.title = title;
            link.preview(source.owner);
        });
    };
    hooks.gridPrint = [](const GridReportSource& source, const QString& title) {
        guarded([&] {
            GridPrintLink& link = GridPrintLink::of(*source.owner, *source.grid);
            link.settings.title = title;
            link.print(true, source.owner);
        });
    };
    hooks.gridSetup = [](const GridReportSource& source) {
        guarded([&] { GridPrintLink::of(*source.owner, *source.grid).editSettings(source.owner); });
    };
    hooks.pageSetup = [](const GridReportSource& source) {
        guarded([&] { GridPrintLink::of(*source.owner, *source.grid).editPageSetup(source.owner); });
    };

    forms::CustomReporting& custom = forms::customReporting();
    // Creates and binds the holder without loading a template, so the report can already be found
    // under the screen.
    custom.prepare = [](const forms::CustomReportSource& source) { customReportOf(source); };
    custom.preview = [](const forms::CustomReportSource& source, const QString& path) {
        Report& r = customReportOf(source);
        if (loadReportTemplate(r, path))
            previewReport(r, source.owner);
    };
    custom.print = [](const forms::CustomReportSource& source, const QString& path) {
        Report& r = customReportOf(source);
        if (loadReportTemplate(r, path))
            printReport(r, false, source.owner);
    };
    custom.design = [](const forms::CustomReportSource& source, const QString& path) {
        designReport(customReportOf(source), path, source.owner);
    };
}

}  // namespace torva::report
