#pragma once
// Query and parameter controls generated from parameter definitions: the rows of S_Tree_Qry
// that query panels and configured reports are built from. A definition names the control and
// the column it filters (paraID), its label, hint, data type ("数字" number, "文本" text),
// control type ("文本框" edit box, "可选框" drop-down list, "日期" date editor), default kind
// ("无默认值", "固定默认值" with the items in defaultvalue separated by ",", "初始SQL" with the
// items from itemSQL on the business database) and the item statement.
#include "framework/db/types.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace torva::forms {

struct TParamDef {
    QString paraID, paraName, hints, dataType, ctlType, defaultType, defaultValue, itemSQL;
    // A definition from a row of S_Tree_Qry (columns by name; missing ones stay empty).
    static TParamDef fromRow(const db::ResultSet& rows, const db::Row& row);
};

// Creates the control of the i-th definition (from 0) on parent, with its red label 90 pixels to
// its left: two columns 250 pixels apart, rows 25 pixels apart, from (100, 2). The control is
// named after paraID, shows hints as its hint and carries the property "Tag": 1 for a number,
// 2 for a text, 0 otherwise. An edit box starts empty, a date editor at the current date and
// time; a list with "初始SQL" starts with an empty item, and a failing item statement leaves
// only that item. Another control type creates nothing and gives nullptr.
QWidget* CreateParamControl(const TParamDef& def, QWidget* parent, int index);

// The value of a generated control as entered: the text of an edit box or list (trimmed), the
// date-time of a date editor; invalid when the control is empty or of another kind.
QVariant ParamControlValue(const QWidget* control);

// The condition a generated control adds to a query on the column named like it, with its value
// bound as param: Tag 1 with a text: column = the number; an edit box with Tag 2: column LIKE
// '%text%'; a list with Tag 2 and a text: column = the text; a date editor with a date: column =
// that day. Empty when the control adds nothing.
struct ParamCondition {
    QString sql;
    QVariant value;
    bool isEmpty() const { return sql.isEmpty(); }
};
ParamCondition ParamControlCondition(const QWidget* control, const QString& param);

}  // namespace torva::forms
