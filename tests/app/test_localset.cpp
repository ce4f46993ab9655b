// The workstation settings against a real sys.ini: the values shown on opening (defaults, stored
// values, a broken colour), what "确定" writes, and that "取消" writes nothing. The scripted user
// answers the messages and plays the colour dialog.
#include "app/ULocalSet.h"
#include "framework/core/colortext.h"
#include "framework/core/inifile.h"
#include "framework/forms/colorswatch.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>

using namespace torva;
using app::TfrmLocalSet;

namespace {

// Section names in sys.ini. The position number sits under a third section, MSCOMM, which the
// tests spell out where they need it.
const QString kOper = QStringLiteral("OPER");
const QString kColor = QStringLiteral("COLOR");

// Keys in screen order with their defaults.
const std::pair<const char*, int> kDefaults[] = {{"clOdd", 15196371},     {"clContent", 0xFFFFFF},
                                                 {"ClTitle", 13882071},   {"clSelect", 0x00FFFF},
                                                 {"clSummary", 16744703}, {"clEdit", 0xFFFFFF}};

// Each test fills MM_pond and sys.ini first, then opens the form, because the form shows what it
// finds there. choose() has to come before the click that opens a colour dialog, since the
// scripted user answers while that click is still running.
class LocalSetTest : public test::DbTest {
protected:
    // A new object on each call, so a test that calls this after the form has closed reads the
    // file and not an earlier copy.
    core::IniFile ini() const { return core::IniFile(dm->iniPath()); }
    // The raw bytes show what a parsed read could hide, such as spaces around a value or the kind
    // of line ending. A file that cannot be opened gives an empty array, the same as an empty
    // file.
    QByteArray iniBytes() const {
        QFile f(dm->iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void addPond(const QString& id) {
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into MM_pond (FactID, pondname) values (:id, '地磅')"),
                           {{QStringLiteral("id"), id}}));
    }
    // The next colour dialog chooses this colour.
    void choose(const QColor& c) {
        // The colour is captured by value because the handler runs later, after choose() has
        // returned. The reference cast throws if another kind of dialog turns up under this name.
        user->onDialog(QStringLiteral("dlgColor"), [c](QDialog& d) {
            auto& dialog = dynamic_cast<QColorDialog&>(d);
            dialog.setCurrentColor(c);
            dialog.accept();
        });
    }
    // Sends the event straight to the widget and returns once it has been handled, so a dialog
    // opened by it is already answered. sendEvent does not take ownership, which is why the event
    // can live on the stack.
    static void mouse(QWidget* w, QEvent::Type type) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(LocalSetTest, ShowsDefaultsWithoutStoredValues) {
    // Inserted in descending order, so finding "01" as the first entry below shows that the list
    // is sorted by number.
    addPond(QStringLiteral("02"));
    addPond(QStringLiteral("01"));
    TfrmLocalSet f(*dm);
    f.show();
    EXPECT_EQ(f.cbbMenuStyle->currentText(), QStringLiteral("树形"));
    EXPECT_EQ(f.cbbClickType->currentText(), QStringLiteral("双击"));
    EXPECT_EQ(f.cbbBackup->currentText(), QStringLiteral("否"));
    // Must stop the test on a mismatch: the loop uses the same index for kDefaults, and a longer
    // swatch list would read past its end.
    ASSERT_EQ(f.swatches.size(), std::size(kDefaults));
    for (size_t i = 0; i < f.swatches.size(); ++i) {
        EXPECT_EQ(f.swatches[i]->key(), QString::fromLatin1(kDefaults[i].first));
        EXPECT_EQ(f.swatches[i]->color(), kDefaults[i].second) << kDefaults[i].first;
    }
    ASSERT_EQ(f.cbbPosID->count(), 2);
    EXPECT_EQ(f.cbbPosID->itemText(0), QStringLiteral("01"));
    // Without a stored POSID no position is preselected, although two are on offer.
    EXPECT_EQ(f.cbbPosID->currentIndex(), -1);
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(LocalSetTest, ShowsStoredValuesAndKeepsTheDefaultOfABrokenColour) {
    addPond(QStringLiteral("01"));
    addPond(QStringLiteral("02"));
    core::IniFile file = ini();
    file.writeString(kOper, QStringLiteral("STYMENU"), QStringLiteral("表格"));
    file.writeString(kOper, QStringLiteral("CLICKTYPE"), QStringLiteral("单击"));
    file.writeString(kOper, QStringLiteral("ISBACKUP"), QStringLiteral("是"));
    file.writeString(kOper, QStringLiteral("ImeType"), QStringLiteral("rime"));
    // Three spellings of a colour: a name, a hexadecimal number with a dollar sign, and a text
    // that is neither.
    file.writeString(kColor, QStringLiteral("clOdd"), QStringLiteral("clRed"));
    file.writeString(kColor, QStringLiteral("ClTitle"), QStringLiteral("$00112233"));
    file.writeString(kColor, QStringLiteral("clSelect"), QStringLiteral("淡黄"));
    file.writeString(QStringLiteral("MSCOMM"), QStringLiteral("POSID"), QStringLiteral("02"));
    TfrmLocalSet f(*dm);
    f.show();
    // Exactly one message, for the broken value. The three colour keys that are absent fall back
    // to their defaults without one.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("'淡黄' 不是有效的整数值")});
    EXPECT_EQ(f.cbbMenuStyle->currentText(), QStringLiteral("表格"));
    EXPECT_EQ(f.cbbClickType->currentText(), QStringLiteral("单击"));
    EXPECT_EQ(f.cbbBackup->currentText(), QStringLiteral("是"));
    EXPECT_EQ(f.cbbIme->currentText(),
              QStringLiteral("rime"));  // no input-method daemon here: the stored one
    EXPECT_EQ(f.cbbPosID->currentText(), QStringLiteral("02"));
    // Red is the low byte, so clRed is 0x0000FF. Index 3 holds the default 0x00FFFF because "淡黄"
    // could not be read; 1, 4 and 5 were never stored.
    const int expected[] = {0x0000FF, 0xFFFFFF, 0x112233, 0x00FFFF, 16744703, 0xFFFFFF};
    for (size_t i = 0; i < f.swatches.size(); ++i) EXPECT_EQ(f.swatches[i]->color(), expected[i]) << i;
}

TEST_F(LocalSetTest, ConfirmWritesEveryKeyTrimmed) {
    addPond(QStringLiteral("01"));
    TfrmLocalSet f(*dm);
    f.show();
    f.cbbMenuStyle->setCurrentText(QStringLiteral("表格"));
    f.cbbBackup->setCurrentText(QStringLiteral("是"));
    f.cbbIme->addItem(QStringLiteral("  pinyin "));
    // The list may already have entries, so the added one is picked as the last.
    f.cbbIme->setCurrentIndex(f.cbbIme->count() - 1);
    f.cbbPosID->setCurrentText(QStringLiteral("01"));
    // The zebra colour by its button, the content colour by a double click, the editing colour by one click.
    choose(QColor(0x10, 0x20, 0x30));
    f.swatches[0]->button->click();
    choose(QColor(Qt::red));
    mouse(f.swatches[1]->swatch, QEvent::MouseButtonDblClick);
    // The red chosen before has been used up by the double click. This swatch must keep its
    // default, which is checked below as "$00D3D2D7".
    mouse(f.swatches[2]->swatch, QEvent::MouseButtonRelease);  // a single click does nothing here
    choose(QColor(Qt::blue));
    mouse(f.swatches[5]->swatch, QEvent::MouseButtonRelease);
    // One dialog each for the button, the double click and the click on the editing colour.
    EXPECT_EQ(user->dialogsShown.size(), 3);

    f.btnOK->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("设置成功,重新启动该系统则设置生效!")});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const core::IniFile file = ini();
    EXPECT_EQ(file.readString(kOper, QStringLiteral("STYMENU")), QStringLiteral("表格"));
    // Never touched in this test: confirming also writes values that still have their default.
    EXPECT_EQ(file.readString(kOper, QStringLiteral("CLICKTYPE")), QStringLiteral("双击"));
    EXPECT_EQ(file.readString(kOper, QStringLiteral("ISBACKUP")), QStringLiteral("是"));
    // Checked in the raw bytes to prove that the spaces around "  pinyin " are gone from the file
    // itself, and that lines end in CR LF.
    EXPECT_TRUE(iniBytes().contains("ImeType=pinyin\r\n")) << iniBytes().constData();
    EXPECT_EQ(file.readString(QStringLiteral("MSCOMM"), QStringLiteral("POSID")), QStringLiteral("01"));
    // Colours with a known name are written by name, so the default 0x00FFFF becomes clYellow.
    // Others are written as blue, green, red: QColor(0x10, 0x20, 0x30) gives "$00302010".
    const QString colours[] = {QStringLiteral("$00302010"), QStringLiteral("clRed"),
                               QStringLiteral("$00D3D2D7"), QStringLiteral("clYellow"),
                               QStringLiteral("$00FF80FF"), QStringLiteral("clBlue")};
    ASSERT_EQ(file.keys(kColor).size(), 6);
    for (size_t i = 0; i < std::size(kDefaults); ++i)
        EXPECT_EQ(file.readString(kColor, QString::fromLatin1(kDefaults[i].first)), colours[i])
            << kDefaults[i].first;
    // What was written reads back as the same colours.
    TfrmLocalSet again(*dm);
    again.show();
    EXPECT_EQ(again.swatches[0]->color(), 0x302010);
    EXPECT_EQ(again.swatches[5]->color(), 0xFF0000);
    EXPECT_EQ(again.cbbIme->currentText(), QStringLiteral("pinyin"));
}

TEST_F(LocalSetTest, CancelWritesNothing) {
    // Taken before the form exists, so a write made merely by opening it would be noticed too.
    const QByteArray before = iniBytes();
    TfrmLocalSet f(*dm);
    f.show();
    f.cbbMenuStyle->setCurrentText(QStringLiteral("表格"));
    choose(QColor(Qt::green));
    // Changes a colour as well as the menu style, so that both sections would differ if cancelling
    // saved anything.
    f.swatches[3]->button->click();
    f.btnCancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_TRUE(user->messages.empty());
}

}  // namespace
