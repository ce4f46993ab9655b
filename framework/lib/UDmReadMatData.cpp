// The material card reads Dm_Material, DM_Mat_Unit, Dm_Mat_Photo and the company's pub_unit rows.
#include "framework/lib/UDmReadMatData.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/platform/jpeg.h"
#include "framework/ui/gridview.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::lib {

namespace {

constexpr char16_t kMaterialSql[] = uR"(select * from Dm_Material where matid = :matid and compid = :compid)";
// The only key is matid, which is why the master link of this query passes no compid. The ordering
// keeps conversions from the same source unit together.
constexpr char16_t kMatUnitSql[] =
    uR"(select * from DM_Mat_Unit where matid = :matid order by sunitid, tunitid)";
// Both placeholders are filled from the current material row through the master link, so the photo
// belongs to the same company as the card.
constexpr char16_t kMatPhotoSql[] = uR"(select * from Dm_Mat_Photo where matid =:matid and compid =:compid)";

// A page of labelled read-only editors in rows of `columns` pairs.
class Page {
public:
    // The page adds itself to the tab widget at once, so the order in which pages are constructed
    // is the order of the tabs.
    Page(QTabWidget* tabs, const QString& title, int columns) : columns_(columns) {
        widget_ = new QWidget(tabs);
        grid_ = new QGridLayout(widget_);
        tabs->addTab(widget_, title);
    }
    QWidget* widget() const { return widget_; }
    // Places a caption and a control in the next cell.
    void add(const QString& caption, QWidget* control) {
        // Each pair takes two grid columns. With 3 pairs per row, the fifth control (count_ 4)
        // goes to row 1, with its caption in grid column 2 and the control in column 3.
        const int row = count_ / columns_;
        const int column = (count_ % columns_) * 2;
        grid_->addWidget(new QLabel(caption, widget_), row, column);
        grid_->addWidget(control, row, column + 1);
        ++count_;
    }
    // Places a control over a whole row of its own, below the cells placed so far.
    void addRow(QWidget* control) {
        // Rounds up to the next full row, so a partly filled row is left behind and a full one
        // adds no gap. After 23 cells in 3 columns, count_ becomes 24 and the control takes row 8;
        // from 27 it stays 27.
        count_ = (count_ + columns_ - 1) / columns_ * columns_;
        grid_->addWidget(control, count_ / columns_, 0, 1, columns_ * 2);
        count_ += columns_;
    }
    // Gives the spare height to a row below the last used one, keeping the editors packed at the
    // top. The extra 1 matters when the last row is partly filled: 21 cells in 2 columns end in
    // row 10, and row 11 stretches.
    void finish() { grid_->setRowStretch(count_ / columns_ + 1, 1); }

private:
    QWidget* widget_;
    QGridLayout* grid_;
    int columns_;
    int count_ = 0;
};

}  // namespace

