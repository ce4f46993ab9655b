#pragma once
// TfrmReportPreview: the screen preview of a rendered report, one page at a time, with zoom,
// open and save (rendered reports as .trp, or PDF), print (with the printer dialog), find, page
// setup, save as spreadsheet and exit.
#include "framework/report/render.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace torva::report {

class TfrmReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportPreview(RenderedReport report, QWidget* parent = nullptr);
    ~TfrmReportPreview() override;

    // Renders again with other page settings; without it the page setup button is disabled.
    void setRerender(std::function<RenderedReport(const PageSettings&)> rerender);
    // Writes the spreadsheet of "另存为Excel"; without it the rendered pages are written.
    std::function<void(const QString& path)> exportSpreadsheet;

    const RenderedReport& report() const { return report_; }
    void setReport(RenderedReport report);
    int pageCount() const { return int(report_.pages.size()); }
    int currentPage() const { return page_; }  // from 0
    void setCurrentPage(int page);
    // 1 is the page's real size on the screen.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Looks for the text from the item after the last one found, over the following pages and
    // round again; the page showing it becomes current.
    bool find(const QString& text);
    // Where the last find stopped: page and item; -1 when nothing was found.
    std::pair<int, int> found() const { return found_; }

    QComboBox* cbZoom = nullptr;
    QLineEdit* edtFind = nullptr;
    QLabel* lblPage = nullptr;
    QToolButton *btnOpen = nullptr, *btnSave = nullptr, *btnPrint = nullptr, *btnFind = nullptr;
    QToolButton *btnPageSetup = nullptr, *btnExcel = nullptr, *btnExit = nullptr;
    QToolButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;

    void btnOpenClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnFindClick();
    void btnPageSetupClick();
    void btnExcelClick();
    void cbZoomChange();

private:
    class PageView;
    template <class F>
    void guarded(F&& f);
    void refresh();
    double pxPerMm() const;

    RenderedReport report_;
    std::function<RenderedReport(const PageSettings&)> rerender_;
    int page_ = 0;
    double zoom_ = 1.0;
    std::pair<int, int> found_{-1, -1};
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
};

}  // namespace torva::report
