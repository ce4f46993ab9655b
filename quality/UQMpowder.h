#pragma once
// TfrmQMpowder (矿粉试验): the laboratory's test of a ground slag-powder sample (QS_KFSY): the
// activity strengths of the reference and the test mortar at 7 and 28 days, loss on ignition in
// two runs, density, specific surface and flow ratio, computed on Enter in their last input; a
// new test starts with the specimen masses of QM_KFSY_SYZL1/2 and QM_KFSY_MDSYZL1/2.
#include "quality/UQMtestBase.h"

#include <array>

namespace torva::quality {

class TfrmQMpowder : public TfrmQMtestBase {
    Q_OBJECT
public:
    explicit TfrmQMpowder(QWidget* parent = nullptr);

    // One set of six loads (kN) with their strengths (MPa), mean and verdict.
    struct Activity {
        std::array<ui::DbEdit*, 6> loads{}, strengths{};
    };

    QWidget *tsActivity = nullptr, *tsLoss = nullptr, *tsDensity = nullptr, *tsOther = nullptr;
    ui::DbDateEdit* dbdtSYRQ = nullptr;
    std::array<Activity, 4> activity;  // 07 and 7 at 7 days, 028 and 28 at 28 days
    LossOnIgnition loss{};  // 烧失量: SSL_SYZ1, SSL_SHZ1, SSL1, SSL_SYZ2, SSL_SHZ2, SSL2, SSL_JG
    ui::DbEdit *MD_SYZ1 = nullptr, *MD_AL10 = nullptr, *MD_AL1 = nullptr, *MD_1 = nullptr;
    ui::DbEdit *MD_SYZ2 = nullptr, *MD_AL20 = nullptr, *MD_AL2 = nullptr, *MD_2 = nullptr, *MD = nullptr;
    ui::DbEdit *BBMJ_CDZ1 = nullptr, *BBMJ_CDZ2 = nullptr, *BBMJ = nullptr;
    ui::DbEdit *LDDB_L0 = nullptr, *LDDB_L = nullptr, *LDDB = nullptr;
    ui::DbEdit* JL = nullptr;

    // Enter in a load (fKN071KeyDown … fKN286KeyDown): its strength, load ÷ 1.6.
    void loadKeyDown(ui::DbEdit* load, ui::DbEdit* strength);
    void fSSL_SHZ1KeyDown() { lossOnIgnitionEnter(loss, 1); }
    void fSSL_SHZ2KeyDown() { lossOnIgnitionEnter(loss, 2); }
    void MD_AL1KeyDown();
    void MD_AL2KeyDown();
    void BBMJ_CDZ2KeyDown();
    void LDDB_LKeyDown();

protected:
    void newTestPresets() override;
};

}  // namespace torva::quality
