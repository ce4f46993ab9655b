// The data module's services: queries on both databases, drop-down fillers, document numbers,
// new-row defaults, saved column widths, the generic audit, checks, the organisational-level
// guard, and the spreadsheet export of a grid.
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/report/dictionary.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "framework/ui/xlsxexport.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace torva::core {

using db::ParamDir;
using db::ParamType;

namespace {

const char16_t kException[] = u"产生异常:";

// NewBillNo needs a row here to give a number at all; a non-blank fldate makes that number subject
// to the closed-period check.
constexpr char16_t kMaxNoSql[] = uR"(select fldate from SYS_MaxNo where frmCaption = :key)";
// Runs on the system connection, not on dbcon.
constexpr char16_t kNodeDefaultsSql[] = uR"(select * from S_Tree_frmPara where tree_id = :node)";
// The column order is a contract with MaterialUnit, which uses its purpose argument as the index
// into this row.
constexpr char16_t kMaterialUnitsSql[] =
    uR"(select mUnitId, qgUnitId, cgUnitId, jhUnitId, kcUnitId, ckUnitId from Dm_Material where matid = :matid)";

// The static is created on first use, so a maker can be registered during static initialisation of
// another source file, whatever the order.
Tdm::LookupDialogMaker& lookupMaker() {
    static Tdm::LookupDialogMaker maker;
    return maker;
}

// Holds the bound views of a query still while it is reopened.
struct ControlsHeld {
    db::Dataset& d;
    explicit ControlsHeld(db::Dataset& dataset) : d(dataset) { d.disableControls(); }
    // Runs on every way out of the scope, exceptions included, so the disable and enable calls
    // stay paired.
    ~ControlsHeld() { d.enableControls(); }
};

}  // namespace

// The user sees only the message; the fuller details go to the log through dbconInfoMessage when
// dbcon raised the error.
void Tdm::showException(const db::DbError& error) {
    ui::warning(QString::fromUtf16(kException) + error.message());
}

// The dataset is closed before its SQL changes, and the whole parameter set is replaced, so none
// of an earlier query's values remain. After an error the dataset is closed and the method returns
// normally; callers that need rows have to check active(). The bound views stay held until the
// warning has been dismissed.
void Tdm::openQuery(db::Connection& connection, const QString& sql, db::Dataset& query,
                    const db::Params& params) {
    query.setConnection(&connection);
    query.close();
    query.setSQL(sql);
    query.params() = params;
    ControlsHeld held(query);
    try {
        query.open();
    } catch (const db::DbError& e) {
        query.close();
        showException(e);
    }
}

void Tdm::OpenBizQuery(const QString& sql, db::Dataset& query, const db::Params& params) {
    openQuery(dbcon, sql, query, params);
}

void Tdm::OpenSysQuery(const QString& sql, db::Dataset& query, const db::Params& params) {
    // The system connection is opened on demand with the stored link values. If that fails the
    // query is left exactly as it was, whereas a failing query in openQuery leaves it closed.
    if (!conSys.isOpen()) {
        try {
            conSys.open(linkSettings());
        } catch (const db::DbError& e) {
            showException(e);
            return;
        }
    }
    openQuery(conSys, sql, query, params);
}

// Returns nothing, so a caller whose next step depends on success does not learn of a failure.
void Tdm::ExecBizSQL(const QString& sql, const db::Params& params) {
    try {
        dbcon.exec(sql, params);
    } catch (const db::DbError& e) {
        showException(e);
    }
}

// The result lets a caller stop its following steps, the error having been shown already.
bool Tdm::RunShowingErrors(db::StoredProc& proc) {
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        showException(e);
        return false;
    }
    return true;
}

// The control's tooltip holds the name of the field to show. If the result has no such field the
// text becomes empty; if the query fails the control keeps its text. Only line edits and labels
// are filled. This uses the shared tempqry and closes it at the end, so a caller cannot keep its
// own result there across this call.
void Tdm::ShowFieldByHint(const QString& sql, QWidget* control, const db::Params& params) {
    OpenBizQuery(sql, tempqry, params);
    if (tempqry.active() && control) {
        const db::Field f = tempqry.findField(control->toolTip());
        const QString text = f.isValid() ? f.asString() : QString();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(text);
    }
    tempqry.close();
}

