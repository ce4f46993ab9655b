/*
 * Builds and runs the dialog for the settings of one workstation. The constructor only creates the
 * tabs, with lists that are either fixed or still empty; FormShow, run from showEvent, fills the
 * open lists first and then selects the values stored in the ini file. OK goes through save(),
 * which writes the controls back to the same file and closes the dialog, while Cancel closes it
 * without writing. The item texts are themselves the stored values, so rewording an item changes
 * what is written and what an existing file still matches.
 */
#include "app/ULocalSet.h"
#include "framework/forms/runhandler.h"

#include "framework/core/Udm.h"
#include "framework/core/inifile.h"
#include "framework/forms/colorswatch.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::app {

namespace {

constexpr char16_t kPondsSql[] = uR"(select FactID from MM_pond order by FactID)";

// Sections of the ini file. FormShow and save() share them, so that a key is read from where it
// was written.
const QString kOper = QStringLiteral("OPER");
const QString kComm = QStringLiteral("MSCOMM");

// Input methods of the workstation's input-method framework: the engines of ibus when its daemon
// answers, else the active method fcitx5's remote tool names. Each probe is bounded to a second,
// so a missing or hung daemon never holds the dialog long.
QStringList workstationInputMethods() {
    struct Probe {
        const char* program;
        QStringList arguments;
    };
    // The order is a preference: the first program that yields at least one name ends the search,
    // and the next one is not asked.
    const Probe probes[] = {{"ibus", {QStringLiteral("list-engine"), QStringLiteral("--name-only")}},
                            {"fcitx5-remote", {QStringLiteral("-n")}}};
    for (const Probe& p : probes) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(p.program));
        if (program.isEmpty())
            continue;
        QProcess process;
        process.start(program, p.arguments);
        // False on a timeout and also when the program could not be started. The child is then
        // killed and given up to 200 ms to end, because destroying a QProcess whose child still
        // runs makes Qt wait for it there.
        if (!process.waitForFinished(1000)) {
            process.kill();
            process.waitForFinished(200);
            continue;
        }
        // A tool that is installed but gets no answer from its daemon ends with an error code; its
        // output is not taken for a list, and the next probe gets its turn.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            continue;
        // The output ends in a line break, so the split leaves an empty last piece: "a\nb\n" gives
        // "a", "b" and "", and only the first two are kept.
        QStringList names;
        for (const QString& line :
             QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                names << line.trimmed();
        if (!names.isEmpty())
            return names;
    }
    // With no names found the list starts empty, and selectOrAdd then offers just the stored
    // value.
    return {};
}

// Without items the list stays empty until FormShow fills it. The object name is the handle by
// which the control can be found from outside.
QComboBox* addList(QFormLayout* form, const QString& label, const QString& name,
                   const QStringList& items = {}) {
    auto* combo = new QComboBox(form->parentWidget());
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setMinimumWidth(160);
    form->addRow(label, combo);
    return combo;
}

QFormLayout* addPage(QTabWidget* pages, const QString& caption, const QString& name) {
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    pages->addTab(page, caption);
    return new QFormLayout(page);
}

// The row must already sit in the dialog's layout, since parentWidget() of a nested layout is
// looked up through its parent layout.
QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& name) {
    auto* button = new QPushButton(text, row->parentWidget());
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise; switched off, Enter in one
    // of the lists does not press OK.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// Fixed lists keep their default when the stored text is not one of their items.
void selectText(QComboBox* combo, const QString& text) {
    // findText gives -1 for an unknown text, and setCurrentIndex(-1) would blank the list. An
    // ISBACKUP of "1", for example, leaves the selection where it was, at item 0 (是) on the first
    // show.
    const int at = combo->findText(text);
    if (at >= 0)
        combo->setCurrentIndex(at);
}

// Lists filled from outside keep a stored value that is not (or no longer) among their items.
void selectOrAdd(QComboBox* combo, const QString& text) {
    if (!text.isEmpty() && combo->findText(text) < 0)
        combo->addItem(text);
    // An empty stored value is not added. Unless the list has an empty item, findText gives -1 and
    // nothing is selected, so a setting never made is shown as blank and not as the first item.
    combo->setCurrentIndex(combo->findText(text));
}

}  // namespace

