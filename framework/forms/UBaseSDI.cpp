/*
 * Builds the shared OK/Cancel dialog and funnels its ways of closing into overridable handlers. OK
 * reaches btnOKClick, which accepts; Cancel, Esc and the close button reach reject(), which runs
 * btnCancelClick. Both paths end in done(), which closes the dialog and then runs FormClose.
 */
#include "framework/forms/UBaseSDI.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace torva::forms {

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

TfrmBaseSDI::TfrmBaseSDI(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBaseSDI"));
    auto* layout = new QVBoxLayout(this);
    // The layout holds the window at its size hint, so the dialog grows with what a descendant
    // puts on pnlClient.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    layout->addWidget(pnlClient, 1);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default on, a focused Cancel button would take Enter from OK.
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnCancel);
    layout->addWidget(pnlBottom);

    connect(btnOK, &QPushButton::clicked, this, [this] { runHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmBaseSDI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show centres the window; a later one keeps the place the user moved it to.
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

void TfrmBaseSDI::btnOKClick() {
    accept();
}

void TfrmBaseSDI::btnCancelClick() {
    // Calls the base class directly: during a cancel the virtual reject() returns at once, and the
    // dialog would stay open.
    QDialog::reject();
}

void TfrmBaseSDI::reject() {
    // A descendant's btnCancelClick that calls reject() itself must not come back in here.
    if (cancelling_)
        return;
    cancelling_ = true;
    runHandler([this] { btnCancelClick(); });
    cancelling_ = false;
}

void TfrmBaseSDI::done(int result) {
    QDialog::done(result);
    runHandler([this] { FormClose(); });
}

// The dialog is freed by whoever made it, once its results are read.
void TfrmBaseSDI::FormClose() {}

}  // namespace torva::forms
