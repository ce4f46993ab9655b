/*
 * Lays out an admixture test as a page with seven pairs of item and result and a conclusion, bound
 * by field name to the test's row. The constructor leaves the combo boxes without choices;
 * FormShow fills them from the database after the base has run.
 */
#include "quality/UQMwjj.h"

#include "framework/core/Udm.h"
#include "framework/ui/dateedit.h"

namespace torva::quality {

namespace {

constexpr char16_t kItemsSql[] = uR"(select itemname from qs_wjjsy_items order by id)";
constexpr char16_t kConclusionsSql[] =
    uR"(select distinct JL from qs_wjjsy where JL is not null and JL <> '' order by JL)";

// Takes the first column of each row as text; a query without rows gives an empty list, and the
// combos then still accept typing.
QStringList firstColumn(db::Connection& con, const QString& sql) {
    QStringList out;
    const db::ResultSet rs = con.select(sql);
    for (const db::Row& row : rs.rows) out << row.at(0).toString();
    return out;
}

}  // namespace

TfrmQMwjj::TfrmQMwjj(QWidget* parent)
    : TfrmQMtestBase(parent, QStringLiteral("QS_WJJSY"), QStringLiteral("外加剂"), QStringLiteral("Factid")) {
    setObjectName(QStringLiteral("frmQMwjj"));
    setWindowTitle(QStringLiteral("外加剂试验"));

    tsItems = addPage(QStringLiteral("试验项目"));
    ui::EditorGrid dates = addGroup(tsItems, QStringLiteral("日期"), dsMain, 3);
    dbdtSYRQ = dates.add<ui::DbDateEdit>(0, 0, QStringLiteral("试验日期"), QStringLiteral("SYRQ"), true);
    dbdtSYRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    ui::EditorGrid items = addGroup(tsItems, QStringLiteral("试验项目及结果"), dsMain, 2);
    // Results 5 to 7 are typed like the first four: nothing else would ever fill them.
    for (int i = 0; i < 7; ++i) {
        // Field names count from 1 and the arrays from 0: i = 0 gives SYXM1 and SYJG1, i = 6 gives
        // SYXM7 and SYJG7.
        const QString n = QString::number(i + 1);
        SYXM[size_t(i)] =
            items.add<ui::DbComboBox>(i, 0, QStringLiteral("试验项目") + n, QStringLiteral("SYXM") + n);
        SYXM[size_t(i)]->setEditable(true);
        SYJG[size_t(i)] =
            items.add<ui::DbEdit>(i, 1, QStringLiteral("试验结果") + n, QStringLiteral("SYJG") + n);
    }
    JL = items.add<ui::DbComboBox>(7, 0, QStringLiteral("结论"), QStringLiteral("JL"), false, 2);
    JL->setEditable(true);
    items.stretchEditorColumns();
}

void TfrmQMwjj::FormShow() {
    TfrmQMtestBase::FormShow();
    const QStringList names = firstColumn(dm().dbcon, QString::fromUtf16(kItemsSql));
    for (ui::DbComboBox* item : SYXM) {
        // Cleared first so a second showing does not double the names; refresh comes last to show
        // the row's value again.
        item->clear();
        item->addItems(names);
        item->refresh();
    }
    JL->clear();
    JL->addItems(firstColumn(dm().dbcon, QString::fromUtf16(kConclusionsSql)));
    JL->refresh();
}

}  // namespace torva::quality
