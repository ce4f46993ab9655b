/*
 * Narrows the inherited trip screen to work on existing trips: the constructor hides and locks
 * controls once, and each override lets the parent act first, then sets its own state on top.
 */
#include "dispatch/UPMback.h"

#include "framework/ui/dbedits.h"

#include <QLabel>
#include <QPushButton>

namespace torva::dispatch {

namespace {

const char16_t kCaption[] = u"剩退料处理作业";

}  // namespace

TfrmPMback::TfrmPMback(QWidget* parent) : TfrmPMship(parent) {
    setObjectName(QStringLiteral("frmPMback"));
    setWindowTitle(QString::fromUtf16(kCaption));
    // No trip is created or deleted here.
    btnadd->hide();
    btndelete->hide();
    for (ui::DbEdit* locked : {fqty, edtcarid, fbanji, fmixqty, fpb22, edtformulaid2, fpb28, fpb23}) {
        locked->keepReadOnly = true;
        locked->refresh();
    }
    cbbempid->setEnabled(false);
    chkDriverByCar->hide();
}

void TfrmPMback::FormShow() {
    TfrmPMship::FormShow();
    Supplement = false;
    setWindowTitle(QString::fromUtf16(kCaption));
    lblTitle->setText(windowTitle());
}

void TfrmPMback::gdtvCellClick() {
    TfrmPMship::gdtvCellClick();
    // Hiding a button does not disable it, so both are disabled again after the parent has handled
    // the click.
    btnadd->setEnabled(false);
    btndelete->setEnabled(false);
}

}  // namespace torva::dispatch
