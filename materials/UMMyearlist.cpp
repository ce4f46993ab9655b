/*
 * Shows the yearly price and quantity table of the raw materials as a banded grid without editing,
 * and starts the server procedure that fills it. The constructor builds the year box, the import
 * button and the columns. A query binds the typed year to the statement and loads the rows into
 * qryMain. The import reads the same year box, runs MM_impMat and then calls the query, so the
 * grid shows what the procedure wrote.
 */
#include "materials/UMMyearlist.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace torva::materials {

namespace {

constexpr char16_t kYearSql[] = uR"(select * from MM_matYearList where yyyy = :yyyy order by factid, matid)";
constexpr const char16_t* kMonths[] = {u"一月", u"二月", u"三月", u"四月", u"五月",   u"六月",
                                       u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};

}  // namespace

TfrmMMyearlist::TfrmMMyearlist(QWidget* parent) : forms::TfrmBaseGrid(parent, new ui::GridBandedTableView()) {
    setObjectName(QStringLiteral("frmMMyearlist"));
    setWindowTitle(QStringLiteral("原料年度结存表"));

    edtYear = new QLineEdit(pnlQry);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setMaxLength(4);
    edtYear->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    // The year goes in at places 0 and 1, ahead of whatever the panel's layout already holds.
    if (auto* box = qobject_cast<QBoxLayout*>(pnlQry->layout())) {
        box->insertWidget(0, new QLabel(QStringLiteral("年份"), pnlQry));
        box->insertWidget(1, edtYear);
    }
    spdImp = toolButton(QStringLiteral("spdImp"), QStringLiteral("导入"), QStringLiteral("导入"), true, true);
    connect(spdImp, &QToolButton::clicked, this, [this] { forms::runHandler([this] { spdImpClick(); }); });

    auto* banded = static_cast<ui::GridBandedTableView*>(gdtv);
    banded->bands = {QStringLiteral("原料信息")};
    gdtv->addColumns({{u"年份", u"yyyy", 50},
                      {u"厂别", u"factid", 40},
                      {u"原料代号", u"matid", 70},
                      {u"名称", u"matname", 100},
                      {u"规格", u"matspec", 90}});
    // Band 0 is the material band, so month m lands on band m without an offset, while the month
    // names count from 0, hence m - 1. For m = 3 the band is 三月 and the fields are 3mprice and
    // 3mqty.
    for (int m = 1; m <= 12; ++m) {
        banded->bands << QString::fromUtf16(kMonths[m - 1]);
        for (const auto& [caption, field] :
             {std::pair{u"单价", QStringLiteral("%1mprice")}, std::pair{u"数量", QStringLiteral("%1mqty")}}) {
            ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), field.arg(m), 80);
            c.band = m;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    gdtv->applyColumns();
    gdtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlMain->hide();
    btnList->hide();
    // A list only: nothing to add, change or delete. A non-zero Tag keeps the rights from showing
    // a button again; save and cancel are not shown by the rights at all.
    for (QToolButton* b : {spdAdd, spdEdit, spdDelete, spdSave, spdCancel}) {
        b->setProperty("Tag", -1);
        b->hide();
    }
}

void TfrmMMyearlist::spdQueryClick() {
    const QString year = edtYear->text().trimmed();
    if (year.isEmpty()) {
        ui::warning(QString::fromUtf16(kYearMissing));
        return;
    }
    dm().OpenBizQuery(QString::fromUtf16(kYearSql), qryMain, {{QStringLiteral("yyyy"), year}});
    if (qryMain.active())
        SetBrowseButtons();
    forms::TfrmBaseGrid::spdQueryClick();
}

void TfrmMMyearlist::spdImpClick() {
    const QString year = edtYear->text().trimmed();
    if (year.isEmpty()) {
        ui::warning(QString::fromUtf16(kYearMissing));
        return;
    }
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("MM_impMat"));
        proc.addParam(QStringLiteral("@yyyy"), db::ParamType::Text, 4, db::ParamDir::Input, year);
        // The procedure gets the login plant, while the list query has no plant condition: after
        // an import the list still shows the other plants' rows of that year too.
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, dm().FactID);
        proc.execute();
    } catch (const db::DbError& e) {
        // A failed run leaves here, so neither the success message nor the new query follows.
        ui::warning(e.message());
        return;
    }
    ui::information(QStringLiteral("生成成功！"));
    spdQueryClick();
}

}  // namespace torva::materials
