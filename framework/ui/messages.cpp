/*
 * Sends messages and modal dialogs either to an installed handler or to the real Qt windows. The
 * four short calls only fix the kind and, except for question, the single OK button; showMessage
 * then makes the choice between handler and box, and runModal makes the same choice for dialogs.
 * The handlers are process-wide, so setting one affects the calls that follow it anywhere in the
 * program.
 */
#include "framework/ui/messages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace torva::ui {

namespace {

// Neither pointer is owned here: an installed handler must outlive its use, or be replaced by
// nullptr before it is destroyed.
MessageHandler* messageHandler = nullptr;
ModalHandler* modalHandler = nullptr;

MsgButton showBox(MsgKind kind, const QString& caption, const QString& text, int buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (kind) {
        case MsgKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    struct Choice {
        MsgButton button;
        const char16_t* text;
        QMessageBox::ButtonRole role;
    };
    // The order of this table matters: the first offered entry becomes the default button. With
    // mbYes | mbNo that is 是, with mbOK | mbCancel it is 确定.
    const Choice choices[] = {{mbYes, u"是", QMessageBox::YesRole},
                              {mbNo, u"否", QMessageBox::NoRole},
                              {mbOK, u"确定", QMessageBox::AcceptRole},
                              {mbCancel, u"取消", QMessageBox::RejectRole}};
    // Without this the table would add nothing, and Qt would supply an OK button of its own that
    // the lookup below does not know.
    if (buttons == mbNone)
        buttons = mbOK;
    // The buttons carry custom texts, so the answer is found by comparing pointers, not by Qt's
    // standard button codes.
    std::vector<std::pair<QAbstractButton*, MsgButton>> made;
    for (const Choice& c : choices) {
        if (!(buttons & c.button))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf16(c.text), c.role);
        if (made.empty())
            box.setDefaultButton(b);
        made.emplace_back(b, c.button);
    }
    box.exec();
    for (const auto& [b, which] : made)
        if (box.clickedButton() == b)
            return which;
    // Closed by the window button: the cancelling choice.
    if (buttons & mbCancel)
        return mbCancel;
    if (buttons & mbNo)
        return mbNo;
    return mbOK;
}

}  // namespace

void setMessageHandler(MessageHandler* handler) {
    messageHandler = handler;
}
void setModalHandler(ModalHandler* handler) {
    modalHandler = handler;
}

MsgButton showMessage(MsgKind kind, const QString& caption, const QString& text, int buttons) {
    if (messageHandler)
        return messageHandler->show(kind, caption, text, buttons);
    return showBox(kind, caption, text, buttons);
}

void information(const QString& text, const QString& caption) {
    showMessage(MsgKind::Information, caption, text, mbOK);
}
void warning(const QString& text, const QString& caption) {
    showMessage(MsgKind::Warning, caption, text, mbOK);
}
void errorBox(const QString& text, const QString& caption) {
    showMessage(MsgKind::Error, caption, text, mbOK);
}
MsgButton question(const QString& text, int buttons, const QString& caption) {
    return showMessage(MsgKind::Question, caption, text, buttons);
}

int runModal(QDialog& dialog) {
    if (modalHandler)
        return modalHandler->run(dialog);
    return dialog.exec();
}

}  // namespace torva::ui
