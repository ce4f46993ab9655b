#pragma once
// Report: a template with the datasets it prints, bound by name (RmdsMain, rdMain, rdDetailA,
// rdLoginDs and whatever a screen adds), and the data dictionary. render() lays the bands out
// page by page:
// - page 1 starts with the report title, every page with its page header and column header;
//   the page footer sits at the bottom of every page;
// - the first master band prints once per row of its dataset, with the group headers before
//   and the group footers after each run of rows whose conditions keep their value, and every
//   detail band under each master row; further master bands follow, each on its own;
// - totals count the rows of their scope: a group footer its group, a page footer its page, the
//   summary the whole report, any other band all rows its dataset holds at that moment.
// A detail dataset follows its master's cursor (db::Dataset::setMaster), so rendering moves the
// master's cursor row by row and puts it back afterwards; a band with link fields filters its
// dataset instead and leaves every cursor alone. While the master or a detail is being edited
// nothing is moved, since moving would post the master's edit or drop the detail's: the detail
// bands then print only under the master's current row.
#include "framework/db/dataset.h"
#include "framework/report/dictionary.h"
#include "framework/report/render.h"
#include "framework/report/reporttemplate.h"

#include <QPointer>

namespace torva::report {

class Report {
public:
    ReportTemplate reportTemplate;
    QString templatePath;  // where it was loaded from; relative picture files start at its folder
    Dictionary dictionary;

    // Throw TemplateError and leave the report as it was when the template is not valid.
    void loadTemplate(const QString& path);
    void loadTemplateBytes(const QByteArray& json);

    // Binds a dataset to a name (names compare case-insensitively); nullptr removes the name.
    void setDataset(const QString& name, db::Dataset* dataset);
    db::Dataset* dataset(const QString& name) const;
    QStringList datasetNames() const;

    RenderedReport render() const;
    // With other page settings, as the preview's page setup asks.
    RenderedReport render(const PageSettings& page) const;

private:
    std::vector<std::pair<QString, QPointer<db::Dataset>>> datasets_;
};

}  // namespace torva::report
