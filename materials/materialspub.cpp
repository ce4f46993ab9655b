/*
 * Holds the helpers of the raw-material screens and the common behaviour of their stock documents.
 * Save and delete first ask refusedByClosedMonth, which looks up SYS_CloseAccount, and then hand
 * over to the base grid. Deletes run in one transaction with the silo refresh, so stock and
 * documents change together. A screen names its lines with setLines; a month document calls
 * addMonthDocument before openMonth, because the first creates the month box the second reads.
 */
#include "materials/materialspub.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace torva::materials {

namespace {

constexpr char16_t kClosedMonthSql[] =
    uR"(select count(*) from SYS_CloseAccount where factid = :factid and cayymm = :yymm and closed = '1')";

}  // namespace

// The layout is created on page and belongs to it, so page must not have a layout yet. The
// returned block keeps a pointer to source, which therefore has to outlive its use.
ui::EditorGrid editorBlock(QWidget* page, ui::DataSource& source, int pairsPerRow) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    ui::EditorGrid block(grid, &source, pairsPerRow);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return block;
}

int addDatePair(QWidget* pnlQry, const QString& caption, ui::DateEdit*& begin, ui::DateEdit*& end) {
    begin = new ui::DateEdit(pnlQry);
    begin->setObjectName(QStringLiteral("dtpBegin"));
    end = new ui::DateEdit(pnlQry);
    end->setObjectName(QStringLiteral("dtpEnd"));
    for (ui::DateEdit* date : {begin, end}) date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // The cast is unchecked: the query panel must carry a horizontal box layout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    // The four widgets take places 0 to 3, so the result is 4, the place of the next filter.
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(caption, pnlQry), begin,
                                                      new QLabel(QStringLiteral("至"), pnlQry), end})
        query->insertWidget(at++, w);
    return at;
}

void watchField(QObject* owner, db::Dataset& lines, const QString& field, std::function<void()> handler) {
    struct Watch {
        QVariant seen;
        bool changing = false;
    };
    // Both connections share this record through the pointer their lambdas copy; it goes when the
    // connections do, which is when owner or lines is destroyed.
    auto watch = std::make_shared<Watch>();
    QObject::connect(&lines, &db::Dataset::stateChanged, owner, [watch, &lines, field] {
        // The value at the start of an edit is the one later changes are compared with; outside an
        // edit nothing is kept.
        watch->seen = lines.editing() ? lines.value(field) : QVariant();
    });
    QObject::connect(&lines, &db::Dataset::rowChanged, owner, [watch, &lines, field, handler] {
        // The second test of the pair drops row changes outside an edit, such as moving the
        // cursor; the first drops those the handler causes by setting fields itself.
        if (watch->changing || !lines.editing())
            return;
        const QVariant now = lines.value(field);
        // Compared as trimmed text, so "12 " after "12" is no change.
        if (now.toString().trimmed() == watch->seen.toString().trimmed())
            return;
        // The reference moves on before the handler runs: 10 to 12 runs it once, and a later
        // change from 12 to 10 runs it again.
        watch->seen = now;
        watch->changing = true;
        forms::runHandler(handler);
        watch->changing = false;
    });
}

bool monthClosed(const QString& factid, const QDateTime& date) {
    if (!date.isValid())
        return false;
    // A date of 2024-03-15 is looked up as month 202403. One closed row is enough, and several
    // give the same answer.
    return core::dm->dbcon
               .scalar(QString::fromUtf16(kClosedMonthSql),
                       {{QStringLiteral("factid"), factid.trimmed()},
                        {QStringLiteral("yymm"), date.toString(QStringLiteral("yyyyMM"))}})
               .toInt() > 0;
}

// "202403" becomes 20240301 and so 1 March 2024. Text such as "202413" or an empty value does not
// parse and gives an invalid date, which monthClosed takes as not closed.
QDateTime monthDate(const QVariant& yymm) {
    return QDateTime(
        QDate::fromString(yymm.toString().trimmed() + QStringLiteral("01"), QStringLiteral("yyyyMMdd")),
        QTime(0, 0));
}

void refreshSilos(const QStringList& silos) {
    QStringList done;
    for (const QString& stkid : silos) {
        // The names A, empty, B, A run the procedure for A and then for B. Names are compared as
        // they come, so the caller trims them.
        if (stkid.isEmpty() || done.contains(stkid))
            continue;
        done << stkid;
        db::StoredProc proc(dmod().dbcon, QStringLiteral("MM_StockRefresh"));
        proc.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 20, db::ParamDir::Input, stkid);
        // An error is not caught here: it reaches the caller, whose transaction must then not be
        // committed.
        proc.execute();
    }
}

// The spec is held by reference, so it must live as long as the screen; a temporary would leave
// spec_ dangling.
TfrmMMStockDoc::TfrmMMStockDoc(QWidget* parent, const StockDocSpec& spec)
    : forms::TfrmBaseGrid(parent), spec_(spec) {}

void TfrmMMStockDoc::setLines(db::Dataset& lines, bool followHeader) {
    lines_ = &lines;
    linesFollow_ = followHeader;
}

