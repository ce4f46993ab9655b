/*
 * Shows the ship sheets of one plant and day as a board of six cards per page, each with its
 * fields and a grid of its trips. A query runs a stored procedure, then reads its result for this
 * user and workstation into qryPages, where one row stands for one page and names up to six
 * sheets. showPage turns such a row into cards with one read for the sheets and one for the trips.
 * The page buttons and the scroll bar meet in scbMainScroll, and page_ holds the page on show, 0
 * meaning none.
 */
#include "dispatch/UShipGoodsLeader.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kPlantsSql[] = uR"(select factid || '   ' || factname from pub_factory order by factid)";
// userid and ipid are the same two values the procedure is given, so a user reads back the pages
// computed for this workstation. The order by qkey fixes the page numbers, since a page is found
// by its position in the result.
constexpr char16_t kPagesSql[] =
    uR"(select * from Pm_ShipLeader where userid = :userid and ipid = :ipid
order by qkey)";
// The six placeholders match the six cards of a page. A change in the number of cards must also be
// made here, in kTripsSql and in the shipid1 to shipid6 fields read by showPage.
constexpr char16_t kCardsSql[] =
    uR"(select * from VPm_ShipLeaderQuery
where factid = :factid and shipid in (:s1, :s2, :s3, :s4, :s5, :s6))";
// Within a sheet the trip with the highest bodyno comes first. showPage keeps this order when it
// deals the rows out to the cards, so the trip grids need no sorting of their own.
constexpr char16_t kTripsSql[] =
    uR"(select * from VPm_ShipLeaderDetail
where factid = :factid and shipid in (:s1, :s2, :s3, :s4, :s5, :s6)
order by shipid, bodyno desc)";

// The fields of a card in the order they show, with their captions.
constexpr std::pair<const char*, const char16_t*> kCardFields[] = {
    {"shipid", u"单号"},      {"custname", u"客户"},         {"engname", u"工程名称"},
    {"sendaddr", u"工地"},    {"workpart", u"部位"},         {"stgid", u"强度"},
    {"formulaid", u"配比"},   {"shiptime", u"预计出货时间"}, {"sumQty", u"总方量/预计方量"},
    {"shipcount", u"总车次"}, {"pond", u"是否用泵"},         {"slump", u"坍落度"}};

QString number(const QVariant& v) {
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 15);
}

