#pragma once
// TfrmBase: root of the list and document screens. It takes the node context the main window
// handed over, shows the toolbar buttons the role may use, generates the query panel from the
// node's S_Tree_Qry rows, runs the screen's query, keeps the toolbar in browse or edit state,
// stamps the main query's rows before they are posted, runs the organisational-level guard
// before every change and the generic audit. Descendants override the published handlers and
// call the base handler inside theirs; the form is made through create<T>() so its FormCreate
// runs once the whole object exists.
#include "framework/db/dataset.h"
#include "framework/ui/dbedits.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QComboBox;
class QToolButton;

namespace torva::core {
class Tdm;
}

namespace torva::forms {

class TfrmBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);
    ~TfrmBase() override;

    // Makes a screen and runs its FormCreate.
    template <class T>
    static T* create(QWidget* parent = nullptr) {
        auto* form = new T(parent);
        form->FormCreate();
        return form;
    }

    // Node context, copied at creation.
    int NodeID = 0;
    QString NodeText;
    QString MainSQL;
    QString OrderSQL;
    int SubSysID = 0;
    bool QryPanelBuilt = false;

    QWidget* pnlQry = nullptr;
    QLabel* lblTitle = nullptr;
    QWidget* pnlTool = nullptr;
    QToolButton *spdAdd = nullptr, *spdAddSub = nullptr, *spdEdit = nullptr, *spdDelete = nullptr;
    QToolButton *spdRefresh = nullptr, *spdSave = nullptr, *spdCancel = nullptr, *spdQuery = nullptr;
    QToolButton *spdClear = nullptr, *spdPreview = nullptr, *spdPrint = nullptr, *spdExcel = nullptr;
    QToolButton *spdAudit = nullptr, *spdAntiAudit = nullptr, *spdSMS = nullptr, *btnList = nullptr;
    QToolButton *spdColWidth = nullptr, *spdQuit = nullptr;
    QWidget* pnlPrint = nullptr;
    QComboBox* cbbReport = nullptr;
    QWidget* pnlClient = nullptr;  // where descendants put their grids and editors

    // Grid-report templates of the node (S_Tree_rptTemp), listed in cbbReport and kept as files
    // under report/: a missing file, or one older than the stored copy's updatedate, is written
    // from the stored copy; a newer local file stays, so designer edits survive.
    void LoadTemplates();
    void WriteTemplateFile(const QVariant& id, const QString& path);
    // report/ beside the program; tests point it elsewhere.
    static QString reportFolder();
    static void setReportFolder(const QString& folder);
    // The file of the grid-report template chosen in cbbReport.
    QString templatePath() const;

    db::Dataset qryMain;
    ui::DataSource dsMain;  // over qryMain; automatic edit follows the toolbar state
    db::Dataset qryLoginDS;

    // Published handlers.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    virtual void spdAddClick();
    virtual void spdCancelClick();
    virtual void spdSaveClick();
    virtual void spdEditClick();
    virtual void spdQuitClick();
    virtual void spdRefreshClick();
    virtual void spdDeleteClick();
    virtual void spdQueryClick();
    virtual void spdClearClick();
    virtual void qryMainAfterCancel();
    virtual void qryMainAfterPost();
    virtual void qryMainBeforePost();
    virtual void spdAntiAuditClick();
    virtual void spdAuditClick();
    virtual void spdAddSubClick();

    void ApplyRights();
    void SetEditButtons();
    void SetBrowseButtons();
    void ApplyIme();
    static void EnterAsTab();  // installs the program-wide Enter-as-Tab hook
    // Binds the base handlers to the events of another dataset, as descendants do.
    void bindBeforePost(db::Dataset& dataset);
    void bindAfterPostAndCancel(db::Dataset& dataset);

    // The query-panel statement built from the controls; empty conditions give an empty text.
    struct BuiltQuery {
        QString sql;
        db::Params params;
        bool refused = false;  // a generated panel without any condition
    };
    BuiltQuery buildQuery() const;
    static QStringList SplitText(const QString& text, QChar separator);

    // Whether the screen may close: a pending change is saved through the screen's own 保存, with
    // all its checks, or dropped, as the user answers "数据已有修改，是否保存？". False while a
    // refused save keeps the row being edited.
    bool QueryLeave();

protected:
    // Shows what the screen shows for its current list row (lines, pages, history, audit state)
    // as a click on that row does; the toolbar runs it when 撤销, 删除 or a refused 保存 leaves
    // the cursor on a row nobody clicked. The base has nothing of its own to show.
    virtual void ShowCurrentRow() {}
    // Whether qryMain holds a typed change that leaving the screen must ask about. A screen whose
    // main query holds its filter rather than its records says no: it keeps or drops the filter
    // on leaving by its own rule.
    virtual bool HasPendingChange() { return qryMain.active() && qryMain.editing() && qryMain.modified(); }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QToolButton* toolButton(const QString& name, const QString& text, const QString& hint, bool visible,
                            bool enabled);
    void addToolSeparator();
    QHBoxLayout* toolLayout = nullptr;
    core::Tdm& dm();
    // Whether the last audit or un-audit was confirmed by the user and ran on the server.
    bool AuditRan = false;

private:
    void BuildQueryPanel(const db::ResultSet& rows);
    void AddQueryControl(int index, const db::ResultSet& rows, const db::Row& row);
    void fillLoginDS();
    bool audit(bool audit);
    // Runs a toolbar handler, then shows the row it left current where the cursor moved.
    void runToolHandler(QToolButton* button, void (TfrmBase::*handler)());
    bool shown_ = false;
    bool closing_ = false;
    int posts_ = 0;  // rows of qryMain posted so far
};

// Registers the base classes with their captions.
void registerBaseForms();
// The list-and-edit base (UbaseGrid).
void registerGridForms();

}  // namespace torva::forms
