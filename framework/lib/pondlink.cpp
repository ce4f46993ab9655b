/*
 * Runs the opening and closing of a weighbridge's serial port and tells the user when something
 * went wrong or the port was closed. An opening reloads settings_ from the database, passes them
 * to the reader, then turns the port number into a device path and opens that. settings_ is kept
 * afterwards, since closePort takes the port number in its messages from it.
 */
#include "framework/lib/pondlink.h"

#include "framework/core/Udm.h"
#include "framework/core/inifile.h"
#include "framework/db/connection.h"
#include "framework/ui/messages.h"

namespace torva::lib {

namespace {

constexpr auto kPondSql = R"(select port, rate, parity, begbit, endbit, inputmode, bits, flag, seq
from VuzDb.MM_pond where FactID = :factid order by pondname)";

}  // namespace

PondLink::PondLink(QObject* parent) : QObject(parent), reader_(new platform::WeighbridgeReader(this)) {}

bool PondLink::loadPondSettings(db::Connection& db, const QString& factId) {
    // Cleared first, so a plant without a row does not keep the port of the plant loaded before.
    settings_ = {};
    const db::ResultSet rs = db.select(QString::fromUtf8(kPondSql), {{QStringLiteral("factid"), factId}});
    if (rs.rows.empty())
        return false;
    const db::Row& r = rs.rows.front();
    // Values are taken by position, so k has to follow the column order of kPondSql: 0 is port, 8
    // is seq.
    const auto at = [&r](size_t k) { return r[k].toString().trimmed(); };
    settings_.port = at(0);
    settings_.rate = at(1);
    settings_.parity = at(2);
    settings_.dataBits = at(3);
    settings_.stopBits = at(4);
    settings_.inputMode = at(5);
    settings_.bits = at(6);
    settings_.flag = at(7);
    settings_.seq = at(8);
    return true;
}

void PondLink::setupPort(db::Connection& db, const QString& factId) {
    // Without a settings row the opening refuses on its own; a threshold error would only add noise.
    const bool found = loadPondSettings(db, factId);
    if (const QString error = reader_->setup(settings_); found && !error.isEmpty())
        ui::errorBox(QStringLiteral("产生异常:") + error);
}

bool PondLink::openPort(db::Connection& db, const QString& factId) {
    setupPort(db, factId);
    bool numbered = false;
    const int port = settings_.port.toInt(&numbered);
    // The port must be a bare number: "3" passes, while "COM3" fails toInt and "0" fails the lower
    // bound.
    if (settings_.port.isEmpty() || !numbered || port < 1) {
        ui::errorBox(QStringLiteral("未设置本厂地磅参数，不能开启地磅连线！"));
        return false;
    }
    // An open port is kept as it is, though setupPort above has already handed the reader the
    // fresh settings.
    if (reader_->isOpen())
        return true;
    if (!reader_->open(devicePath(port))) {
        ui::warning(settings_.port + QStringLiteral("号串口不能打开，请确认是否在工作状态!"));
        return false;
    }
    return true;
}

void PondLink::closePort() {
    if (reader_->close())
        ui::information(settings_.port + QStringLiteral("号串口已经关闭!"));
    else
        ui::warning(settings_.port + QStringLiteral("号串口已经是关闭状态!"));
}

QString PondLink::devicePath(int port) const {
    QString path = iniPath_;
    if (path.isEmpty() && core::dm)
        path = core::dm->iniPath();
    const QString configured =
        path.isEmpty()
            ? QString()
            : core::IniFile(path).readString(QStringLiteral("MSCOMM"), QStringLiteral("COM%1").arg(port));
    return platform::WeighbridgeReader::devicePath(port, configured);
}

}  // namespace torva::lib