// Finds a column whatever the case of its name in the result. It gives -1 when the name is
// missing, also for a result without columns, so a caller must test the index or know that there
// are rows with that column.
int column(const db::ResultSet& rs, const QString& name) {
    for (size_t i = 0; i < rs.columns.size(); ++i)
        if (rs.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}  // namespace

TfrmShipGoodsLeader::TfrmShipGoodsLeader(QWidget* parent)
    : QWidget(parent), qryPages(this), cardRows_(this), tripRows_(this) {
    setObjectName(QStringLiteral("frmShipGoodsLeader"));
    setWindowTitle(QStringLiteral("总调查询"));
    // Closing the window also deletes it, so it must be created with new and no pointer to it may
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    qryPages.setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The order matters: buildHeading and buildCards add to the layout made above, and FormCreate
    // comes last because it fills the panes and calls showPage, which writes to the cards.
    buildHeading();
    buildCards();
    stbMain = new QStatusBar(this);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(false);
    for (size_t i = 0; i < panes.size(); ++i) {
        panes[i] = new QLabel(stbMain);
        panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        // Pane 2 takes the spare width because it carries the progress messages; panes 0 and 1
        // hold the address and the user.
        panes[i]->setFrameShape(QFrame::StyledPanel);
        panes[i]->setContentsMargins(4, 0, 12, 0);
        stbMain->addWidget(panes[i], i == 2 ? 1 : 0);
    }
    layout->addWidget(stbMain);
    enableNavigation(false);
    FormCreate();
}

void TfrmShipGoodsLeader::buildHeading() {
    auto* heading = new QWidget(this);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(2, 2, 2, 2);
    cbbFactID = new QComboBox(heading);
    cbbFactID->setObjectName(QStringLiteral("cbbFactID"));
    cbbFactID->setMinimumWidth(140);
    edtDate = new ui::DateEdit(heading);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edtEngName = new QLineEdit(heading);
    edtEngName->setObjectName(QStringLiteral("edtEngName"));
    edtEngName->setMaximumWidth(160);
    btnQuery = new QPushButton(QStringLiteral("查询(&Q)"), heading);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    lblShipCount = new QLabel(QStringLiteral("0"), heading);
    lblShipCount->setObjectName(QStringLiteral("lblShipCount"));
    lblQty = new QLabel(QStringLiteral("0/0"), heading);
    lblQty->setObjectName(QStringLiteral("lblQty"));
    lblCar = new QLabel(QStringLiteral("0"), heading);
    lblCar->setObjectName(QStringLiteral("lblCar"));
    for (QLabel* l : {lblShipCount, lblQty, lblCar})
        l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    btnFirst = new QPushButton(QStringLiteral("首页"), heading);
    btnFirst->setObjectName(QStringLiteral("btnFirst"));
    btnPrior = new QPushButton(QStringLiteral("上页"), heading);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(QStringLiteral("下页"), heading);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnLast = new QPushButton(QStringLiteral("末页"), heading);
    btnLast->setObjectName(QStringLiteral("btnLast"));
    lblPage = new QLabel(QStringLiteral("共0页     "), heading);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), heading);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    row->addWidget(new QLabel(QStringLiteral("厂别"), heading));
    row->addWidget(cbbFactID);
    row->addWidget(new QLabel(QStringLiteral("日期"), heading));
    row->addWidget(edtDate);
    row->addWidget(new QLabel(QStringLiteral("工程名称"), heading));
    row->addWidget(edtEngName);
    row->addWidget(btnQuery);
    row->addSpacing(10);
    row->addWidget(new QLabel(QStringLiteral("任务单数量："), heading));
    row->addWidget(lblShipCount);
    row->addWidget(new QLabel(QStringLiteral("总方量/预计方量："), heading));
    row->addWidget(lblQty);
    row->addWidget(new QLabel(QStringLiteral("总车次："), heading));
    row->addWidget(lblCar);
    row->addStretch();
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast}) row->addWidget(b);
    row->addWidget(lblPage);
    row->addWidget(btnExit);
    layout()->addWidget(heading);

    scbMain = new QScrollBar(Qt::Horizontal, this);
    scbMain->setObjectName(QStringLiteral("scbMain"));
    // The value of the scroll bar is the page number itself, so the range starts at 1 and one page
    // step moves one page.
    scbMain->setRange(1, 1);
    scbMain->setPageStep(1);
    layout()->addWidget(scbMain);

    const std::pair<QPushButton*, void (TfrmShipGoodsLeader::*)()> handlers[] = {
        {btnQuery, &TfrmShipGoodsLeader::btnQueryClick}, {btnFirst, &TfrmShipGoodsLeader::btnFirstClick},
        {btnPrior, &TfrmShipGoodsLeader::btnPriorClick}, {btnNext, &TfrmShipGoodsLeader::btnNextClick},
        {btnLast, &TfrmShipGoodsLeader::btnLastClick},   {btnExit, &TfrmShipGoodsLeader::btnExitClick}};
    // The member pointer is copied into the slot, since the handlers array is gone once this
    // method returns.
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    // Each new position loads its page. A position equal to page_ is already on show and is not
    // read again.
    connect(scbMain, &QScrollBar::valueChanged, this, [this](int position) {
        if (position != page_)
            forms::runHandler([&] { scbMainScroll(position); });
    });
}

