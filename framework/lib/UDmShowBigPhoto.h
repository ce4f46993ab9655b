#pragma once
// TfrmDmShowBigPhoto: the enlarged photo of a material or an asset (物料图片). The screens that
// show a small picture make it, open the photo row with LoadMaterialPhoto or LoadAssetPhoto and
// show it modally; the picture follows the column mPhoto (JPEG) of qryPhoto, stretched over the
// dialog, and only 确定 closes it.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QLabel;

namespace torva::lib {

class TfrmDmShowBigPhoto : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmDmShowBigPhoto(QWidget* parent = nullptr);

    db::Dataset qryPhoto;
    QLabel* mPhoto = nullptr;

private:
    void showPhoto();
};

}  // namespace torva::lib
