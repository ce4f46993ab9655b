#pragma once
// Tfsplash (unit Usplash): the start-up splash: borderless, centred, white, hourglass cursor, the picture
// img/splash.jpg of the current folder when it exists, progress texts at its bottom.
#include <QWidget>

class QLabel;

namespace torva::ui {

class Tfsplash : public QWidget {
    Q_OBJECT
public:
    explicit Tfsplash(QWidget* parent = nullptr);
    ~Tfsplash() override;
    // Shows the text and paints it at once.
    void showText(const QString& text);
    QString text() const;
    QLabel* lblTitle = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace torva::ui
