/*
 * Lets the user choose a grid colour and keeps it in an ini file. The colour is held as an integer
 * in color_, and each change goes through setColor, which repaints the swatch and emits
 * colorChanged. The button and the mouse events caught on the swatch both lead to pick, while
 * readFrom and writeTo exchange the value with the COLOR section. addGridColorSwatches builds the
 * fixed set from a table.
 */
#include "framework/forms/colorswatch.h"

#include "framework/core/colortext.h"
#include "framework/core/inifile.h"
#include "framework/ui/messages.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <stdexcept>

namespace torva::forms {

namespace {

const QString kColorSection = QStringLiteral("COLOR");

// Red goes into the lowest byte, the reverse of the usual RGB order: red 255, green 128, blue 0
// gives 0x0080FF.
int fromQColor(const QColor& c) {
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

struct SwatchDef {
    const char16_t* caption;
    const char* key;
    int defaultColor;
    bool pickOnClick;
};

// The editing colour reacts to a single click, the others to a double click, as users know them.
const SwatchDef kGridSwatches[] = {
    {u"斑马线颜色：", "clOdd", 15196371, false},   {u"内容颜色：", "clContent", 0xFFFFFF, false},
    {u"栏位名颜色：", "ClTitle", 13882071, false}, {u"选择颜色：", "clSelect", 0x00FFFF, false},
    {u"合计颜色：", "clSummary", 16744703, false}, {u"编辑列颜色：", "clEdit", 0xFFFFFF, true},
};

}  // namespace

ColorSwatch::ColorSwatch(const QString& caption, const QString& key, int defaultColor, bool pickOnClick,
                         QWidget* parent)
    : QWidget(parent), key_(key), default_(defaultColor), color_(defaultColor), pickOnClick_(pickOnClick) {
    setObjectName(key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(caption, this);
    label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    swatch = new QFrame(this);
    swatch->setObjectName(QStringLiteral("shp") + key);
    swatch->setFixedSize(90, 20);
    swatch->setFrameShape(QFrame::Box);
    // A QFrame has no click signal, so its mouse events are caught in eventFilter.
    swatch->installEventFilter(this);
    button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QStringLiteral("btn") + key);
    // Keeps Enter in the surrounding dialog from pressing this button.
    button->setAutoDefault(false);
    button->setFixedWidth(30);
    row->addWidget(label);
    row->addWidget(swatch);
    row->addWidget(button);
    row->addStretch();
    connect(button, &QPushButton::clicked, this, [this] { pick(); });
    // Needs the swatch to exist. The signal sent here reaches no outside listener, since nobody
    // can connect before the constructor ends.
    setColor(defaultColor);
}

void ColorSwatch::setColor(int color) {
    color_ = color;
    const QColor c = core::toQColor(color);
    swatch->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: 1px solid gray; }")
                              .arg(c.isValid() ? c.name() : QStringLiteral("transparent")));
    // Sent on each call, even when the colour is the same as before.
    Q_EMIT colorChanged(color);
}

bool ColorSwatch::pick() {
    QColorDialog dialog(core::toQColor(color_), window());
    dialog.setObjectName(QStringLiteral("dlgColor"));
    // Qt's own dialog is needed here: a native one would not show the button texts set below.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("确定"));
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("取消"));
    }
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    setColor(fromQColor(dialog.currentColor()));
    return true;
}

void ColorSwatch::readFrom(const core::IniFile& ini) {
    // Set before the stored text is checked, so the default is in place when the conversion
    // throws. A valid stored colour therefore emits colorChanged twice.
    setColor(default_);
    const QString text = ini.readString(kColorSection, key_);
    if (text.isEmpty())
        return;
    const std::optional<int> stored = core::stringToColor(text);
    if (!stored)
        throw std::invalid_argument(QStringLiteral("'%1' 不是有效的整数值").arg(text).toStdString());
    setColor(*stored);
}

void ColorSwatch::writeTo(core::IniFile& ini) const {
    ini.writeString(kColorSection, key_, core::colorToString(color_));
}

bool ColorSwatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == swatch) {
        // Only the wanted event type is consumed; the others go on to the base class.
        const QEvent::Type wanted = pickOnClick_ ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick;
        if (event->type() == wanted) {
            pick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The swatches belong to the widget tree through parent; the returned pointers do not own them and
// follow the table's order.
std::vector<ColorSwatch*> addGridColorSwatches(QWidget* parent, QLayout* layout) {
    std::vector<ColorSwatch*> out;
    for (const SwatchDef& d : kGridSwatches) {
        auto* s = new ColorSwatch(QString::fromUtf16(d.caption), QString::fromLatin1(d.key), d.defaultColor,
                                  d.pickOnClick, parent);
        layout->addWidget(s);
        out.push_back(s);
    }
    return out;
}

}  // namespace torva::forms
