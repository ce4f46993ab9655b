#pragma once
// TfrmQMCertifier (质量证明书): the quality certificate of the concrete delivered to a project
// (QS_Certifier) with the compressive (QS_CertifierB) and impermeability (QS_CertifierC) tests it
// cites, imported from the tests of a period; the compressive statistics follow the stored lines.
#include "quality/UQMconcreteBase.h"

class QGroupBox;

namespace torva::quality {

class TfrmQMCertifier : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMCertifier(QWidget* parent = nullptr);

    db::Dataset qryDesignLines, qryPress, qryFilter;
    ui::DbEdit* btnSQDBH = nullptr;
    QToolButton *btnSQDBHButton = nullptr, *btnImportPress = nullptr, *btnImportFilter = nullptr;
    ui::DateEdit *dtpPressBegin = nullptr, *dtpPressEnd = nullptr, *dtpFilterBegin = nullptr,
                 *dtpFilterEnd = nullptr;
    QGroupBox* grpPressStatistics = nullptr;  // 抗压强度统计结果, on the page 抗压信息

    void spdAddClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void gdtvCellClick() override;
    void btnSQDBHPropertiesButtonClick();
    void btnImportPressClick();
    void btnImportFilterClick();

protected:
    void afterQuery() override;

private:
    void showDesignLines();
    void computeStatistics();
    void importTests(db::Dataset& lines, const QString& sql, ui::DateEdit* from, ui::DateEdit* to,
                     const QString& targets, const QString& captions, bool byGrade);
};

}  // namespace torva::quality
