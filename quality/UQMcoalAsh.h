#pragma once
// TfrmQMcoalAsh (粉煤灰试验): the laboratory's test of a fly-ash sample (QS_FMHSY): loss on
// ignition in two runs, fineness, water demand ratio and soundness, computed as the user enters
// or leaves their last input; a new test starts with the specimen masses of the system parameters
// QM_FMHSY_SYZL1 to QM_FMHSY_SYZL4.
#include "quality/UQMtestBase.h"

namespace torva::quality {

class TfrmQMcoalAsh : public TfrmQMtestBase {
    Q_OBJECT
public:
    explicit TfrmQMcoalAsh(QWidget* parent = nullptr);

    QWidget *tsBasic = nullptr, *tsOther = nullptr;
    ui::DbDateEdit* dbdtSYRQ = nullptr;
    LossOnIgnition loss{};  // 烧失量: SSL_SYZ1, SSL_SHZ1, SSL1, SSL_SYZ2, SSL_SHZ2, SSL2, SSL_JG
    ui::DbEdit *SHIYZ = nullptr, *SHAYZ = nullptr, *JZXX = nullptr, *SY = nullptr;
    ui::DbEdit *W1 = nullptr, *W2 = nullptr, *W1_W2 = nullptr;
    ui::DbEdit *A1 = nullptr, *B1 = nullptr, *B1A1 = nullptr, *A2 = nullptr, *B2 = nullptr, *B2A2 = nullptr;
    ui::DbEdit* ADX = nullptr;
    ui::DbEdit *HSL = nullptr, *QT = nullptr, *JL = nullptr;
    ui::DbComboBox* SFHG = nullptr;

    void SSL_SHZ1KeyDown() { lossOnIgnitionEnter(loss, 1); }
    void SSL_SHZ2KeyDown() { lossOnIgnitionEnter(loss, 2); }
    void JZXXExit();
    void W2Exit();
    void B1Exit();
    void B2Exit();

protected:
    void newTestPresets() override;
};

}  // namespace torva::quality
