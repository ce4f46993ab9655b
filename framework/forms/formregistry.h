#pragma once
// The form registry: screen classes by class name. The main window opens the class a menu node
// names; each wing registers its screens in one registration function called at start-up, and
// the base classes register with their captions.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace torva::forms {

// How a screen shows: inside the main window, as a modal window, or not at all.
enum class FormStyle { Child, Normal, Other };

struct FormClass {
    QString className;
    QString caption;  // for base classes ("基类模板", ...); screens take the menu text
    FormStyle style = FormStyle::Child;
    std::function<QWidget*(QWidget* parent)> create;
};

class FormRegistry {
public:
    static FormRegistry& instance();
    void add(FormClass formClass);
    void remove(const QString& className);
    // Exact class name, ignoring case and surrounding blanks; nullptr when unknown.
    const FormClass* find(const QString& className) const;
    QStringList classNames() const;

private:
    std::vector<FormClass> classes_;
};

}  // namespace torva::forms
