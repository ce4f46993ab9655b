/*
 * Helpers for line grids: two switch a column property for a list of captions, and one puts a
 * material's photo into a label.
 */
#include "stores/UDmPurchaseGrid.h"

#include "framework/core/Udm.h"
#include "framework/platform/jpeg.h"

#include <QLabel>
#include <QPixmap>

namespace torva::stores {

namespace {

constexpr char16_t kPhotoSql[] =
    uR"(select mPhoto from Dm_Mat_Photo where matid = :matid and compid = :compid)";

}  // namespace

void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on) {
    // A caption the grid does not have gives a negative index and is skipped, so one list can
    // serve grids with different columns.
    for (const char16_t* caption : captions)
        if (const int at = view->columnOfCaption(caption); at >= 0)
            view->column(at).readOnly = on;
    view->applyColumns();
}

void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on) {
    for (const char16_t* caption : captions)
        if (const int at = view->columnOfCaption(caption); at >= 0)
            view->column(at).visible = on;
    view->applyColumns();
}

// Every failure ends in a null picture, which clears the label, so the photo of the previous line
// never stays behind.
void showMaterialPhoto(QLabel* label, const QString& matid) {
    QImage picture;
    // Without a material no query is sent.
    if (!matid.isEmpty()) {
        try {
            const db::ResultSet rs = core::dm->dbcon.select(
                QString::fromUtf16(kPhotoSql),
                {{QStringLiteral("matid"), matid}, {QStringLiteral("compid"), core::dm->CompID}});
            // No row leaves the picture null.
            if (!rs.rows.empty())
                picture = platform::decodeJpeg(rs.rows.front().front().toByteArray());
        } catch (const db::DbError&) {
            // No photo is shown when it cannot be read.
        }
    }
    if (picture.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace torva::stores
