#pragma once
// MaterialPhoto: the small picture box of the stores documents, showing the photo
// (Dm_Mat_Photo.mPhoto) of the current line's material. A double click is handed to the screen
// through doubleClicked, which runs its matPhotoDblClick handler.
#include "framework/db/dataset.h"

#include <QLabel>

namespace torva::lib {

class MaterialPhoto : public QLabel {
    Q_OBJECT
public:
    explicit MaterialPhoto(QWidget* parent);

    // An empty code, a material without a photo or a photo that cannot be read clear the box.
    void showMaterial(const QString& matId);
    // Shows the material (matid) of the current line of a lines query, following it.
    void follow(db::Dataset& lines);
    // The code of the material shown; empty when none.
    const QString& material() const { return matId_; }

    db::Dataset qryPhoto;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString matId_;
};

// Shows the JPEG of column mPhoto of the current row of an open query in the label, or clears it.
void ShowPhotoColumn(QLabel& label, db::Dataset& query);

}  // namespace torva::lib
