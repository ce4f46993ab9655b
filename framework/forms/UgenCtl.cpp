/*
 * Turns parameter definitions into edit boxes, lists and date editors, and reads them back as
 * plain values or as SQL conditions. CreateParamControl stores what the later steps need on the
 * widget itself: the column as its object name and the data type as a property.
 * ParamControlCondition therefore works from the widget alone, without the definition.
 */
#include "framework/forms/UgenCtl.h"

#include "framework/core/Udm.h"
#include "framework/ui/dateedit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace torva::forms {

namespace {

// Property name shared by CreateParamControl, which writes it, and ParamControlCondition, which
// reads it; a widget without it counts as 0.
const char kTag[] = "Tag";

int tagOf(const TParamDef& def) {
    const QString type = def.dataType.trimmed();
    return type == QStringLiteral("数字") ? 1 : type == QStringLiteral("文本") ? 2 : 0;
}

}  // namespace

TParamDef TParamDef::fromRow(const db::ResultSet& rows, const db::Row& row) {
    const auto col = [&](const char* name) {
        const int i = rows.indexOf(QLatin1String(name));
        return i < 0 || size_t(i) >= row.size() ? QString() : row[size_t(i)].toString();
    };
    // The values are assigned by position, so their order must match the declaration of the fields
    // in TParamDef.
    return {col("paraID"),  col("paraName"),    col("hints"),        col("dataType"),
            col("ctlType"), col("defaultType"), col("defaultvalue"), col("itemSQL")};
}

QWidget* CreateParamControl(const TParamDef& def, QWidget* parent, int index) {
    const QString ctlType = def.ctlType.trimmed();
    QWidget* control = nullptr;
    if (ctlType == QStringLiteral("文本框")) {
        control = new QLineEdit(parent);
    } else if (ctlType == QStringLiteral("可选框")) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        const QString defaultType = def.defaultType.trimmed();
        if (defaultType == QStringLiteral("固定默认值")) {
            // The parts are used untrimmed and the first becomes the current item: "A,B" starts at
            // A.
            combo->addItems(def.defaultValue.split(QLatin1Char(',')));
        } else if (defaultType == QStringLiteral("初始SQL") && !def.itemSQL.trimmed().isEmpty()) {
            combo->addItem(QString());
            try {
                for (const db::Row& r : core::dm->dbcon.select(def.itemSQL).rows)
                    combo->addItem(r.empty() ? QString() : r[0].toString());
            } catch (const db::DbError&) {
                // a broken item list leaves just the empty item
            }
        }
        control = combo;
    } else if (ctlType == QStringLiteral("日期")) {
        auto* date = new ui::DateEdit(parent);
        date->setValue(QDateTime::currentDateTime());
        control = date;
    }
    if (!control)
        return nullptr;
    // Two columns; a seventh and further control continue the same grid downwards.
    const int left = 100 + 250 * (index % 2);
    const int top = 2 + 25 * (index / 2);
    control->setObjectName(def.paraID.trimmed());
    control->setToolTip(def.hints);
    control->setProperty(kTag, tagOf(def));
    control->resize(145, control->sizeHint().height());
    control->move(left, top);
    // Children added to a parent that is already visible stay hidden until they are shown.
    control->show();
    auto* label = new QLabel(def.paraName + QStringLiteral("    "), parent);
    label->setStyleSheet(QStringLiteral("color: red; background: transparent"));
    label->adjustSize();
    label->move(left - 90, top + 3);
    label->show();
    return control;
}

QVariant ParamControlValue(const QWidget* control) {
    if (const auto* date = qobject_cast<const ui::DateEdit*>(control))
        return date->isEmpty() ? QVariant() : QVariant(date->value());
    QString text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        text = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(control))
        text = combo->currentText();
    text = text.trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

ParamCondition ParamControlCondition(const QWidget* control, const QString& param) {
    if (!control)
        return {};
    const QString column = control->objectName();
    const int tag = control->property(kTag).toInt();
    // The column name becomes part of the statement text, so paraID must be a valid column name;
    // the entry itself travels separately as the bound value.
    const QString equals = column + QStringLiteral(" = :") + param;
    if (const auto* date = qobject_cast<const ui::DateEdit*>(control)) {
        if (date->isEmpty())
            return {};
        // The time is cut to midnight because the editor may carry one: 14:35 on a day is compared
        // as 00:00 of that day.
        return {equals, QDateTime(date->date(), QTime(0, 0))};
    }
    const auto* edit = qobject_cast<const QLineEdit*>(control);
    const auto* combo = qobject_cast<const QComboBox*>(control);
    if (!edit && !combo)
        return {};
    const QString text = edit ? edit->text() : combo->currentText();
    if (tag == 1 && !text.isEmpty()) {
        // "12.5" is bound as the number 12.5; an entry that does not parse is bound as the text
        // typed, not dropped.
        bool number = false;
        const double value = text.trimmed().toDouble(&number);
        return {equals, number ? QVariant(value) : QVariant(text)};
    }
    // "ab" is bound as %ab%. An empty box still adds a condition, with the value %%.
    if (tag == 2 && edit)
        return {column + QStringLiteral(" like :") + param,
                QString(QLatin1Char('%') + text + QLatin1Char('%'))};
    if (tag == 2 && combo && !text.isEmpty())
        return {equals, text};
    // What remains adds no condition: Tag 0, and an empty entry except in a Tag 2 edit box.
    return {};
}

}  // namespace torva::forms