// Builds the pages and links the datasets, but does not choose a material: LoadMaterial does that,
// and the unit list waits for FormShow. dsMaterial is declared after qryMaterial in the class, so
// the dataset it points to is constructed first.
TfrmDmReadMatData::TfrmDmReadMatData(QWidget* parent)
    : TfrmBaseSDI(parent),
      qryMaterial(this),
      qryMatUnit(this),
      qryMatPhoto(this),
      qryUnits(this),
      dsMaterial(&qryMaterial, this) {
    setObjectName(QStringLiteral("frmDmReadMatData"));
    setWindowTitle(QStringLiteral("物料基本信息"));
    for (db::Dataset* d : {&qryMaterial, &qryMatUnit, &qryMatPhoto, &qryUnits}) {
        d->setConnection(&core::dm->dbcon);
        d->setReadOnly(true);
    }
    qryMatUnit.setSQL(QString::fromUtf16(kMatUnitSql));
    // The link supplies :matid from the current material, so the conversions need no load call of
    // their own.
    qryMatUnit.setMaster(&qryMaterial, {{QStringLiteral("matid"), QStringLiteral("matid")}});
    qryMatPhoto.setSQL(QString::fromUtf16(kMatPhotoSql));
    qryMatPhoto.setMaster(&qryMaterial, {{QStringLiteral("matid"), QStringLiteral("matid")},
                                         {QStringLiteral("compid"), QStringLiteral("compid")}});
    dsMaterial.setAutoEdit(false);

    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);

    // Makes a read-only editor bound to one material field and named after it, such as edtmatid
    // for matid.
    const auto edit = [this](QWidget* page, const char* field) {
        auto* e = new ui::DbEdit(page);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(field));
        e->setReadOnly(true);
        e->bind(&dsMaterial, QLatin1String(field));
        return e;
    };
    // Makes a unit cell: the bound code editor with a plain label beside it for the unit's name.
    // The material row holds only the code, so the label cannot be bound and is filled by
    // showUnitNames instead.
    const auto unit = [this, &edit](QWidget* page, const char* field) {
        auto* box = new QWidget(page);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* code = edit(box, field);
        code->setMaximumWidth(80);
        row->addWidget(code);
        auto* name = new QLabel(box);
        name->setObjectName(QStringLiteral("lbl") + QLatin1String(field));
        row->addWidget(name, 1);
        // Registers the label under its field; a unit cell not listed here would never show a
        // name.
        unitNames_.push_back({QLatin1String(field), name});
        return box;
    };

    Page general(pgcMain, QStringLiteral("一般资料"), 3);
    QWidget* g = general.widget();
    general.add(QStringLiteral("物料编码"), edit(g, "matid"));
    general.add(QStringLiteral("助记码"), edit(g, "mzjm"));
    general.add(QStringLiteral("英文名称"), edit(g, "mEnName"));
    general.add(QStringLiteral("物料规格"), edit(g, "matSP"));
    general.add(QStringLiteral("标准成本科目"), edit(g, "bzcbkm"));
    general.add(QStringLiteral("物料简称"), edit(g, "msname"));
    general.add(QStringLiteral("中文名称"), edit(g, "mCnName"));
    general.add(QStringLiteral("创建日期"), edit(g, "cdate"));
    general.add(QStringLiteral("销项成本"), edit(g, "xxcb"));
    general.add(QStringLiteral("条形码"), edit(g, "txm"));
    general.add(QStringLiteral("采购群组"), edit(g, "cgqz"));
    general.add(QStringLiteral("进货群组"), edit(g, "jhqz"));
    general.add(QStringLiteral("出库群组"), edit(g, "ckqz"));
    general.add(QStringLiteral("请购群组"), edit(g, "qgqz"));
    general.add(QStringLiteral("维修群组"), edit(g, "wxqz"));
    general.add(QStringLiteral("库存群组"), edit(g, "kcqz"));
    general.add(QStringLiteral("主计量单位"), unit(g, "mUnitId"));
    general.add(QStringLiteral("请购单位"), unit(g, "qgUnitId"));
    general.add(QStringLiteral("进货单位"), unit(g, "jhUnitId"));
    general.add(QStringLiteral("出库单位"), unit(g, "ckUnitId"));
    general.add(QStringLiteral("库存单位"), unit(g, "kcUnitId"));
    general.add(QStringLiteral("采购单位"), unit(g, "cgUnitId"));
    general.add(QStringLiteral("物料主颜色"), edit(g, "mColor"));
    auto* flags = new QWidget(g);
    auto* flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [field, caption] : {std::pair{"phgz", u"批号管制 "}, std::pair{"xhgz", u"序号管制"}}) {
        auto* check = new ui::DbCheckBox(QString::fromUtf16(caption), flags);
        check->setObjectName(QStringLiteral("chk") + QLatin1String(field));
        check->bind(&dsMaterial, QLatin1String(field));
        // The check boxes display flags only, so they are disabled to keep the user from toggling
        // them.
        check->setEnabled(false);
        flagRow->addWidget(check);
    }
    flagRow->addStretch();
    general.addRow(flags);
    auto* photoBox = new QGroupBox(QStringLiteral("物料照片"), g);
    auto* photoLayout = new QHBoxLayout(photoBox);
    matPhoto = new QLabel(photoBox);
    matPhoto->setObjectName(QStringLiteral("matPhoto"));
    matPhoto->setFixedSize(160, 120);
    // The picture is stretched to the fixed size, so one that is not 4:3 appears distorted.
    matPhoto->setScaledContents(true);
    // QLabel has no double-click signal, so the event is caught in eventFilter.
    matPhoto->installEventFilter(this);
    photoLayout->addWidget(matPhoto);
    photoLayout->addStretch();
    general.addRow(photoBox);
    general.finish();

    Page other(pgcMain, QStringLiteral("其它资料"), 2);
    QWidget* o = other.widget();
    // Binds the fields prop1 to prop20 in order, two to a row.
    for (int i = 1; i <= 20; ++i) {
        const QByteArray field = "prop" + QByteArray::number(i);
        other.add(QStringLiteral("物料属性%1").arg(i), edit(o, field.constData()));
    }
    other.add(QStringLiteral("备注信息"), edit(o, "bzxx"));
    other.finish();

    auto* unitsPage = new QWidget(pgcMain);
    auto* unitsLayout = new QVBoxLayout(unitsPage);
    dgvUnit = new ui::GridTableView(unitsPage);
    dgvUnit->setObjectName(QStringLiteral("dgvUnit"));
    dgvUnit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgvUnit->addColumn(QStringLiteral("物料编码"), QStringLiteral("matid"));
    dgvUnit->addColumn(QStringLiteral("源单位编码"), QStringLiteral("sunitid"));
    // Bound to the same field as the column before it: that one shows the code, this one shows the
    // name through lookup items. FormShow fills those by column position, 2 here and 4 for the
    // target unit, so inserting or moving a column means changing the positions there.
    dgvUnit->addColumn(QStringLiteral("源单位名称"), QStringLiteral("sunitid")).editor =
        ui::EditorKind::LookupCombo;
    dgvUnit->addColumn(QStringLiteral("目标单位编码"), QStringLiteral("tunitid"));
    dgvUnit->addColumn(QStringLiteral("目标单位名称"), QStringLiteral("tunitid")).editor =
        ui::EditorKind::LookupCombo;
    dgvUnit->addColumn(QStringLiteral("转换比率"), QStringLiteral("zhbl"));
    dgvUnit->addColumn(QStringLiteral("备注信息"), QStringLiteral("bzxx"), 160);
    dgvUnit->setDataset(&qryMatUnit);
    unitsLayout->addWidget(dgvUnit);
    pgcMain->addTab(unitsPage, QStringLiteral("单位转换明细"));

    btnCancel->hide();
    // The names are not bound to the material, so they are worked out again whenever its data
    // source reports a change.
    connect(&dsMaterial, &ui::DataSource::changed, this, [this] { showUnitNames(); });
    // The photo dataset follows the material, so its reset is the moment to redraw or clear the
    // picture.
    connect(&qryMatPhoto, &db::Dataset::reset, this, [this] { showPhoto(); });
}

