/*
 * Runs a family of stores reports through one form, where the window title decides which stored
 * procedure is called and with which flag. The filter is a database row kept per company, user and
 * report title; the editors and picker buttons write into it through qryMain and dsMain. A query
 * posts that row, passes its values to the procedure and rebuilds the grid from whatever fields
 * come back in sp. Signals from the two datasets keep the code names and the material photo in
 * step. FormShow must have set the title and opened the filter before a query can run.
 */
#include "stores/UDmBaseReport.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// The three parameters together identify one saved filter, so each report title has its own filter
// for each user. FormShow supplies the values.
constexpr char16_t kFilterSql[] =
    uR"(select * from Dm_BaseReportDefault where compid = :compid and userid = :userid and rptname = :rptname)";

// Ties a window title to its procedure and the text passed as @flag. A detail report and its
// statistics report share a procedure and differ in the flag: 请购明细表 sends 1 and 请购统计表 sends 2,
// both to rpt_Dm_QingGouMx.
struct Caption {
    const char16_t* caption;
    const char16_t* procedure;
    const char16_t* flag;
};
// The captions are matched exactly against the window title, so a report renamed in the menu must
// be renamed here and in the other caption tests as well.
constexpr Caption kCaptions[] = {
    {u"请购明细表", u"rpt_Dm_QingGouMx", u"1"},        {u"请购统计表", u"rpt_Dm_QingGouMx", u"2"},
    {u"采购明细表", u"rpt_Dm_CaiGouMx", u"1"},         {u"采购统计表", u"rpt_Dm_CaiGouMx", u"2"},
    {u"进货明细表", u"rpt_Dm_JinHuoTongJi", u"1"},     {u"进货统计表", u"rpt_Dm_JinHuoTongJi", u"2"},
    {u"领料明细表", u"rpt_Dm_LinLiaoTongJi", u"1"},    {u"领料统计表", u"rpt_Dm_LinLiaoTongJi", u"2"},
    {u"退货明细表", u"rpt_Dm_TuiLiaoTongJi", u"1"},    {u"退货统计表", u"rpt_Dm_TuiLiaoTongJi", u"2"},
    {u"报废明细表", u"rpt_Dm_BaoFeiTongJi", u"1"},     {u"报废统计表", u"rpt_Dm_BaoFeiTongJi", u"2"},
    {u"进耗存明细表", u"rpt_Dm_MatJHC_TotalMx", u"1"}, {u"调拨明细表", u"rpt_Dm_DiaoBoTongJi", u"1"}};

// The captions whose reports have a supplier to filter on.
constexpr const char16_t* kWithSupplier[] = {u"采购明细表", u"采购统计表", u"进货明细表",
                                             u"进货统计表", u"退货明细表", u"退货统计表"};

// These two are matched against the names that the procedures give their result columns: the first
// finds the material for the photo, the second a column to hide.
const QString kMaterialCode = QStringLiteral("物料编码");
const QString kItem = QStringLiteral("项次");

// The name of a code in an open list: the row whose key column holds it, its name columns
// joined by a blank.
QString nameIn(db::Dataset& list, int key, std::initializer_list<int> names, const QString& code) {
    // An empty code or a list that is not open gives an empty name, so a label goes blank instead
    // of keeping an old name.
    if (code.isEmpty() || !list.active())
        return {};
    for (int r = 0; r < list.recordCount(); ++r) {
        // Just the list's side is trimmed here, so the caller must pass a code that is already
        // trimmed. With duplicate keys the first row wins.
        if (list.cell(r, key).toString().trimmed() != code)
            continue;
        QStringList parts;
        // With name columns 1 and 2 holding "A" and "Steel", the label reads "A Steel".
        for (int n : names) parts << list.cell(r, n).toString().trimmed();
        return parts.join(QLatin1Char(' '));
    }
    return {};
}