// Only the first column of each row is used. An empty SQL text leaves the present items alone,
// while a failing query leaves the list empty because it is cleared first.
void Tdm::FillComboItems(const QString& sql, QComboBox* combo, const db::Params& params) {
    if (sql.isEmpty() || !combo)
        return;
    combo->clear();
    try {
        for (const db::Row& r : dbcon.select(sql, params).rows)
            combo->addItem(r.empty() ? QString() : r[0].toString());
    } catch (const db::DbError& e) {
        showException(e);
    }
}

void Tdm::FillCxDBComboItems(const QString& sql, QComboBox* combo, const db::Params& params) {
    FillComboItems(sql, combo, params);
}

// Follows the rules of FillComboItems, but fills the list stored in the grid column instead of a
// widget.
void Tdm::FillColumnComboItems(const QString& sql, ui::GridColumn& column, const db::Params& params) {
    if (sql.isEmpty())
        return;
    column.comboItems.clear();
    try {
        for (const db::Row& r : dbcon.select(sql, params).rows)
            column.comboItems << (r.empty() ? QString() : r[0].toString());
    } catch (const db::DbError& e) {
        showException(e);
    }
}

// An empty result means no number was given: the key has no row in SYS_MaxNo, the period is
// closed, or the database failed. The first case is silent, the other two show a message. Callers
// have to allow for it.
QString Tdm::NewBillNo(const QString& key, const QString& factId, const QDateTime& date) {
    try {
        const db::ResultSet rule =
            dbcon.select(QString::fromUtf16(kMaxNoSql), {{QStringLiteral("key"), key}});
        if (rule.rows.empty())
            return {};
        // Only the login period is guarded: a date in another, closed period still gets a number.
        const bool dated = !rule.rows.front().front().toString().trimmed().isEmpty();
        // Both ends belong to the period, so a date equal to PeriodBegin or PeriodEnd is refused.
        // When fldate is blank the check is skipped and a number is given even in a closed period.
        if (dated && PeriodClosed && PeriodBegin <= date && date <= PeriodEnd) {
            ui::warning(QStringLiteral("该月资料已经关帐，不能增加该月资料！"));
            return {};
        }
        db::StoredProc proc(dbcon, QStringLiteral("CreateMaxNo"));
        proc.addParam(QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input, key);
        proc.addParam(QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input, date);
        proc.addParam(QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input, factId);
        proc.addParam(QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output);
        proc.open();
        // The number is taken from the output parameter, which has a value only after open() has
        // run the procedure.
        return proc.value(QStringLiteral("@newmaxno")).toString();
    } catch (const db::DbError& e) {
        showException(e);
        return {};
    }
}

