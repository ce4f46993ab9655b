#pragma once
// A data editor in a labelled form row, bound to a field and named for the screen's code; a
// required one carries Tag 1, which the list-and-edit screens check before saving.
#include "framework/ui/dbedits.h"

#include <QFormLayout>
#include <QVariant>

namespace torva::ui {

template <class Editor>
Editor* addDbEditor(QFormLayout* form, const QString& label, const QString& name, DataSource* source,
                    const QString& field, bool required = false) {
    auto* editor = new Editor(form->parentWidget());
    editor->setObjectName(name);
    editor->bind(source, field);
    if (required)
        editor->setProperty("Tag", 1);
    form->addRow(label, editor);
    return editor;
}

}  // namespace torva::ui
