/*
 * Builds a bar of buttons that drive one dataset, each enabled by that dataset's state. A click
 * runs through a guard that turns the dataset's exceptions into message boxes, and the dataset's
 * signals then bring the buttons up to date. The click methods test the state again themselves,
 * since they are public and can be called without a button.
 */
#include "framework/ui/dbnavigator.h"

#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace torva::ui {

namespace {

const char16_t kAskDelete[] = u"确定要删除当前记录吗？";

// Runs one button's operation; what refuses or fails is shown, never passed to Qt.
template <class F>
void guarded(F&& operation) {
    try {
        operation();
    } catch (const db::RefusedError& e) {
        warning(e.message());
    } catch (const db::DbError& e) {
        warning(QStringLiteral("产生异常:") + e.message());
    }
}

}  // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DbNavigator"));
    // The layout must exist before the first button, because button() adds to layout(); the order
    // of the calls is the order on the bar.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    btnAppend = button(QStringLiteral("btnAppend"), QStringLiteral("+"), QStringLiteral("新增"),
                       &DbNavigator::appendClick);
    btnDelete = button(QStringLiteral("btnDelete"), QStringLiteral("-"), QStringLiteral("删除"),
                       &DbNavigator::deleteClick);
    btnEdit = button(QStringLiteral("btnEdit"), QStringLiteral("▲"), QStringLiteral("修改"),
                     &DbNavigator::editClick);
    btnPost = button(QStringLiteral("btnPost"), QStringLiteral("✓"), QStringLiteral("保存"),
                     &DbNavigator::postClick);
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("✕"), QStringLiteral("撤销"),
                       &DbNavigator::cancelClick);
    btnRefresh = button(QStringLiteral("btnRefresh"), QStringLiteral("↻"), QStringLiteral("刷新"),
                        &DbNavigator::refreshClick);
    row->addStretch();
    // Needs all six buttons, which it uses without a null test. With no dataset set yet it
    // disables them all.
    updateButtons();
}

QToolButton* DbNavigator::button(const QString& name, const QString& text, const QString& hint,
                                 void (DbNavigator::*handler)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    layout()->addWidget(b);
    // The guard sits on the click only: code that calls a click method directly gets the exception
    // itself.
    connect(b, &QToolButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    return b;
}

void DbNavigator::setDataset(db::Dataset* dataset) {
    // Old links go first, or the previous dataset would keep updating the bar, and setting the
    // same dataset again would link it twice.
    for (const QMetaObject::Connection& link : links_) disconnect(link);
    links_.clear();
    dataset_ = dataset;
    if (dataset) {
        const auto update = [this] { updateButtons(); };
        links_.push_back(connect(dataset, &db::Dataset::stateChanged, this, update));
        links_.push_back(connect(dataset, &db::Dataset::reset, this, update));
        // Inserting the first row or removing the last one changes whether there is a row to edit
        // or delete.
        links_.push_back(connect(dataset, &db::Dataset::rowInserted, this, update));
        links_.push_back(connect(dataset, &db::Dataset::rowRemoved, this, update));
    }
    updateButtons();
}

void DbNavigator::setVisibleButtons(Buttons buttons) {
    // Changes visibility only; updateButtons goes on enabling and disabling a hidden button.
    // Append | Delete is 0x3, so those two show and the other four hide.
    for (const auto& [button, flag] :
         {std::pair{btnAppend, Append}, std::pair{btnDelete, Delete}, std::pair{btnEdit, Edit},
          std::pair{btnPost, Post}, std::pair{btnCancel, Cancel}, std::pair{btnRefresh, Refresh}})
        button->setVisible(buttons.testFlag(flag));
}

void DbNavigator::updateButtons() {
    // Every flag below depends on active, so a null or closed dataset is asked nothing more. An
    // open, writable, empty dataset that is not editing gets append and refresh only; while a row
    // is edited, append, delete, post and cancel are enabled, edit and refresh are not.
    const bool active = dataset_ && dataset_->active();
    const bool changeable = active && !dataset_->readOnly();
    const bool editing = active && dataset_->editing();
    const bool hasRow = active && !dataset_->isEmpty();
    btnAppend->setEnabled(changeable);
    btnDelete->setEnabled(changeable && hasRow);
    btnEdit->setEnabled(changeable && hasRow && !editing);
    btnPost->setEnabled(changeable && editing);
    btnCancel->setEnabled(changeable && editing);
    btnRefresh->setEnabled(active && !editing);
}

void DbNavigator::appendClick() {
    if (dataset_ && dataset_->active())
        dataset_->append();
}

void DbNavigator::deleteClick() {
    // Tested before the question, so the user is not asked about a row that is not there.
    if (!dataset_ || !dataset_->active() || dataset_->isEmpty())
        return;
    if (question(QString::fromUtf16(kAskDelete), mbYes | mbNo) == mbYes)
        dataset_->remove();
}

void DbNavigator::editClick() {
    if (dataset_ && dataset_->active() && !dataset_->isEmpty())
        dataset_->edit();
}

void DbNavigator::postClick() {
    if (dataset_ && dataset_->editing())
        dataset_->post();
}

void DbNavigator::cancelClick() {
    if (dataset_ && dataset_->editing())
        dataset_->cancel();
}

void DbNavigator::refreshClick() {
    // An edit in progress blocks the refresh here as it does on the button.
    if (dataset_ && dataset_->active() && !dataset_->editing())
        dataset_->refresh();
}

}  // namespace torva::ui
