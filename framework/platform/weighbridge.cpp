/*
 * Drives a serial port and turns the characters an indicator sends into a weight. Bytes go from
 * onReadyRead to receive, which collects them until the threshold is met and passes the whole
 * buffer to handleFrame; that has parseWeighbridgeFrame judge the text and publishes a good result
 * through readingChanged. setup must come before open, because open takes the line parameters from
 * the stored settings. Opening and closing both reset the buffer and the reading flag, while the
 * last live text stays across both.
 */
#include "framework/platform/weighbridge.h"

#include <QLocale>
#include <QSerialPort>

#include <algorithm>
#include <cmath>

namespace torva::platform {

namespace {

constexpr qsizetype kShortestFrame = 8;  // seven characters or fewer are ignored
constexpr qsizetype kKept = 6;           // characters read after the separator's first one

bool toParity(const QString& text, QSerialPort::Parity* parity) {
    const QString p = text.toUpper();
    if (p == QLatin1String("N"))
        *parity = QSerialPort::NoParity;
    else if (p == QLatin1String("O"))
        *parity = QSerialPort::OddParity;
    else if (p == QLatin1String("E"))
        *parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("M"))
        *parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("S"))
        *parity = QSerialPort::SpaceParity;
    else
        return false;
    return true;
}

bool toDataBits(const QString& text, QSerialPort::DataBits* bits) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // The enumerators of DataBits equal their number of bits, so a checked 5 to 8 casts directly.
    if (!ok || n < 5 || n > 8)
        return false;
    *bits = QSerialPort::DataBits(n);
    return true;
}

bool toStopBits(const QString& text, QSerialPort::StopBits* bits) {
    if (text == QLatin1String("1"))
        *bits = QSerialPort::OneStop;
    else if (text == QLatin1String("1.5"))
        *bits = QSerialPort::OneAndHalfStop;
    else if (text == QLatin1String("2"))
        *bits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

}  // namespace

QString PondSettings::settingsString() const {
    return QStringList{rate, parity, dataBits, stopBits}.join(QLatin1Char(','));
}

Frame parseWeighbridgeFrame(const QString& input, const QString& flag, const QString& seq) {
    Frame frame;
    if (input.size() < kShortestFrame)
        return frame;
    QString kept = input;
    // An empty separator is one that does not occur.
    if (const qsizetype at = flag.isEmpty() ? -1 : input.indexOf(flag); at >= 0) {
        // Only the separator's first character is skipped. With "=" and "=012.340" the six
        // characters "012.34" are kept, giving 12.34; when the separator does not occur, the whole
        // input is taken as the number.
        kept = input.mid(at + 1, kKept);
        // A frame cut short would show a wrong weight ("=12" for 12.340): refused.
        if (kept.size() < kKept) {
            frame.outcome = FrameOutcome::Cut;
            return frame;
        }
    }
    // The reversal applies to the kept characters, not to the input around them: "=043.210" keeps
    // "043.21", which turns into "12.340".
    if (seq == QStringLiteral("反"))
        std::reverse(kept.begin(), kept.end());
    else if (seq != QStringLiteral("正")) {
        frame.outcome = FrameOutcome::UnknownOrder;
        return frame;
    }
    bool ok = false;
    const double weight = kept.toDouble(&ok);
    if (!ok || !std::isfinite(weight)) {
        frame.outcome = FrameOutcome::NotANumber;
        return frame;
    }
    frame.outcome = FrameOutcome::Reading;
    frame.weight = weight;
    frame.text = QString::number(weight, 'g', QLocale::FloatingPointShortest);
    return frame;
}

WeighbridgeReader::WeighbridgeReader(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
    connect(port_, &QSerialPort::readyRead, this, &WeighbridgeReader::onReadyRead);
}

WeighbridgeReader::~WeighbridgeReader() {
    // The port is a child object and still exists here; QObject's destructor deletes it
    // afterwards.
    close();
}

