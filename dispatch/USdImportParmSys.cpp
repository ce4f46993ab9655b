/*
 * Extends the catalogue grid into a maintenance screen where rows are added, deleted and edited.
 * The constructor runs after the base one and builds on its button row, grid and layout: it adds
 * navigator buttons, more columns and an edit panel bound through dsMain, so grid and panel work
 * on the same qryMain. A post, whether from the navigator or from the base OK button, first goes
 * through qryMainBeforePost, which refuses a bad row by throwing.
 */
#include "dispatch/USdImportParmSys.h"

#include "framework/core/Udm.h"
#include "framework/db/exchangesql.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"

#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// Shared by the grid column and the panel's combo, so that both show a stored tranOPT alike: 2
// reads 按日期转入 in either place.
const std::vector<std::pair<QVariant, QString>> kModes = {
    {1, QStringLiteral("批量转入")}, {2, QStringLiteral("按日期转入")}, {3, QStringLiteral("按厂别转入")}};

QToolButton* navigatorButton(QHBoxLayout* row, QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    row->addWidget(button);
    return button;
}

}  // namespace

TfrmSdImportParmSys::TfrmSdImportParmSys(QWidget* parent) : TfrmSdImportParm(parent) {
    setObjectName(QStringLiteral("frmSdImportParmSys"));
    setWindowTitle(QStringLiteral("系统传输设置"));
    resize(1000, 680);
    btnEdit->hide();

    nbInsert = navigatorButton(buttonRow, pnlClient, QStringLiteral("nbInsert"), QStringLiteral("增加"));
    nbDelete = navigatorButton(buttonRow, pnlClient, QStringLiteral("nbDelete"), QStringLiteral("删除"));
    nbEdit = navigatorButton(buttonRow, pnlClient, QStringLiteral("nbEdit"), QStringLiteral("修改"));
    nbPost = navigatorButton(buttonRow, pnlClient, QStringLiteral("nbPost"), QStringLiteral("保存"));
    nbCancel = navigatorButton(buttonRow, pnlClient, QStringLiteral("nbCancel"), QStringLiteral("取消"));
    nbRefresh = navigatorButton(buttonRow, pnlClient, QStringLiteral("nbRefresh"), QStringLiteral("刷新"));
    buttonRow->addStretch();
    const std::pair<QToolButton*, std::function<void()>> actions[] = {
        {nbInsert, [this] { qryMain.append(); }},
        {nbDelete,
         [this] {
             if (qryMain.isEmpty() || ui::question(QStringLiteral("确定要删除当前记录吗？")) != ui::mbYes)
                 return;
             qryMain.remove();
         }},
        {nbEdit, [this] { btnEditClick(); }},
        {nbPost, [this] { qryMain.post(); }},
        {nbCancel, [this] { qryMain.cancel(); }},
        {nbRefresh, [this] { qryMain.refresh(); }}};
    // The action is copied into the slot because the actions array ends with the constructor. The
    // click tests that qryMain is open, since the rows are loaded only at the first show and that
    // may have failed.
    for (const auto& [button, action] : actions)
        connect(button, &QToolButton::clicked, this, [this, action] {
            forms::runHandler([&] {
                if (qryMain.active())
                    action();
            });
        });

    for (const auto& [caption, field] : {std::pair{u"数据表名称", u"tabName"},
                                         {u"转入方式", u"tranOPT"},
                                         {u"主键", u"PkName"},
                                         {u"转入SQL", u"TSQL"},
                                         {u"转出文件名称", u"FName"}}) {
        ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 120);
        // field is a plain pointer, so it is compared through a string view to match the text and
        // not the address.
        if (field == std::u16string_view(u"tranOPT")) {
            c.editor = ui::EditorKind::LookupCombo;
            c.lookupItems = kModes;
        }
    }
    // Runs after all columns are added, so it also locks the flag columns of the base screen.
    // applyColumns is called again because the base's call came before the new columns existed.
    for (int i = 0; i < gdtv->columnCount(); ++i) gdtv->column(i).readOnly = true;  // edited in the panel
    gdtv->applyColumns();

    auto* panel = new QWidget(pnlClient);
    panel->setObjectName(QStringLiteral("pnlEdit"));
    auto* grid = new QGridLayout(panel);
    ui::EditorGrid editors(grid, dsMain, 3, QStringLiteral("edt"));
    editors.add<ui::DbEdit>(0, 0, QStringLiteral("数据表名称："), QStringLiteral("tabName"), true);
    editors.add<ui::DbEdit>(0, 1, QStringLiteral("资料名称："), QStringLiteral("tabCnName"), true);
    editors.add<ui::DbLookupCombo>(0, 2, QStringLiteral("转入方式："), QStringLiteral("tranOPT"))
        ->setItems(kModes);
    editors.add<ui::DbEdit>(1, 0, QStringLiteral("主键："), QStringLiteral("PkName"));
    editors.add<ui::DbEdit>(1, 1, QStringLiteral("转出文件名称："), QStringLiteral("FName"));
    editors.add<ui::DbMemo>(2, 0, QStringLiteral("转入SQL："), QStringLiteral("TSQL"), false, 3);
    editors.add<ui::DbMemo>(3, 0, QStringLiteral("删除SQL："), QStringLiteral("DSQL"), false, 3);
    int pair = 0;
    for (const auto& [text, field] : flagFields()) {
        // Three check boxes go to a row: flag 4 (sindata, counted from 0) lands in row 4 + 4 / 3 =
        // 5 at place 4 % 3 = 1. The six flags fill rows 4 and 5; a seventh would fall into row 6,
        // which holds the hint labels.
        editors.addCheck(4 + pair / 3, pair % 3, text, field);
        ++pair;
    }
    grid->addWidget(new QLabel(QStringLiteral("厂别变量格式： =:#factid#"), panel), 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("开始日期： =:#btdate#"), panel), 6, 3);
    grid->addWidget(new QLabel(QStringLiteral("截止日期：=:#etdate#"), panel), 6, 5);
    editors.stretchEditorColumns();
    clientLayout->addWidget(panel);

    qryMain.beforePost.add([this](db::Dataset&) { qryMainBeforePost(); });
    // A new row starts with the six flags at 0 and mode 1, so no level has a permission until
    // someone ticks it.
    qryMain.onNewRecord.add([](db::Dataset& d) {
        for (const auto& flag : flagFields()) d.setValue(flag.second, QStringLiteral("0"));
        d.setValue(QStringLiteral("tranOPT"), 1);
    });
}

// Both names are tested after trimming, so one made of spaces counts as empty. Only tabName is
// written back trimmed; tabCnName is kept as typed.
void TfrmSdImportParmSys::qryMainBeforePost() {
    const QString table = qryMain.value(QStringLiteral("tabName")).toString().trimmed();
    if (table.isEmpty() || qryMain.value(QStringLiteral("tabCnName")).toString().trimmed().isEmpty())
        throw db::RefusedError(QStringLiteral("红色部分为必输项，不能为空"));
    qryMain.setValue(QStringLiteral("tabName"), table);
    const db::ExchangeSource source{table, qryMain.value(QStringLiteral("PkName")).toString(),
                                    qryMain.value(QStringLiteral("TSQL")).toString(),
                                    qryMain.value(QStringLiteral("DSQL")).toString(),
                                    qryMain.value(QStringLiteral("FName")).toString()};
    // An empty text means the source is accepted; any other text becomes the message of the
    // refusal.
    if (const QString refusal = db::checkExchangeSource(core::dm->dbcon, source); !refusal.isEmpty())
        throw db::RefusedError(refusal);
}

}  // namespace torva::dispatch
