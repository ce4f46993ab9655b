/*
 * Keeps name and text pairs in insertion order and finds them by a linear scan. Overwriting a
 * match in place keeps names unique; contains() tells a missing name from one stored with an empty
 * text.
 */
#include "framework/report/dictionary.h"

namespace torva::report {

void Dictionary::add(const QString& name, const QString& value) {
    for (auto& e : entries_) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    }
    entries_.emplace_back(name, value);
}

QString Dictionary::value(const QString& name) const {
    for (const auto& e : entries_)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return e.second;
    return {};
}

bool Dictionary::contains(const QString& name) const {
    for (const auto& e : entries_)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace torva::report