// A label for the name of a code, beside the code's editor and button.
QLabel* nameLabel(QToolButton* button, const char* name) {
    // The label joins the layout of the button's own parent, so that parent must already have a
    // layout; the parent also owns the label.
    auto* label = new QLabel(button->parentWidget());
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(90);
    button->parentWidget()->layout()->addWidget(label);
    return label;
}

}  // namespace

// Looks the title up in kCaptions; a title that is not listed yields a default Report.
TfrmDmBaseReport::Report TfrmDmBaseReport::reportOf(const QString& caption) {
    for (const Caption& c : kCaptions)
        if (caption == QString::fromUtf16(c.caption))
            return {QString::fromUtf16(c.procedure), QString::fromUtf16(c.flag)};
    return {};
}

TfrmDmBaseReport::TfrmDmBaseReport(QWidget* parent)
    : forms::TfrmBaseCxRpt(parent),
      qryFactory(this),
      qryWarehouse(this),
      qryClass(this),
      qryDept(this),
      qryVend(this) {
    setObjectName(QStringLiteral("frmDmBaseReport"));
    // The query gets its connection and text here but is opened in FormShow, when the title that
    // selects the row is known.
    qryMain.setConnection(&dmod().dbcon);
    qryMain.setSQL(QString::fromUtf16(kFilterSql));

    pnlFilter = new QWidget(pnlClient);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto* filterRow = new QHBoxLayout(pnlFilter);
    filterRow->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlFilter);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 4);
    BClsID = block.addWithButton<ui::DbEdit>(0, 0, QStringLiteral("物料大类"), QStringLiteral("bclsid"),
                                             false, btnBClsID, QStringLiteral("btnBClsID"));
    MClsID = block.addWithButton<ui::DbEdit>(0, 1, QStringLiteral("物料中类"), QStringLiteral("mclsid"),
                                             false, btnMClsID, QStringLiteral("btnMClsID"));
    SClsID = block.addWithButton<ui::DbEdit>(0, 2, QStringLiteral("物料细类"), QStringLiteral("sclsid"),
                                             false, btnSClsID, QStringLiteral("btnSClsID"));
    matid = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("物料编码"), QStringLiteral("matid"), false,
                                            btnMatid, QStringLiteral("btnMatid"));
    matname = block.add<ui::DbEdit>(1, 1, QStringLiteral("物料名称"), QStringLiteral("matname"));
    factid = block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("厂别代号"), QStringLiteral("factid"));
    WHID = block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("库位编号"), QStringLiteral("WHID"), false,
                                           cxDBButtonEdit1, QStringLiteral("cxDBButtonEdit1"));
    bdate = block.add<ui::DbDateEdit>(2, 1, QStringLiteral("开始日期"), QStringLiteral("bdate"));
    edate = block.add<ui::DbDateEdit>(2, 2, QStringLiteral("截止日期"), QStringLiteral("edate"));
    deptid = block.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("部门代号"), QStringLiteral("deptid"),
                                             false, cxDBButtonEdit2, QStringLiteral("cxDBButtonEdit2"));
    vendid = block.addWithButton<ui::DbEdit>(3, 1, QStringLiteral("供应商编码   "), QStringLiteral("vendid"),
                                             false, cxDBButtonEdit3, QStringLiteral("cxDBButtonEdit3"));
    // Class ids can't be typed. They come from the pickers, which lets the button handlers clear
    // the lower classes whenever a higher one changes.
    for (ui::DbEdit* e : {BClsID, MClsID, SClsID}) e->setReadOnly(true);
    lblBCls = nameLabel(btnBClsID, "lblBCls");
    lblMCls = nameLabel(btnMClsID, "lblMCls");
    lblSCls = nameLabel(btnSClsID, "lblSCls");
    lblWhName = nameLabel(cxDBButtonEdit1, "lblWhName");
    lblDeptName = nameLabel(cxDBButtonEdit2, "lblDeptName");
    lblVendName = nameLabel(cxDBButtonEdit3, "lblVendName");
    // Both captions are kept because FormShow rewords the department's and shows or hides the
    // supplier's to suit the report.
    lblTitleDept = ui::labelOf(deptid);
    lblVend = ui::labelOf(vendid);
    block.stretchEditorColumns();
    filterRow->addWidget(editors, 1);
    matPhoto = new lib::MaterialPhoto(pnlFilter);
    matPhoto->setFixedSize(160, 120);
    filterRow->addWidget(matPhoto, 0, Qt::AlignTop);
    // The filter sits above the configured report's grid.
    static_cast<QVBoxLayout*>(pnlClient->layout())->insertWidget(0, pnlFilter);

    // Any change in the filter row looks the names up again, whether it was typed, picked or
    // cleared.
    connect(&dsMain, &ui::DataSource::changed, this, [this] { showNames(); });
    // Moving to another row and resetting the whole result are separate signals, and both can
    // change the material to show.
    connect(&sp, &db::Dataset::currentChanged, this, [this] { showPhoto(); });
    connect(&sp, &db::Dataset::reset, this, [this] { showPhoto(); });
    connect(matPhoto, &lib::MaterialPhoto::doubleClicked, this,
            [this] { forms::runHandler([this] { matPhotoDblClick(); }); });
    // Pairs each button with its member function so that one loop can connect them all through
    // runHandler.
    const std::pair<QToolButton*, void (TfrmDmBaseReport::*)()> buttons[] = {
        {btnBClsID, &TfrmDmBaseReport::BClsIDPropertiesButtonClick},
        {btnMClsID, &TfrmDmBaseReport::MClsIDPropertiesButtonClick},
        {btnSClsID, &TfrmDmBaseReport::SClsIDPropertiesButtonClick},
        {btnMatid, &TfrmDmBaseReport::matidPropertiesButtonClick},
        {cxDBButtonEdit1, &TfrmDmBaseReport::cxDBButtonEdit1PropertiesButtonClick},
        {cxDBButtonEdit2, &TfrmDmBaseReport::cxDBButtonEdit2PropertiesButtonClick},
        {cxDBButtonEdit3, &TfrmDmBaseReport::cxDBButtonEdit3PropertiesButtonClick}};
    // The array is gone once the constructor returns, so each lambda keeps its own copy of the
    // member pointer in h. The inner lambda may capture by reference because it is handed over
    // while that copy still exists.
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

