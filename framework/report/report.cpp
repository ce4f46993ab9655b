#include "framework/report/report.h"

#include "framework/core/Udm.h"
#include "framework/forms/UbaseGrid.h"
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
    explicit GridReportHolder(QObject* owner) : QObject(owner) {
        setObjectName(QStringLiteral("RMGridReport1"));
    }
    Report report;
};

// Every report action runs from a click: what goes wrong is shown and goes no further.
template <class F>
void guarded(F&& f) {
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

Report& customReportOf(const forms::CustomReportSource& source) {
    auto* holder = dynamic_cast<CustomReportHolder*>(
        source.owner->findChild<QObject*>(QStringLiteral("RMReport1"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new CustomReportHolder(source.owner);  // owned by the screen
    Report& r = holder->report;
    for (const auto& [name, dataset] : source.datasets) r.setDataset(name, dataset);
    if (core::dm)
        for (const auto& [name, view] : source.columns)
            if (view)
                core::dm->AddReportColumns(name, r.dictionary, *view);
    return r;
}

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
        TfrmReportPreview dialog(report.render(), parent);
        dialog.setRerender([&report](const PageSettings& page) { return report.render(page); });
        ui::runModal(dialog);
    });
}

bool printReport(Report& report, bool showDialog, QWidget* parent) {
    bool printed = false;
    guarded([&] { printed = printRendered(report.render(), showDialog, parent); });
    return printed;
}

void designReport(const Report& report, const QString& path, QWidget* parent) {
    guarded([&] {
        TfrmReportDesigner designer(report, parent);
        // A path without a template name (nothing chosen in the list) names no file.
        const QFileInfo file(path);
        if (!path.isEmpty() && file.exists())
            designer.openFile(path);
        else if (!path.isEmpty() && !file.completeBaseName().isEmpty())
            designer.newReport(path);
        ui::runModal(designer);
    });
}

Report& gridReportOf(forms::TfrmBaseGrid& form) {
    auto* holder = dynamic_cast<GridReportHolder*>(
        form.findChild<QObject*>(QStringLiteral("RMGridReport1"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new GridReportHolder(&form);  // owned by the screen
    Report& r = holder->report;
    r.setDataset(QStringLiteral("RmdsMain"), &form.qryMain);
    r.setDataset(QStringLiteral("rdLoginDs"), &form.qryLoginDS);
    if (core::dm && form.gdtv)
        core::dm->AddReportColumns(QStringLiteral("RmdsMain"), r.dictionary, *form.gdtv);
    return r;
}

void registerGridReporting() {
    using forms::TfrmBaseGrid;
    forms::GridReporting& hooks = forms::gridReporting();
    hooks.preview = [](TfrmBaseGrid& form, const QString& path) {
        Report& r = gridReportOf(form);
        if (loadReportTemplate(r, path))
            previewReport(r, &form);
    };
    // The toolbar's print goes straight to the printer.
    hooks.print = [](TfrmBaseGrid& form, const QString& path) {
        Report& r = gridReportOf(form);
        if (loadReportTemplate(r, path))
            printReport(r, false, &form);
    };
    hooks.design = [](TfrmBaseGrid& form, const QString& path) {
        designReport(gridReportOf(form), path, &form);
    };
    hooks.gridPreview = [](TfrmBaseGrid& form, const QString& title) {
        guarded([&] {
            GridPrintLink& link = GridPrintLink::of(form, *form.gdtv);
            link.settings.title = title;
            link.preview(&form);
        });
    };
    hooks.gridPrint = [](TfrmBaseGrid& form, const QString& title) {
        guarded([&] {
            GridPrintLink& link = GridPrintLink::of(form, *form.gdtv);
            link.settings.title = title;
            link.print(true, &form);
        });
    };
    hooks.gridSetup = [](TfrmBaseGrid& form) {
        guarded([&] { GridPrintLink::of(form, *form.gdtv).editSettings(&form); });
    };
    hooks.pageSetup = [](TfrmBaseGrid& form) {
        guarded([&] { GridPrintLink::of(form, *form.gdtv).editPageSetup(&form); });
    };

    forms::CustomReporting& custom = forms::customReporting();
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
