#include "framework/ui/dbform.h"

#include "framework/ui/dateedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace torva::ui {

namespace {

bool isEmptyEditor(QWidget* w, bool* known) {
    *known = true;
    if (auto* date = qobject_cast<DateEdit*>(w))
        return date->isEmpty();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().isEmpty();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText().isEmpty();
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return text->toPlainText().isEmpty();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText().isEmpty();
    *known = false;
    return false;
}

}  // namespace

QString checkRequired(QWidget* root) {
    QString message;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->property("Tag").toInt() != 1)
            continue;
        bool known = false;
        const bool empty = isEmptyEditor(w, &known);
        if (!known)
            continue;
        w->setStyleSheet(QString());
        if (empty) {
            // Only the editor itself: the open list of a combo keeps its colours.
            w->setStyleSheet(QStringLiteral("*[Tag=\"1\"] { background-color: red; }"));
            message = QString::fromUtf16(kRequiredRefusal);
        }
    }
    return message;
}

}  // namespace torva::ui
