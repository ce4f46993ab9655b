#pragma once
// TfrmARClose (账务关帐作业): the month close opened from the receivables, the raw-material close
// window with the receivables' notice; it closes the same subsystem code.
#include "admin/UMMClose.h"

namespace torva::admin {

class TfrmARClose : public TfrmMMClose {
    Q_OBJECT
public:
    explicit TfrmARClose(QWidget* parent = nullptr);
};

}  // namespace torva::admin
