/*
 * Shows and edits the rows that tie a plant and a mixer material name to a raw material code. The
 * constructor binds the grid columns and the three editors to the base form's dataset. FormShow
 * then loads the plants and the materials into two datasets and gives each to its combo and to the
 * grid.
 */
#include "materials/UMMBanJiSPC.h"

#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "materials/materialspub.h"

#include <QVBoxLayout>

namespace torva::materials {

TfrmMMBanJiSPC::TfrmMMBanJiSPC(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryFactory(this), qryMaterial(this) {
    setObjectName(QStringLiteral("frmMMBanJiSPC"));
    setWindowTitle(QStringLiteral("拌机规格设置"));
    gdtv->addColumns({{u"厂别", u"factid", 100}, {u"拌机规格", u"fpzgg", 140}, {u"原材编码", u"matid", 140}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain, 1);
    // The plant and the mixer's name are the row's key.
    dblcbFactid = block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别"), QStringLiteral("factid"), true);
    dbedtFpzgg = block.add<ui::DbEdit>(1, 0, QStringLiteral("拌机规格"), QStringLiteral("fpzgg"), true);
    dblcbMatid = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("原材编码"), QStringLiteral("matid"));
    dblcbFactid->keyField = true;
    dbedtFpzgg->keyField = true;
    panel->addWidget(editors);
    panel->addStretch(1);
}

// The combos stand ready from the constructor, so the lists can be loaded on show, after the
// base's own work. There is no check for a list already open: both are loaded on each show.
void TfrmMMBanJiSPC::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    lib::LoadGenQuery(qryMaterial, QStringLiteral("原材资料"));
    ui::showLookupItems(qryMaterial, dblcbMatid, gdtv, QStringLiteral("matid"));
}

}  // namespace torva::materials
