#pragma once
// The weighbridge link of a weighing screen (mixer trucks, raw-material intake): the reader with
// the steps the screens' buttons run and the messages they show. The port's settings are read
// from the plant's MM_pond row at every opening, so a change there takes effect at the next one.
#include "framework/platform/weighbridge.h"

#include <QObject>

namespace torva::db {
class Connection;
}

namespace torva::lib {

class PondLink : public QObject {
    Q_OBJECT
public:
    explicit PondLink(QObject* parent = nullptr);

    platform::WeighbridgeReader& reader() { return *reader_; }
    const platform::PondSettings& settings() const { return settings_; }

    // LoadPondSettings: the first MM_pond row of the plant, each value trimmed; false when there
    // is none (the settings are then empty).
    bool loadPondSettings(db::Connection& db, const QString& factId);
    // SetupPort: the settings, then the reader's buffer, input mode and threshold; a threshold
    // it cannot take is shown as "产生异常:" and the reason, and the setup goes on.
    void setupPort(db::Connection& db, const QString& factId);
    // OpenPort: the setup, then the port. False, after the message, when there are no settings
    // or the port does not open.
    bool openPort(db::Connection& db, const QString& factId);
    // ClosePort: closes an open port ("n号串口已经关闭!"), or warns that it already was.
    void closePort();
    bool isOpen() const { return reader_->isOpen(); }

    // The device of port n: sys.ini MSCOMM/COM<n>, else /dev/ttyS<n-1>. The path of sys.ini is the
    // data module's unless set here.
    void setIniPath(const QString& path) { iniPath_ = path; }
    QString devicePath(int port) const;

private:
    platform::WeighbridgeReader* reader_;  // child
    platform::PondSettings settings_;
    QString iniPath_;
};

}  // namespace torva::lib
