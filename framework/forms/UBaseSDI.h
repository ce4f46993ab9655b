#pragma once
// TfrmBaseSDI: the base of the OK/Cancel dialogs. A fixed-size dialog centred on the screen with a
// button panel of 确定(&O) (default) and 取消(&C) (Esc and the window's close button cancel too).
// Descendants put their controls on pnlClient, do their work in btnOKClick before calling the
// base one, and read their results after ui::runModal returns; whoever made the dialog frees it.
#include "framework/db/dberror.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/messages.h"

#include <QDialog>

class QPushButton;

namespace torva::forms {

// Moves a top-level window to the middle of the screen it is on.
void centreOnScreen(QWidget* window);

class TfrmBaseSDI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaseSDI(QWidget* parent = nullptr);

    QWidget* pnlClient = nullptr;  // the descendant's controls
    QWidget* pnlBottom = nullptr;  // the button panel
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Published handlers.
    virtual void btnCancelClick();
    virtual void btnOKClick();
    virtual void FormClose();

    // Every way of cancelling (取消, Esc, the window's close button) runs btnCancelClick.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool cancelling_ = false;
    bool centred_ = false;
};

}  // namespace torva::forms
