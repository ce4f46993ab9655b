// Qt's own dialogs speak Chinese once the program has installed Qt's catalogue.
#include "framework/ui/qttranslations.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

namespace {

// The search goes through the whole widget tree below the dialog, so nested button boxes count
// too. The shortcut ampersand is taken out, which lets the tests compare plain captions.
QStringList buttonTexts(QWidget& dialog) {
    QStringList texts;
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons()) texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

TEST(QtTranslations, ColourAndFileDialogsShowChineseButtons) {
    ASSERT_TRUE(torva::ui::installQtTranslations(*qApp)) << "qtbase_zh_CN.qm is not installed";
    {
        QColorDialog colour;
        // A native dialog would leave no Qt button box to search, so Qt's own widgets are forced
        // before the buttons are read.
        colour.setOption(QColorDialog::DontUseNativeDialog);
        const QStringList texts = buttonTexts(colour);
        EXPECT_TRUE(texts.contains(QStringLiteral("确定"))) << texts.join(u',').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("取消"))) << texts.join(u',').toStdString();

        QFileDialog file;
        file.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList fileTexts = buttonTexts(file);
        EXPECT_TRUE(fileTexts.contains(QStringLiteral("取消"))) << fileTexts.join(u',').toStdString();
        EXPECT_FALSE(fileTexts.contains(QStringLiteral("Cancel")));
    }
    // The other tests of this program compare Qt's texts untranslated.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        // findChildren has returned its own list, so deleting a translator inside the loop does
        // not disturb the walk. Only translators that are children of qApp are reached.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace
