/*
 * Builds a dialog of text lines, pictures and links and fills it in two stages. The constructor
 * creates the widgets and ends by calling FormCreate, which sets the caption, fixed lines, memory
 * and system; the owner lines are read later, in FormShow, on each show event. Both stages take
 * their file paths from the one shared Sources object, so a changed path or memory function has to
 * be in place before the dialog is constructed.
 */
#include "admin/uAbout.h"

#include "framework/platform/sysinfo.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace torva::admin {

namespace {

// The deploying organisation's own lines.
constexpr char16_t kCopyright[] = u"版权所有 (C) 本系统开发单位";
constexpr char16_t kAuthor[] = u"开发：本系统开发单位 软件开发部";
constexpr char16_t kNotice[] =
    u"警告：本软件受著作权法保护，未经授权擅自复制或传播本软件的全部或部分，将承担法律责任。";
constexpr char16_t kMail[] = u"mailto:support@torva.invalid";
constexpr char16_t kWeb[] = u"https://www.torva.invalid/";

// Prefers the title of the top-level window the parent sits in; with no parent, or an untitled
// window, the application's display name is used.
QString mainCaption(const QWidget* about) {
    if (const QWidget* owner = about->parentWidget())
        if (!owner->window()->windowTitle().isEmpty())
            return owner->window()->windowTitle();
    return QApplication::applicationDisplayName();
}

QLabel* picture(QWidget* parent, const QString& name, const QString& file) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(file);
    const QPixmap pixmap(path);
    // A missing or unreadable image hides the label, so it takes no room in the layout, yet the
    // caller still gets a valid pointer.
    if (QFileInfo::exists(path) && !pixmap.isNull())
        label->setPixmap(pixmap);
    else
        label->hide();
    return label;
}

QLabel* link(QWidget* parent, const QString& name, const QString& url, const QString& text) {
    // Address and text are escaped because the label renders them as HTML, and both go in through
    // one arg call, so a "%2" inside the address would not be replaced.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // With external links on, QLabel would open the address itself and not emit linkActivated,
    // leaving the handler below without effect.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& target) { QDesktopServices::openUrl(QUrl(target)); });
    return label;
}

}  // namespace

TfrmAbout::Sources& TfrmAbout::sources() {
    // Created on first use and shared by all about boxes; callers get a reference and can change
    // it in place.
    static Sources s;
    return s;
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    imgLogo = picture(this, QStringLiteral("imgLogo"), QStringLiteral("img/logo.jpg"));
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    // Takes the member pointer by reference, so one call creates the label, stores it in the
    // member and adds it below the previous line.
    auto label = [&](QLabel*& l, const QString& name) {
        l = new QLabel(this);
        l->setObjectName(name);
        lines->addWidget(l);
    };
    label(lblProduct, QStringLiteral("lblProduct"));
    label(lblVersion, QStringLiteral("lblVersion"));
    label(lblCopyright, QStringLiteral("lblCopyright"));
    label(lblAuthor, QStringLiteral("lblAuthor"));
    label(lblOS, QStringLiteral("lblOS"));
    label(lblMemory, QStringLiteral("lblMemory"));
    label(lblOwner, QStringLiteral("lblOwner"));
    label(lblOrganization, QStringLiteral("lblOrganization"));
    label(lblNotice, QStringLiteral("lblNotice"));
    // The notice is one long sentence; without wrapping it would force the dialog to its full
    // width.
    lblNotice->setWordWrap(true);
    lblMail = link(this, QStringLiteral("lblMail"), QString::fromUtf16(kMail), QStringLiteral("联系我们"));
    lblWeb = link(this, QStringLiteral("lblWeb"), QString::fromUtf16(kWeb), QStringLiteral("访问网站"));
    lines->addWidget(lblMail);
    lines->addWidget(lblWeb);
    top->addLayout(lines, 1);
    layout->addLayout(top);
    imgSplash = picture(this, QStringLiteral("imgSplash"), QStringLiteral("img/splash.jpg"));
    layout->addWidget(imgSplash, 0, Qt::AlignHCenter);
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Must come last, since FormCreate writes into the labels made above.
    FormCreate();
}

void TfrmAbout::FormCreate() {
    try {
        const QString caption = mainCaption(this);
        setWindowTitle(QStringLiteral("关于") + caption);
        lblProduct->setText(QStringLiteral("软件名称：") + caption);
        lblVersion->setText(QStringLiteral("版本：") + QCoreApplication::applicationVersion());
        lblCopyright->setText(QString::fromUtf16(kCopyright));
        lblAuthor->setText(QString::fromUtf16(kAuthor));
        lblNotice->setText(QString::fromUtf16(kNotice));
        const Sources& from = sources();
        // A memory function set in Sources takes precedence; an unset one reads the workstation.
        const quint64 bytes = from.memory ? from.memory() : platform::totalMemoryBytes();
        // Zero counts as unknown. The throw skips the rest of the block, so lblMemory and lblOS
        // stay blank while the lines set earlier remain, and the user gets one message.
        if (bytes == 0)
            throw std::runtime_error("memory size unknown");
        lblMemory->setText(QStringLiteral("可用内存：") + platform::formatKilobytes(bytes));
        lblOS->setText(QStringLiteral("操作系统：") + platform::operatingSystemLine(from.osRelease));
    } catch (const std::exception&) {
        ui::information(QStringLiteral("无法取得信息"), QStringLiteral("提示"));
    }
}

void TfrmAbout::showEvent(QShowEvent* event) {
    // The base class handles the event first; the owner lines are then read again, so a dialog
    // shown twice reflects a changed file.
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAbout::FormShow() {
    const platform::MachineOwner owner = platform::machineOwner(sources().machineInfo);
    lblOwner->setText(owner.owner);
    lblOrganization->setText(owner.organisation);
}

void TfrmAbout::BitBtn1Click() {
    // Closes the dialog with the result Accepted.
    accept();
}

}  // namespace torva::admin
