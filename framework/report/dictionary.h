#pragma once
// The data dictionary of a report: names that templates use (such as rdMain."BillNO") with the
// text shown for them, so a template can print the captions of a grid's columns.
#include <QString>
#include <utility>
#include <vector>

namespace torva::report {

class Dictionary {
public:
    void add(const QString& name, const QString& value);
    // The value of a name, or an empty text when it is not in the dictionary.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    const std::vector<std::pair<QString, QString>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, QString>> entries_;
};

}  // namespace torva::report
