/*
 * Sets up the inherited general-data screen for the one list 交易方式, after the base FormCreate has
 * run.
 */
#include "stores/UDmJiaoYiFangShi.h"

namespace torva::stores {

TfrmDmJiaoYiFangShi::TfrmDmJiaoYiFangShi(QWidget* parent) : TfrmDmGeneralData(parent) {
    setObjectName(QStringLiteral("frmDmJiaoYiFangShi"));
    setWindowTitle(QStringLiteral("交易方式设置"));
}

void TfrmDmJiaoYiFangShi::FormCreate() {
    TfrmDmGeneralData::FormCreate();
    CodeType = QStringLiteral("交易方式");
    setFieldLabel(QStringLiteral("code"), QStringLiteral("交易方式"));
    setFieldLabel(QStringLiteral("codename"), QStringLiteral("交易方式名称"));
    // Nothing is hidden from prop1 to prop10 here; each gets a numbered caption, so i = 3 labels
    // prop3 交易方式说明3.
    for (int i = 1; i <= 10; ++i)
        setFieldLabel(QStringLiteral("prop%1").arg(i), QStringLiteral("交易方式说明%1").arg(i));
    hideField(QStringLiteral("idnum"));
    hideField(QStringLiteral("ctype"));
}

}  // namespace torva::stores
