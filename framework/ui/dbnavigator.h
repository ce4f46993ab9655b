#pragma once
// DbNavigator: the button bar of a detail grid over a dataset, with append, delete, edit, post,
// cancel and refresh. The buttons follow the dataset's state: append and delete while it can
// change, edit and refresh while it browses a row, post and cancel while a row is edited. Delete
// asks first. A refusal of the dataset's events shows its own message and a database error
// "产生异常:" + the server's message; the dataset then stays as it was. A bar may show only some
// of its buttons.
#include "framework/db/dataset.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace torva::ui {

class DbNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DbNavigator(QWidget* parent = nullptr);
    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }

    enum Button { Append = 0x1, Delete = 0x2, Edit = 0x4, Post = 0x8, Cancel = 0x10, Refresh = 0x20 };
    Q_DECLARE_FLAGS(Buttons, Button)
    // Shows these buttons and hides the others; every button is shown until this is called.
    void setVisibleButtons(Buttons buttons);

    QToolButton *btnAppend = nullptr, *btnDelete = nullptr, *btnEdit = nullptr;
    QToolButton *btnPost = nullptr, *btnCancel = nullptr, *btnRefresh = nullptr;

    void appendClick();
    void deleteClick();
    void editClick();
    void postClick();
    void cancelClick();
    void refreshClick();
    void updateButtons();

private:
    QToolButton* button(const QString& name, const QString& text, const QString& hint,
                        void (DbNavigator::*handler)());
    QPointer<db::Dataset> dataset_;
    std::vector<QMetaObject::Connection> links_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DbNavigator::Buttons)

}  // namespace torva::ui
