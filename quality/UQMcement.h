#pragma once
// TfrmQMcement (水泥试验): the laboratory's test of a cement sample (QS_SNSY) with its 3-day and
// 28-day strength rows (QS_SNSYQD_3D, QS_SNSYQD_28D): fineness, standard consistency, setting
// times, soundness by the pat and the Le Chatelier methods, flexural and compressive strengths.
// Each derived value is computed as the user leaves its input field and stored with the save;
// strength values more than 10 % off their mean are dropped, and a group with too many of them
// may be voided.
#include "quality/UQMtestBase.h"

#include <array>

class QLineEdit;

namespace torva::quality {

class TfrmQMcement : public TfrmQMtestBase {
    Q_OBJECT
public:
    explicit TfrmQMcement(QWidget* parent = nullptr);

    // One age's strength row and its editors.
    struct Strengths {
        db::Dataset* rows = nullptr;
        ui::DbDateEdit* date = nullptr;
        std::array<ui::DbEdit*, 3> flexuralLoads{}, flexural{};
        ui::DbEdit* flexuralMean = nullptr;
        std::array<ui::DbEdit*, 6> loads{}, compressive{};
        ui::DbEdit* compressiveMean = nullptr;
    };

    QWidget *tsBasic1 = nullptr, *tsBasic2 = nullptr, *tsStrength = nullptr, *tsOther = nullptr;
    ui::DbDateEdit *dbdtCXRQ = nullptr, *dbdtSYRQ = nullptr;
    ui::DbComboBox *dbcbbXD_FF = nullptr, *dbcbbADX_SBF_ZFHZT = nullptr;
    ui::DbEdit *XD_SYZ = nullptr, *XD_SYWGZ = nullptr, *XZXS = nullptr, *XD_SYBFB = nullptr;
    ui::DbEdit *XD_SYZ2 = nullptr, *XD_SYWGZ2 = nullptr, *XZXS2 = nullptr, *XD_SYBFB2 = nullptr,
               *XD_PJ = nullptr;
    ui::DbEdit *CD_SYZ = nullptr, *CD_JSL = nullptr, *CD_BZCD = nullptr, *CD_S = nullptr, *CD_P = nullptr;
    ui::DbEdit *JSSJ = nullptr, *ZJSJ = nullptr, *cjsj = nullptr, *CNSJ = nullptr, *znsj = nullptr;
    ui::DbEdit *ADX_SYZ = nullptr, *ADX_JSL = nullptr, *ADX_S = nullptr, *ADX_SBF_SYJG = nullptr;
    ui::DbEdit *ADX_LSF_A1 = nullptr, *ADX_LSF_C1 = nullptr, *ADX_LSF_C1A1 = nullptr;
    ui::DbEdit *ADX_LSF_A2 = nullptr, *ADX_LSF_C2 = nullptr, *ADX_LSF_C2A2 = nullptr, *ADX_LSF_SYJG = nullptr;
    QLineEdit* ADX_JG = nullptr;  // the Le Chatelier verdict, not stored
    ui::DbEdit* JL = nullptr;

    db::Dataset qry3D, qry28D;
    ui::DataSource ds3D, ds28D;
    Strengths s3, s28;

    // Field handlers; each acts while its row is edited.
    void XZXSExit();
    void XZXS2Exit();
    void CD_JSLExit();
    void CD_SExit();
    void CJSJExit();
    void ADX_SBF_ZFHZTChange();
    void ADX_LSF_A1Exit() { LeChatelier(1); }
    void ADX_LSF_C1Exit() { LeChatelier(1); }
    void ADX_LSF_A2Exit() { LeChatelier(2); }
    void ADX_LSF_C2Exit() { LeChatelier(2); }
    void KZQD33Exit() { flexural(s3); }     // the third 3-day flexural strength
    void KZQD13Exit() { flexural(s28); }    // the third 28-day flexural strength
    void KYHZ3Exit() { compressive(s3); }   // any 3-day load, KYHZ31Exit … KYHZ36Exit
    void KYHZ1Exit() { compressive(s28); }  // any 28-day load, KYHZ11Exit … KYHZ16Exit

protected:
    void newTestPresets() override;

private:
    void LeChatelier(int run);
    void flexural(Strengths& age);
    void compressive(Strengths& age);
    // The verdict of the row shown, from its stored increases and mean.
    void showVerdict();
    void buildStrengthGroup(QWidget* page, const QString& title, const QString& prefix,
                            ui::DataSource& source, Strengths& age);
};

}  // namespace torva::quality
