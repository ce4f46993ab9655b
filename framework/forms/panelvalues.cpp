/*
 * Reads the controls of a generated query panel and turns their values into stored procedure
 * parameters or statement bindings. Both routes start from generatedControls, and the control's
 * object name decides which parameter or placeholder it feeds.
 */
#include "framework/forms/panelvalues.h"

#include "framework/core/Udm.h"
#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"
#include "framework/ui/dateedit.h"

#include <QComboBox>
#include <QLineEdit>

namespace torva::forms {

QList<QWidget*> generatedControls(const QWidget* pnlQry) {
    QList<QWidget*> out;
    // Looks at direct children only; a widget nested deeper, or without a true "generated"
    // property, is passed over.
    for (QObject* child : pnlQry->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->property("generated").toBool())
            out << w;
    return out;
}

void addPanelParams(const QWidget* pnlQry, db::StoredProc& proc) {
    for (QWidget* w : generatedControls(pnlQry)) {
        // A combo box named BillType becomes @BillType. A control of none of the three kinds below
        // adds no parameter.
        const QString name = QLatin1Char('@') + w->objectName();
        if (auto* date = qobject_cast<ui::DateEdit*>(w))
            proc.addParam(name, db::ParamType::Date, 20, db::ParamDir::Input, date->value());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            proc.addParam(name, db::ParamType::Text, 50, db::ParamDir::Input, combo->currentText().trimmed());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            proc.addParam(name, db::ParamType::Text, 50, db::ParamDir::Input, edit->text().trimmed());
    }
}

db::Params panelStatementParams(const QWidget* pnlQry, const QString& sql, bool panelValues,
                                const QVariant& dpk) {
    // Only the placeholder names are taken from the translation; the statement itself is not
    // changed for the caller.
    const db::TranslatedSql parsed =
        db::translateSql(sql, {db::Engine::PostgreSQL, QStringLiteral("s"), QStringLiteral("b")});
    const QList<QWidget*> controls = generatedControls(pnlQry);
    db::Params params;
    for (const QString& name : parsed.placeholders) {
        QVariant value;
        bool filled = false;
        if (panelValues)
            for (QWidget* w : controls) {
                if (w->objectName().compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                // A match counts as filled even when its text is empty, so a control named compid
                // holding nothing binds empty text, not the login company. The first match wins.
                filled = true;
                if (auto* date = qobject_cast<ui::DateEdit*>(w))
                    value = date->value();
                else if (auto* combo = qobject_cast<QComboBox*>(w))
                    value = combo->currentText().trimmed();
                else if (auto* edit = qobject_cast<QLineEdit*>(w))
                    value = edit->text().trimmed();
                break;
            }
        // Reached when no control matched or panelValues is false. An unknown name leaves value as
        // a null QVariant, which is still set below.
        if (!filled) {
            if (name.compare(QLatin1String("dpk"), Qt::CaseInsensitive) == 0)
                value = dpk;
            else if (name.compare(QLatin1String("compid"), Qt::CaseInsensitive) == 0)
                value = core::dm->CompID;
            else if (name.compare(QLatin1String("factid"), Qt::CaseInsensitive) == 0)
                value = core::dm->FactID;
        }
        params.set(name, value);
    }
    return params;
}

}  // namespace torva::forms
