// The weighbridge reader on any indicator output: the input is the receive threshold, the
// separator and the order (a line each), then the bytes as the serial line delivers them, each
// piece one length byte and that many bytes. Every frame the reader takes is the buffer as it
// stood, every reading shown is the parse of such a frame, nothing beyond the buffer's limit is
// kept, and a reading's text is the weight.
#include "framework/platform/weighbridge.h"
#include "fuzz/fuzzsupport.h"

#include <QString>
#include <cmath>

using namespace torva::platform;
using torva::fuzz::require;

namespace {

void checkFrame(const Frame& f) {
    if (f.outcome != FrameOutcome::Reading)
        return;
    require(std::isfinite(f.weight), "a reading is a finite weight");
    bool ok = false;
    require(f.text.toDouble(&ok) == f.weight && ok, "a reading's text is its weight");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    torva::fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    torva::fuzz::Fields fields(data, size);
    PondSettings settings;
    settings.inputMode = QStringLiteral("Text");
    settings.bits = QString::fromUtf8(fields.next());
    settings.flag = QString::fromUtf8(fields.next());
    settings.seq = QString::fromUtf8(fields.next());
    const QByteArray line = fields.rest();

    WeighbridgeReader reader;
    reader.setup(settings);
    const int threshold = reader.threshold();
    require(threshold >= 1 && threshold <= 10, "the threshold is 1 to 10");

    QByteArray buffer;  // what the reader should hold
    qint64 dropped = 0;
    QString shown = reader.liveText();
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype n = qMin<qsizetype>(quint8(line[at]), line.size() - at - 1);
        const QByteArray piece = line.mid(at + 1, n);
        at += 1 + n;

        checkFrame(parseWeighbridgeFrame(QString::fromLatin1(piece), settings.flag, settings.seq));

        const qsizetype room = WeighbridgeReader::kBufferLimit - buffer.size();
        dropped += qMax<qsizetype>(0, piece.size() - room);
        buffer += piece.left(room);
        reader.receive(piece);
        require(reader.droppedBytes() == dropped, "only bytes beyond the buffer's limit are dropped");
        if (buffer.size() < threshold) {
            require(reader.liveText() == shown, "no frame before the threshold");
            continue;
        }
        const Frame f = parseWeighbridgeFrame(QString::fromLatin1(buffer), settings.flag, settings.seq);
        checkFrame(f);
        buffer.clear();
        if (f.outcome == FrameOutcome::Reading) {
            shown = f.text;
            require(reader.hasReading() && reader.liveWeight() == f.weight, "a reading is shown");
        }
        require(reader.liveText() == shown, "the frame is the whole buffer");
    }
    return 0;
}
