#include "sales/USDorder_nowbuy.h"

#include "framework/core/Udm.h"
#include "framework/ui/messages.h"

#include <QLineEdit>

namespace torva::sales {

namespace {

constexpr char16_t kCashCondition[] = uR"( and ordtype = '02')";
constexpr char16_t kNumberCondition[] = uR"( and ordid = :ordid)";
constexpr char16_t kYearCondition[] = uR"( and left(orddate, 4) = :orddate)";
constexpr char16_t kMonthCondition[] = uR"( and left(orddate, 6) = :orddate)";
constexpr char16_t kDayCondition[] = uR"( and orddate = :orddate)";

const char16_t kAskNumberOrMonth[] = u"请输入合同号或合同签约年月！";
const char16_t kAskYearMonthOrDay[] = u"请输入正确的年月或日期！";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除！";

}  // namespace

TfrmSDorder_nowbuy::TfrmSDorder_nowbuy(QWidget* parent) : TfrmSDorderBase(parent, true) {
    setObjectName(QStringLiteral("frmSDorder_nowbuy"));
    setWindowTitle(QStringLiteral("现买单合同"));
}

void TfrmSDorder_nowbuy::spdQueryClick() {
    const QString number = edtOrdid->text().trimmed();
    const QString date = edtDate->text().trimmed();
    if (number.isEmpty() && date.isEmpty()) {
        ui::warning(QString::fromUtf16(kAskNumberOrMonth));
        return;
    }
    QString condition = QString::fromUtf16(kCashCondition);
    db::Params params;
    if (!number.isEmpty()) {
        condition += QString::fromUtf16(kNumberCondition);
        params.set(QStringLiteral("ordid"), number);
    } else {
        // A year, a month or a day; any other text would select nothing sensible.
        const char16_t* byLength = date.size() == 4   ? kYearCondition
                                   : date.size() == 6 ? kMonthCondition
                                   : date.size() == 8 ? kDayCondition
                                                      : nullptr;
        if (!byLength) {
            if (!qryMain.editing())
                qryMain.close();
            ui::warning(QString::fromUtf16(kAskYearMonthOrDay));
            return;
        }
        condition += QString::fromUtf16(byLength);
        params.set(QStringLiteral("orddate"), date);
    }
    OpenOrders(condition, params);
}

void TfrmSDorder_nowbuy::spdAddClick() {
    TfrmSDorderBase::spdAddClick();
    if (qryMain.editing())
        SetNewOrderDefaults(QStringLiteral("02"));
}

void TfrmSDorder_nowbuy::spdEditClick() {
    CheckOrderEditState();
    TfrmSDorderBase::spdEditClick();
}

// The edit guard and the usage check come first; the base delete then runs the level guard.
void TfrmSDorder_nowbuy::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckOrderEditState();
    if (!CheckOrderUnused(QString::fromUtf16(kUsed)))
        return;
    DeleteOrder();
}

void TfrmSDorder_nowbuy::spdSaveClick() {
    TfrmSDorderBase::spdSaveClick();
    if (qryMain.active() && !qryMain.editing())
        qryMain.refresh();
}

}  // namespace torva::sales