QString WeighbridgeReader::devicePath(int port, const QString& configured) {
    if (!configured.trimmed().isEmpty())
        return configured.trimmed();
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString WeighbridgeReader::setup(const PondSettings& settings) {
    settings_ = settings;
    buffer_.clear();
    if (port_->isOpen())
        port_->clear(QSerialPort::Input);
    textInput_ = settings.inputMode.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int bits = settings.bits.toInt(&ok);
    if (!ok || bits < 1 || bits > 10) {
        threshold_ = 1;
        return QStringLiteral("接收阈值无效：%1（应为1到10）").arg(settings.bits);
    }
    threshold_ = bits;
    return {};
}

bool WeighbridgeReader::open(const QString& device, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (port_->isOpen())
        return fail(QStringLiteral("串口已经打开"));
    bool ok = false;
    const int rate = settings_.rate.toInt(&ok);
    QSerialPort::Parity parity;
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
    // The three line values are set only by a successful conversion; the || chain returns at the
    // first failure, so none is used unset.
    if (!ok || rate <= 0 || !toParity(settings_.parity, &parity) ||
        !toDataBits(settings_.dataBits, &dataBits) || !toStopBits(settings_.stopBits, &stopBits))
        return fail(QStringLiteral("串口参数无效：%1").arg(settings_.settingsString()));
    port_->setPortName(device);
    if (!port_->open(QIODevice::ReadWrite))
        return fail(port_->errorString());
    if (!port_->setBaudRate(rate) || !port_->setParity(parity) || !port_->setDataBits(dataBits) ||
        !port_->setStopBits(stopBits)) {
        // The reason is read before close so that closing cannot replace it.
        const QString why = port_->errorString();
        port_->close();
        return fail(why);
    }
    // A device without modem lines (a pseudo-terminal) refuses these; the link works without.
    port_->setDataTerminalReady(true);
    port_->setRequestToSend(true);
    // Drops the error a refused modem line may have left, so it is not taken for a fault of the
    // link; then input received before this point is discarded.
    port_->clearError();
    port_->clear(QSerialPort::Input);
    buffer_.clear();
    hasReading_ = false;
    return true;
}

bool WeighbridgeReader::close() {
    if (!port_->isOpen())
        return false;
    port_->setDataTerminalReady(false);
    port_->setRequestToSend(false);
    port_->close();
    port_->clearError();
    buffer_.clear();
    hasReading_ = false;
    return true;
}

bool WeighbridgeReader::isOpen() const {
    return port_->isOpen();
}

void WeighbridgeReader::onReadyRead() {
    receive(port_->readAll());
}

void WeighbridgeReader::receive(const QByteArray& bytes) {
    // Example: with 3 bytes waiting and 5000 arriving, room is 4093, so the first 4093 are kept
    // and 907 are counted as dropped.
    const qsizetype room = kBufferLimit - buffer_.size();
    if (bytes.size() > room) {
        dropped_ += bytes.size() - room;
        buffer_.append(bytes.left(room));
    } else {
        buffer_.append(bytes);
    }
    if (buffer_.size() < threshold_)
        return;
    // The buffer is emptied before the frame is judged, and nothing is carried over: the bytes of
    // a frame that is too short or refused are gone.
    const QByteArray frame = buffer_;
    buffer_.clear();
    handleFrame(frame);
}

void WeighbridgeReader::handleFrame(const QByteArray& bytes) {
    // Text and byte input alike give the parse one character per byte: indicators send ASCII.
    const Frame frame = parseWeighbridgeFrame(QString::fromLatin1(bytes), settings_.flag, settings_.seq);
    switch (frame.outcome) {
        case FrameOutcome::Reading:
            // The fields are set before the signal, so a slot that asks liveWeight or hasReading
            // sees the new reading. The refusing branches leave the earlier live value in place.
            liveText_ = frame.text;
            liveWeight_ = frame.weight;
            hasReading_ = true;
            Q_EMIT readingChanged(liveText_);
            return;
        case FrameOutcome::Cut:
        case FrameOutcome::NotANumber:
            ++refused_;
            return;
        case FrameOutcome::TooShort:
        case FrameOutcome::UnknownOrder:
            return;
    }
}

}  // namespace torva::platform