TfrmLocalSet::TfrmLocalSet(core::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmLocalSet"));
    setWindowTitle(QStringLiteral("本地参数设置"));
    auto* layout = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);

    QFormLayout* oper = addPage(pgcMain, QStringLiteral("操作习惯"), QStringLiteral("tsOper"));
    cbbBackup = addList(oper, QStringLiteral("退出程序前是否备份提示："), QStringLiteral("cbbBackup"),
                        {QStringLiteral("是"), QStringLiteral("否")});
    cbbClickType = addList(oper, QStringLiteral("流程图中进入功能菜单："), QStringLiteral("cbbClickType"),
                           {QStringLiteral("单击"), QStringLiteral("双击")});
    cbbMenuStyle = addList(oper, QStringLiteral("主菜单风格："), QStringLiteral("cbbMenuStyle"),
                           {QStringLiteral("树形"), QStringLiteral("表格")});
    cbbIme = addList(oper, QStringLiteral("我的中文输入法："), QStringLiteral("cbbIme"));

    auto* gridPage = new QWidget(pgcMain);
    gridPage->setObjectName(QStringLiteral("tsGrid"));
    pgcMain->addTab(gridPage, QStringLiteral("表格风格"));
    auto* gridRows = new QVBoxLayout(gridPage);
    swatches = forms::addGridColorSwatches(gridPage, gridRows);
    gridRows->addStretch();

    QFormLayout* comm = addPage(pgcMain, QStringLiteral("串口设置"), QStringLiteral("tsComm"));
    cbbPosID = addList(comm, QStringLiteral("地磅编号："), QStringLiteral("cbbPosID"));

    auto* footer = new QHBoxLayout;
    // Added to the dialog's layout before the buttons are made, because addButton takes their
    // parent from the row.
    layout->addLayout(footer);
    auto* note = new QLabel(QStringLiteral("以上设置在下次启动系统生效"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    footer->addWidget(note);
    footer->addStretch();
    btnOK = addButton(footer, QStringLiteral("确定"), QStringLiteral("btnOK"));
    btnCancel = addButton(footer, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmLocalSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLocalSet::btnCancelClick);
}

// Defined here and not in the header, where IniFile is only forward-declared: unique_ptr needs the
// complete type to delete it.
TfrmLocalSet::~TfrmLocalSet() = default;

// There is no first-time flag: FormShow runs at each show event, so it has to cope with lists that
// are already filled.
void TfrmLocalSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    forms::runHandler([this] { FormShow(); });
}

void TfrmLocalSet::FormShow() {
    // The lists are filled before any stored value is selected; the other way round, selectOrAdd
    // would find them empty and its choice would be lost with the refill.
    dm_.FillComboItems(QString::fromUtf16(kPondsSql), cbbPosID);
    cbbIme->clear();
    cbbIme->addItems(workstationInputMethods());

    ini_ = std::make_unique<core::IniFile>(dm_.iniPath());
    // The defaults given here must be texts of the fixed lists, or selectText would ignore them.
    // They apply when the key is missing.
    selectText(cbbMenuStyle, ini_->readString(kOper, QStringLiteral("STYMENU"), QStringLiteral("树形")));
    selectText(cbbClickType, ini_->readString(kOper, QStringLiteral("CLICKTYPE"), QStringLiteral("双击")));
    selectText(cbbBackup, ini_->readString(kOper, QStringLiteral("ISBACKUP"), QStringLiteral("否")));
    selectOrAdd(cbbIme, ini_->readString(kOper, QStringLiteral("ImeType")));
    for (forms::ColorSwatch* s : swatches) {
        // The try stands inside the loop, so that one unreadable colour gives a warning and the
        // remaining swatches and the weighbridge are still loaded.
        try {
            s->readFrom(*ini_);
        } catch (const std::invalid_argument& e) {
            ui::warning(QString::fromUtf8(e.what()));
        }
    }
    selectOrAdd(cbbPosID, ini_->readString(kComm, QStringLiteral("POSID")));
}

// An exception from save() becomes a warning and the dialog stays open, since accept() is the last
// step there.
void TfrmLocalSet::btnOKClick() {
    try {
        save();
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

void TfrmLocalSet::save() {
    // Covers a save without a FormShow that got as far as opening the file.
    if (!ini_)
        ini_ = std::make_unique<core::IniFile>(dm_.iniPath());
    ini_->writeString(kOper, QStringLiteral("STYMENU"), cbbMenuStyle->currentText().trimmed());
    ini_->writeString(kOper, QStringLiteral("CLICKTYPE"), cbbClickType->currentText().trimmed());
    ini_->writeString(kOper, QStringLiteral("ISBACKUP"), cbbBackup->currentText().trimmed());
    ini_->writeString(kOper, QStringLiteral("ImeType"), cbbIme->currentText().trimmed());
    for (const forms::ColorSwatch* s : swatches) s->writeTo(*ini_);
    ini_->writeString(kComm, QStringLiteral("POSID"), cbbPosID->currentText().trimmed());
    ui::information(QStringLiteral("设置成功,重新启动该系统则设置生效!"));
    accept();
}

void TfrmLocalSet::btnCancelClick() {
    reject();
}

}  // namespace torva::app