void TfrmDmBaseReport::FormCreate() {
    forms::TfrmBaseCxRpt::FormCreate();
    // A report adds and changes nothing; its filter is cleared with the clear button.
    for (QToolButton* b : {spdAdd, spdAddSub, spdEdit, spdDelete, spdRefresh, spdSave, spdCancel, spdAudit,
                           spdAntiAudit, spdSMS, btnList})
        b->hide();
    spdClear->show();
    spdClear->setEnabled(true);
}

// Sets the title first, since the filter row, the layout and later the query all depend on it.
// Then it opens or creates the filter row, loads the code lists and adapts the captions to the
// report.
void TfrmDmBaseReport::FormShow() {
    forms::TfrmBase::EnterAsTab();
    setWindowTitle(NodeText);
    forms::HandOver& ctx = forms::handOver();
    // Both callbacks are tested before use because either may be unset, and the panel is left
    // alone if it is already hidden.
    if (ctx.menuPanelVisible && ctx.menuPanelVisible() && ctx.setMenuPanelVisible)
        ctx.setMenuPanelVisible(false);
    const QString caption = windowTitle();

    dmod().OpenBizQuery(QString::fromUtf16(kFilterSql), qryMain,
                        {{QStringLiteral("compid"), dmod().CompID},
                         {QStringLiteral("userid"), dmod().UserID},
                         {QStringLiteral("rptname"), caption}});
    // If the filter could not be opened, no row is made; editable() and the query then turn away
    // later clicks.
    if (qryMain.active()) {
        if (qryMain.isEmpty()) {
            // The first use of a report by a user starts a new row with its three key values. It
            // stays unposted until a query or the clear button saves it.
            qryMain.append();
            qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
            qryMain.setValue(QStringLiteral("userid"), dmod().UserID);
            qryMain.setValue(QStringLiteral("rptname"), caption);
            setInitialValues();
        } else {
            // An existing row goes straight into edit state, so the editors and pickers can change
            // it at once.
            qryMain.edit();
        }
        dsMain.setAutoEdit(true);
    }

    // The lists must be loaded before showNames below, which finds its names in them. They also
    // serve later changes without another trip to the database.
    lib::LoadFactories(qryFactory);
    lib::LoadWarehouses(qryWarehouse);
    lib::LoadMaterialClasses(qryClass);
    lib::LoadDepartments(qryDept);
    lib::LoadSuppliers(qryVend);
    std::vector<std::pair<QVariant, QString>> factories;
    // The active() test in the loop condition leaves the combo empty when the factory list did not
    // open. The stored value is column 0, while the user sees columns 0 and 1 joined by a blank.
    for (int r = 0; qryFactory.active() && r < qryFactory.recordCount(); ++r)
        factories.emplace_back(qryFactory.cell(r, 0), qryFactory.cell(r, 0).toString() + QLatin1Char(' ') +
                                                          qryFactory.cell(r, 1).toString());
    factid->setItems(factories);

    lblTitle->setText(caption);
    // The two requisition reports filter on the requesting department, so the same deptid editor
    // carries a different caption there.
    const bool requisition =
        caption == QStringLiteral("请购明细表") || caption == QStringLiteral("请购统计表");
    lblTitleDept->setText(requisition ? QStringLiteral("请购部门") : QStringLiteral("部门代号"));
    bool supplier = false;
    for (const char16_t* c : kWithSupplier) supplier = supplier || caption == QString::fromUtf16(c);
    // The editor's parent widget is hidden rather than the editor alone, so that what shares the
    // cell with it goes too. The cast gives both list elements the same pointer type.
    for (QWidget* w : {static_cast<QWidget*>(lblVend), vendid->parentWidget()}) w->setVisible(supplier);
    lblVend->setText(QStringLiteral("供应商编码   "));
    // The filter row was filled before the lists were loaded, so names looked up by its change
    // signals could have come out blank; they are looked up again now.
    showNames();
}

