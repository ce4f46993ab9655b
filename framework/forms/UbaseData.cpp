/*
 * Fills a grid from a SELECT given by the caller and copies the chosen row into the caller's
 * dataset. The lookup fields must be set after construction and before the first show, because
 * that show runs FormShow, which opens the statement. The first fill and later searches go through
 * openHelp, which reloads qryHelp and then the grid columns. A search builds its statement from
 * LookupSQL with NarrowSQL, which finds the clause words with a small scanner. OK and a double
 * click share btnOkClick. registerDialogBases gives the data module a maker that builds such a
 * dialog and copies the lookup settings into it.
 */
#include "framework/forms/UbaseData.h"

#include "framework/core/Udm.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/forms/Ubase.h"
#include "framework/forms/UbaseTree.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/gridview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

// Set without the colon that the SQL text carries. It shares one parameter set with LookupParams,
// so a LookupSQL must not use this name for a parameter of its own.
const QString kSearchParam = QStringLiteral("lookup_search");

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// Digits and "$" continue a word but cannot start one, so the "b" in "1b" begins no word.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Covers the half-open range [at, end) of the statement; lower lets keywords match in any case.
struct Word {
    qsizetype at;
    qsizetype end;
    QString lower;
};

// The words of a statement outside brackets, quotes and comments.
std::vector<Word> topLevelWords(const QString& sql) {
    std::vector<Word> words;
    // Only words at depth 0 are kept, so the "where" of a subselect in brackets is never taken for
    // the clause of the outer statement.
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote is an escaped one and is stepped over in twos: in 'it''s' the scan
            // ends at the last quote, not in the middle. An unclosed quote runs to the end of the
            // text and ends the scan.
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == c && !(j + 1 < n && sql[j + 1] == c))) j += sql[j] == c ? 2 : 1;
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (isWordStart(c) && (i == 0 || !isWordChar(sql[i - 1]))) {
            // Takes the whole word at once, so "from_date" gives one word and never matches
            // "from".
            qsizetype j = i;
            while (j < n && isWordChar(sql[j])) ++j;
            if (depth == 0)
                words.push_back({i, j, sql.mid(i, j - i).toLower()});
            i = j;
        } else {
            ++i;
        }
    }
    return words;
}

QString rightTrimmed(QStringView text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace()) --n;
    return text.left(n).toString();
}

}  // namespace

// Cuts the statement into head, condition and tail and puts it together again. With the condition
// "b like :s", "select a from t where x=1 or y=2 order by a" becomes "select a from t where (x=1
// or y=2) and b like :s order by a". Without a WHERE, "select a from t;" becomes "select a from t
// where 1=1 and b like :s;".
QString TfrmbaseData::NarrowSQL(const QString& sql, const QStringList& conditions) {
    if (conditions.isEmpty())
        return sql;
    static const QStringList kClauseEnds = {QStringLiteral("group"),  QStringLiteral("having"),
                                            QStringLiteral("order"),  QStringLiteral("limit"),
                                            QStringLiteral("offset"), QStringLiteral("fetch"),
                                            QStringLiteral("union"),  QStringLiteral("intersect"),
                                            QStringLiteral("except"), QStringLiteral("window")};
    const std::vector<Word> words = topLevelWords(sql);
    const Word* where = nullptr;
    const Word* from = nullptr;
    for (const Word& w : words) {
        if (!from && w.lower == QLatin1String("from"))
            from = &w;
        if (w.lower == QLatin1String("where")) {
            where = &w;
            break;
        }
    }
    // Searching starts behind WHERE, or else behind FROM, so a column called "limit" in the select
    // list does not count as the end of the clause.
    const qsizetype start = where ? where->end : from ? from->end : 0;
    // The clause ends at the next top-level clause, or before a closing ";".
    qsizetype end = sql.size();
    while (end > start && (sql[end - 1].isSpace() || sql[end - 1] == QLatin1Char(';'))) --end;
    for (const Word& w : words)
        if (w.at >= start && kClauseEnds.contains(w.lower)) {
            end = w.at;
            break;
        }
    const QString joined = conditions.join(QStringLiteral(" and "));
    // Starts at the clause that ended the search, or at the closing ";", which is put back without
    // a space before it.
    const QString tail = sql.mid(end).trimmed();
    QString out;
    if (where)
        out = sql.left(where->end) + QStringLiteral(" (") +
              QStringView(sql).mid(start, end - start).trimmed() + QStringLiteral(") and ") + joined;
    else
        out = rightTrimmed(QStringView(sql).left(end)) + QStringLiteral(" where 1=1 and ") + joined;
    if (!tail.isEmpty())
        out += (tail.startsWith(QLatin1Char(';')) ? QString() : QStringLiteral(" ")) + tail;
    return out;
}

