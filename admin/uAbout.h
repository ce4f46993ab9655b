#pragma once
// TfrmAbout (关于): the about box a menu node opens: the program's name and edition, the
// deploying organisation's lines, the workstation's operating system, memory, registered owner
// and organisation, two pictures and links to the maker.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace torva::admin {

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel *lblProduct = nullptr, *lblVersion = nullptr, *lblCopyright = nullptr, *lblAuthor = nullptr;
    QLabel *lblNotice = nullptr, *lblOS = nullptr, *lblMemory = nullptr;
    QLabel *lblOwner = nullptr, *lblOrganization = nullptr;
    QLabel *imgLogo = nullptr, *imgSplash = nullptr, *lblMail = nullptr, *lblWeb = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // Where the box reads the workstation's facts; tests point them elsewhere.
    struct Sources {
        QString osRelease = QStringLiteral("/etc/os-release");
        QString machineInfo = QStringLiteral("/etc/machine-info");
        std::function<quint64()> memory;  // total bytes; unset reads the workstation's
    };
    static Sources& sources();

    void FormCreate();
    void FormShow();
    void BitBtn1Click();  // 确定[&O]

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace torva::admin
