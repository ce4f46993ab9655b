#pragma once
// TfrmReportDesigner: opens a template, adds and moves bands and objects, edits their properties
// and expressions (with the report's datasets and dictionary captions to pick fields from),
// previews it over the report's data and saves it to a local file. It never writes to the
// database: stored templates change through the menu administration.
#include "framework/report/engine.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace torva::report {

class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    // The report gives the datasets and the dictionary; its template is not changed.
    explicit TfrmReportDesigner(const Report& report, QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    const ReportTemplate& reportTemplate() const { return tpl_; }
    const QString& path() const { return path_; }
    bool modified() const { return modified_; }

    // A new empty report: page header, master data and page footer. With a path, saving writes
    // there without asking.
    void newReport(const QString& path = {});
    // Shows the refusal and keeps the current template when the file is not a valid template.
    bool openFile(const QString& path);
    bool saveFile(const QString& path);

    // Selection: a band, an object of it, or the page (band -1).
    struct Selection {
        int band = -1;
        int object = -1;
    };
    Selection selection() const { return sel_; }
    void select(int band, int object = -1);

    // Bands are kept in printing order; returns the new band's index.
    int addBand(BandType type);
    // Into the selected band (or the first data band); returns the new object's index, -1 without bands.
    int addObject(ObjectType type);
    void moveObject(int band, int object, double x, double y);
    void resizeBand(int band, double height);
    // Moves the selected band or object one place up (-1) or down (1); false when it cannot go.
    bool moveSelected(int delta);
    void deleteSelected();
    // Puts a field expression into the selected text object, or adds a text object holding it.
    void insertField(const QString& dataset, const QString& field);

    QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnSaveAs = nullptr;
    QToolButton *btnAddBand = nullptr, *btnAddObject = nullptr, *btnUp = nullptr, *btnDown = nullptr;
    QToolButton *btnDelete = nullptr, *btnPreview = nullptr;
    QToolButton* btnClose = nullptr;
    QTreeWidget* tvBands = nullptr;
    QListWidget* lstFields = nullptr;
    QWidget* pnlProps = nullptr;

    void btnOpenClick();
    bool btnSaveClick();
    bool btnSaveAsClick();
    void btnPreviewClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Canvas;
    friend class Canvas;
    template <class F>
    void guarded(F&& f);
    bool askToKeepChanges();
    void changed();
    void rebuildTree();
    void rebuildProps();
    void rebuildFields();
    void updateTitle();
    Band* selectedBand();
    ReportObject* selectedObject();
    // Property editors that write straight into the model.
    QLineEdit* textProp(const QString& label, QString& value);
    QDoubleSpinBox* numberProp(const QString& label, double& value, double min, double max);
    QCheckBox* flagProp(const QString& label, bool& value);
    QComboBox* choiceProp(const QString& label, QString& value, const QStringList& values,
                          const QStringList& captions);

    Report report_;
    ReportTemplate tpl_;
    QString path_;
    bool modified_ = false;
    Selection sel_;
    bool building_ = false;
    Canvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QFormLayout* props_ = nullptr;
    QPlainTextEdit* textEditor_ = nullptr;
};

}  // namespace torva::report
