/*
 * Keeps a tree of material classes, edited in a form whose tree and record handling come from the
 * base class. The constructor hands the base its depth rules and field names and binds the editors
 * to the current row. Before a row is posted, the form numbers it if new, works out its depth from
 * the loaded rows and refuses it when it lies too deep.
 */
#include "stores/UDMmatClass.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>
#include <QHash>

namespace torva::stores {

namespace {

// In an empty table max(id) is null, so coalesce makes the first id 0 + 1 = 1.
constexpr char16_t kNextIdSql[] = uR"(select coalesce(max(id), 0) + 1 as idno from DM_MatClass)";

constexpr char16_t kTooDeep[] = u"物料类别层级最多只能设3级！";
constexpr char16_t kHasChildren[] = u"存在子节点，不能删除！";

constexpr int kLevels = 3;
constexpr forms::ClassTreeRules kRules{kLevels, kTooDeep, kHasChildren};

}  // namespace

TfrmDMmatClass::TfrmDMmatClass(QWidget* parent) : forms::TfrmBaseClassTree(parent, kRules) {
    setObjectName(QStringLiteral("frmDMmatClass"));
    setWindowTitle(QStringLiteral("物料类别设置"));
    SetTreeFields(QStringLiteral("id"), QStringLiteral("pid"), QStringLiteral("clsNO"));
    tvLeft->setDisplayCaption(QStringLiteral("类别编号"));
    tvLeft->addColumn(QStringLiteral("类别名称"), QStringLiteral("clsName"), 140);

    auto* form = new QFormLayout(pnlMain);
    edtclsNO = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("类别编号："), QStringLiteral("edtclsNO"),
                                           &dsMain, QStringLiteral("clsNO"));
    edtclsName = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("类别名称："), QStringLiteral("edtclsName"),
                                             &dsMain, QStringLiteral("clsName"));
    chkenable = ui::addDbCheck(form, QStringLiteral("启用否"), QStringLiteral("chkenable"), &dsMain,
                               QStringLiteral("enable"));
}

// Climbs from the current row's pid through the loaded rows, counting the parents found. A null
// pid, or one that matches no row, gives 0; a grandchild gives 2.
int TfrmDMmatClass::currentRowLevel() {
    QHash<QString, QVariant> parentOf;
    const int idColumn = qryMain.fieldIndex(QStringLiteral("id"));
    const int pidColumn = qryMain.fieldIndex(QStringLiteral("pid"));
    for (int r = 0; r < qryMain.recordCount(); ++r)
        parentOf.insert(qryMain.cell(r, idColumn).toString(), qryMain.cell(r, pidColumn));
    int level = 0;
    QVariant parent = qryMain.value(QStringLiteral("pid"));
    // A parent chain that loops back is cut off after the deepest level the tree may hold.
    while (!parent.isNull() && parentOf.contains(parent.toString()) && level <= kLevels) {
        ++level;
        parent = parentOf.value(parent.toString());
    }
    return level;
}

// Levels 0 to 2 pass. A row under a level 2 class gets 3 and the throw leaves before clsLevel is
// written.
void TfrmDMmatClass::qryMainBeforePost() {
    forms::TfrmBaseClassTree::qryMainBeforePost();
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("id"), dm().dbcon.scalar(QString::fromUtf16(kNextIdSql)));
    const int level = currentRowLevel();
    if (level >= kLevels)
        throw db::RefusedError(QString::fromUtf16(kTooDeep));
    qryMain.setValue(QStringLiteral("clsLevel"), level);
}

}  // namespace torva::stores
