#pragma once
// The raw-material screens opened from their menu rows on the real databases, as the main window
// opens them, with the rights the test gives.
#include "framework/forms/Ubase.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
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
        db::ResultSet row;
        EXPECT_DB(row = dm->conSys.select(
                      QStringLiteral("select NodeID, MainSQL, OrderSQL, FrmName from S_Tree where Text = :t"),
                      {{QStringLiteral("t"), menuText}}));
        if (row.rows.size() != 1) {
            ADD_FAILURE() << "no menu row " << menuText.toStdString();
            return nullptr;
        }
        forms::HandOver& h = forms::handOver();
        h = forms::HandOver{};
        h.NodeID = row.rows[0][0].toString();
        h.NodeText = menuText;
        h.MainSQL = row.rows[0][1].toString();
        h.OrderSQL = row.rows[0][2].toString();
        h.CanAdd = h.CanDelete = true;
        h.CanEdit = canEdit;
        const forms::FormClass* formClass = forms::FormRegistry::instance().find(row.rows[0][3].toString());
        if (!formClass) {
            ADD_FAILURE() << "class not registered: " << row.rows[0][3].toString().toStdString();
            return nullptr;
        }
        std::unique_ptr<Screen> screen(dynamic_cast<Screen*>(formClass->create(nullptr)));
        EXPECT_TRUE(screen) << menuText.toStdString();
        if (screen) {
            screen->setAttribute(Qt::WA_DeleteOnClose, false);
            screen->show();
        }
        return screen;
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