// The cards stand in two rows of three: card index 4 goes to row 4 / 3 = 1, column 4 % 3 = 1. Each
// card keeps pointers to its value labels and trip grid, which showPage fills again for every
// page, so the widgets are built just once.
void TfrmShipGoodsLeader::buildCards() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (int i = 0; i < kCards; ++i) {
        Card& card = cards[size_t(i)];
        card.box = new QGroupBox(area);
        card.box->setObjectName(QStringLiteral("gbCard%1").arg(i + 1));
        auto* cardLayout = new QVBoxLayout(card.box);
        cardLayout->setContentsMargins(4, 4, 4, 4);
        cardLayout->setSpacing(2);
        auto* fields = new QGridLayout;
        fields->setHorizontalSpacing(6);
        fields->setVerticalSpacing(1);
        int at = 0;
        for (const auto& [field, caption] : kCardFields) {
            auto* label = new QLabel(text(caption) + QStringLiteral("："), card.box);
            auto* value = new QLabel(card.box);
            value->setObjectName(QStringLiteral("lbl%1_%2").arg(QLatin1String(field)).arg(i + 1));
            value->setStyleSheet(QStringLiteral("color: #003399"));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Two fields share a row, each with a label and a value column. The sixth field,
            // stgid, has at = 5 and goes to row 2, with its label in column 2 and its value in
            // column 3.
            fields->addWidget(label, at / 2, (at % 2) * 2, Qt::AlignRight);
            fields->addWidget(value, at / 2, (at % 2) * 2 + 1);
            // showPage walks this map and uses the key as the column name, so a field added to
            // kCardFields is filled without further code if the query returns it.
            card.values[QString::fromLatin1(field)] = value;
            ++at;
        }
        fields->setColumnStretch(1, 1);
        fields->setColumnStretch(3, 1);
        cardLayout->addLayout(fields);
        // This dataset runs no query of its own: showPage hands it the rows that belong to the
        // card, cut from one result for the whole page.
        card.trips = new db::Dataset(this);
        card.trips->setReadOnly(true);
        auto* trips = new ui::Grid(card.box);
        card.view = trips->view();
        card.view->setObjectName(QStringLiteral("tvTrips%1").arg(i + 1));
        card.view->setDataset(card.trips);
        card.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The last member marks the time columns, which show hours and minutes without the date.
        const std::tuple<const char16_t*, const char*, int, bool> columns[] = {
            {u"车次", "bodyno", 36, false},  {u"车号", "carid", 52, false}, {u"司机", "empname", 56, false},
            {u"出厂", "shiptime", 44, true}, {u"到达", "atime", 44, true},  {u"离场", "ltime", 44, true},
            {u"返回", "backtime", 44, true}, {u"运距", "miles", 40, false}};
        for (const auto& [caption, field, width, time] : columns) {
            ui::GridColumn& c = card.view->addColumn(text(caption), QString::fromLatin1(field), width);
            if (time)
                c.displayFormat = QStringLiteral("HH:mm");
        }
        cardLayout->addWidget(trips, 1);
        grid->addWidget(card.box, i / 3, i % 3);
    }
    layout()->addWidget(area);
    // The cast holds because the constructor made the layout a QVBoxLayout. The stretch gives the
    // cards the height that the heading, scroll bar and status bar leave over.
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(area, 1);
}

void TfrmShipGoodsLeader::FormCreate() {
    dmod().FillComboItems(text(kPlantsSql), cbbFactID);
    // Preselects the user's own plant by comparing the code part of each item with FactID. If none
    // matches, the selection stays as it was after the filling.
    for (int i = 0; i < cbbFactID->count(); ++i)
        if (core::Tdm::SplitCodeName(cbbFactID->itemText(i), true) == dmod().FactID)
            cbbFactID->setCurrentIndex(i);
    edtDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Read once and kept, because the procedure call and the later read of the pages must use the
    // same address to meet on the same rows.
    IPAddress = platform::workstationAddress();
    panes[0]->setText(QStringLiteral("IP地址：") + IPAddress);
    panes[1]->setText(QStringLiteral("用户：") + dmod().UserID + QStringLiteral(" 名称：") + dmod().UserName);
    // Page 0 clears the labels and gives each trip dataset an empty result, without reading from
    // the database.
    showPage(0);
}

void TfrmShipGoodsLeader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        forms::runHandler([this] { FormShow(); });
    }
}

// The board hides the main window's menu panel while it is shown, as the screens do.
void TfrmShipGoodsLeader::FormShow() {
    // The hooks are tested before they are called, since they may be unset. The panel is touched
    // only if it is visible now.
    forms::HandOver& ctx = forms::handOver();
    if (ctx.menuPanelVisible && ctx.menuPanelVisible() && ctx.setMenuPanelVisible)
        ctx.setMenuPanelVisible(false);
}

