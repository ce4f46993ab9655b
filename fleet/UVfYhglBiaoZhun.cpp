/*
 * Lists the factory-months that have fuel standards and shows and edits the standards of the
 * current one. A query fills qryMain; qryStandard hangs off it as a detail, and the lower grid and
 * the edit panel both work on that one dataset. Add and edit put it into an editing state and
 * switch auto-edit on; save and cancel switch it off again. Copying a month bypasses the datasets
 * and is done by a stored procedure.
 */
#include "fleet/UVfYhglBiaoZhun.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// The distinct turns rows per model into one list row per factory-month: three models in one month
// are three table rows but one list row. %1 becomes kMonthFilter or nothing.
constexpr char16_t kListSql[] =
    uR"(select distinct compid, yymm, factid from Vf_YhglYHBZ where compid = :compid and factid = :factid%1
order by yymm desc)";
// The leading space is needed, as this text lands directly behind :factid.
constexpr char16_t kMonthFilter[] = u" and yymm = :yymm";
constexpr char16_t kStandardsSql[] =
    uR"(select * from Vf_YhglYHBZ where compid=:compid and factid =:factid and yymm =:yymm)";
// The code must come first in the text, because the handlers cut it back out of the combo with
// SplitCodeName.
constexpr char16_t kFactoriesSql[] =
    uR"(select factid || '   ' || factname from pub_factory order by factid)";
// Another standard of the same company, factory, month and model than the row being saved.
constexpr char16_t kSameModelSql[] =
    uR"(select count(*) from Vf_YhglYHBZ
where compid = :compid and factid = :factid and yymm = :yymm and sbxh = :sbxh
  and not (factid = :oldfactid and yymm = :oldyymm and sbxh = :oldsbxh))";

const char16_t kDeleteQuestion[] = u"确定要删除当前记录吗？";
const char16_t kCopyQuestion[] =
    u"执行复制操作后，系统会将目标月份数据进行覆盖，目标月份原有数据将会丢失，是否继续？";
const char16_t kSameModel[] = u"该厂别年月已有此设备型号的油耗标准！";

// The band columns: caption and field.
constexpr std::pair<const char16_t*, const char16_t*> kBands[] = {
    {u"油耗低标", u"yhdb"}, {u"低标系数", u"dbxs"}, {u"低标基数", u"dbjs"},
    {u"油耗中标", u"yhzb"}, {u"中标系数", u"zbxs"}, {u"中标基数", u"zbjs"},
    {u"油耗高标", u"yhgb"}, {u"高标系数", u"gbxs"}, {u"高标基数", u"gbjs"}};

QComboBox* filterCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(110);
    return combo;
}

}  // namespace

