#pragma once
// TfrmQMsand (黄砂试验): the laboratory's test of a sand sample (QS_SHASY) with its sieve row
// (QS_SHASY_SFX): the sieve analysis in two runs with the mass balance and the fineness modulus,
// clay and clay lumps in two runs, apparent density with the water-temperature correction, bulk
// density and the void ratio. A new test's sample masses come from its menu node's defaults.
#include "quality/UQMtestBase.h"

#include <array>

namespace torva::quality {

class TfrmQMsand : public TfrmQMtestBase {
    Q_OBJECT
public:
    explicit TfrmQMsand(QWidget* parent = nullptr);

    static constexpr int kSieves = 7;  // 5.00 … 0.160 mm and the pan

    // One run of the sieve analysis.
    struct SieveRun {
        std::array<ui::DbEdit*, kSieves> masses{}, percentages{}, cumulatives{};
        ui::DbEdit* modulus = nullptr;
    };

    QWidget *tsSieve = nullptr, *tsOther1 = nullptr, *tsOther2 = nullptr;
    ui::DbDateEdit* dbdtSYRQ = nullptr;
    ui::DbEdit* YPZL = nullptr;
    std::array<SieveRun, 2> runs;
    std::array<ui::DbEdit*, kSieves> PJ{};
    ui::DbEdit* PJXDMS = nullptr;
    ui::DbEdit *HNL_SYZL1 = nullptr, *HNL_HGZ1 = nullptr, *HNL_HNL1 = nullptr;
    ui::DbEdit *HNL_SYZL2 = nullptr, *HNL_HGZ2 = nullptr, *HNL_HNL2 = nullptr, *HNL_PJHNL = nullptr;
    ui::DbEdit *NKHL_SYZL1 = nullptr, *NKHL_HGZ1 = nullptr, *NKHL_HNL1 = nullptr;
    ui::DbEdit *NKHL_SYZL2 = nullptr, *NKHL_HGZ2 = nullptr, *NKHL_HNL2 = nullptr, *NKHL_PJHNL = nullptr;
    std::array<ui::DbEdit*, 2> BGMD_SYHGZ{}, BGMD_WATER{}, BGMD_SYSRLBZ{}, BGMD_BGMD{};  // G0, G2, G1, result
    ui::DbComboBox* BGMD_SN = nullptr;
    ui::DbEdit* BGMD_PJBGMD = nullptr;
    std::array<ui::DbEdit*, 2> DJMD_RLTHSZ{}, DJMD_RLTZ{}, DJMD_RLTRJ{}, DJMD_DJMD{};
    ui::DbEdit *DJMD_PJDJMD = nullptr, *KXL = nullptr, *JL = nullptr;

    db::Dataset qrySieve;
    ui::DataSource dsSieve;

    void YFJSYZLSDKeyDown() { sieveRun(0); }
    void EFJSYZLSDKeyDown() { sieveRun(1); }
    void HNL_HGZ1KeyDown() { twoRunsEnter(clay(), 1); }
    void HNL_HGZ2KeyDown() { twoRunsEnter(clay(), 2); }
    void NKHL_HGZ1KeyDown() { twoRunsEnter(lumps(), 1); }
    void NKHL_HGZ2KeyDown() { twoRunsEnter(lumps(), 2); }
    void BGMD_SYSRLBZ1Exit() { apparentDensity(0); }
    void BGMD_SYSRLBZ2Exit() { apparentDensity(1); }
    void DJMD_RLTRJ1KeyDown() { bulkDensity(0); }
    void DJMD_RLTRJ2KeyDown() { bulkDensity(1); }

private:
    void sieveRun(int run);
    void apparentDensity(int run);
    void bulkDensity(int run);
    TwoRuns clay() const;
    TwoRuns lumps() const;
};

}  // namespace torva::quality
