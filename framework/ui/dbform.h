#pragma once
// Data editors placed on a screen: each is bound to a field and named for the screen's code
// (tests and the screens' own lookups find editors by name); a required one carries Tag 1, which
// the list-and-edit screens check before saving. Editors go into a labelled form row or into a
// grid of label-editor pairs, and there are as wide as their fields need (sizeToField, dbedits.h)
// rather than as the panel.
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVariant>

namespace torva::ui {

// The label shows while its editor does: a screen that hides an editor it does not use (a field
// a parameter switches off) leaves no caption standing alone.
void labelFollowsEditor(QLabel* label, QWidget* editor);

// A new editor of a field of source, named and marked required.
template <class Editor>
Editor* boundEditor(QWidget* parent, DataSource* source, const QString& field, const QString& name,
                    bool required = false) {
    auto* editor = new Editor(parent);
    editor->setObjectName(name);
    editor->bind(source, field);
    if (required)
        editor->setProperty("Tag", 1);
    return editor;
}

// A check box carries its own text, so it is made apart from the other editors.
inline DbCheckBox* boundCheck(QWidget* parent, const QString& text, DataSource* source, const QString& field,
                              const QString& name) {
    auto* check = new DbCheckBox(text, parent);
    check->setObjectName(name);
    check->bind(source, field);
    return check;
}

template <class Editor>
Editor* addDbEditor(QFormLayout* form, const QString& label, const QString& name, DataSource* source,
                    const QString& field, bool required = false) {
    auto* editor = boundEditor<Editor>(form->parentWidget(), source, field, name, required);
    sizeToField(editor);
    form->addRow(label, editor);
    if (auto* caption = qobject_cast<QLabel*>(form->labelForField(editor)))
        labelFollowsEditor(caption, editor);
    return editor;
}

// A check box on a form row of its own, without a label.
inline DbCheckBox* addDbCheck(QFormLayout* form, const QString& text, const QString& name, DataSource* source,
                              const QString& field) {
    auto* check = boundCheck(form->parentWidget(), text, source, field, name);
    form->addRow(check);
    return check;
}

// Labelled editors of the fields of one data source in a grid of label-editor pairs: an editor is
// put at a given row and pair, or at the next pair, pairsPerRow pairs filling a row. Each editor is
// named namePrefix followed by its field. The grid's widget is the editors' parent; the caller
// keeps the grid's margins and spacing.
class EditorGrid {
public:
    EditorGrid(QGridLayout* grid, DataSource* source, int pairsPerRow, QString namePrefix = {})
        : grid_(grid), source_(source), pairsPerRow_(pairsPerRow), namePrefix_(std::move(namePrefix)) {}

    QGridLayout* grid() const { return grid_; }
    QWidget* page() const { return grid_->parentWidget(); }
    QString nameOf(const QString& field) const { return namePrefix_ + field; }
    void setLabelAlignment(Qt::Alignment alignment) { labelAlignment_ = alignment; }

    // At row and pair, the editor spanning pairs pairs.
    template <class Editor>
    Editor* add(int row, int pair, const QString& label, const QString& field, bool required = false,
                int pairs = 1) {
        auto* editor = boundEditor<Editor>(page(), source_, field, nameOf(field), required);
        place(row, pair, label, editor, pairs);
        return editor;
    }
    // At the next pair.
    template <class Editor>
    Editor* add(const QString& label, const QString& field, bool required = false) {
        auto* editor = boundEditor<Editor>(page(), source_, field, nameOf(field), required);
        place(label, editor);
        return editor;
    }
    // An editor with a "…" button beside it, which the screen connects.
    template <class Editor>
    Editor* addWithButton(int row, int pair, const QString& label, const QString& field, bool required,
                          QToolButton*& button, const QString& buttonName) {
        auto* editor = boundEditor<Editor>(page(), source_, field, nameOf(field), required);
        button = placeWithButton(row, pair, label, editor, buttonName);
        return editor;
    }
    // A check box in the editor's place of a pair, without a label.
    DbCheckBox* addCheck(int row, int pair, const QString& text, const QString& field) {
        auto* check = boundCheck(page(), text, source_, field, nameOf(field));
        place(row, pair, {}, check);
        return check;
    }
    DbCheckBox* addCheck(const QString& text, const QString& field) {
        auto* check = boundCheck(page(), text, source_, field, nameOf(field));
        place({}, check);
        return check;
    }

