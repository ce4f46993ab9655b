/*
 * Builds one widget per call, names it so it can be found by object name, and appends it to the
 * layout it is given.
 */
#include "framework/ui/layouthelpers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace torva::ui {

QLineEdit* addEdit(QFormLayout* form, const QString& label, const QString& name, const QString& hint,
                   bool password) {
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(name);
    edit->setToolTip(hint);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    // Given its label as a string, the form makes the label itself and ties it to the edit as its
    // buddy.
    form->addRow(label, edit);
    return edit;
}

QPushButton* addButton(QBoxLayout* row, const QString& text, const QString& name) {
    auto* button = new QPushButton(text, row->parentWidget());
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace torva::ui
