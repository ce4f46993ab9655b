#pragma once
// The data dictionary of a report: names that templates use (such as rdMain."BillNO") with the
// text shown for them, so a template can print the captions of a grid's columns. Header-only, so
// the data module fills it without linking the report engine.
#include <QString>
#include <utility>
#include <vector>

namespace torva::report {

class Dictionary {
public:
    // Names compare case-insensitively; a name added again takes the new value.
    void add(const QString& name, const QString& value) {
        for (auto& e : entries_)
            if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
                e.second = value;
                return;
            }
        entries_.emplace_back(name, value);
    }
    // The value of a name, or an empty text when it is not in the dictionary.
    QString value(const QString& name) const {
        for (const auto& e : entries_)
            if (e.first.compare(name, Qt::CaseInsensitive) == 0)
                return e.second;
        return {};
    }
    bool contains(const QString& name) const {
        for (const auto& e : entries_)
            if (e.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    const std::vector<std::pair<QString, QString>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, QString>> entries_;
};

}  // namespace torva::report