// An id unknown to the login company leaves the material empty, and the unit names are then
// blanked.
void TfrmDmReadMatData::LoadMaterial(const QString& matId) {
    core::dm->OpenBizQuery(QString::fromUtf16(kMaterialSql), qryMaterial,
                           {{QStringLiteral("matid"), matId}, {QStringLiteral("compid"), core::dm->CompID}});
}

// Qt sends a show event each time the dialog becomes visible again, but the units need loading
// only once. The flag is set before FormShow runs, so a further show event during it does not
// start it again.
void TfrmDmReadMatData::showEvent(QShowEvent* event) {
    TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// Loads the units and hands them to the conversion grid and the labels. The columns of qryUnits
// are read by position: 0 is the code, 1 the name.
void TfrmDmReadMatData::FormShow() {
    LoadUnits(qryUnits);
    std::vector<std::pair<QVariant, QString>> items;
    // If the units could not be opened the list stays empty, and the grid's name columns get no
    // lookup items.
    if (qryUnits.active())
        for (int r = 0; r < qryUnits.recordCount(); ++r)
            items.emplace_back(qryUnits.cell(r, 0), qryUnits.cell(r, 1).toString());
    for (int c : {2, 4}) dgvUnit->column(c).lookupItems = items;
    dgvUnit->applyColumns();
    // A material loaded before the card was shown had no units to look up, so its names are filled
    // in now.
    showUnitNames();
}

// Sets every unit label from the current material and the loaded units. It may run before either
// is there; the labels are then emptied, so no name from an earlier material remains.
void TfrmDmReadMatData::showUnitNames() {
    const bool material = qryMaterial.active() && !qryMaterial.isEmpty();
    for (const UnitName& u : unitNames_) {
        QString name;
        if (material && qryUnits.active()) {
            const QString code = qryMaterial.findField(u.field).asString();
            // Scans for the first row with this code and stops once a name is found. A material
            // without a unit has an empty code, which is kept from matching a unit row whose code
            // is also empty.
            for (int r = 0; r < qryUnits.recordCount() && name.isEmpty(); ++r)
                if (!code.isEmpty() && qryUnits.cell(r, 0).toString() == code)
                    name = qryUnits.cell(r, 1).toString();
        }
        u.label->setText(name);
    }
}

// Draws the photo of the current material. With no photo row, or bytes that yield no image, the
// picture stays null and the label is cleared, so the previous material's photo does not linger.
void TfrmDmReadMatData::showPhoto() {
    QImage picture;
    if (qryMatPhoto.active() && !qryMatPhoto.isEmpty())
        picture = platform::decodeJpeg(qryMatPhoto.fieldByName(QStringLiteral("mPhoto")).asBytes());
    if (picture.isNull())
        matPhoto->clear();
    else
        matPhoto->setPixmap(QPixmap::fromImage(picture));
}

// Turns a double click on the photo into matPhotoDblClick and consumes it; other events go on to
// the base class.
bool TfrmDmReadMatData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == matPhoto && event->type() == QEvent::MouseButtonDblClick) {
        forms::runHandler([this] { matPhotoDblClick(); });
        return true;
    }
    return TfrmBaseSDI::eventFilter(watched, event);
}

// Does nothing without a material. The enlarged picture is loaded by material id into the dialog's
// own dataset, not taken from the scaled pixmap on the card.
void TfrmDmReadMatData::matPhotoDblClick() {
    if (!qryMaterial.active() || qryMaterial.isEmpty())
        return;
    TfrmDmShowBigPhoto photo(this);
    LoadMaterialPhoto(photo, qryMaterial.fieldByName(QStringLiteral("matid")).asString());
    ui::runModal(photo);
}

}  // namespace torva::lib