// Lays out the widgets and gives the datasets their connections and links, but opens none of them.
// FormShow fills the combos and lookups, and rows arrive with spdQueryClick.
TfrmVfYhglBiaoZhun::TfrmVfYhglBiaoZhun(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryStandard(this),
      dsStandard(&qryStandard, this),
      qryFactory(this),
      qryModel(this) {
    setObjectName(QStringLiteral("frmVfYhglBiaoZhun"));
    setWindowTitle(QStringLiteral("油耗标准设置"));

    // The cast is unchecked, so it relies on the base giving pnlQry a QHBoxLayout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbFactory = filterCombo(pnlQry, "cbbFactory");
    cbbMonth = filterCombo(pnlQry, "cbbMonth");
    // Counting up from 0 puts the two labels and combos, in reading order, ahead of whatever the
    // base already has in the row.
    int at = 0;
    for (QWidget* w :
         {static_cast<QWidget*>(new QLabel(QStringLiteral("厂别"), pnlQry)),
          static_cast<QWidget*>(cbbFactory),
          static_cast<QWidget*>(new QLabel(QStringLiteral("年月"), pnlQry)), static_cast<QWidget*>(cbbMonth)})
        query->insertWidget(at++, w);

    gdtv->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 60);
    gdtv->addColumn(QStringLiteral("年月"), QStringLiteral("yymm"), 70);
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* copy = new QHBoxLayout();
    cbbSourceFactory = filterCombo(pnlMain, "cbbSourceFactory");
    cbbSourceMonth = filterCombo(pnlMain, "cbbSourceMonth");
    cbbTargetFactory = filterCombo(pnlMain, "cbbTargetFactory");
    cbbTargetMonth = filterCombo(pnlMain, "cbbTargetMonth");
    BitBtn1 = new QPushButton(QStringLiteral("复制油耗标准(&C)"), pnlMain);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (auto [label, combo] :
         {std::pair{u"源厂别", cbbSourceFactory}, std::pair{u"源年月", cbbSourceMonth},
          std::pair{u"目标厂别", cbbTargetFactory}, std::pair{u"目标年月", cbbTargetMonth}}) {
        copy->addWidget(new QLabel(QString::fromUtf16(label), pnlMain));
        copy->addWidget(combo);
    }
    copy->addWidget(BitBtn1);
    copy->addStretch();
    panel->addLayout(copy);
    // BitBtn1Click is virtual, so a derived screen's version is the one run here.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { forms::runHandler([this] { BitBtn1Click(); }); });

    auto* grid = new ui::Grid(pnlMain);
    gdtStandard = grid->view();
    gdtStandard->setObjectName(QStringLiteral("gdtStandard"));
    gdtStandard->setDataset(&qryStandard);
    // The cells are for display; values are changed in the edit panel, which is bound to the same
    // dataset.
    gdtStandard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdtStandard->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 60);
    gdtStandard->addColumn(QStringLiteral("年月"), QStringLiteral("yymm"), 70);
    gdtStandard->addColumn(QStringLiteral("设备型号"), QStringLiteral("sbxh"), 110);
    for (const auto& [caption, field] : kBands) {
        ui::GridColumn& c =
            gdtStandard->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 70);
        c.displayFormat = QStringLiteral("0.00");
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // Comes after the loop because the formats and alignments are set on columns that addColumn
    // has already returned.
    gdtStandard->applyColumns();
    panel->addWidget(grid, 1);

    auto* editors = new QWidget(pnlMain);
    editors->setObjectName(QStringLiteral("pnlEdit"));
    auto* layout = new QGridLayout(editors);
    layout->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(layout, &dsStandard, 3, QStringLiteral("dbedt"));
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dblcbFactory = block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别"), QStringLiteral("factid"), true);
    dbcbbMonth = block.add<ui::DbComboBox>(0, 1, QStringLiteral("年月"), QStringLiteral("yymm"), true);
    dblcbModel = block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("设备型号"), QStringLiteral("sbxh"), true);
    // The nine band fields go three to a row under the key fields. For example, i = 4 (低标 has 0 to
    // 2) is 中标系数 and lands in row 1 + 4 / 3 = 2, column 4 % 3 = 1, so each row is one band. The 9
    // must match the length of kBands.
    for (int i = 0; i < 9; ++i)
        block.add<ui::DbEdit>(1 + i / 3, i % 3, QString::fromUtf16(kBands[i].first),
                              QString::fromUtf16(kBands[i].second));
    block.stretchEditorColumns();
    panel->addWidget(editors);

    qryStandard.setConnection(&dmod().dbcon);
    qryStandard.setSQL(QString::fromUtf16(kStandardsSql));
    // The pairs link the parameters of kStandardsSql to the list fields of the same names, which
    // is why kListSql has to select all three of them.
    qryStandard.setMaster(&qryMain, {{QStringLiteral("compid"), QStringLiteral("compid")},
                                     {QStringLiteral("factid"), QStringLiteral("factid")},
                                     {QStringLiteral("yymm"), QStringLiteral("yymm")}});
    dsStandard.setAutoEdit(false);
    qryFactory.setConnection(&dmod().dbcon);
    qryModel.setConnection(&dmod().dbcon);
}

