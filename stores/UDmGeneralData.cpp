/*
 * Edits rows of one shared code table, filtered by the list name in CodeType. The constructor
 * creates an editor for each field and records it with its label in fields_, through which
 * descendants rename or hide what their list does not need. CodeType ties the rest together: the
 * query filters by it and a new row is stamped with it, so the row is found again in the same
 * list.
 */
#include "stores/UDmGeneralData.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QLabel>

namespace torva::stores {

namespace {

constexpr char16_t kListSql[] = uR"(select * from pub_BaseData where ctype = :ctype order by idnum)";
// With 41 as the highest number in the table the next is 42; in an empty table coalesce makes it
// 1.
constexpr char16_t kNextIdnumSql[] = uR"(select coalesce(max(idnum), 0) + 1 as idno from pub_BaseData)";

const char16_t kDefaultCodeType[] = u"请购类型设置";

}  // namespace

TfrmDmGeneralData::TfrmDmGeneralData(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmDmGeneralData"));
    setWindowTitle(QStringLiteral("通用数据类型设定"));
    gdtv->addColumn(QStringLiteral("代码"), QStringLiteral("code"), 100);
    gdtv->addColumn(QStringLiteral("代码名称"), QStringLiteral("codename"), 160);

    auto* form = new QFormLayout(pnlMain);
    QStringList names{QStringLiteral("code"), QStringLiteral("codename")};
    for (int i = 1; i <= 10; ++i) names << QStringLiteral("prop%1").arg(i);
    names << QStringLiteral("idnum") << QStringLiteral("ctype");
    // The field name serves as the first label text, as part of the object name and as the key in
    // fields_, so a descendant must use the exact column name.
    for (const QString& name : names) {
        const bool required = name == QLatin1String("code") || name == QLatin1String("codename");
        auto* editor =
            ui::addDbEditor<ui::DbEdit>(form, name, QStringLiteral("edt") + name, &dsMain, name, required);
        auto* label = qobject_cast<QLabel*>(form->labelForField(editor));
        fields_.insert(name, {label, editor});
    }
    // The number and the list name are the program's, never typed.
    for (const char* name : {"idnum", "ctype"})
        static_cast<ui::DbEdit*>(fieldEditor(QLatin1String(name)))->keepReadOnly = true;
}

void TfrmDmGeneralData::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    // Only a starting value: a descendant sets its own list after calling this method.
    CodeType = QString::fromUtf16(kDefaultCodeType);
}

// An unknown field name yields a null pointer, which setFieldLabel and hideField test before use.
QLabel* TfrmDmGeneralData::fieldLabel(const QString& field) const {
    return fields_.value(field).first;
}

QWidget* TfrmDmGeneralData::fieldEditor(const QString& field) const {
    return fields_.value(field).second;
}

void TfrmDmGeneralData::setFieldLabel(const QString& field, const QString& text) {
    if (QLabel* label = fieldLabel(field))
        label->setText(text);
}

// Hides the label along with the editor, as hiding the editor alone would leave its text on the
// panel.
void TfrmDmGeneralData::hideField(const QString& field) {
    const auto [label, editor] = fields_.value(field);
    if (label)
        label->hide();
    if (editor)
        editor->hide();
}

// Counts up to prop10: 4 hides prop4 to prop10, 1 hides them all, and 11 hides none.
void TfrmDmGeneralData::hidePropsFrom(int from) {
    for (int i = from; i <= 10; ++i) hideField(QStringLiteral("prop%1").arg(i));
}

void TfrmDmGeneralData::spdQueryClick() {
    if (CodeType.isEmpty())
        CodeType = QString::fromUtf16(kDefaultCodeType);
    dm().OpenBizQuery(QString::fromUtf16(kListSql), qryMain, {{QStringLiteral("ctype"), CodeType}});
    // If the query did not open there are no rows to set the widths and buttons for.
    if (!qryMain.active())
        return;
    dm().ReadColWidths(*gdtv, windowTitle());
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

void TfrmDmGeneralData::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base add may end without a new row, so the list name is written only in the Insert
    // state. The user cannot type it, because the ctype editor is read-only.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("ctype"), CodeType);
}

void TfrmDmGeneralData::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    // Numbered at post and not at add, so an abandoned row uses up no number. An edited row keeps
    // the one it has.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("idnum"), dm().dbcon.scalar(QString::fromUtf16(kNextIdnumSql)));
}

}  // namespace torva::stores
