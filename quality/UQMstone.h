#pragma once
// TfrmQMstone (石子试验): the laboratory's test of a stone sample (QS_SHISY) with its sieve row
// (QS_SHISY_SFX): the sieve analysis with the maximum particle size, clay and clay lumps in two
// runs, flaky and elongated particles and the crushing value, each computed on Enter in its last
// input. A new test's sample masses come from its menu node's defaults, the sieve sample mass
// from the parameter QM_STONE_SYZL1.
#include "quality/UQMtestBase.h"

#include <array>

namespace torva::quality {

class TfrmQMstone : public TfrmQMtestBase {
    Q_OBJECT
public:
    explicit TfrmQMstone(QWidget* parent = nullptr);

    static constexpr int kSieves = 10;  // 50.0 … 2.50 mm and the pan

    QWidget *tsSieve = nullptr, *tsBasic = nullptr, *tsOther = nullptr;
    ui::DbDateEdit* dbdtSYRQ = nullptr;
    ui::DbEdit* SYZL = nullptr;
    std::array<ui::DbEdit*, kSieves> FJSYL{}, FJSY{}, LJSY{};
    ui::DbEdit *HNL_SYZL1 = nullptr, *HNL_XJHGZ1 = nullptr, *HNL_HNL1 = nullptr;
    ui::DbEdit *HNL_SYZL2 = nullptr, *HNL_XJHGZ2 = nullptr, *HNL_HNL2 = nullptr, *HNL_PJHNL = nullptr;
    ui::DbEdit *NKHL_YSYZ50 = nullptr, *NKHL_YSYZ25 = nullptr, *NKHL_YNKHL = nullptr;
    ui::DbEdit *NKHL_ESYZ50 = nullptr, *NKHL_ESYZ25 = nullptr, *NKHL_ENKHL = nullptr, *NKHL_PJNKHL = nullptr;
    ui::DbEdit *ZPZ_SYZL = nullptr, *ZPZ_ZZKLZ = nullptr, *ZPZ_PZKLZ = nullptr, *ZPZ_ZPZZZ = nullptr;
    ui::DbEdit* ZPZ_ZPZHL = nullptr;
    std::array<ui::DbEdit*, 3> YS_SYZL{}, YS_SYSYZL{}, YS_ZBZ{};
    ui::DbEdit *YS_PJZBZ = nullptr, *BGMD = nullptr, *ZDLJ = nullptr, *JL = nullptr;

    db::Dataset qrySieve;
    ui::DataSource dsSieve;

    void FJSYLSDKeyDown();
    void ZPZ_PZKLZKeyDown();
    void HNL_XJHGZ1KeyDown() { twoRunsEnter(clay(), 1); }
    void HNL_XJHGZ2KeyDown() { twoRunsEnter(clay(), 2); }
    void NKHL_YSYZ25KeyDown() { twoRunsEnter(lumps(), 1); }
    void NKHL_ESYZ25KeyDown() { twoRunsEnter(lumps(), 2); }
    void YS_SYSYZLKeyDown(int run);  // YS_SYSYZL1KeyDown … YS_SYSYZL3KeyDown

protected:
    void newTestPresets() override;

private:
    TwoRuns clay() const;
    TwoRuns lumps() const;
};

}  // namespace torva::quality