TfrmbaseData::TfrmbaseData(QWidget* parent) : QDialog(parent), qryHelp(this) {
    setObjectName(QStringLiteral("frmbaseData"));
    setWindowTitle(QStringLiteral("选择"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    pnltop = new QWidget(this);
    pnltop->setObjectName(QStringLiteral("pnltop"));
    auto* top = new QHBoxLayout(pnltop);
    top->setContentsMargins(0, 0, 0, 0);
    LblTitle = new QLabel(pnltop);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    top->addWidget(LblTitle);
    edtField = new QLineEdit(pnltop);
    edtField->setObjectName(QStringLiteral("edtField"));
    top->addWidget(edtField, 1);
    btn1 = new QPushButton(QStringLiteral("查询(&C)"), pnltop);
    btn1->setObjectName(QStringLiteral("btn1"));
    // Leaves btnOk as the button that Enter presses, even while the search button has the focus.
    btn1->setAutoDefault(false);
    top->addWidget(btn1);
    layout->addWidget(pnltop);

    qryHelp.setReadOnly(true);
    dtvmain = new ui::GridTableView(this);
    dtvmain->setObjectName(QStringLiteral("dtvmain"));
    dtvmain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dtvmain->setSelectionMode(QAbstractItemView::SingleSelection);
    dtvmain->verticalHeader()->setFixedWidth(18);
    dtvmain->setDataset(&qryHelp);
    layout->addWidget(dtvmain, 1);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    bottom->addWidget(btnOk);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnCancel);
    layout->addWidget(pnlBottom);

    // The lambdas call the virtual handlers, so a derived dialog changes what a button does by
    // overriding the handler, without connecting again. Cancel goes straight to reject and writes
    // nothing.
    connect(btn1, &QPushButton::clicked, this, [this] { runHandler([this] { btn1Click(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this] { runHandler([this] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dtvmain, &QAbstractItemView::doubleClicked, this,
            [this] { runHandler([this] { dtvmainDblClick(); }); });
}

TfrmbaseData::~TfrmbaseData() = default;

void TfrmbaseData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again; the flag keeps FormShow to the
    // first, so a later show keeps the rows and the search as they were.
    if (shown_)
        return;
    shown_ = true;
    runHandler([this] { FormShow(); });
}

void TfrmbaseData::FormShow() {
    if (LookupSQL.isEmpty())
        return;
    // Without a search column there is no condition to build, so hiding the panel also keeps
    // btn1Click out of reach.
    if (SearchField.isEmpty())
        pnltop->hide();
    else
        LblTitle->setText(TitleText);
    openHelp(LookupSQL, LookupParams);
}

void TfrmbaseData::openHelp(const QString& sql, const db::Params& params) {
    qryHelp.setConnection(&core::dm->dbcon);
    qryHelp.close();
    qryHelp.setSQL(sql);
    // Replaces the whole set, so the search value of an earlier search does not linger when the
    // full list is opened again.
    qryHelp.params() = params;
    try {
        qryHelp.open();
    } catch (const db::DbError&) {
        qryHelp.close();
    }
    if (qryHelp.active())
        rebuildColumns();
}

void TfrmbaseData::rebuildColumns() {
    const QStringList fields = TfrmBase::SplitText(SourceFields, QLatin1Char(';'));
    const QStringList captions = TfrmBase::SplitText(ColumnCaptions, QLatin1Char(';'));
    dtvmain->clearColumns();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A blank entry is skipped but still counts in i, so the captions after it stay paired
        // with their fields. A field beyond the last caption gets an empty one.
        if (fields[i].trimmed().isEmpty())
            continue;
        dtvmain->addColumn(i < captions.size() ? captions[i] : QString(), fields[i].trimmed(), 80);
    }
}

void TfrmbaseData::btn1Click() {
    const QString text = edtField->text().trimmed();
    if (text.isEmpty()) {
        openHelp(LookupSQL, LookupParams);
        return;
    }
    // Works on a copy and on the unchanged LookupSQL, so each search replaces the one before
    // instead of narrowing it further. The text "ab" is bound as "%ab%" and matches anywhere in
    // the column; "%" and "_" typed by the user act as LIKE wildcards.
    db::Params params = LookupParams;
    params.set(kSearchParam, QString(QLatin1Char('%') + text + QLatin1Char('%')));
    openHelp(NarrowSQL(LookupSQL, {SearchField + QStringLiteral(" like :") + kSearchParam}), params);
}

// The comparison is case-sensitive, and the result is null when the caller has not set the dataset
// for the mode; btnOkClick checks for that.
db::Dataset* TfrmbaseData::target() const {
    return TranMode == QLatin1String("dts") ? dtsTran : qryTran;
}

QStringList TfrmbaseData::targetList() const {
    return TargetFields.isEmpty() ? QStringList() : TfrmBase::SplitText(TargetFields, QLatin1Char(';'));
}

void TfrmbaseData::btnOkClick() {
    // Declared first so that it is destroyed last: every way out, the early return included,
    // accepts the dialog. An accepted result therefore does not prove that a row was written.
    const CloseWithOk closing{this};
    const QStringList targets = targetList();
    // Columns are taken by their position in the SELECT, not in the grid. With targets "id", ""
    // and "name", column 0 goes to id, column 1 is passed over and column 2 goes to name.
    db::Dataset* into = target();
    if (targets.isEmpty() || !into || !qryHelp.active() || qryHelp.isEmpty())
        return;
    // More target fields than columns: the extra ones get nothing.
    for (qsizetype i = 0; i < targets.size() && i < qryHelp.fieldCount(); ++i)
        if (!targets[i].trimmed().isEmpty())
            into->fieldByName(targets[i].trimmed()).setValue(qryHelp.field(int(i)).value());
}

void TfrmbaseData::dtvmainDblClick() {
    btnOkClick();
}

void registerDialogBases() {
    FormRegistry& registry = FormRegistry::instance();
    registry.add({QStringLiteral("TfrmBaseTree"), QStringLiteral("树形模板基类"), FormStyle::Child,
                  [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBaseTree>(parent); }});
    registry.add({QStringLiteral("TfrmBaseSDI"), QString(), FormStyle::Normal,
                  [](QWidget* parent) -> QWidget* { return new TfrmBaseSDI(parent); }});
    // The maker runs at each lookup and reads the data module's settings then, so they must be set
    // before the lookup is opened. The dialog keeps only a pointer to target, which must outlive
    // it.
    core::Tdm::setLookupDialogMaker([](core::Tdm& d, db::Dataset& target, bool multi) {
        std::unique_ptr<TfrmbaseData> dialog;
        if (multi) {
            dialog = std::make_unique<TfrmBaseMultiSelect>(QApplication::activeWindow());
            dialog->dtsTran = &target;
        } else {
            dialog = std::make_unique<TfrmbaseData>();
            dialog->qryTran = &target;
        }
        // Copied before the dialog is returned, since FormShow reads these fields at the first
        // show.
        dialog->LookupSQL = d.LookupSQL;
        dialog->LookupParams = d.LookupParams;
        dialog->TargetFields = d.LookupTargetFields;
        dialog->SourceFields = d.LookupSourceFields;
        dialog->ColumnCaptions = d.LookupCaptions;
        dialog->SearchField = d.LookupSearchField;
        dialog->TitleText = d.LookupTitle;
        return std::unique_ptr<QDialog>(std::move(dialog));
    });
}

}  // namespace torva::forms
