#pragma once
// TfrmDmGeneralData (通用数据类型设定): the stores keep their small code lists in pub_BaseData, one
// list per name in ctype. This screen edits the list that CodeType names; its descendants each edit
// one list of their own with their own labels (trade ways, delivery ways, currencies). A new code
// is numbered (idnum) after the highest code of all lists.
#include "framework/forms/UbaseGrid.h"

#include <QHash>

class QLabel;

namespace torva::stores {

class TfrmDmGeneralData : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmGeneralData(QWidget* parent = nullptr);

    // The list edited: the value of ctype.
    QString CodeType;

    void FormCreate() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void qryMainBeforePost() override;

    // The label and the editor of a field of the edit panel.
    QLabel* fieldLabel(const QString& field) const;
    QWidget* fieldEditor(const QString& field) const;

protected:
    // For the descendants' FormCreate: a field's label, or the field hidden.
    void setFieldLabel(const QString& field, const QString& text);
    void hideField(const QString& field);
    // Hides prop(from) … prop10.
    void hidePropsFrom(int from);

private:
    QHash<QString, std::pair<QLabel*, QWidget*>> fields_;
};

}  // namespace torva::stores
