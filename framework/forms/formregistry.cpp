/*
 * Keeps one process-wide list of screen classes, looked up by name without regard to case.
 */
#include "framework/forms/formregistry.h"

namespace torva::forms {

FormRegistry& FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(FormClass formClass) {
    // Registering a name again replaces the earlier entry and moves it to the end of the list.
    remove(formClass.className);
    classes_.push_back(std::move(formClass));
}

void FormRegistry::remove(const QString& className) {
    std::erase_if(classes_, [&](const FormClass& c) {
        return c.className.compare(className.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

// The result points into the vector, so a later add or remove can invalidate it.
const FormClass* FormRegistry::find(const QString& className) const {
    const QString name = className.trimmed();
    for (const FormClass& c : classes_)
        if (c.className.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList FormRegistry::classNames() const {
    QStringList names;
    for (const FormClass& c : classes_) names << c.className;
    return names;
}

}  // namespace torva::forms
