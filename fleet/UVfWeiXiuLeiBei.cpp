/*
 * Keeps a tree of categories whose codes carry their place in the tree, two digits a level. The
 * constructor hands the depth limit and the field names to the base tree form and binds two
 * editors to the current record. The code is not typed: when a new record is saved,
 * qryMainBeforePost draws it from the codes stored under the parent, or refuses the save by
 * throwing.
 */
#include "fleet/UVfWeiXiuLeiBei.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QDateTime>
#include <QFormLayout>

namespace torva::fleet {

namespace {

constexpr char16_t kUsedCodesSql[] =
    uR"(select lbdm from vf_wxlb where compid = :compid and coalesce(pid, '') = :pid and length(lbdm) = :len)";

constexpr char16_t kTooDeep[] = u"维修类别最多只能设3级！";
constexpr char16_t kHasChildren[] = u"该类别下有子类别，不能删除！";

constexpr int kLevels = 3;
constexpr forms::ClassTreeRules kRules{kLevels, kTooDeep, kHasChildren};
constexpr int kDigits = 2;

}  // namespace

TfrmVfWeiXiuLeiBei::TfrmVfWeiXiuLeiBei(QWidget* parent) : forms::TfrmBaseClassTree(parent, kRules) {
    setObjectName(QStringLiteral("frmVfWeiXiuLeiBei"));
    setWindowTitle(QStringLiteral("维修类别设置"));
    SetTreeFields(QStringLiteral("lbdm"), QStringLiteral("pid"), QStringLiteral("lbmc"));
    tvLeft->setDisplayCaption(QStringLiteral("类别名称"));
    tvLeft->addColumn(QStringLiteral("类别代码"), QStringLiteral("lbdm"), 90);

    auto* form = new QFormLayout(pnlMain);
    edtlbdm = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("类别代码："), QStringLiteral("edtlbdm"),
                                          &dsMain, QStringLiteral("lbdm"));
    edtlbdm->keepReadOnly = true;
    edtlbmc = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("类别名称："), QStringLiteral("edtlbmc"),
                                          &dsMain, QStringLiteral("lbmc"));
}

// The code is drawn when the category is first saved: its parent's code and the next two digits
// after the highest one used under that parent.
void TfrmVfWeiXiuLeiBei::qryMainBeforePost() {
    forms::TfrmBaseClassTree::qryMainBeforePost();
    // Only a new record gets a code; a later edit keeps the one its sub-categories are built on.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QString parent = qryMain.value(QStringLiteral("pid")).toString().trimmed();
    // The limit is 2 * 3 - 2 + 1 = 5 characters: parents of 0, 2 or 4 digits pass, while one such
    // as 010101 would need a fourth level.
    if (parent.size() >= kDigits * kLevels - kDigits + 1)
        throw db::RefusedError(QString::fromUtf16(kTooDeep));
    const db::ResultSet used = dm().dbcon.select(QString::fromUtf16(kUsedCodesSql),
                                                 {{QStringLiteral("compid"), dm().CompID},
                                                  {QStringLiteral("pid"), parent},
                                                  {QStringLiteral("len"), int(parent.size()) + kDigits}});
    int highest = 0;
    // Only the part after the parent's code counts. Under 01 with 0101 and 0103 the highest is 3,
    // so the new code is 0104 and the gap at 02 stays unused.
    for (const db::Row& row : used.rows)
        highest = qMax(highest, row[0].toString().mid(parent.size()).toInt());
    if (highest >= 99)
        throw db::RefusedError(QStringLiteral("该类别下的代码已用完！"));
    qryMain.setValue(
        QStringLiteral("lbdm"),
        QString(parent + QString::number(highest + 1).rightJustified(kDigits, QLatin1Char('0'))));
    // A top-level category is stored with a null parent, which the query above reads as an empty
    // string.
    if (parent.isEmpty())
        qryMain.setValue(QStringLiteral("pid"), QVariant());
    qryMain.setValue(QStringLiteral("compid"), dm().CompID);
    qryMain.setValue(QStringLiteral("updid"), dm().UserID);
    qryMain.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

}  // namespace torva::fleet
