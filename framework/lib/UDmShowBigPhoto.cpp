/*
 * Shows a stored picture enlarged in a dialog: the caller opens the photo row in the dialog's
 * dataset, whose signals make the label redraw, so no separate display call is needed.
 */
#include "framework/lib/UDmShowBigPhoto.h"

#include "framework/lib/matphoto.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::lib {

TfrmDmShowBigPhoto::TfrmDmShowBigPhoto(QWidget* parent) : TfrmBaseSDI(parent), qryPhoto(this) {
    setObjectName(QStringLiteral("frmDmShowBigPhoto"));
    setWindowTitle(QStringLiteral("物料图片"));
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    mPhoto = new QLabel(pnlClient);
    mPhoto->setObjectName(QStringLiteral("mPhoto"));
    mPhoto->setFixedSize(640, 480);
    mPhoto->setFrameShape(QFrame::Box);
    mPhoto->setScaledContents(true);
    layout->addWidget(mPhoto);
    btnCancel->hide();
    qryPhoto.setReadOnly(true);
    // Both signals lead to the same redraw, so the label follows a reopened query as well as a
    // move to another row.
    connect(&qryPhoto, &db::Dataset::reset, this, [this] { showPhoto(); });
    connect(&qryPhoto, &db::Dataset::currentChanged, this, [this] { showPhoto(); });
}

void TfrmDmShowBigPhoto::showPhoto() {
    ShowPhotoColumn(*mPhoto, qryPhoto);
}

}  // namespace torva::lib
