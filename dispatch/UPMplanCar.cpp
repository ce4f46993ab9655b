/*
 * Shows two read-only truck lists side by side, trucks that are out in the main grid and trucks in
 * the plant in a second grid built on pnlMain. One query click loads both, each through its own
 * statement and dataset. The left joins keep an outside truck listed even when its sheet or driver
 * is not found.
 */
#include "dispatch/UPMplanCar.h"

#include "framework/core/Udm.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// The driver is the one of the truck's latest trip: by departure time, then trip number.
constexpr char16_t kOutSql[] =
    uR"(select t.*, e.empname from (
  select c.carid, c.cphm, c.carv, c.shipid, c.shipfactid, c.shippb12,
    (select x.empid from pd_shipb x where x.carid = c.carid and x.shiptime is not null
     order by x.shiptime desc, x.bodyno desc limit 1) as empid,
    h.sendaddr, h.miles, h.engname, h.ordid
  from pub_car c
  left join pd_shiph h on h.shipid = c.shipid and h.factid = c.shipfactid
  where c.car12 = 'x' and c.car16 = 'U') t
left join hr_employee e on e.empid = t.empid
order by t.carid)";
// A missing shippb13 sorts as 0 and equal values fall back to the truck number. Truck 5 with 2,
// truck 7 with none and truck 9 with 0 come out as 7, 9, 5.
constexpr char16_t kInSql[] =
    uR"(select carid, cphm, carv, shippb13 from pub_car
where car12 = 'x' and car16 = 'P'
order by coalesce(shippb13, 0), carid)";

}  // namespace

TfrmPMplanCar::TfrmPMplanCar(QWidget* parent) : forms::TfrmBaseGrid(parent), qryIn(this) {
    setObjectName(QStringLiteral("frmPMplanCar"));
    setWindowTitle(QStringLiteral("车辆排班作业"));
    qryMain.setReadOnly(true);
    qryIn.setReadOnly(true);
    pgc1->setTabText(pgc1->indexOf(tsList), QStringLiteral("厂外车"));
    gdtv->addColumns({{u"车号", u"carid", 60},
                      {u"司机工号", u"empid", 70},
                      {u"司机姓名", u"empname", 70},
                      {u"出货时间", u"shippb12", 130},
                      {u"送货地址", u"sendaddr", 150},
                      {u"运距", u"miles", 50},
                      {u"车牌号码", u"cphm", 90},
                      {u"车载量", u"carv", 60},
                      {u"工程名称", u"engname", 150},
                      {u"出货单号", u"shipid", 100},
                      {u"合同单号", u"ordid", 90}});
    // Index 3 is shippb12 in the list above; keep the two in step when columns move.
    gdtv->column(3).displayFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("厂内车"), pnlMain));
    auto* in = new ui::Grid(pnlMain);
    gdtvIn = in->view();
    gdtvIn->setObjectName(QStringLiteral("gdtvIn"));
    gdtvIn->setDataset(&qryIn);
    gdtvIn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdtvIn->addColumns({{u"车号", u"carid", 70}, {u"车牌号", u"cphm", 100}, {u"车载量", u"carv", 70}});
    layout->addWidget(in, 1);
    pnlMain->setMinimumWidth(280);
}

void TfrmPMplanCar::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // Shown after the base has run, so that the second list is visible whatever state the base
    // left the panel in.
    pnlMain->show();
}

void TfrmPMplanCar::spdQueryClick() {
    dm().OpenBizQuery(QString::fromUtf16(kOutSql), qryMain);
    dm().OpenBizQuery(QString::fromUtf16(kInSql), qryIn);
    // The buttons depend on the main list alone; the second list may have failed to open.
    if (qryMain.active())
        SetBrowseButtons();
}

}  // namespace torva::dispatch
