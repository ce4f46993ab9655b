#pragma once
// ColorSwatch: one colour of the grid style on a settings dialog — its caption, a swatch in the
// colour and a button that opens the colour dialog (object name "dlgColor", run through the
// modal runner). A double click on the swatch, or a single click when pickOnClick is set, does
// what the button does. Colours are 0x00BBGGRR values, kept in sys.ini as colour text under
// COLOR/<key>.
#include <QWidget>
#include <vector>

class QFrame;
class QLabel;
class QLayout;
class QPushButton;

namespace torva::core {
class IniFile;
}

namespace torva::forms {

class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    ColorSwatch(const QString& caption, const QString& key, int defaultColor, bool pickOnClick,
                QWidget* parent = nullptr);

    QString key() const { return key_; }
    int color() const { return color_; }
    int defaultColor() const { return default_; }
    void setColor(int color);

    // Opens the colour dialog on the current colour; true when the user chose one.
    bool pick();

    // Takes the stored colour, or the default when the key is missing. A stored text that is not
    // a colour leaves the default in place and throws std::invalid_argument with the conversion
    // error, so the dialog can tell the user which value was wrong.
    void readFrom(const core::IniFile& ini);
    // Writes the colour as colour text; throws std::runtime_error when the file cannot be written.
    void writeTo(core::IniFile& ini) const;

    QLabel* label = nullptr;
    QFrame* swatch = nullptr;
    QPushButton* button = nullptr;

Q_SIGNALS:
    void colorChanged(int color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString key_;
    int default_;
    int color_;
    bool pickOnClick_;
};

// The six colours of the grid style in screen order (zebra, content, titles, selection, totals,
// editing column), each added to the layout as one row.
std::vector<ColorSwatch*> addGridColorSwatches(QWidget* parent, QLayout* layout);

}  // namespace torva::forms
