#pragma once
// TfrmPMback (剩退料处理作业): after a truck is back, the dispatch office records on an existing
// trip what became of its load: leftovers and returns kept or moved onto another load, an
// adjustment, a loss, the departure time and a remark. It is the trip screen with no new or
// deleted trips and the dispatch fields (quantity, truck, driver, mixer, mixed quantity, mortar
// and its mix, mix design, weights) locked; its save is the trip screen's, through Pd_SaveTrip
// with the sheet's lock, the confirmation re-check and the totals.
#include "dispatch/UPMship.h"

namespace torva::dispatch {

class TfrmPMback : public TfrmPMship {
    Q_OBJECT
public:
    explicit TfrmPMback(QWidget* parent = nullptr);

    void FormShow() override;
    void gdtvCellClick() override;
};

}  // namespace torva::dispatch
