/*
 * Implements named parameters, column lookup and the making of local date-times from wall times. A
 * wall time is split into a day and the milliseconds within it; the day's zone offset comes from a
 * small cache, and the instant is computed from it. Days on which that shortcut doesn't hold fall
 * back to Qt's own conversion. The cache changes on reads, so one LocalTimes object must not be
 * used by two threads at once.
 */
#include "framework/db/types.h"

namespace torva::db {

QString aliasOf(Database db) {
    return db == Database::System ? QStringLiteral("VuzSys") : QStringLiteral("VuzDb");
}

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values) set(name, value);
}

static QString bareName(const QString& name) {
    return name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

void Params::set(const QString& name, const QVariant& value) {
    const QString key = bareName(name);
    // A name already present keeps its position and spelling; only its value changes.
    for (auto& entry : values_) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    values_.emplace_back(key, value);
}

const QVariant* Params::find(const QString& name) const {
    const QString key = bareName(name);
    // The exact spelling wins over a match that ignores case, since add() lets "Id" and "id" stand
    // side by side: find("id") then gives the second.
    for (const auto& entry : values_)
        if (entry.first == key)
            return &entry.second;
    for (const auto& entry : values_)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return &entry.second;
    return nullptr;
}

int ResultSet::indexOf(const QString& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Local times.

namespace {
constexpr qint64 kEpochJulian = 2440588;  // 1970-01-01
}

qint64 LocalTimes::epochDay(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = year - (month <= 2);
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 2024-03-01: era 5, yearOfEra 24, dayOfYear 0, dayOfEra 8760 + 6 - 0 = 8766, so 730485 +
    // 8766 - 719468 = 19783.
    return qint64(era) * 146097 + dayOfEra - 719468;
}

QDateTime LocalTimes::make(PendingDateTime pending) {
    // Wall times are of positive years: never before 1970 by more than the day count allows.
    qint64 day = pending.wallMs / kMsPerDay;
    qint64 ms = pending.wallMs % kMsPerDay;
    // Division rounds toward zero, so times before 1970 need a step back: -1 ms becomes day -1
    // with 86399999 ms.
    if (ms < 0) {
        ms += kMsPerDay;
        --day;
    }
    return make(day, int(ms));
}

QDateTime LocalTimes::make(qint64 epochDay, int msOfDay) {
    // The reference holds only until the next dayOf(), which may clear or move the cache.
    Day& day = dayOf(epochDay);
    // Date columns hold midnights: one conversion serves the day.
    if (msOfDay == 0 && day.midnight.isValid())
        return day.midnight;
    if (day.even) {
        QDateTime dt =
            QDateTime::fromMSecsSinceEpoch(epochDay * kMsPerDay + msOfDay - day.offsetMs, Qt::LocalTime);
        // The instant is turned back into wall time and accepted only if it gives the same day and
        // time.
        if (dt.time().msecsSinceStartOfDay() == msOfDay &&
            dt.date().toJulianDay() == epochDay + kEpochJulian) {
            if (msOfDay == 0)
                day.midnight = dt;
            return dt;
        }
    }
    // A day with a zone change: the library's own rule for the wall time.
    return QDateTime(QDate::fromJulianDay(epochDay + kEpochJulian), QTime::fromMSecsSinceStartOfDay(msOfDay));
}

LocalTimes::Day& LocalTimes::dayOf(qint64 epochDay) {
    // Neighbouring cells often share a day, so the last hit is tried before the search.
    if (!days_.empty() && days_[last_].epochDay == epochDay)
        return days_[last_];
    for (size_t k = 0; k < days_.size(); ++k)
        if (days_[k].epochDay == epochDay) {
            last_ = k;
            return days_[k];
        }
    Day day;
    day.epochDay = epochDay;
    const QDate date = QDate::fromJulianDay(epochDay + kEpochJulian);
    const QDateTime start(date, QTime(0, 0)), end(date, QTime(23, 59, 59, 999));
    // A day whose midnight is skipped by a zone change, or whose ends differ in offset, stays
    // uneven and takes the slow path.
    if (start.isValid() && end.isValid() && start.offsetFromUtc() == end.offsetFromUtc()) {
        day.even = true;
        day.offsetMs = qint64(start.offsetFromUtc()) * 1000;
    }
    // A full cache is emptied whole; last_ is set again below, so it never points past the end.
    if (days_.size() >= kDaysKept)
        days_.clear();
    days_.push_back(day);
    last_ = days_.size() - 1;
    return days_.back();
}

}  // namespace torva::db