void TfrmDmBaseReport::FormClose() {
    // Only a query saves the filter.
    if (qryMain.editing())
        qryMain.cancel();
    forms::TfrmBaseCxRpt::FormClose();
}

// The initial values of a new filter row: the login factory, the last thirty days, nothing else.
void TfrmDmBaseReport::setInitialValues() {
    // Both ends are midnight values: on 31 March the range runs from 1 March 00:00 to 31 March
    // 00:00. The row must already be in insert or edit state, and its three key values are left
    // untouched.
    const QDate today = QDate::currentDate();
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("bdate"), QDateTime(today.addDays(-30), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("edate"), QDateTime(today, QTime(0, 0)));
    for (const char* field : {"WHID", "deptid", "matid", "matname"})
        qryMain.setValue(QString::fromLatin1(field), QString());
    // Class ids and the supplier are cleared to null instead of an empty text. At query time
    // classId turns a null into 0, and text turns it into an empty string.
    for (const char* field : {"bclsid", "mclsid", "sclsid", "vendid"})
        qryMain.setValue(QString::fromLatin1(field), QVariant());
}

// Guards every handler that writes to the filter: it reports false when there is no row, and
// otherwise makes sure the row is in edit state, which the pickers and setInitialValues need.
bool TfrmDmBaseReport::editable() {
    if (!qryMain.active() || qryMain.isEmpty())
        return false;
    if (!qryMain.editing())
        qryMain.edit();
    return true;
}

