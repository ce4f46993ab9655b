#include "dispatch/dispatchpub.h"

#include "framework/report/engine.h"
#include "framework/report/preview.h"
#include "framework/ui/messages.h"

#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

namespace torva::dispatch {

db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns) {
    db::ResultSet rs;
    db::Row row;
    for (const auto& [name, value] : columns) {
        rs.columns.push_back({name, db::FieldType::String, {}, {}});
        row.push_back(value);
    }
    rs.rows.push_back(row);
    return rs;
}

void runTicket(TicketAction action, const forms::GridReportSource& source, const QString& path,
               const std::function<void()>& fillHead) {
    const forms::GridReporting& reporting = forms::gridReporting();
    const auto& run = action == TicketAction::Preview ? reporting.preview
                      : action == TicketAction::Print ? reporting.print
                                                      : reporting.design;
    if (!run)
        return;
    fillHead();
    run(source, path);
}

bool isTicketDesignKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier);
}

report::TfrmReportPreview* previewInPane(report::Report& report, QWidget* pane) {
    report::RenderedReport rendered;
    try {
        rendered = report.render();
    } catch (const report::ReportError& e) {
        ui::warning(e.message());
        return nullptr;
    }
    auto* preview = pane->findChild<report::TfrmReportPreview*>(QString(), Qt::FindDirectChildrenOnly);
    if (!preview) {
        preview = new report::TfrmReportPreview(std::move(rendered), pane);
        preview->setWindowFlags(Qt::Widget);
        if (!pane->layout()) {
            auto* layout = new QVBoxLayout(pane);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        pane->layout()->addWidget(preview);
    } else {
        preview->setReport(std::move(rendered));
    }
    preview->setRerender([&report](const report::PageSettings& page) { return report.render(page); });
    preview->show();
    return preview;
}

}  // namespace torva::dispatch
