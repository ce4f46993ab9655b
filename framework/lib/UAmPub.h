#pragma once
// Pick lists configured in pub_GenQueryData, and the asset pickers: classes by parent, the
// model (规格), use-state and change-mode code lists, and the asset photo.
#include "framework/db/dataset.h"

namespace torva::lib {

class TfrmDmShowBigPhoto;

// The configured list of a key for the login company, opened in the caller's query. Without a
// row for the key the warning " 参数配置错误，无法读取原数据！" is shown and the query is left
// as it was. The list's own placeholders :compid and :factid are bound to the login company and
// factory.
void LoadGenQuery(db::Dataset& query, const QString& djlx);
// The same list in the pick dialog; the chosen row's first column goes into the target's field.
// Returns whether a row was chosen.
bool PickGenQuery(db::Dataset& target, const QString& field, const QString& djlx);
inline bool PickGenQueryDS(db::Dataset& target, const QString& field, const QString& djlx) {
    return PickGenQuery(target, field, djlx);
}

// Classes of the login company: with a middle class its children at level 2, else with a big
// class its children at level 1, else the big classes.
bool PickAssetClass(db::Dataset& target, const QString& field, const QString& bigClass,
                    const QString& middleClass);
bool PickAssetSpec(db::Dataset& target, const QString& field);        // 资产规格型号设置
bool PickAssetState(db::Dataset& target, const QString& field);       // 资产使用状态设置
bool PickAssetChangeMode(db::Dataset& target, const QString& field);  // 资产变动方式设置

// Opens the picture of an asset card of the login company in the photo dialog.
void LoadAssetPhoto(TfrmDmShowBigPhoto& dialog, const QString& faCode);

}  // namespace torva::lib
