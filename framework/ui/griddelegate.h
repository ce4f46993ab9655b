#pragma once
// Paints the grid's cells (style sheet colours, check boxes, group rows, merged cells, the
// screens' own drawing) and makes the in-place editor each column asks for.
#include "framework/ui/gridview.h"

#include <QStyledItemDelegate>
#include <optional>

namespace torva::ui {

// A style sheet colour (0x00BBGGRR); system colours and absent sheets fall back to the palette's.
QColor gridColor(const GridStyleSheet* sheet, GridStyle GridStyleSheet::*style, bool text,
                 const QColor& fallback);

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    void styleChanged();
    // A stored tick: '1', 'true', 'Y' and the like, a non-zero number, true.
    static bool isTicked(const QVariant& value);
    // The value a tick stores in a field of the type: '1'/'0' for text fields.
    static QVariant tickValue(db::FieldType type, bool ticked);
    // What a time editor stores for the text its mask shows: "HH:MM" for a complete time from
    // 00:00 to 23:59, an empty text when no digit was typed, nullopt for anything else (then the
    // field keeps its value).
    static std::optional<QString> timeOfDay(const QString& typed);

private:
    void paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                       const QColor& background, const QColor& text) const;
    db::FieldType fieldType(const QModelIndex& index) const;
    bool isTime(const QModelIndex& index) const;
    QVariant editorValue(QWidget* editor, const QModelIndex& index) const;

    GridTableView* view_;
    QColor lineColor_;
};

}  // namespace torva::ui
