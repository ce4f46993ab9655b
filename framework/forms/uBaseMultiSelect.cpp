#include "framework/forms/uBaseMultiSelect.h"

#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace torva::forms {

TfrmBaseMultiSelect::TfrmBaseMultiSelect(QWidget* parent) : TfrmbaseData(parent) {
    setObjectName(QStringLiteral("frmBaseMultiSelect"));
    setWindowTitle(QStringLiteral("多选基类模板"));
    TranMode = QStringLiteral("dts");
    btnQry = btn1;
    btnQry->setObjectName(QStringLiteral("btnQry"));
    dtvmain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblHelp = new QLabel(QStringLiteral("帮助：按住Shift键进行连续多选；按住Ctrl键进行隔行多选。"), this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    layout()->addWidget(lblHelp);
    connect(dtvmain->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmBaseMultiSelect::selectionChanged);
    // A reset model drops its selection without telling.
    resetLink_ =
        connect(dtvmain->model(), &QAbstractItemModel::modelReset, this, [this] { selected_.clear(); });
}

// The lookup, closed as the base part goes, resets the grid after this part is gone.
TfrmBaseMultiSelect::~TfrmBaseMultiSelect() {
    disconnect(resetLink_);
}

void TfrmBaseMultiSelect::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (!deselected.isEmpty()) {
        QItemSelectionModel* model = dtvmain->selectionModel();
        std::erase_if(selected_, [&](const QPersistentModelIndex& i) {
            return !i.isValid() || !model->isRowSelected(i.row());
        });
    }
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (std::none_of(selected_.begin(), selected_.end(),
                             [row](const QPersistentModelIndex& i) { return i.row() == row; }))
                selected_.emplace_back(dtvmain->model()->index(row, 0));
}

void TfrmBaseMultiSelect::btn1Click() {
    btnQryClick();
}

void TfrmBaseMultiSelect::btnQryClick() {
    TfrmbaseData::btn1Click();
}

void TfrmBaseMultiSelect::btnOkClick() {
    const CloseWithOk closing{this};
    const QStringList targets = targetList();
    if (targets.isEmpty() || !dtsTran || !qryHelp.active() || qryHelp.isEmpty())
        return;
    // Moving to a row clears the grid's selection: work from a copy. The grid's focus moves the
    // lookup's cursor to the row's record, whatever order the grid shows the records in.
    const std::vector<QPersistentModelIndex> rows = selected_;
    try {
        for (const QPersistentModelIndex& row : rows) {
            if (!row.isValid())
                continue;
            dtvmain->setCurrentIndex(row.sibling(row.row(), qMax(0, dtvmain->currentIndex().column())));
            if (dtvmain->currentIndex().row() != row.row())
                continue;  // a row that takes no focus holds no record
            dtsTran->append();
            for (qsizetype i = 0; i < targets.size() && i < qryHelp.fieldCount(); ++i)
                if (!targets[i].trimmed().isEmpty())
                    dtsTran->fieldByName(targets[i].trimmed()).setValue(qryHelp.field(int(i)).value());
            dtsTran->post();
        }
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    } catch (const std::exception& e) {
        ui::warning(QStringLiteral("产生异常:") + QString::fromUtf8(e.what()));
    }
}

}  // namespace torva::forms