void TfrmShipGoodsLeader::closeEvent(QCloseEvent* event) {
    forms::runHandler([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TfrmShipGoodsLeader::FormClose() {
    // A close event can arrive more than once, so closed_ lets the clean-up run a single time.
    if (closed_)
        return;
    closed_ = true;
    qryPages.close();
    cardRows_.close();
    tripRows_.close();
    for (Card& card : cards) card.trips->close();
    forms::HandOver& ctx = forms::handOver();
    // Whether the menu panel comes back depends on MenuPanelShown, not on whether this board hid
    // it.
    if (ctx.MenuPanelShown && ctx.setMenuPanelVisible)
        ctx.setMenuPanelVisible(true);
}

void TfrmShipGoodsLeader::btnExitClick() {
    close();
}

QString TfrmShipGoodsLeader::factid() const {
    return core::Tdm::SplitCodeName(cbbFactID->currentText(), true).trimmed();
}

// One record of qryPages is one page, so the record count is the page count. It is 0 before the
// first query and after the close.
int TfrmShipGoodsLeader::pageCount() const {
    return qryPages.active() ? qryPages.recordCount() : 0;
}

void TfrmShipGoodsLeader::progress(const QString& text) {
    panes[2]->setText(text);
    // The caller keeps the event loop busy while it reads, so the label is repainted at once; with
    // setText alone the steps in between would not be seen.
    panes[2]->repaint();
}

void TfrmShipGoodsLeader::enableNavigation(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{scbMain, btnFirst, btnPrior, btnNext, btnLast})
        w->setEnabled(on);
}

// The procedure must finish before the pages are selected, as it computes the rows that the select
// reads. qryPages is replaced only as the last step of the try block, so an error before that
// leaves the earlier result in it. The error path then switches paging off and returns with the
// cards unchanged.
void TfrmShipGoodsLeader::btnQueryClick() {
    ui::BusyCursor busy;
    try {
        progress(QStringLiteral("正在尝试打开数据连接，请稍等..."));
        progress(QStringLiteral("数据连接已经打开，开始计算任务单数据，请稍等..."));
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PPm_ShipLeaderQuery"));
        proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, IPAddress);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 8, db::ParamDir::Input, dmod().UserID);
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 30, db::ParamDir::Input, factid());
        proc.addParam(QStringLiteral("@ddate"), db::ParamType::Date, 0, db::ParamDir::Input,
                      edtDate->value());
        proc.addParam(QStringLiteral("@engName"), db::ParamType::Text, 100, db::ParamDir::Input,
                      edtEngName->text().trimmed());
        proc.execute();
        progress(QStringLiteral("任务单已经计算完毕，正在读取任务单数据，请稍等..."));
        db::ResultSet pages = dmod().dbcon.select(text(kPagesSql), {{QStringLiteral("userid"), dmod().UserID},
                                                                    {QStringLiteral("ipid"), IPAddress}});
        progress(QStringLiteral("任务单数据读取完毕，请稍等..."));
        qryPages.openResult(std::move(pages));
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("系统发生异常，异常信息：") + e.message());
        progress(QStringLiteral("请确认网络连接可以使用！"));
        enableNavigation(false);
        return;
    }
    // Comes before the test for no pages, so that an empty result also sets the totals back to
    // zero.
    showTotals();
    const int count = pageCount();
    if (count == 0) {
        ui::information(QStringLiteral("未发现有任务单数据存在！"));
        lblPage->setText(QStringLiteral("共0页     "));
        enableNavigation(false);
        // Removes the cards of an earlier query and sets page_ to 0; without it old sheets would
        // stand under totals of zero.
        showPage(0);
        progress(QStringLiteral("就绪"));
        return;
    }
    progress(QStringLiteral("共读取到") + QString::number(count) + QStringLiteral("页数据，请稍等..."));
    // A smaller range can move the scroll bar's value and so emit valueChanged. Going from page 5
    // to a result of 3 pages would set the value to 3 and load page 3, just before showPage(1)
    // loads the first. Blocking the signals avoids that extra read.
    scbMain->blockSignals(true);
    scbMain->setRange(1, count);
    scbMain->blockSignals(false);
    enableNavigation(true);
    showPage(1);
    progress(QStringLiteral("就绪"));
}

void TfrmShipGoodsLeader::showTotals() {
    if (pageCount() == 0) {
        lblShipCount->setText(QStringLiteral("0"));
        lblQty->setText(QStringLiteral("0/0"));
        lblCar->setText(QStringLiteral("0"));
        return;
    }
    // The totals are taken from the first page's row by index, so they cover the whole query and
    // do not change while paging. With tQty 12.5 and tPreQty 30 the label reads 12.5/30.
    const auto cell = [this](const char* name) {
        return qryPages.cell(0, qryPages.fieldIndex(QString::fromLatin1(name)));
    };
    lblShipCount->setText(number(cell("tShipCount")));
    lblQty->setText(number(cell("tQty")) + QLatin1Char('/') + number(cell("tPreQty")));
    lblCar->setText(number(cell("tCar")));
}

