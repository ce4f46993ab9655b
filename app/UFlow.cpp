#include "app/UFlow.h"

#include "framework/core/colortext.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::app {

TfrmFlow::TfrmFlow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmFlow"));
    setWindowTitle(QStringLiteral("流程图"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnLeftshow = new QToolButton(this);
    btnLeftshow->setObjectName(QStringLiteral("btnLeftshow"));
    btnLeftshow->setText(QStringLiteral("»"));
    btnLeftshow->setToolTip(QStringLiteral("显示/隐藏菜单"));
    btnLeftshow->setAutoRaise(true);
    btnLeftshow->hide();
    connect(btnLeftshow, &QToolButton::clicked, this, &TfrmFlow::showMenuPanelClicked);
    top->addWidget(btnLeftshow);
    lblTitle = new QLabel(QStringLiteral("【ERP】流程图"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblTitle->setFont(f);
    top->addWidget(lblTitle, 1, Qt::AlignCenter);
    layout->addLayout(top);
    layout->addStretch();
    setAutoFillBackground(true);
}

void TfrmFlow::clearChart() {
    chart_.clear();
}

void TfrmFlow::setTitle(const QString& title) {
    lblTitle->setText(title);
}

void TfrmFlow::loadChart(const QByteArray& chart, int backgroundColor) {
    chart_ = chart;
    QPalette pal = palette();
    const QColor bg = core::toQColor(backgroundColor);
    pal.setColor(QPalette::Window, bg.isValid() ? bg : Qt::white);
    setPalette(pal);
}

void TfrmFlow::loadChartFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        chart_ = file.readAll();
}

}  // namespace torva::app
