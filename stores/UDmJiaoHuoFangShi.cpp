/*
 * Sets up the inherited general-data screen for the one list 交货方式, with its own captions and
 * hidden fields, after the base FormCreate has run.
 */
#include "stores/UDmJiaoHuoFangShi.h"

namespace torva::stores {

TfrmDmJiaoHuoFangShi::TfrmDmJiaoHuoFangShi(QWidget* parent) : TfrmDmGeneralData(parent) {
    setObjectName(QStringLiteral("frmDmJiaoHuoFangShi"));
    setWindowTitle(QStringLiteral("交货方式设置"));
}

void TfrmDmJiaoHuoFangShi::FormCreate() {
    TfrmDmGeneralData::FormCreate();
    CodeType = QStringLiteral("交货方式");
    setFieldLabel(QStringLiteral("code"), QStringLiteral("交货方式代码"));
    setFieldLabel(QStringLiteral("codename"), QStringLiteral("交货方式名称"));
    setFieldLabel(QStringLiteral("prop1"), QStringLiteral("交货地址"));
    // Prop1 carries the delivery address labelled above, so hiding starts at 2.
    hidePropsFrom(2);
    hideField(QStringLiteral("idnum"));
    hideField(QStringLiteral("ctype"));
}

}  // namespace torva::stores
