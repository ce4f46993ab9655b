/*
 * Turns the general code-list form into the currency list by setting its CodeType and relabelling
 * the code, name and symbol fields.
 */
#include "stores/UDmBiBieSheZhi.h"

#include "framework/ui/gridview.h"

namespace torva::stores {

TfrmDmBiBieSheZhi::TfrmDmBiBieSheZhi(QWidget* parent) : TfrmDmGeneralData(parent) {
    setObjectName(QStringLiteral("frmDmBiBieSheZhi"));
    setWindowTitle(QStringLiteral("币别设置"));
}

void TfrmDmBiBieSheZhi::FormCreate() {
    TfrmDmGeneralData::FormCreate();
    CodeType = QStringLiteral("币别设置");
    setFieldLabel(QStringLiteral("code"), QStringLiteral("币别代码"));
    setFieldLabel(QStringLiteral("codename"), QStringLiteral("币别名称"));
    setFieldLabel(QStringLiteral("prop1"), QStringLiteral("币别符号"));
    // Hiding starts at 2 because prop1 holds the symbol and must stay visible.
    hidePropsFrom(2);
    hideField(QStringLiteral("idnum"));
    hideField(QStringLiteral("ctype"));
    // Columns are addressed by position: 0 is the code, 1 the name.
    gdtv->column(0).caption = QStringLiteral("币别代码");
    gdtv->column(1).caption = QStringLiteral("币别名称");
    gdtv->applyColumns();
}

}  // namespace torva::stores
