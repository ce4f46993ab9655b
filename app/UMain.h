#pragma once
// TfrmMain: the multiple-document frame. Its first show checks the version and logs the user in;
// the left panel shows the menu tree (or the subsystem tiles) of the login role and level, and a
// double click opens the node's screen with its rights.
#include "framework/db/dataset.h"
#include "framework/forms/handover.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace torva::core {
class Tdm;
}
namespace torva::ui {
class DbTreeView;
class GridTableView;
}  // namespace torva::ui

namespace torva::app {

class TfrmFlow;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(core::Tdm& dm, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Hand-over fields of the node being opened.
    forms::HandOver& ctx;
    QString AppTitle;
    QString MenuMode;
    bool& MenuPanelShown;

    QMdiArea* mdi = nullptr;
    QWidget* pnlLeft = nullptr;
    QToolButton* btnLeftshow = nullptr;
    QToolButton* btnAllMenu = nullptr;
    QToolButton* btnMyMenu = nullptr;
    QToolButton* spdExit = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget* tsTree = nullptr;
    QWidget* tsGrid = nullptr;
    ui::DbTreeView* tvMenu = nullptr;
    ui::GridTableView* gdLeft = nullptr;
    db::Dataset qryMenu;
    db::Dataset qryClass;
    QLabel* server = nullptr;
    QLabel* useinfo = nullptr;
    QLabel* stsAccountRegion = nullptr;
    QLabel* stsinfo = nullptr;
    QLabel* vsts = nullptr;
    TfrmFlow* frmFlow = nullptr;

    void FormShow();
    // True when the program is to end (the updater was started, or the first login cancelled).
    bool CheckVersion();
    void LoadMenu(const QString& rootTitle, const QString& mode);
    void OpenNode(const QString& nodeText);
    // The same on the current row of another menu query (the flow-chart page's).
    void OpenNode(const QString& nodeText, db::Dataset& menuRow);
    void LoadClasses();
    void ShowClassChart();
    void btnAllMenuClick();
    void btnMyMenuClick();
    void btnLeftshowClick();
    void tvMenuDblClick();
    void tvMenuClick();
    void useinfoDblClick();
    bool terminated() const { return terminated_; }
    // The program's version text as the version record compares it.
    static QString versionText();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool closeScreens();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenu();
    void fillWindowMenu();
    void terminate();
    QString levelText() const;
    static bool rowRight(db::Dataset& menuRow, const char* field);
    // The open screen made for the node text as a screen of the class frmName.
    QWidget* findOpenScreen(const QString& nodeText, const QString& frmName);

    core::Tdm& dm_;
    bool shown_ = false;
    bool terminated_ = false;
    QMenu* windowMenu_ = nullptr;
};

}  // namespace torva::app
