#include "quality/UQMstht.h"

#include "framework/ui/gridview.h"

namespace torva::quality {

void addSpotCheckColumns(forms::TfrmBaseGrid& screen, const QString& valueCaption) {
    const std::tuple<QString, const char*, int> columns[] = {
        {QStringLiteral("编号"), "BH", 120},        {QStringLiteral("日期"), "RQ", 90},
        {QStringLiteral("任务单号"), "RWDBH", 110}, {QStringLiteral("工程名称"), "GCMC", 160},
        {QStringLiteral("强度等级"), "QDDJ", 70},   {valueCaption, "SZ", 80}};
    for (const auto& [caption, field, width] : columns)
        screen.gdtv->addColumn(caption, QString::fromLatin1(field), width);
    screen.gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    screen.gdtv->applyColumns();
}

TfrmQMstht::TfrmQMstht(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMstht"));
    setWindowTitle(QStringLiteral("混凝土实体回弹"));
    addSpotCheckColumns(*this, QStringLiteral("回弹值"));
}

}  // namespace torva::quality
