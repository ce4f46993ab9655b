// The date editor as a user meets it: its calendar speaks Chinese whatever the machine's locale
// and, while the editor is empty, opens on today; a date typed as its eight digits is taken and an
// impossible one leaves the editor as it was.
#include "framework/ui/dateedit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

using namespace torva;

namespace {

// An editor beside another box, in an active window, so typing and leaving act as for a user.
struct Window {
    QWidget window;
    ui::DateEdit* edit = new ui::DateEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    Window() {
        other->move(0, 40);
        window.show();
        window.activateWindow();
        for (int i = 0; i < 100 && !window.isActiveWindow(); ++i) QApplication::processEvents();
        EXPECT_TRUE(window.isActiveWindow());
    }
    void type(const QString& text) {
        for (const QChar c : text) {
            const int key = Qt::Key_0 + c.digitValue();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }
    // The button at the editor's right end.
    void openCalendar() {
        const QPoint at(edit->width() - 4, edit->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
};

TEST(DateEdit, TheCalendarIsChineseAndAnEmptyEditorsOpensOnToday) {
    Window w;
    w.edit->clear();
    w.openCalendar();
    auto* calendar = w.edit->findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar && calendar->isVisible());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(calendar->selectedDate(), today);
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_TRUE(w.edit->isEmpty()) << "nothing is chosen by opening the calendar";
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(), QLocale(QLocale::Chinese, QLocale::China).standaloneMonthName(today.month()));
    EXPECT_NE(month->text(), QLocale(QLocale::English).standaloneMonthName(today.month()));
    calendar->window()->hide();

    // A day chosen there is the editor's.
    const QDate chosen = today.addDays(-3);
    w.openCalendar();
    Q_EMIT calendar->clicked(chosen);
    EXPECT_EQ(w.edit->value().date(), chosen);
}

TEST(DateEdit, EightDigitsTypedAreTheDateAndAnImpossibleOneLeavesTheEditorAsItWas) {
    struct Case {
        QDate before;  // invalid: empty
        bool wholeSelected;
        const char* typed;
        bool leaveAfter;
        QDate after;
    } cases[] = {
        {{}, false, "20261220", false, {2026, 12, 20}},
        {{2025, 3, 4}, false, "20261220", false, {2026, 12, 20}},  // from the start of its text
        {{2025, 3, 4}, true, "20261220", false, {2026, 12, 20}},
        {{}, false, "20261340", false, {}},
        {{2025, 3, 4}, true, "20261340", false, {2025, 3, 4}},
        {{2025, 3, 4}, true, "20260230", false, {2025, 3, 4}},
        {{2025, 3, 4}, true, "202612", true, {2025, 3, 4}},  // left before the eighth digit
    };
    for (const Case& c : cases) {
        Window w;
        w.edit->setValue(c.before.isValid() ? QDateTime(c.before, QTime(0, 0)) : QDateTime());
        w.edit->setFocus();
        if (c.wholeSelected)
            w.edit->selectAll();
        w.type(QString::fromLatin1(c.typed));
        if (c.leaveAfter)
            w.other->setFocus();
        const std::string what = std::string(c.typed) + (c.before.isValid() ? " over a date" : " into empty");
        EXPECT_EQ(w.edit->value().date(), c.after) << what;
        EXPECT_EQ(w.edit->text(),
                  c.after.isValid() ? c.after.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral(" "))
            << what;
    }
}

}  // namespace