// The base's FormShow runs first. The loops then fill each combo and put a blank entry on top,
// inserted after the fill so that it ends up as item 0, and select it. In the filter a blank month
// means all months.
void TfrmVfYhglBiaoZhun::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    for (QComboBox* combo : {cbbFactory, cbbSourceFactory, cbbTargetFactory}) {
        lib::FillComboFromSQL(QString::fromUtf16(kFactoriesSql), combo);
        combo->insertItem(0, QString());
        combo->setCurrentIndex(0);
    }
    // The cast gives the initializer list a single element type. The data-bound month box of the
    // edit panel thus offers the same months as the filters.
    for (QComboBox* combo : {cbbMonth, cbbSourceMonth, cbbTargetMonth, static_cast<QComboBox*>(dbcbbMonth)}) {
        lib::FillYearMonthCombo(combo);
        combo->insertItem(0, QString());
        combo->setCurrentIndex(0);
    }
    // Both lookups are loaded before showLookupItems passes them to the panel's combos and the
    // grid columns.
    lib::LoadFactories(qryFactory);
    lib::LoadBaseData(qryModel, QStringLiteral("设备型号设置"));
    ui::showLookupItems(qryFactory, dblcbFactory, gdtStandard, QStringLiteral("factid"));
    ui::showLookupItems(qryModel, dblcbModel, gdtStandard, QStringLiteral("sbxh"));
}

// Add, edit and delete test this first, so they do nothing until a query has opened the standards.
bool TfrmVfYhglBiaoZhun::standardsOpen() const {
    return qryStandard.active();
}

// Reloads the list with the chosen filter, then the standards that depend on it.
void TfrmVfYhglBiaoZhun::spdQueryClick() {
    QString factid = core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed();
    // A blank factory falls back to FactID, so the list covers one factory at a time.
    if (factid.isEmpty())
        factid = dmod().FactID;
    const QString yymm = cbbMonth->currentText().trimmed();
    db::Params p{{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), factid}};
    // The parameter is set under the same condition that puts :yymm into the SQL below; the two
    // have to come and go together.
    if (!yymm.isEmpty())
        p.set(QStringLiteral("yymm"), yymm);
    // Closed before its master is reloaded, so that no standards of the former list stay on screen
    // if the list does not open.
    qryStandard.close();
    dmod().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(yymm.isEmpty() ? QString() : QString::fromUtf16(kMonthFilter)),
        qryMain, p);
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dsStandard.setAutoEdit(false);
    if (qryMain.active())
        qryStandard.open();
    dmod().ReadColWidths(*gdtv, windowTitle());
    dmod().ReadColWidths(*gdtStandard, windowTitle());
}

// A new standard takes the current list row's factory and month, which the panel may change.
void TfrmVfYhglBiaoZhun::spdAddClick() {
    if (!standardsOpen() || !dmod().CheckFactProp(windowTitle()))
        return;
    qryStandard.append();
    // With no list row to copy from, just the factory is preset and the month is left for the user
    // to choose.
    if (qryMain.active() && !qryMain.isEmpty()) {
        qryStandard.setValue(QStringLiteral("factid"), qryMain.value(QStringLiteral("factid")));
        qryStandard.setValue(QStringLiteral("yymm"), qryMain.value(QStringLiteral("yymm")));
    } else {
        qryStandard.setValue(QStringLiteral("factid"), dmod().FactID);
    }
    SetEditButtons();
    dsStandard.setAutoEdit(true);
}

// Needs a current standard and a positive answer from CheckFactProp before the dataset and the
// buttons go into editing state.
void TfrmVfYhglBiaoZhun::spdEditClick() {
    if (!standardsOpen() || qryStandard.isEmpty() || !dmod().CheckFactProp(windowTitle()))
        return;
    qryStandard.edit();
    SetEditButtons();
    dsStandard.setAutoEdit(true);
}

void TfrmVfYhglBiaoZhun::spdDeleteClick() {
    if (!standardsOpen() || qryStandard.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kDeleteQuestion)) == ui::mbYes)
        qryStandard.remove();
}

