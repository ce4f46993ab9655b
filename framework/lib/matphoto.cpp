/*
 * Keeps a label showing the photo of whichever line is current in a dataset. The dataset's signals
 * lead to showMaterial, which remembers the code in matId_, reopens qryPhoto for it and leaves the
 * drawing to ShowPhotoColumn. A closed, empty or undecodable result clears the label, so the
 * previous material's picture does not linger.
 */
#include "framework/lib/matphoto.h"

#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/platform/jpeg.h"

#include <QMouseEvent>

namespace torva::lib {

MaterialPhoto::MaterialPhoto(QWidget* parent) : QLabel(parent), qryPhoto(this) {
    setObjectName(QStringLiteral("matPhoto"));
    setFixedSize(160, 140);
    setFrameShape(QFrame::Box);
    setScaledContents(true);
    qryPhoto.setReadOnly(true);
}

void MaterialPhoto::showMaterial(const QString& matId) {
    matId_ = matId;
    qryPhoto.close();
    if (!matId.isEmpty()) {
        try {
            OpenMaterialPhoto(qryPhoto, matId);
        } catch (const db::DbError&) {
            // No photo is shown when it cannot be read.
        }
    }
    ShowPhotoColumn(*this, qryPhoto);
}

void MaterialPhoto::follow(db::Dataset& lines) {
    // The reference to lines stays good because the lambda runs from signals that lines itself
    // emits.
    const auto current = [&lines] {
        return lines.active() && !lines.isEmpty() ? lines.value(QStringLiteral("matid")).toString().trimmed()
                                                  : QString();
    };
    const auto show = [this, current] { showMaterial(current()); };
    connect(&lines, &db::Dataset::currentChanged, this, show);
    connect(&lines, &db::Dataset::reset, this, show);
    // An edited or posted line shows its material once its code changes.
    const auto changed = [this, current] {
        // Comparing with matId_ spares a photo query when the signal left matid as it was.
        if (const QString id = current(); id != matId_)
            showMaterial(id);
    };
    connect(&lines, &db::Dataset::stateChanged, this, changed);
    connect(&lines, &db::Dataset::rowChanged, this, changed);
}

void MaterialPhoto::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepting keeps the double click from going on to the parent widget.
    event->accept();
    emit doubleClicked();
}

void ShowPhotoColumn(QLabel& label, db::Dataset& query) {
    QImage picture;
    if (query.active() && !query.isEmpty()) {
        const db::Field photo = query.findField(QStringLiteral("mPhoto"));
        if (photo.isValid())
            picture = platform::decodeJpeg(photo.asBytes());
    }
    if (picture.isNull())
        label.clear();
    else
        label.setPixmap(QPixmap::fromImage(picture));
}

}  // namespace torva::lib
