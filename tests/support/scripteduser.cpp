/*
 * Takes the place of the person at the screen for as long as the object lives: the constructor
 * registers it for message boxes and modal dialogs, the destructor clears both. Answers and dialog
 * scripts are queued before the action that needs them, and what was shown is recorded for the
 * test to check.
 */
#include "tests/support/scripteduser.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace torva::test {

ScriptedUser::ScriptedUser() {
    ui::setMessageHandler(this);
    ui::setModalHandler(this);
}

ScriptedUser::~ScriptedUser() {
    ui::setMessageHandler(nullptr);
    ui::setModalHandler(nullptr);
}

QStringList ScriptedUser::texts() const {
    QStringList out;
    for (const Shown& s : messages) out << s.text;
    return out;
}

void ScriptedUser::onDialog(const QString& objectName, DialogScript script) {
    scripts_.emplace_back(objectName, std::move(script));
}

ui::MsgButton ScriptedUser::show(ui::MsgKind kind, const QString& caption, const QString& text, int buttons) {
    messages.push_back({kind, caption, text, buttons});
    // A box with nothing but OK does not use up an answer, so a notice shown before a question
    // leaves the queued answer for that question.
    if (!answers_.empty() && (buttons & ~ui::mbOK)) {
        const ui::MsgButton b = answers_.front();
        answers_.pop_front();
        return b;
    }
    for (ui::MsgButton b : {ui::mbYes, ui::mbOK, ui::mbNo, ui::mbCancel})
        if (buttons & b)
            return b;
    return ui::mbOK;
}

int ScriptedUser::run(QDialog& dialog) {
    dialogsShown << dialog.objectName();
    for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
        if (it->first != dialog.objectName())
            continue;
        // Taken out of the queue before it runs, so the script may itself queue or open further
        // dialogs without disturbing this loop.
        const DialogScript script = std::move(it->second);
        scripts_.erase(it);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QApplication::processEvents();
        script(dialog);
        if (dialog.isVisible())
            dialog.hide();
        return dialog.result();
    }
    ADD_FAILURE() << "dialog " << qPrintable(dialog.objectName()) << " was shown with no script for it";
    return QDialog::Rejected;
}

}  // namespace torva::test
