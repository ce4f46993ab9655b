#pragma once
// The scripted user: answers message boxes and modal dialogs in place of a person, and keeps
// what was shown, so a test can drive a screen with its prompts.
#include "framework/ui/messages.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace torva::test {

class ScriptedUser : public ui::MessageHandler, public ui::ModalHandler {
public:
    ScriptedUser();
    ~ScriptedUser() override;

    struct Shown {
        ui::MsgKind kind;
        QString caption;
        QString text;
        int buttons;
    };
    std::vector<Shown> messages;
    QStringList texts() const;
    void clear() { messages.clear(); }

    // Answers for the next messages that offer a choice, in order; without one the first button is taken.
    void answer(ui::MsgButton button) { answers_.push_back(button); }

    // The next dialog with this object name runs the script instead of waiting for a person; the
    // script clicks the dialog's buttons. A dialog without a script fails the test and is rejected.
    using DialogScript = std::function<void(QDialog&)>;
    void onDialog(const QString& objectName, DialogScript script);
    QStringList dialogsShown;

    ui::MsgButton show(ui::MsgKind kind, const QString& caption, const QString& text, int buttons) override;
    int run(QDialog& dialog) override;

private:
    std::deque<ui::MsgButton> answers_;
    std::deque<std::pair<QString, DialogScript>> scripts_;
};

}  // namespace torva::test
