/*
 * Runs the caller's query, narrowed by up to two texts, and hands back the key and name of the row
 * that is double-clicked. BaseSQL, BaseParams and the field names must be set before the query
 * button is used; until then the list is empty. An opened query feeds the grid, the navigator
 * buttons, the row filter and the photo, which is refreshed through the query's afterScroll.
 * Accepting and cancelling both end in done(), which runs FormClose.
 */
#include "framework/forms/USelectData.h"

#include "framework/core/Udm.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/forms/UbaseData.h"
#include "framework/platform/jpeg.h"
#include "framework/ui/gridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

// showPhoto binds the row's key under kMaterialColumn or kAssetColumn, so the parameter names in
// these two statements must stay equal to those constants.
constexpr char16_t kMaterialPhotoSql[] = uR"(select * from Dm_Mat_Photo where matid =:物料编码)";
constexpr char16_t kAssetPhotoSql[] = uR"(select * from Am_FaPhoto where facode =:资产编号)";

const QString kWidthKey = QStringLiteral("frmSelectData");
const QString kMaterialColumn = QStringLiteral("物料编码");
const QString kAssetColumn = QStringLiteral("资产编号");

// The button becomes a child of the widget the row lies on, so the layout must already be
// installed on a widget when this is called.
QToolButton* navigatorButton(QHBoxLayout* row, const QString& name, const QString& text,
                             const QString& hint) {
    auto* button = new QToolButton(row->parentWidget());
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    row->addWidget(button);
    return button;
}

QPushButton* sideButton(QVBoxLayout* column, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, column->parentWidget());
    button->setObjectName(name);
    // Leaves Enter to btnQuery, which the constructor makes the default, even while another side
    // button has the focus.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

}  // namespace

