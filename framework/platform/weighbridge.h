#pragma once
// The weighbridge reader: the serial link to a plant's weighbridge indicator. Bytes collect in a
// bounded buffer; once it holds the receive threshold, one receive event takes the whole buffer
// and turns the indicator's text into the weight shown live.
#include <QObject>
#include <QString>

#include <optional>

class QSerialPort;

namespace torva::platform {

// The serial settings of a plant's weighbridge, each value trimmed.
struct PondSettings {
    QString port;       // port number, 1 to 4 on the settings screen
    QString rate;       // baud rate
    QString parity;     // N, O or E
    QString dataBits;   // 8 to 5
    QString stopBits;   // 1 or 2
    QString inputMode;  // "Text" in any letter case: text input; anything else byte input
    QString bits;       // receive threshold, 1 to 10
    QString flag;       // separator: the weight digits begin after its first character
    QString seq;        // "正" as sent, "反" reversed

    // "rate,parity,data,stop", as the port takes them.
    QString settingsString() const;
};

// What one receive event's text gave.
enum class FrameOutcome {
    Reading,       // a weight
    TooShort,      // seven characters or fewer: ignored
    Cut,           // fewer than six characters after the separator: refused
    NotANumber,    // the kept characters are no number: refused
    UnknownOrder,  // neither 正 nor 反: nothing shown
};

struct Frame {
    FrameOutcome outcome = FrameOutcome::TooShort;
    double weight = 0;
    QString text;  // the weight in its shortest decimal form
};

// The indicator's text as the receive event reads it.
Frame parseWeighbridgeFrame(const QString& input, const QString& flag, const QString& seq);

class WeighbridgeReader : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kBufferLimit = 4096;

    explicit WeighbridgeReader(QObject* parent = nullptr);
    ~WeighbridgeReader() override;

    // The device of port n: the configured path (sys.ini MSCOMM/COM<n>) when given, else
    // /dev/ttyS<n-1>.
    static QString devicePath(int port, const QString& configured);

    // Empties the input buffer and takes input mode, threshold, separator and order. Returns the
    // error of a threshold outside 1 to 10 (the threshold is then 1); empty when all is well.
    QString setup(const PondSettings& settings);

    // Opens the device with the settings' line parameters; false, with the reason, when the device
    // is absent or busy or a parameter is one the port cannot take.
    bool open(const QString& device, QString* error = nullptr);
    // Closes the port; false when it was not open.
    bool close();
    bool isOpen() const;

    int threshold() const { return threshold_; }
    bool textInput() const { return textInput_; }
    // The live value: "00.00" until a reading arrives.
    QString liveText() const { return liveText_; }
    // True once a reading arrived since the port was last opened.
    bool hasReading() const { return hasReading_; }
    double liveWeight() const { return liveWeight_; }
    // Frames refused since the reader was made (cut, not a number) and bytes dropped at the limit.
    int refusedFrames() const { return refused_; }
    qint64 droppedBytes() const { return dropped_; }

    // The receive step on bytes already collected; the port's arrivals come through here too.
    void receive(const QByteArray& bytes);

Q_SIGNALS:
    void readingChanged(const QString& text);

private:
    void onReadyRead();
    void handleFrame(const QByteArray& bytes);

    QSerialPort* port_ = nullptr;  // owned as a child
    PondSettings settings_;
    QByteArray buffer_;
    int threshold_ = 1;
    bool textInput_ = true;
    QString liveText_ = QStringLiteral("00.00");
    double liveWeight_ = 0;
    bool hasReading_ = false;
    int refused_ = 0;
    qint64 dropped_ = 0;
};

}  // namespace torva::platform