// Without a plant field the value passed is ignored and the login plant counts.
QString TfrmMMStockDoc::plantOf(const QVariant& value) const {
    return spec_.factField ? value.toString() : dmod().FactID;
}

bool TfrmMMStockDoc::refusedByClosedMonth() {
    const QString factField = spec_.factField ? QString::fromUtf16(spec_.factField) : QString();
    const QString dateField = QString::fromUtf16(spec_.dateField);
    // The stored date is tested first, so a document of closed March cannot escape by being moved
    // to April. A new row has no stored values and is judged by its edit buffer below.
    bool closed = monthClosed(plantOf(spec_.factField ? stored_.value(factField) : QVariant()),
                              postingDate(stored_.value(dateField)));
    // This catches the other direction: an open April document edited into closed March. The
    // lookup is skipped when the stored month was already found closed.
    if (qryMain.editing())
        closed = closed || monthClosed(plantOf(spec_.factField ? qryMain.value(factField) : QVariant()),
                                       postingDate(qryMain.value(dateField)));
    if (closed)
        ui::warning(QString::fromUtf16(kMonthClosed));
    return closed;
}

// A row in edit counts as stored, since its earlier version is in the database; a row being
// inserted does not.
bool TfrmMMStockDoc::storedDocument() {
    return qryMain.active() && !qryMain.isEmpty() && qryMain.state() != db::Dataset::State::Insert;
}

void TfrmMMStockDoc::spdSaveClick() {
    if (lines_ && linesFollow_ && lines_->editing())
        lines_->post();
    if (qryMain.editing() && refusedByClosedMonth())
        return;
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmMMStockDoc::spdCancelClick() {
    if (lines_ && linesFollow_ && lines_->editing())
        lines_->cancel();
    forms::TfrmBaseGrid::spdCancelClick();
}

// The base delete asks and removes the header; its lines and their silos follow in the same
// transaction, or nothing is deleted.
void TfrmMMStockDoc::spdDeleteClick() {
    if (!storedDocument()) {
        // With no stored document at the cursor there are no lines or silos to follow, so the base
        // handles the click alone.
        forms::TfrmBaseGrid::spdDeleteClick();
        return;
    }
    if (refusedByClosedMonth())
        return;
    // The key is read before the delete, while the cursor is still on the row, and from the stored
    // cell, so that a key changed in the edit buffer does not pick other lines.
    const db::Params key{
        {QStringLiteral("key"),
         qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QString::fromUtf16(spec_.key)))
             .toString()
             .trimmed()}};
    try {
        // Opened before the base call, so the header's delete falls inside it. Leaving the block
        // without commit gives the delete up.
        db::Transaction t(dmod().dbcon);
        forms::TfrmBaseGrid::spdDeleteClick();
        // The base click returns no result, so the database is asked whether the header is still
        // there.
        if (dmod().dbcon.scalar(QString::fromUtf16(spec_.storedCountSql), key).toInt() != 0)
            return;  // not deleted: the user said no
        // The silos are collected before the lines are deleted, because afterwards the lines could
        // no longer name them. The refresh comes after that delete, so the stock is worked out
        // without those lines.
        QStringList silos;
        if (spec_.silosSql)
            for (const db::Row& row : dmod().dbcon.select(QString::fromUtf16(spec_.silosSql), key).rows)
                silos << row[0].toString().trimmed();
        dmod().dbcon.exec(QString::fromUtf16(spec_.deleteLinesSql), key);
        refreshSilos(silos);
        t.commit();
    } catch (const db::DbError& e) {
        // The transaction object is already destroyed when the handler runs, so the refresh in
        // deleteFailed reads the list after the rollback.
        deleteFailed(e);
        return;
    }
    if (lines_)
        lines_->refresh();
}

void TfrmMMStockDoc::addDocument(const QDateTime& day,
                                 std::initializer_list<std::pair<const char*, QVariant>> values) {
    forms::TfrmBaseGrid::spdAddClick();
    // The base add may not have opened a new row; setting values then would touch another
    // document.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    for (const auto& [field, value] : values) qryMain.setValue(QString::fromLatin1(field), value);
    // The window title is passed to the numbering, so changing a screen's title changes what its
    // numbers are drawn under. The plant is the login plant, even where the spec names a plant
    // field.
    qryMain.setValue(QString::fromUtf16(spec_.key),
                     dmod().NewBillNo(windowTitle().trimmed(), dmod().FactID, day));
}