// Saves the filter, runs the procedure for the title and shows its result. The post stands outside
// the try block, so an error in saving goes to the caller, while a DbError from the procedure
// becomes a warning.
void TfrmDmBaseReport::spdQueryClick() {
    // The old result is closed first, so a failed query does not leave rows on screen that belong
    // to an earlier filter.
    sp.close();
    const Report report = reportOf(windowTitle());
    if (!qryMain.active())
        return;
    // Posting saves the filter for the next visit and ends the edit before the parameters are read
    // from the row.
    if (qryMain.editing())
        qryMain.post();
    const auto text = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    // A null or non-numeric class id becomes 0, so a filter without a class sends 0 rather than
    // null.
    const auto classId = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toLongLong();
    };
    using db::ParamDir;
    using db::ParamType;
    try {
        db::StoredProc proc(dmod().dbcon, report.procedure);
        proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, text("factid"));
        proc.addParam(QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input,
                      qryMain.value(QStringLiteral("bdate")));
        proc.addParam(QStringLiteral("@edate"), ParamType::Date, 20, ParamDir::Input,
                      qryMain.value(QStringLiteral("edate")));
        // The flag is what separates the detail form of a report from its statistics where both
        // use the same procedure.
        proc.addParam(QStringLiteral("@flag"), ParamType::Text, 10, ParamDir::Input, report.flag);
        proc.addParam(QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input, text("WHID"));
        proc.addParam(QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input, text("matid"));
        proc.addParam(QStringLiteral("@matname"), ParamType::Text, 100, ParamDir::Input, text("matname"));
        proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, dmod().CompID);
        proc.addParam(QStringLiteral("@deptid"), ParamType::Text, 10, ParamDir::Input, text("deptid"));
        proc.addParam(QStringLiteral("@bClsID"), ParamType::Integer, 4, ParamDir::Input, classId("bclsid"));
        proc.addParam(QStringLiteral("@mClsID"), ParamType::Integer, 4, ParamDir::Input, classId("mclsid"));
        proc.addParam(QStringLiteral("@sClsID"), ParamType::Integer, 4, ParamDir::Input, classId("sclsid"));
        proc.addParam(QStringLiteral("@vendid"), ParamType::Text, 10, ParamDir::Input, text("vendid"));
        proc.open();
        // A procedure that returns no result set opens sp on an empty one, so the code below still
        // has a dataset to work with.
        sp.openResult(proc.results().empty() ? db::ResultSet{} : proc.takeResult());
        ds.setDataset(&sp);
        tvm->setDataset(&sp);
        // Reports return different fields, so the old columns are dropped and new ones made from
        // the current result. The dataset has to be set before this, as the fields come from it.
        tvm->clearColumns();
        tvm->createColumnsFromFields();
        // The first column is hidden whatever its name, and so is 项次 wherever it stands. This
        // comes before applyColumns, which puts the settings into effect.
        for (int i = 0; i < tvm->columnCount(); ++i)
            if (i == 0 || tvm->column(i).caption == kItem)
                tvm->column(i).visible = false;
        tvm->applyColumns();
        // The photo is matched to the new result here as well, without relying on the signals
        // alone.
        showPhoto();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
    }
    // Widths are read by report title after the columns have been rebuilt, since new columns would
    // not carry them. This also runs after a caught error.
    dmod().ReadColWidths(*tvm, windowTitle());
}

// Resets the filter to its initial values and saves it at once, unlike ordinary edits, which wait
// for a query. The result on screen stays until the next query.
void TfrmDmBaseReport::spdClearClick() {
    if (!editable())
        return;
    setInitialValues();
    qryMain.post();
}

// Auto edit is switched on again after the base handler has run, so the user can go on changing
// the filter after a query has posted it.
void TfrmDmBaseReport::qryMainAfterPost() {
    forms::TfrmBaseCxRpt::qryMainAfterPost();
    dsMain.setAutoEdit(true);
}

// A new main class makes the chosen middle and small classes meaningless, so both are cleared.
// When the picker returns false they stay as they were.
void TfrmDmBaseReport::BClsIDPropertiesButtonClick() {
    if (!editable())
        return;
    if (lib::PickMaterialClass(qryMain, QStringLiteral("bclsid"), {}, {})) {
        qryMain.setValue(QStringLiteral("mclsid"), QVariant());
        qryMain.setValue(QStringLiteral("sclsid"), QVariant());
    }
}