// Each row names a field, a type and a value as text. A DbError on one field is shown and the next
// row follows. A value that does not fit its type throws std::invalid_argument instead: rows
// already applied stay in the dataset, later ones are not reached, and the caller has to catch it.
void Tdm::ApplyNodeDefaults(const QString& nodeId, db::Dataset& dataset) {
    db::ResultSet rows;
    try {
        rows =
            conSys.select(QString::fromUtf16(kNodeDefaultsSql), {{QStringLiteral("node"), nodeId.trimmed()}});
    } catch (const db::DbError& e) {
        showException(e);
        return;
    }
    const int typeCol = rows.indexOf(QStringLiteral("paDataType"));
    const int valueCol = rows.indexOf(QStringLiteral("paValue"));
    const int fieldCol = rows.indexOf(QStringLiteral("paID"));
    for (const db::Row& r : rows.rows) {
        const QString type = r[size_t(typeCol)].toString().trimmed();
        const QString value = r[size_t(valueCol)].toString().trimmed();
        const QString name = r[size_t(fieldCol)].toString().trimmed();
        // A blank value means no default, so the field keeps what it holds.
        if (value.isEmpty())
            continue;
        bool ok = true;
        QVariant v;
        if (type == QStringLiteral("文本")) {
            v = value;
        } else if (type == QStringLiteral("整数")) {
            v = value.toInt(&ok);
        } else if (type == QStringLiteral("浮点")) {
            v = value.toDouble(&ok);
        } else if (type == QStringLiteral("日期")) {
            // The value is a number of days from now: 0 is today, -1 yesterday and 7 a week ahead,
            // each with the current time of day.
            v = QDateTime::currentDateTime().addDays(value.toInt(&ok));
        } else if (type == QStringLiteral("布尔")) {
            // Case does not matter, so "TRUE" is accepted; any word other than these four, such as
            // "yes", clears ok and leads to the throw below.
            const QString b = value.toLower();
            ok = b == QLatin1String("1") || b == QLatin1String("0") || b == QLatin1String("true") ||
                 b == QLatin1String("false");
            v = b == QLatin1String("1") || b == QLatin1String("true");
        } else {
            // A type that is not one of the five skips the row without a message.
            continue;
        }
        if (!ok)
            throw std::invalid_argument(QStringLiteral("'%1' 不是有效的%2").arg(value, type).toStdString());
        try {
            const db::Field field = dataset.fieldByName(name);
            // Text flags hold '1' and '0'.
            if (v.typeId() == QMetaType::Bool && field.type() == db::FieldType::String)
                v = v.toBool() ? "1" : "0";
            field.setValue(v);
        } catch (const db::DbError& e) {
            showException(e);
        }
    }
}

// A DbError leaves this method; whether it is swallowed depends on the public wrapper that called
// it.
void Tdm::readColWidths(ui::GridTableView& view, const QString& key) {
    db::StoredProc proc(dbcon, QStringLiteral("Sys_ReadColWidth"));
    proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input, UserID);
    proc.addParam(QStringLiteral("@frmName"), ParamType::Text, 50, ParamDir::Input, key);
    proc.open();
    const db::ResultSet saved = proc.takeResult();
    view.setAutoWidth(false);
    // Saved rows are the user's layout, which the grid keeps instead of fitting its contents; with
    // none, a grid whose rows loaded before its widths were read (a document's list and lines, a
    // report's result) widens again from these widths, so reading no layout does not cut them.
    if (saved.rows.empty()) {
        for (int i = 0; i < view.columnCount(); ++i) view.setColumnWidthOf(i, 60);
        view.setSavedLayout(false);
        return;
    }
    view.setSavedLayout(true);
    const int nameCol = saved.indexOf(QStringLiteral("colName"));
    const int widthCol = saved.indexOf(QStringLiteral("colWidth"));
    // Rows are matched by caption, so a column whose caption has changed keeps its present width,
    // and saved captions no longer in the grid are passed over.
    for (const db::Row& r : saved.rows) {
        const QString caption = r[size_t(nameCol)].toString();
        for (int i = 0; i < view.columnCount(); ++i) {
            if (view.column(i).caption == caption) {
                view.setColumnWidthOf(i, r[size_t(widthCol)].toInt());
                break;
            }
        }
    }
}

// Makes one procedure call per column. An error stops the loop, so the columns after it are not
// sent.
void Tdm::saveColWidths(ui::GridTableView& view, const QString& key, bool fieldIsCaption) {
    db::StoredProc proc(dbcon, QStringLiteral("Sys_RecColWidth"));
    for (int i = 0; i < view.columnCount(); ++i) {
        const ui::GridColumn& c = view.column(i);
        // The same proc object serves all columns; without this the parameters would pile up from
        // one column to the next.
        proc.clearParams();
        proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input, UserID);
        proc.addParam(QStringLiteral("@frmName"), ParamType::Text, 50, ParamDir::Input, key);
        proc.addParam(QStringLiteral("@colName"), ParamType::Text, 50, ParamDir::Input, c.caption);
        proc.addParam(QStringLiteral("@colField"), ParamType::Text, 50, ParamDir::Input,
                      fieldIsCaption ? c.caption : c.fieldName);
        proc.addParam(QStringLiteral("@colDataType"), ParamType::Text, 50, ParamDir::Input,
                      view.valueTypeName(i));
        // The width travels as text and is turned back into a number by toInt in readColWidths.
        proc.addParam(QStringLiteral("@colWidth"), ParamType::Text, 20, ParamDir::Input,
                      QString::number(view.columnWidthOf(i)));
        proc.execute();
    }
}

