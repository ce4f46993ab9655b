/*
 * Supplies the raw-material screens with their editor layout, the closed-month lookup, reads of
 * stored values behind an edit, and blank and money helpers, none of which keeps state of its own.
 */
#include "materials/UMMpub.h"

#include "framework/core/Udm.h"

#include <cmath>

namespace torva::materials {

namespace {

constexpr char16_t kClosedMonthSql[] =
    uR"(select count(*) from SYS_CloseAccount where factid = :factid and cayymm = :yymm and closed = '1')";

}  // namespace

ui::EditorGrid editorBlock(QWidget* page, ui::DataSource& source, int pairsPerRow) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    ui::EditorGrid block(grid, &source, pairsPerRow);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return block;
}

bool monthClosed(const QString& factid, const QDateTime& date) {
    if (!date.isValid())
        return false;
    // A count above 0 is enough, so several rows for one plant and month do no harm.
    return core::dm->dbcon
               .scalar(QString::fromUtf16(kClosedMonthSql),
                       {{QStringLiteral("factid"), factid.trimmed()},
                        {QStringLiteral("yymm"), date.toString(QStringLiteral("yyyyMM"))}})
               .toInt() > 0;
}

QVariant StoredRow::value(const QString& field) const {
    const int column = dataset_.fieldIndex(field);
    // An unknown field, no current row and a row still being inserted all give a null QVariant.
    if (column < 0 || dataset_.recNo() < 0 || dataset_.state() == db::Dataset::State::Insert)
        return {};
    return dataset_.storedCell(dataset_.recNo(), column);
}

bool blank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

double money(double amount) {
    // The product of two decimals read as doubles lies a hair beside its true value (35.5 × 18.6
    // is 660.2999…); the nudge puts it back before rounding.
    const double cents = amount * 100.0;
    // 1.005 times 100 is held as 100.49999999999999; the nudge lifts it past 100.5, so it rounds
    // to 101 and gives 1.01. Negative amounts are nudged downwards to mirror this.
    return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

}  // namespace torva::materials