// Saving stamps the row; a second standard of the same company, factory, month and model is
// refused before it reaches the table's key.
void TfrmVfYhglBiaoZhun::spdSaveClick() {
    // When nothing is being edited the checks and the post are skipped, and saving merely resets
    // the buttons and auto-edit.
    if (qryStandard.active() && qryStandard.editing()) {
        // An empty text means that the check passed. On a refusal the early return leaves the row
        // in editing state, so the user can complete it.
        const QString refusal = CheckRequired();
        if (!refusal.isEmpty()) {
            ui::warning(refusal);
            return;
        }
        // Taken before post, while the state still tells a new row from a changed one.
        const bool inserting = qryStandard.state() == db::Dataset::State::Insert;
        const int row = qryStandard.recNo();
        // Gives the value the row had when last stored, not the one now in the panel. A new row
        // has no stored key, so an empty string is sent.
        const auto stored = [&](const char* field) {
            return inserting ? QVariant(QString())
                             : qryStandard.storedCell(row, qryStandard.fieldIndex(QLatin1String(field)));
        };
        // Leaves the edited row itself out of the count. Say 01 / 202401 / A is changed to model
        // B: another row 01 / 202401 / B makes the count 1 and the save is refused. If just a band
        // value was changed, the new key equals the stored one, the row is skipped and the count
        // is 0.
        const QVariant same = dmod().dbcon.scalar(
            QString::fromUtf16(kSameModelSql),
            {{QStringLiteral("compid"), dmod().CompID},
             {QStringLiteral("factid"), qryStandard.value(QStringLiteral("factid")).toString().trimmed()},
             {QStringLiteral("yymm"), qryStandard.value(QStringLiteral("yymm")).toString().trimmed()},
             {QStringLiteral("sbxh"), qryStandard.value(QStringLiteral("sbxh")).toString().trimmed()},
             {QStringLiteral("oldfactid"), stored("factid")},
             {QStringLiteral("oldyymm"), stored("yymm")},
             {QStringLiteral("oldsbxh"), stored("sbxh")}});
        if (same.toLongLong() > 0) {
            ui::warning(QString::fromUtf16(kSameModel));
            return;
        }
        // The stamps are set after both checks, so a refused row keeps its former ones.
        qryStandard.setValue(QStringLiteral("compid"), dmod().CompID);
        qryStandard.setValue(QStringLiteral("updid"), dmod().UserID);
        qryStandard.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
        qryStandard.post();
    }
    // An exception from post skips these two lines and leaves the screen in editing mode. The list
    // is not reloaded here, so a month that is new with this row appears after the next query.
    SetBrowseButtons();
    dsStandard.setAutoEdit(false);
}

void TfrmVfYhglBiaoZhun::spdCancelClick() {
    if (qryStandard.active())
        qryStandard.cancel();
    SetBrowseButtons();
    dsStandard.setAutoEdit(false);
}

// Replaces the base's handler without calling it; the widths saved are those of the standards
// grid.
void TfrmVfYhglBiaoZhun::spdColWidthClick() {
    dmod().SaveColWidths(*gdtStandard, windowTitle());
}

// Asks first because the target month's rows are overwritten, then leaves the copying to the
// server.
void TfrmVfYhglBiaoZhun::BitBtn1Click() {
    if (ui::question(QString::fromUtf16(kCopyQuestion)) != ui::mbYes)
        return;
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_CopyOilStandard"));
    const auto text = [&](const char* name, int size, const QString& value) {
        proc.addParam(QString::fromLatin1(name), db::ParamType::Text, size, db::ParamDir::Input, value);
    };
    // The @s parameters take the source boxes and the @t parameters the target boxes. Swapping a
    // pair would overwrite the month meant to be copied from.
    text("@sFactID", 2, core::Tdm::SplitCodeName(cbbSourceFactory->currentText(), true).trimmed());
    text("@tFactID", 2, core::Tdm::SplitCodeName(cbbTargetFactory->currentText(), true).trimmed());
    text("@sYYMM", 6, cbbSourceMonth->currentText().trimmed());
    text("@tYYMM", 6, cbbTargetMonth->currentText().trimmed());
    text("@userid", 10, dmod().UserID);
    // A database error is shown and ends the handler before the success message; other exceptions
    // pass on to the caller.
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
        return;
    }
    ui::information(QStringLiteral("复制成功!"));
}

}  // namespace torva::fleet
