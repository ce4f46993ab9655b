/*
 * Shows one asset card read-only beside a document: its fields, its photo and, on request, the
 * enlarged photo. follow ties the panel to another query, whose signals lead to showCard; that
 * stores the trimmed card number and the company and reopens both queries with the pair. zoom uses
 * the same stored pair, so it shows the card last asked for. A double click on the photo only
 * emits a signal, and the owning screen decides to call zoom. showNameColumn stands apart from the
 * panel and fills name columns in line grids.
 */
#include "assets/UAmCardPanel.h"

#include "framework/core/Udm.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/matphoto.h"
#include "framework/ui/dbform.h"
#include "framework/ui/messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace torva::assets {

namespace {

// showCard binds one parameter set to this query and to the photo query, so both must keep the
// names :compid and :facode.
constexpr char16_t kCardSql[] = uR"(select * from vam_Card where compid = :compid and facode = :facode)";
constexpr char16_t kPhotoSql[] = uR"(select * from Am_FaPhoto where compid = :compid and facode = :facode)";

}  // namespace

AmCardPanel::AmCardPanel(QWidget* parent) : QWidget(parent), qryCard(this), qryPhoto(this) {
    setObjectName(QStringLiteral("pnlCard"));
    for (db::Dataset* d : {&qryCard, &qryPhoto}) {
        d->setConnection(&core::dm->dbcon);
        d->setReadOnly(true);
    }
    qryCard.setSQL(QString::fromUtf16(kCardSql));
    qryPhoto.setSQL(QString::fromUtf16(kPhotoSql));
    dsCard = new ui::DataSource(&qryCard, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    ui::EditorGrid card(grid, dsCard, 2, QStringLiteral("dbcard"));
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"资产编号", u"facode"},    {u"资产名称", u"faname"},   {u"所属厂别", u"fownername"},
        {u"使用厂别", u"fusername"}, {u"使用部门", u"DeptCode"}, {u"保管人", u"admin"},
        {u"存放地点", u"Flocation"}, {u"规格型号", u"spc"}};
    for (const auto& [label, field] : shown)
        card.add<ui::DbEdit>(QString::fromUtf16(label), QString::fromUtf16(field))->keepReadOnly = true;
    card.stretchEditorColumns();
    layout->addWidget(fields, 1);
    photo = new QLabel(this);
    photo->setObjectName(QStringLiteral("cxDBImage1"));
    photo->setFixedSize(160, 120);
    photo->setScaledContents(true);
    photo->setFrameShape(QFrame::Box);
    photo->installEventFilter(this);
    layout->addWidget(photo);
}

void AmCardPanel::showCard(const QString& faCode, const QString& compid) {
    // Stored before the reads, so after a failed read the state and row signals of follow find the
    // number unchanged and do not repeat the read and its warning.
    faCode_ = faCode.trimmed();
    compid_ = compid.trimmed().isEmpty() ? core::dm->CompID : compid.trimmed();
    qryCard.close();
    qryPhoto.close();
    if (!faCode_.isEmpty()) {
        const db::Params key{{QStringLiteral("compid"), compid_}, {QStringLiteral("facode"), faCode_}};
        // A card that cannot be read leaves the panel empty; the document itself stays usable.
        try {
            qryCard.params() = key;
            qryCard.open();
            qryPhoto.params() = key;
            qryPhoto.open();
        } catch (const db::DbError& e) {
            ui::warning(QStringLiteral("产生异常:") + e.message());
        }
    }
    // Runs on every path, also with the queries closed, so the photo of the previous card does not
    // stay on screen.
    lib::ShowPhotoColumn(*photo, qryPhoto);
}

void AmCardPanel::follow(db::Dataset& rows, const QString& field, const QString& companyField) {
    // These functions outlive the call, so the field names are captured by value; rows is captured
    // by reference and must stay alive while its signals can arrive.
    const auto current = [&rows, field] {
        return rows.active() && !rows.isEmpty() ? rows.value(field).toString().trimmed() : QString();
    };
    const auto company = [&rows, companyField] {
        return !companyField.isEmpty() && rows.active() && !rows.isEmpty()
                   ? rows.value(companyField).toString().trimmed()
                   : QString();
    };
    const auto show = [this, current, company] { showCard(current(), company()); };
    connect(&rows, &db::Dataset::currentChanged, this, show);
    connect(&rows, &db::Dataset::reset, this, show);
    // State and row signals may come without a change of card, so the queries run only for a
    // different number. Editing the remark on a line of card A1 gives A1 again and reads nothing.
    const auto changed = [this, current, company] {
        if (const QString id = current(); id != faCode_)
            showCard(id, company());
    };
    connect(&rows, &db::Dataset::stateChanged, this, changed);
    connect(&rows, &db::Dataset::rowChanged, this, changed);
}

// The zoom dialog of a card of another company (the issue list spans companies) reads that
// company's photo.
void AmCardPanel::zoom() {
    if (faCode_.isEmpty())
        return;
    lib::TfrmDmShowBigPhoto dialog(window());
    if (compid_ == core::dm->CompID)
        lib::LoadAssetPhoto(dialog, faCode_);
    else
        core::dm->OpenBizQuery(QString::fromUtf16(kPhotoSql), dialog.qryPhoto,
                               {{QStringLiteral("compid"), compid_}, {QStringLiteral("facode"), faCode_}});
    ui::runModal(dialog);
}

void showNameColumn(ui::GridTableView* grid, const QString& caption, db::Dataset& list) {
    const std::vector<std::pair<QVariant, QString>> items = ui::lookupItems(list);
    // The match is by caption because a code column and its name column share one field name. The
    // items are copied into the column, so a list reopened later needs another call.
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i).caption == caption) {
            grid->column(i).editor = ui::EditorKind::LookupCombo;
            grid->column(i).lookupItems = items;
        }
    grid->applyColumns();
}

bool AmCardPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == photo && event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace torva::assets
