/*
 * The constructor fixes the window's size and position and pushes a wait cursor onto the
 * application's override stack; the destructor pops it, so the busy cursor lasts as long as the
 * object, shown or not. Progress texts go through showText(), which draws them even while start-up
 * code keeps the event loop from running.
 */
#include "framework/ui/Usplash.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace torva::ui {

Tfsplash::Tfsplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fsplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::WaitCursor);
    if (QFileInfo::exists(QStringLiteral("img/splash.jpg")))
        picture_.load(QStringLiteral("img/splash.jpg"));
    // Each side is bounded on its own: an 1800 by 600 picture gives a 900 by 600 window, and
    // paintEvent() squeezes the picture into it.
    resize(picture_.isNull() ? QSize(480, 300) : picture_.size().boundedTo(QSize(900, 600)));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitle);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Tfsplash::~Tfsplash() {
    QApplication::restoreOverrideCursor();
}

void Tfsplash::showText(const QString& text) {
    lblTitle->setText(text);
    if (isVisible())
        repaint();
    QApplication::processEvents();
}

QString Tfsplash::text() const {
    return lblTitle->text();
}

void Tfsplash::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
}

}  // namespace torva::ui
