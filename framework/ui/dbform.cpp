/*
 * Ties captions to the visibility of their editors and refuses a save while a required editor is
 * empty. The check walks the widgets below a root, asks a helper whether each tagged one is empty
 * and repaints it by the answer, so the red marks last until the next check.
 */
#include "framework/ui/dbform.h"

#include "framework/ui/dateedit.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace torva::ui {

namespace {

// A widget of another kind sets known to false, so the caller passes it over instead of taking it
// for a filled one.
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

// Hides and shows a label with its editor; a page or window hidden as a whole passes it by.
class LabelFollower : public QObject {
public:
    // The label is the parent, so the follower dies with it and Qt drops the filter from the
    // editor. An editor hidden earlier sends no new event, so its state is read once here.
    LabelFollower(QLabel* label, QWidget* editor) : QObject(label), label_(label) {
        editor->installEventFilter(this);
        if (editor->isHidden())
            label->hide();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::HideToParent)
            label_->hide();
        else if (event->type() == QEvent::ShowToParent)
            label_->show();
        return false;
    }

private:
    QLabel* label_;
};

}  // namespace

void labelFollowsEditor(QLabel* label, QWidget* editor) {
    new LabelFollower(label, editor);
}

QString checkRequired(QWidget* root) {
    QString message;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->property("Tag").toInt() != 1)
            continue;
        bool known = false;
        const bool empty = isEmptyEditor(w, &known);
        if (!known)
            continue;
        // Clearing comes first, so a field filled since the last check loses its red.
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