    // A widget the caller made, with its label; an empty label leaves the label's place empty. A
    // data editor is sized to its field and stands at the left of its place.
    void place(int row, int pair, const QString& label, QWidget* widget, int pairs = 1,
               QWidget* shownBy = nullptr) {
        if (!label.isEmpty()) {
            auto* caption = new QLabel(label, page());
            caption->setBuddy(widget);
            labelFollowsEditor(caption, shownBy ? shownBy : widget);
            grid_->addWidget(caption, row, pair * 2, labelAlignment_);
        }
        sizeToField(widget);
        grid_->addWidget(widget, row, pair * 2 + 1, 1, pairs * 2 - 1,
                         isSizedToField(widget) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
    }
    void place(const QString& label, QWidget* widget) {
        place(next_ / pairsPerRow_, next_ % pairsPerRow_, label, widget);
        ++next_;
    }

    // The editors' columns take the width the labels leave.
    void stretchEditorColumns() {
        for (int pair = 0; pair < pairsPerRow_; ++pair) grid_->setColumnStretch(pair * 2 + 1, 1);
    }

private:
    QToolButton* placeWithButton(int row, int pair, const QString& label, QWidget* editor,
                                 const QString& buttonName) {
        auto* box = new QWidget(page());
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        editor->setParent(box);
        line->addWidget(editor, 1);
        auto* button = new QToolButton(box);
        button->setObjectName(buttonName);
        button->setText(QStringLiteral("…"));
        line->addWidget(button);
        sizeToField(editor);
        sizeToHeldEditor(box);
        place(row, pair, label, box, 1, editor);
        return button;
    }

    QGridLayout* grid_;
    DataSource* source_;
    int pairsPerRow_;
    QString namePrefix_;
    Qt::Alignment labelAlignment_ = Qt::AlignRight;
    int next_ = 0;
};

// The label an editor grid placed with an editor, or with the box holding the editor and its button;
// null when it has none.
inline QLabel* labelOf(QWidget* editor) {
    for (QWidget* placed : {editor, editor ? editor->parentWidget() : nullptr}) {
        if (!placed || !placed->parentWidget())
            continue;
        for (QLabel* label : placed->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == placed)
                return label;
    }
    return nullptr;
}

// The rows of a list as lookup items: the value of its column key and the text of its column name;
// none while the list is closed.
inline std::vector<std::pair<QVariant, QString>> lookupItems(db::Dataset& list, int key = 0, int name = 1) {
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; list.active() && r < list.recordCount(); ++r)
        items.emplace_back(list.cell(r, key), list.cell(r, name).toString());
    return items;
}

// Puts the rows of an open (key, name) list into a lookup editor and the grid column of a field,
// which then shows the names; either may be missing.
inline void showLookupItems(db::Dataset& list, DbLookupCombo* editor, GridTableView* grid,
                            const QString& field) {
    const std::vector<std::pair<QVariant, QString>> items = lookupItems(list);
    if (editor)
        editor->setItems(items);
    if (!grid)
        return;
    const int column = grid->columnOfField(field);
    if (column < 0)
        return;
    grid->column(column).editor = EditorKind::LookupCombo;
    grid->column(column).lookupItems = items;
    grid->applyColumns();
}

// The same for one column of a grid, for the line grids whose code and name columns show one field:
// the column looks its values up in the list's columns key and name; a negative column is passed
// over. The caller applies the grid's columns once it has set them all.
inline void showLookupItems(db::Dataset& list, GridTableView* grid, int column, int key = 0, int name = 1) {
    if (column < 0)
        return;
    grid->column(column).editor = EditorKind::LookupCombo;
    grid->column(column).lookupItems = lookupItems(list, key, name);
}

// The refusal of a save while a required field is empty.
inline constexpr char16_t kRequiredRefusal[] = u"红色部分为必输项，不能为空";

// The required-field check before saving: paints each empty required editor (Tag 1) below root red
// and clears the others; returns kRequiredRefusal when one is empty, else an empty text.
QString checkRequired(QWidget* root);

}  // namespace torva::ui