void TfrmDmBaseReport::MClsIDPropertiesButtonClick() {
    if (!editable())
        return;
    // The current main class is passed to the picker, and a successful choice clears just the
    // small class below it.
    if (lib::PickMaterialClass(qryMain, QStringLiteral("mclsid"),
                               qryMain.value(QStringLiteral("bclsid")).toString().trimmed(), {}))
        qryMain.setValue(QStringLiteral("sclsid"), QVariant());
}

void TfrmDmBaseReport::SClsIDPropertiesButtonClick() {
    if (!editable())
        return;
    // Both higher classes are passed along. Nothing hangs below a small class, so the picker's
    // result needs no follow-up.
    lib::PickMaterialClass(qryMain, QStringLiteral("sclsid"),
                           qryMain.value(QStringLiteral("bclsid")).toString().trimmed(),
                           qryMain.value(QStringLiteral("mclsid")).toString().trimmed());
}

void TfrmDmBaseReport::matidPropertiesButtonClick() {
    if (editable())
        lib::PickMaterial(qryMain, QStringLiteral("matid"));
}

// The warehouse picker is given the factory now in the filter. Changing the factory later does not
// clear a warehouse already chosen.
void TfrmDmBaseReport::cxDBButtonEdit1PropertiesButtonClick() {
    if (editable())
        lib::PickWarehouse(qryMain, QStringLiteral("WHID"),
                           qryMain.value(QStringLiteral("factid")).toString().trimmed());
}

// Departments are picked for the login company, not for the factory in the filter.
void TfrmDmBaseReport::cxDBButtonEdit2PropertiesButtonClick() {
    if (editable())
        lib::PickDepartment(qryMain, QStringLiteral("deptid"), dmod().CompID);
}

void TfrmDmBaseReport::cxDBButtonEdit3PropertiesButtonClick() {
    if (editable())
        lib::PickSupplier(qryMain, QStringLiteral("vendid"));
}

// A double click does nothing while the photo's query is closed. Otherwise the card opens for the
// material the photo widget holds.
void TfrmDmBaseReport::matPhotoDblClick() {
    if (matPhoto->qryPhoto.active())
        lib::ShowMaterialCard(matPhoto->material());
}

// The photo follows the current result row's 物料编码; a result without that column shows none.
void TfrmDmBaseReport::showPhoto() {
    // Stays empty when the result is closed, has no rows or lacks the column, and an empty code
    // then clears the picture.
    QString material;
    if (sp.active() && !sp.isEmpty()) {
        const db::Field code = sp.findField(kMaterialCode);
        if (code.isValid())
            material = code.asString().trimmed();
    }
    // Moving between rows of the same material does not load its photo again. An empty code is
    // always passed on, even if the widget already holds none.
    if (material != matPhoto->material() || material.isEmpty())
        matPhoto->showMaterial(material);
}

// Refreshes the six name labels from the codes in the filter row. With no row each code is empty,
// and so is each label.
void TfrmDmBaseReport::showNames() {
    const auto code = [this](const char* field) {
        return qryMain.active() && !qryMain.isEmpty()
                   ? qryMain.value(QString::fromLatin1(field)).toString().trimmed()
                   : QString();
    };
    // The class lists give two name columns, 1 and 2, after the key in column 0; all three levels
    // are found in the same list.
    lblBCls->setText(nameIn(qryClass, 0, {1, 2}, code("bclsid")));
    lblMCls->setText(nameIn(qryClass, 0, {1, 2}, code("mclsid")));
    lblSCls->setText(nameIn(qryClass, 0, {1, 2}, code("sclsid")));
    // The warehouse list has its code in column 1 and its name in column 2, unlike the other
    // lists, whose key is column 0. A change to a list's column order must be followed here.
    lblWhName->setText(nameIn(qryWarehouse, 1, {2}, code("WHID")));
    lblDeptName->setText(nameIn(qryDept, 0, {1}, code("deptid")));
    lblVendName->setText(nameIn(qryVend, 0, {1}, code("vendid")));
}

}  // namespace torva::stores