// Plain views keep their widths silently when the saved widths cannot be read or written.
void Tdm::ReadColWidths(ui::GridTableView& view, const QString& key) {
    try {
        readColWidths(view, key);
    } catch (const db::DbError&) {
    }
}

void Tdm::SaveColWidths(ui::GridTableView& view, const QString& key) {
    try {
        saveColWidths(view, key, false);
    } catch (const db::DbError&) {
    }
}

void Tdm::SaveColWidthsByCaption(ui::GridTableView& view, const QString& key) {
    try {
        // With true the caption is also sent as @colField, in place of the field name.
        saveColWidths(view, key, true);
    } catch (const db::DbError&) {
    }
}

// There is no catch here, unlike in ReadColWidths, so a DbError reaches the calling screen.
void Tdm::ReadBandedColWidths(ui::GridBandedTableView& view, const QString& key) {
    readColWidths(view, key);
}

// Errors pass through to the caller here too, and the field name is stored beside the caption.
void Tdm::SaveBandedColWidths(ui::GridBandedTableView& view, const QString& key) {
    saveColWidths(view, key, false);
}

// An empty logical name is refused before the database is touched. True means only that the
// procedure ran without an error.
bool Tdm::AuditBill(const QString& logicalName, const QString& billNo, const QString& type) {
    if (logicalName.isEmpty()) {
        ui::warning(QStringLiteral("未设置逻辑名称！"));
        return false;
    }
    try {
        db::StoredProc proc(dbcon, QStringLiteral("AuditBill"));
        proc.addParam(QStringLiteral("@frmname"), ParamType::Text, 50, ParamDir::Input, logicalName);
        proc.addParam(QStringLiteral("@BillNo"), ParamType::Text, 20, ParamDir::Input, billNo);
        proc.addParam(QStringLiteral("@Type"), ParamType::Text, 20, ParamDir::Input, type);
        proc.execute();
        return true;
    } catch (const db::DbError& e) {
        showException(e);
        return false;
    }
}

// Names cannot be bound, so table and field go into the SQL text and must be valid identifiers;
// the value is bound. Field qgdh in Dm_QingGouZd gives "select qgdh from Dm_QingGouZd where qgdh =
// :value limit 1". After a database error the answer is false, the same as for a value not found.
bool Tdm::ValueExists(const QString& table, const QString& field, const QVariant& value) {
    try {
        return !dbcon
                    .select(QStringLiteral("select %1 from %2 where %1 = :value limit 1").arg(field, table),
                            {{QStringLiteral("value"), value}})
                    .rows.empty();
    } catch (const db::DbError& e) {
        showException(e);
        return false;
    }
}

// FactProp chooses the flag column: 1 reads azxt, 2 reads azxs and any other value reads azxc. The
// function is allowed when an S_Tree row with this caption holds '1' in that column. A database
// error also counts as a refusal, with the error shown in place of the level message.
bool Tdm::CheckFactProp(const QString& caption) {
    const char* flag = FactProp == 1 ? "azxt" : FactProp == 2 ? "azxs" : "azxc";
    try {
        const db::ResultSet rs =
            dbcon.select(QStringLiteral("select nodeid from VuzSys.S_Tree where text = :caption and %1 = '1'")
                             .arg(QLatin1String(flag)),
                         {{QStringLiteral("caption"), caption}});
        if (!rs.rows.empty())
            return true;
    } catch (const db::DbError& e) {
        showException(e);
        return false;
    }
    // Has to split FactProp the same way as the flag above, or the message would name another
    // level than the one tested.
    const QString level = FactProp == 1   ? QStringLiteral(" 是集团版本！该功能不能执行！")
                          : FactProp == 2 ? QStringLiteral(" 是子公司版本！该功能不能执行！")
                                          : QStringLiteral(" 是分厂版本！该功能不能执行！");
    ui::warning(QStringLiteral("厂别：") + FactID + QLatin1Char(' ') + FactName + level);
    return false;
}

