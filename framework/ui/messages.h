#pragma once
// The message service and the modal runner. Every message box and every modal dialog of the
// program goes through these two, so a test can answer them as a user would (see the scripted
// user of the tests). Buttons read 确定, 取消, 是, 否.
#include <QString>

class QDialog;
class QWidget;

namespace torva::ui {

enum class MsgKind { Information, Warning, Error, Question };
enum MsgButton { mbNone = 0, mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    // Shows one message and returns the button the user chose.
    virtual MsgButton show(MsgKind kind, const QString& caption, const QString& text, int buttons) = 0;
};

class ModalHandler {
public:
    virtual ~ModalHandler() = default;
    // Runs the dialog modally and returns its result code (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};

// nullptr restores the real boxes and dialogs.
void setMessageHandler(MessageHandler* handler);
void setModalHandler(ModalHandler* handler);

MsgButton showMessage(MsgKind kind, const QString& caption, const QString& text, int buttons);
void information(const QString& text, const QString& caption = QStringLiteral("提示"));
void warning(const QString& text, const QString& caption = QStringLiteral("警告"));
void errorBox(const QString& text, const QString& caption = QStringLiteral("错误"));
MsgButton question(const QString& text, int buttons = mbYes | mbNo,
                   const QString& caption = QStringLiteral("提示"));

int runModal(QDialog& dialog);

}  // namespace torva::ui