TfrmSelectData::TfrmSelectData(QWidget* parent)
    : QDialog(parent), qryQuery(this), dstPhoto(this), dstFaInfo(this) {
    setObjectName(QStringLiteral("frmSelectData"));
    setWindowTitle(QStringLiteral("选择数据"));
    resize(680, 460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    lblField1 = new QLabel(pnlTop);
    lblField1->setObjectName(QStringLiteral("lblField1"));
    top->addWidget(lblField1);
    edtField1 = new QLineEdit(pnlTop);
    edtField1->setObjectName(QStringLiteral("edtField1"));
    top->addWidget(edtField1);
    lblField2 = new QLabel(pnlTop);
    lblField2->setObjectName(QStringLiteral("lblField2"));
    top->addWidget(lblField2);
    edtField2 = new QLineEdit(pnlTop);
    edtField2->setObjectName(QStringLiteral("edtField2"));
    top->addWidget(edtField2);
    top->addStretch();
    layout->addWidget(pnlTop);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto* pnlGrid = new QWidget(this);
    auto* grid = new QVBoxLayout(pnlGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    qryQuery.setReadOnly(true);
    dgvSel = new ui::GridTableView(pnlGrid);
    dgvSel->setObjectName(QStringLiteral("dgvSel"));
    dgvSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgvSel->setSelectionMode(QAbstractItemView::SingleSelection);
    dgvSel->setDataset(&qryQuery);
    grid->addWidget(dgvSel, 1);
    auto* pnlNavigator = new QWidget(pnlGrid);
    auto* navigator = new QHBoxLayout(pnlNavigator);
    navigator->setContentsMargins(0, 0, 0, 0);
    btnFirst = navigatorButton(navigator, QStringLiteral("btnFirst"), QStringLiteral("|◀"),
                               QStringLiteral("第一条"));
    btnPriorPage = navigatorButton(navigator, QStringLiteral("btnPriorPage"), QStringLiteral("◀◀"),
                                   QStringLiteral("上一页"));
    btnPrior =
        navigatorButton(navigator, QStringLiteral("btnPrior"), QStringLiteral("◀"), QStringLiteral("上一条"));
    btnNext =
        navigatorButton(navigator, QStringLiteral("btnNext"), QStringLiteral("▶"), QStringLiteral("下一条"));
    btnLast = navigatorButton(navigator, QStringLiteral("btnLast"), QStringLiteral("▶|"),
                              QStringLiteral("最后一条"));
    btnFilter = navigatorButton(navigator, QStringLiteral("btnFilter"), QStringLiteral("过滤"),
                                QStringLiteral("过滤"));
    btnFilter->setCheckable(true);
    edtFilter = new QLineEdit(pnlNavigator);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->hide();
    navigator->addWidget(edtFilter, 1);
    navigator->addStretch();
    grid->addWidget(pnlNavigator);
    body->addWidget(pnlGrid, 1);

    auto* pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    btnDetailWidth = sideButton(right, QStringLiteral("btnDetailWidth"), QStringLiteral("列宽(&L)"));
    btnQuery = sideButton(right, QStringLiteral("btnQuery"), QStringLiteral("查询(&Q)"));
    btnQuery->setDefault(true);
    btnCancel = sideButton(right, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"));
    right->addStretch();
    mPhoto = new QLabel(pnlRight);
    mPhoto->setObjectName(QStringLiteral("mPhoto"));
    mPhoto->setFixedSize(120, 120);
    mPhoto->setFrameShape(QFrame::Box);
    mPhoto->setScaledContents(true);
    mPhoto->hide();
    right->addWidget(mPhoto);
    body->addWidget(pnlRight);

    dstPhoto.setSQL(QString::fromUtf16(kMaterialPhotoSql));
    dstFaInfo.setSQL(QString::fromUtf16(kAssetPhotoSql));
    dstPhoto.setReadOnly(true);
    dstFaInfo.setReadOnly(true);
    // The photo is refreshed here for whatever moves the query's cursor, so the navigator steps
    // below need not do it themselves.
    qryQuery.afterScroll.add([this](db::Dataset&) { showPhoto(); });

    connect(btnQuery, &QPushButton::clicked, this, [this] { runHandler([this] { btnQueryClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnDetailWidth, &QPushButton::clicked, this,
            [this] { runHandler([this] { btnDetailWidthClick(); }); });
    connect(dgvSel, &QAbstractItemView::doubleClicked, this,
            [this] { runHandler([this] { dgvSelCellDblClick(); }); });
    // Wires a navigator button to a step that runs only while the query is open; before the first
    // query a click does nothing. The step is captured by value because the connection outlives
    // this constructor.
    const auto move = [this](QToolButton* button, auto step) {
        connect(button, &QToolButton::clicked, this, [this, step] {
            runHandler([&] {
                if (qryQuery.active())
                    step();
            });
        });
    };
    move(btnFirst, [this] { qryQuery.first(); });
    move(btnPriorPage, [this] {
        // A page is the number of default-height rows that fit the viewport, and at least one. A
        // viewport of 300 pixels with rows of 30 gives 10, so from record 4 the target is max(0, 4
        // - 10) = 0. The inner qMax prevents a division by zero.
        const int page =
            qMax(1, dgvSel->viewport()->height() / qMax(1, dgvSel->verticalHeader()->defaultSectionSize()));
        qryQuery.setRecNo(qMax(0, qryQuery.recNo() - page));
    });
    move(btnPrior, [this] { qryQuery.prior(); });
    move(btnNext, [this] { qryQuery.next(); });
    move(btnLast, [this] { qryQuery.last(); });
    // Switching the button off shows all rows again, because applyFilter then works with an empty
    // text. What was typed stays in the hidden box and applies again when the button is switched
    // on.
    connect(btnFilter, &QToolButton::toggled, this, [this](bool on) {
        edtFilter->setVisible(on);
        applyFilter();
    });
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
}

TfrmSelectData::~TfrmSelectData() = default;

void TfrmSelectData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The rest belongs to the first show; a later one keeps the window's place and does not run
    // FormShow again.
    if (shown_)
        return;
    shown_ = true;
    centreOnScreen(this);
    runHandler([this] { FormShow(); });
}

// The captions are copied to the labels here, so the caller must set Caption1 and Caption2 before
// the dialog is first shown.
void TfrmSelectData::FormShow() {
    lblField1->setText(Caption1);
    lblField2->setText(Caption2);
    Cancelled = false;
    core::dm->ReadColWidths(*dgvSel, kWidthKey);
}

// Makes one condition for each filled box and reopens the list. With FilterField1 "name" and the
// text " ab ", the condition is "name like :filter1" and its value "%ab%". The typed text is bound
// as a parameter, while the field name goes into the SQL as it stands and must be one the query
// knows.
void TfrmSelectData::btnQueryClick() {
    QStringList conditions;
    // A copy, so each query starts from the caller's parameters, and a box emptied since the last
    // click leaves no value behind.
    db::Params params = BaseParams;
    const std::pair<const QLineEdit*, const QString*> filters[] = {{edtField1, &FilterField1},
                                                                   {edtField2, &FilterField2}};
    int n = 0;
    for (const auto& [edit, field] : filters) {
        // Counted before the test for an empty box, so the second box is filter2 even when the
        // first is unused.
        ++n;
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            continue;
        const QString param = QStringLiteral("filter%1").arg(n);
        conditions << *field + QStringLiteral(" like :") + param;
        params.set(param, QString(QLatin1Char('%') + text + QLatin1Char('%')));
    }
    // Forgets the last list's photo source before the query opens. A scroll during the opening
    // would otherwise look for a photo through a column of the old list; with a null source
    // showPhoto just clears the picture.
    photoSet_ = nullptr;
    dstPhoto.close();
    dstFaInfo.close();
    core::dm->OpenBizQuery(TfrmbaseData::NarrowSQL(BaseSQL, conditions), qryQuery, params);
    // When the query did not open, the photo box is hidden and the grid's columns are left as they
    // were.
    if (!qryQuery.active()) {
        mPhoto->hide();
        return;
    }
    dgvSel->createColumnsFromFields();
    // The widths saved under the dialog's key belong to the columns just made.
    core::dm->ReadColWidths(*dgvSel, kWidthKey);
    // The material column is tried first and the search ends at the first hit, so a list with both
    // columns shows material photos. Columns are recognised by their caption, but the field name
    // is what is kept, because showPhoto reads the key from the dataset.
    for (const QString& column : {kMaterialColumn, kAssetColumn}) {
        for (int i = 0; i < dgvSel->columnCount() && !photoSet_; ++i) {
            if (dgvSel->column(i).caption != column)
                continue;
            photoSet_ = column == kMaterialColumn ? &dstPhoto : &dstFaInfo;
            photoParam_ = dgvSel->column(i).fieldName;
        }
    }
    mPhoto->setVisible(photoSet_ != nullptr);
    // The new rows have not been through the filter yet, so a filter that is still switched on is
    // applied again.
    applyFilter();
    // Scrolls during the opening came while photoSet_ was null, so the first row's photo is
    // fetched here.
    showPhoto();
}

// Looks up the photo by the current row's key and shows it. Every way through ends by setting or
// clearing the label, so the picture of an earlier row does not stay behind.
void TfrmSelectData::showPhoto() {
    if (!photoSet_) {
        mPhoto->clear();
        return;
    }
    const QString param = photoSet_ == &dstPhoto ? kMaterialColumn : kAssetColumn;
    const db::Field key = qryQuery.findField(photoParam_);
    // A missing key field or an empty list binds a null, which equals nothing in SQL, so no photo
    // row is found.
    const QVariant value = key.isValid() && !qryQuery.isEmpty() ? QVariant(key.asString()) : QVariant();
    QImage picture;
    // A photo that cannot be read leaves the picture empty; the list stays usable.
    try {
        photoSet_->setConnection(&core::dm->dbcon);
        // Closed before the parameters change, so that open() fetches the photo for the new key.
        photoSet_->close();
        photoSet_->params() = {{param, value}};
        photoSet_->open();
        const db::Field photo = photoSet_->findField(QStringLiteral("mPhoto"));
        if (photo.isValid() && !photoSet_->isEmpty())
            picture = platform::decodeJpeg(photo.asBytes());
    } catch (const db::DbError&) {
        // Only database errors end here; an exception of another type goes on to the caller.
        photoSet_->close();
    }
    if (picture.isNull())
        mPhoto->clear();
    else
        mPhoto->setPixmap(QPixmap::fromImage(picture));
}

// The navigator's filter: rows that show the text in no column are hidden.
void TfrmSelectData::applyFilter() {
    // Compares with the text the model displays and hides rows in the grid, so no query is run.
    // With the button off the text is empty, and an empty text matches each row before a column is
    // looked at.
    const QString text = btnFilter->isChecked() ? edtFilter->text().trimmed() : QString();
    const QAbstractItemModel* model = dgvSel->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        bool match = text.isEmpty();
        for (int c = 0; c < model->columnCount() && !match; ++c)
            match = model->index(row, c).data().toString().contains(text, Qt::CaseInsensitive);
        dgvSel->setRowHidden(row, !match);
    }
}

void TfrmSelectData::dgvSelCellDblClick() {
    if (!qryQuery.active() || qryQuery.isEmpty())
        return;
    // accept() comes last, so an exception while either field is read leaves the dialog open.
    ResultKey = qryQuery.fieldByName(KeyField).asString();
    ResultName = qryQuery.fieldByName(NameField).asString();
    accept();
}

void TfrmSelectData::btnCancelClick() {
    Cancelled = true;
    // Goes to the base class because this class's reject() returns at once while cancelling_ is
    // set.
    QDialog::reject();
}

void TfrmSelectData::reject() {
    // btnCancelClick is virtual, and an override that calls reject() would otherwise start the
    // handler a second time.
    if (cancelling_)
        return;
    cancelling_ = true;
    runHandler([this] { btnCancelClick(); });
    cancelling_ = false;
}

void TfrmSelectData::btnDetailWidthClick() {
    core::dm->SaveColWidthsByCaption(*dgvSel, kWidthKey);
}

void TfrmSelectData::done(int result) {
    QDialog::done(result);
    // The dialog's result is already set when FormClose runs, after accepting as well as after
    // cancelling.
    runHandler([this] { FormClose(); });
}

// Whoever made the dialog frees it, once its results are read.
void TfrmSelectData::FormClose() {}

}  // namespace torva::forms