// Splits at the first run of three spaces: "01   Main" gives "01" for the code and "Main" for the
// name. With four spaces the name keeps one in front. Without the separator either request returns
// an empty string.
QString Tdm::SplitCodeName(const QString& text, bool wantCode) {
    const qsizetype at = text.indexOf(QLatin1String("   "));
    if (at < 0)
        return {};
    return wantCode ? text.left(at) : text.mid(at + 3);
}

// Purpose 2 reads cgUnitId and falls back to mUnitId when that is empty; 0 or 6 gives mUnitId
// directly. An unknown material and a database error both return an empty string, but only the
// error shows a message.
QString Tdm::MaterialUnit(const QString& matId, int purpose) {
    try {
        const db::ResultSet rs =
            dbcon.select(QString::fromUtf16(kMaterialUnitsSql), {{QStringLiteral("matid"), matId}});
        if (rs.rows.empty())
            return {};
        const db::Row& r = rs.rows.front();
        const QString base = r[0].toString();
        // This range also keeps the index below inside the six selected columns.
        if (purpose < 1 || purpose > 5)
            return base;
        const QString unit = r[size_t(purpose)].toString();
        return unit.isEmpty() ? base : unit;
    } catch (const db::DbError& e) {
        showException(e);
        return {};
    }
}

// The dataset is added first, then one entry per grid column. For dataset Main and field qgdh the
// entry's name is Main."qgdh", and the column caption goes with it.
void Tdm::AddReportColumns(const QString& datasetName, report::Dictionary& dictionary,
                           const ui::GridTableView& view) {
    dictionary.add(datasetName, datasetName);
    for (int i = 0; i < view.columnCount(); ++i)
        dictionary.add(datasetName + QStringLiteral(".\"") + view.column(i).fieldName + QLatin1Char('"'),
                       view.column(i).caption);
}

void Tdm::ExportGrid(ui::GridTableView& grid) {
    // The catch takes std::exception because errors other than DbError can arise while exporting;
    // their text is shown without the usual prefix.
    try {
        QFileDialog dialog(grid.window(), QString(), QString(), QStringLiteral("Excel文件 (*.XLSX *.xlsx)"));
        dialog.setObjectName(QStringLiteral("dlgExport"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Uses Qt's own file dialog instead of the platform's.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        QString path = dialog.selectedFiles().front();
        // Qt adds the default suffix only to a name without a dot. A typed "plan.v2" arrives
        // unchanged and becomes "plan.v2.xlsx" here, while "plan.XLSX" is left as it is.
        if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        ui::exportGridToXlsx(grid, path);
        if (ui::question(QStringLiteral("数据已经成功导出！是否打开此文件？")) == ui::mbYes)
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

// One maker serves the whole program, and a later registration replaces the earlier one. Until one
// is set, both lookup methods return without doing anything.
void Tdm::setLookupDialogMaker(LookupDialogMaker maker) {
    lookupMaker() = std::move(maker);
}

// Does nothing unless the target is already being edited, so the caller has to put it into edit or
// insert mode first.
void Tdm::runLookup(db::Dataset& target, bool multi) {
    if (!target.editing() || !lookupMaker())
        return;
    {
        // The inner block destroys the dialog before the strings below are cleared, so the dialog
        // can read them during its whole life. The maker may return null; nothing is shown then,
        // but the strings are still cleared.
        std::unique_ptr<QDialog> dialog = lookupMaker()(*this, target, multi);
        if (dialog)
            ui::runModal(*dialog);
    }
    // Keeps captions and field lists of this lookup from carrying over into the next. LookupSQL
    // and LookupParams are not reset here.
    LookupTargetFields.clear();
    LookupSourceFields.clear();
    LookupCaptions.clear();
    LookupSearchField.clear();
    LookupTitle.clear();
}

void Tdm::ShowLookup(db::Dataset& query) {
    runLookup(query, false);
}

// Differs from ShowLookup only in the flag handed to the maker, which decides what kind of dialog
// to build.
void Tdm::ShowMultiLookup(db::Dataset& dataset) {
    runLookup(dataset, true);
}

}  // namespace torva::core