MonthDocument TfrmMMStockDoc::addMonthDocument(const MonthDocSpec& spec, db::Dataset& lines) {
    MonthDocument made;
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    made.month = new ui::DateEdit(pnlQry);
    made.month->setObjectName(QStringLiteral("dtpMonth"));
    made.month->setDisplayFormat(QStringLiteral("yyyyMM"));
    query->insertWidget(0, new QLabel(QString::fromUtf16(spec.monthCaption), pnlQry));
    query->insertWidget(1, made.month);
    // Kept for openMonth, which reads the chosen month from here.
    month_ = made.month;

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    const auto text = [](const char16_t* s) { return QString::fromUtf16(s); };
    made.key = block.add<ui::DbEdit>(0, 0, text(spec.keyCaption), text(spec.key));
    made.yymm = block.add<ui::DbEdit>(0, 1, text(spec.monthFieldCaption), text(spec.monthField));
    made.date = block.add<ui::DbDateEdit>(1, 0, text(spec.dateCaption), text(spec.dateField));
    made.date->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    made.kind = block.add<ui::DbComboBox>(1, 1, text(spec.kindCaption), text(spec.kindField));
    made.kind->addItems({text(spec.routine), text(spec.interim)});
    made.empid = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("制单人"), QStringLiteral("empid"));
    made.memo = block.add<ui::DbEdit>(3, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    // Number and month stay read-only even while the header is being edited.
    for (ui::DbEdit* shown : {made.key, made.yymm}) shown->keepReadOnly = true;
    panel->addWidget(editors);

    made.run = new QPushButton(text(spec.run), pnlMain);
    made.run->setObjectName(QStringLiteral("btn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(made.run);
    buttons->addStretch(1);
    panel->addLayout(buttons);

    made.navigator = new ui::DbNavigator(pnlMain);
    made.navigator->setObjectName(text(spec.navigator));
    made.navigator->setVisibleButtons(ui::DbNavigator::Edit | ui::DbNavigator::Post |
                                      ui::DbNavigator::Cancel);
    made.navigator->setDataset(&lines);
    panel->addWidget(made.navigator);
    auto* grid = new ui::Grid(pnlMain);
    made.grid = grid->view();
    made.grid->setObjectName(text(spec.grid));
    made.grid->setDataset(&lines);
    made.grid->setAutoEdit(true);
    made.grid->setFooterVisible(true);
    panel->addWidget(grid, 1);

    lines.setConnection(&dmod().dbcon);
    lines.setSQL(text(spec.linesSql));
    // Ties the lines to the header row through the key field, which has the same name on both
    // sides.
    lines.setMaster(&qryMain, {{text(spec.key), text(spec.key)}});
    const QString refusal = text(spec.saveFirst);
    // The navigator shows no insert or delete button, but the grid edits the same dataset, so the
    // refusal sits on the dataset itself. The text is copied into the handlers because they
    // outlive this call.
    lines.beforeInsert.add([refusal](db::Dataset&) { throw db::RefusedError(refusal); });
    lines.beforeDelete.add([refusal](db::Dataset&) { throw db::RefusedError(refusal); });
    return made;
}

bool TfrmMMStockDoc::openMonth(const char16_t* listSql, db::Dataset& lines) {
    if (month_->isEmpty())
        return false;
    dmod().OpenBizQuery(QString::fromUtf16(listSql), qryMain,
                        {{QStringLiteral("yymm"), month_->value().toString(QStringLiteral("yyyyMM"))}});
    if (!qryMain.active())
        return false;
    // The lines are opened once; on later queries they are already open and hang on the header
    // through the link set in addMonthDocument.
    if (!lines.active())
        lines.open();
    return true;
}

// The rollback took the delete back: the list shows the stored rows again and the user why.
void TfrmMMStockDoc::deleteFailed(const db::DbError& e) {
    qryMain.refresh();
    ui::warning(QStringLiteral("产生异常:") + e.message());
}

// The user is asked last, after the checks that could refuse anyway. The caller must gather silos
// beforehand, because the row is gone by the time they are refreshed.
void TfrmMMStockDoc::deleteRow(const QStringList& silos, const std::function<void()>& extra) {
    if (!dmod().CheckFactProp(windowTitle()))
        return;
    if (!storedDocument())
        return;
    if (refusedByClosedMonth())
        return;
    if (ui::question(QStringLiteral("您是否真的要删除该项？"), ui::mbOK | ui::mbCancel,
                     QStringLiteral("提示！")) != ui::mbOK)
        return;
    try {
        db::Transaction t(dmod().dbcon);
        // The row goes first, then extra, then the silo refresh, which thus sees the result of
        // both. A DbError from a later step undoes the earlier ones.
        qryMain.remove();
        if (extra)
            extra();
        refreshSilos(silos);
        t.commit();
    } catch (const db::DbError& e) {
        deleteFailed(e);
        return;
    }
    SetBrowseButtons();
}

// An unknown field, no current row and a new row each give a null value, not an error.
QVariant StoredRow::value(const QString& field) const {
    const int column = dataset_.fieldIndex(field);
    if (column < 0 || dataset_.recNo() < 0 || dataset_.state() == db::Dataset::State::Insert)
        return {};
    return dataset_.storedCell(dataset_.recNo(), column);
}

// A zero is not blank, since its text is "0".
bool blank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

double money(double amount) {
    // The product of two decimals read as doubles lies a hair beside its true value (35.5 × 18.6
    // is 660.2999…); the nudge puts it back before rounding.
    const double cents = amount * 100.0;
    // 1.005 × 100 is 100.49999999999999 as a double and would round to 1.00; with the nudge it
    // gives 1.01. The nudge follows the sign, so -1.005 gives -1.01.
    return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

}  // namespace torva::materials
