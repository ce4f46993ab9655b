#pragma once
// The raw-material screens opened from their menu rows on the real databases, as the main window
// opens them, with the rights the test gives.
#include "framework/forms/Ubase.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QLineEdit>

namespace torva::test {

class MaterialsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
    }
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText, bool canEdit = true) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, canEdit, true, false, false, false});
    }

    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }

    void run(const QString& sql) { EXPECT_DB(dm->dbcon.execScript(sql)); }

    static QStringList columnValues(db::Dataset& d, const QString& field) {
        QStringList out;
        const int c = d.fieldIndex(field);
        for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString().trimmed();
        return out;
    }

    static void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }

    // The lookup dialog's script: keeps what it offered in the key column, then takes the row
    // with this key (none: cancels).
    ScriptedUser::DialogScript lookup(const QString& keyField, const QString& key,
                                      QStringList* offered = nullptr) {
        return [keyField, key, offered](QDialog& d) {
            auto& dialog = static_cast<forms::TfrmbaseData&>(d);
            if (offered)
                *offered = columnValues(dialog.qryHelp, keyField);
            if (key.isEmpty() || !dialog.qryHelp.locate({keyField}, {key})) {
                dialog.btnCancel->click();
                return;
            }
            dialog.btnOk->click();
        };
    }
};

}  // namespace torva::test