// Shows page (from 1; 0 empties every card): its six sheets and their trips, read in one
// statement each for the page.
void TfrmShipGoodsLeader::showPage(int page) {
    // Set before anything else, so that the scroll bar's handler already compares with the new
    // page.
    page_ = page;
    std::array<QString, kCards> shipids;
    QString plant;
    if (page >= 1 && page <= pageCount()) {
        // Records count from 0 and pages from 1, so page 3 is record 2.
        qryPages.setRecNo(page - 1);
        plant = qryPages.value(QStringLiteral("factid")).toString().trimmed();
        for (int i = 0; i < kCards; ++i)
            shipids[size_t(i)] = qryPages.value(QStringLiteral("shipid%1").arg(i + 1)).toString().trimmed();
        lblPage->setText(QStringLiteral("第") + QString::number(page) + QStringLiteral("页/共") +
                         QString::number(pageCount()) + QStringLiteral("页     "));
        // The buttons move the page without the scroll bar, so it is set to follow. Its signal is
        // blocked because this method is already loading the page.
        scbMain->blockSignals(true);
        scbMain->setValue(page);
        scbMain->blockSignals(false);
        scbMain->setToolTip(QStringLiteral("第") + QString::number(page) + QStringLiteral("页"));
    }
    db::Params params{{QStringLiteral("factid"), plant}};
    // Slots without a sheet are bound as empty text, so the statement keeps its six placeholders
    // on a page that is not full.
    for (int i = 0; i < kCards; ++i) params.set(QStringLiteral("s%1").arg(i + 1), shipids[size_t(i)]);
    db::ResultSet sheets, trips;
    // Both results are read before the first card is changed, so an error in either leaves the
    // cards as they were. For page 0 they stay empty, without rows or columns.
    if (page >= 1) {
        sheets = dmod().dbcon.select(text(kCardsSql), params);
        trips = dmod().dbcon.select(text(kTripsSql), params);
    }
    // For page 0 both indexes are -1. They are used only inside loops over rows, and there are
    // none then.
    const int sheetKey = column(sheets, QStringLiteral("shipid"));
    const int tripKey = column(trips, QStringLiteral("shipid"));
    for (int i = 0; i < kCards; ++i) {
        Card& card = cards[size_t(i)];
        card.shipid = shipids[size_t(i)];
        if (page >= 1)
            progress(QStringLiteral("正在读取到第%1/1项数据，请稍等...").arg(i + 1));
        // The sheets come back in no fixed order, so each card looks for its own id. Both sides
        // are trimmed, since padding would spoil the match. row points into sheets, which must
        // stay unchanged while the cards are filled.
        const db::Row* row = nullptr;
        for (const db::Row& r : sheets.rows)
            if (!card.shipid.isEmpty() && r[size_t(sheetKey)].toString().trimmed() == card.shipid)
                row = &r;
        for (const auto& [field, label] : card.values) {
            QString shown;
            if (row) {
                // This label joins two columns: sumQty 12.5 and preQty 30 show as 12.5/30, and a
                // null sumQty shows as 0/30.
                if (field == QLatin1String("sumQty")) {
                    shown = number((*row)[size_t(column(sheets, field))]) + QLatin1Char('/') +
                            number((*row)[size_t(column(sheets, QStringLiteral("preQty")))]);
                } else {
                    // A field that the view does not return leaves its label blank instead of
                    // reading outside the row.
                    const int at = column(sheets, field);
                    shown = at >= 0 ? (*row)[size_t(at)].toString().trimmed() : QString();
                }
            }
            label->setText(shown);
        }
        card.box->setTitle(row ? QStringLiteral("任务单 ") + card.shipid : QString());
    }
    for (int i = 0; i < kCards; ++i) {
        Card& card = cards[size_t(i)];
        if (page >= 1)
            progress(QStringLiteral("正在读取到第%1/1项明细数据，请稍等...").arg(i + 1));
        db::ResultSet own;
        // The columns are copied even if no trip matches, so the dataset still has its fields when
        // the sheet has no trips yet.
        own.columns = trips.columns;
        if (!card.shipid.isEmpty())
            for (const db::Row& r : trips.rows)
                if (r[size_t(tripKey)].toString().trimmed() == card.shipid)
                    own.rows.push_back(r);
        // Done for every card, also one without a sheet, so that the trips of the page before do
        // not stay in its grid.
        card.trips->openResult(std::move(own));
    }
}

void TfrmShipGoodsLeader::btnFirstClick() {
    scbMainScroll(1);
}

void TfrmShipGoodsLeader::btnPriorClick() {
    // May ask for page 0 on the first page; scbMainScroll brings it back to 1.
    scbMainScroll(page_ - 1);
}

void TfrmShipGoodsLeader::btnNextClick() {
    scbMainScroll(page_ + 1);
}

void TfrmShipGoodsLeader::btnLastClick() {
    scbMainScroll(pageCount());
}

// Common end of the four buttons and the scroll bar. Callers may pass a position out of range:
// with 3 pages, next on page 3 asks for 4 and gets 3, which is read again. Without pages it
// returns first, because there is no valid range to hold the position in.
void TfrmShipGoodsLeader::scbMainScroll(int position) {
    const int count = pageCount();
    if (count == 0)
        return;
    progress(QStringLiteral("正在刷新数据，请稍等......"));
    showPage(qBound(1, position, count));
    progress(QStringLiteral("就绪"));
}

}  // namespace torva::dispatch
