#pragma once
// TfrmSdImportParmSys (系统传输设置): the administrator keeps the whole data-exchange catalogue
// (Sd_ImportSource): which tables travel, by which query (TSQL) and delete statement (DSQL), with
// which key, file-name part and mode, and which levels may send and receive them. A row is checked
// before it is stored, since its statements run as written here and on the plants' servers.
#include "dispatch/USdImportParm.h"

class QToolButton;

namespace torva::dispatch {

class TfrmSdImportParmSys : public TfrmSdImportParm {
    Q_OBJECT
public:
    explicit TfrmSdImportParmSys(QWidget* parent = nullptr);

    // The record navigator: add, delete, edit, post, cancel, refresh.
    QToolButton *nbInsert = nullptr, *nbDelete = nullptr, *nbEdit = nullptr, *nbPost = nullptr,
                *nbCancel = nullptr, *nbRefresh = nullptr;

    void qryMainBeforePost();
};

}  // namespace torva::dispatch
