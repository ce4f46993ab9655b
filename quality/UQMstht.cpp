/*
 * Shows the rebound tests as a plain list, and supplies a shared column set whose value caption
 * the calling screen chooses.
 */
#include "quality/UQMstht.h"

#include "framework/ui/gridview.h"

namespace torva::quality {

void addSpotCheckColumns(forms::TfrmBaseGrid& screen, const QString& valueCaption) {
    screen.gdtv->addColumns({{QStringLiteral("编号"), u"BH", 120},
                             {QStringLiteral("日期"), u"RQ", 90},
                             {QStringLiteral("任务单号"), u"RWDBH", 110},
                             {QStringLiteral("工程名称"), u"GCMC", 160},
                             {QStringLiteral("强度等级"), u"QDDJ", 70},
                             {valueCaption, u"SZ", 80}});
    // Index 1 is the date column in the list above, so moving a column there means changing it
    // here. The format is set before applyColumns.
    screen.gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    screen.gdtv->applyColumns();
}

TfrmQMstht::TfrmQMstht(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMstht"));
    setWindowTitle(QStringLiteral("混凝土实体回弹"));
    addSpotCheckColumns(*this, QStringLiteral("回弹值"));
}

}  // namespace torva::quality
