#pragma once
// Small helpers the dialogs build their layouts with: a labelled edit row and a button row entry.
#include <QString>

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace torva::ui {

// An edit in a labelled form row, named for the screen's code; masked when it takes a password.
QLineEdit* addEdit(QFormLayout* form, const QString& label, const QString& name, const QString& hint = {},
                   bool password = false);
// A button at the end of a row; never the dialog's default, so Enter stays with the edits.
QPushButton* addButton(QBoxLayout* row, const QString& text, const QString& name);

}  // namespace torva::ui
