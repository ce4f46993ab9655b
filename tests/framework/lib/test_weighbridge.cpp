// The weighbridge reader and the screens' link to it: the parse of indicator frames, the receive
// threshold and the buffer limit, and the port steps with their messages, through a real
// pseudo-terminal pair standing in for the indicator's serial line.
#include "framework/core/inifile.h"
#include "framework/lib/pondlink.h"
#include "framework/platform/weighbridge.h"
#include "tests/support/indicator.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace torva {
namespace {

using torva::test::Indicator;
using torva::test::waitFor;

using platform::FrameOutcome;
using platform::parseWeighbridgeFrame;
using platform::WeighbridgeReader;

TEST(WeighbridgeFrame, ParsesAsTheIndicatorSendsIt) {
    struct Case {
        const char* input;
        QString flag;
        QString seq;
        FrameOutcome outcome;
        const char* shown;  // the live text of a reading
    };
    const QString forward = QStringLiteral("正"), backward = QStringLiteral("反");
    const std::vector<Case> cases = {
        {"ST,GS,=12.340kg", QStringLiteral("="), forward, FrameOutcome::Reading, "12.34"},
        {"=043.21kg", QStringLiteral("="), backward, FrameOutcome::Reading, "12.34"},
        {"=12.340", QStringLiteral("="), forward, FrameOutcome::TooShort, ""},       // 7 characters
        {"=12.3400", QStringLiteral("="), forward, FrameOutcome::Reading, "12.34"},  // 8
        // A separator of two characters: the kept ones start one after its start.
        {"ST,GS,0123.4kg", QStringLiteral("GS"), forward, FrameOutcome::NotANumber, ""},
        {"ST,GS,=12", QStringLiteral("="), forward, FrameOutcome::Cut, ""},
        {"ST,GS,=12.340kg", QStringLiteral("="), QStringLiteral("x"), FrameOutcome::UnknownOrder, ""},
        // No separator in the text, or none set: the whole text is read.
        {"  001250.5", QStringLiteral("="), forward, FrameOutcome::Reading, "1250.5"},
        {"  001250.5", QString(), forward, FrameOutcome::Reading, "1250.5"},
        {"=12.340kg", QStringLiteral("#"), forward, FrameOutcome::NotANumber, ""},
        // 反 reverses only the six kept characters.
        {"=04.321xyz", QStringLiteral("="), backward, FrameOutcome::Reading, "123.4"},
        {"=infinity", QStringLiteral("="), forward, FrameOutcome::NotANumber, ""},
    };
    for (const Case& c : cases) {
        const platform::Frame f = parseWeighbridgeFrame(QString::fromLatin1(c.input), c.flag, c.seq);
        EXPECT_EQ(f.outcome, c.outcome) << c.input;
        if (c.outcome == FrameOutcome::Reading) {
            EXPECT_EQ(f.text, QString::fromLatin1(c.shown)) << c.input;
        }
    }
}

platform::PondSettings indicatorSettings(const QString& bits = QStringLiteral("8")) {
    platform::PondSettings s;
    s.port = QStringLiteral("3");
    s.rate = QStringLiteral("9600");
    s.parity = QStringLiteral("N");
    s.dataBits = QStringLiteral("8");
    s.stopBits = QStringLiteral("1");
    s.inputMode = QStringLiteral("Text");
    s.bits = bits;
    s.flag = QStringLiteral("=");
    s.seq = QStringLiteral("正");
    return s;
}

TEST(WeighbridgeReader, ThresholdBufferLimitAndRandomInput) {
    WeighbridgeReader reader;
    EXPECT_TRUE(reader.setup(indicatorSettings()).isEmpty());
    EXPECT_TRUE(reader.textInput());
    int events = 0;
    QObject::connect(&reader, &WeighbridgeReader::readingChanged, [&events] { ++events; });
    reader.receive("ST,GS");
    EXPECT_EQ(events, 0);
    EXPECT_EQ(reader.liveText(), QStringLiteral("00.00"));
    reader.receive(",=12.340kg");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(reader.liveText(), QStringLiteral("12.34"));

    // A threshold it cannot take is reported and counts as 1; byte input for anything but text.
    platform::PondSettings odd = indicatorSettings(QStringLiteral("11"));
    odd.inputMode = QStringLiteral("Binary");
    EXPECT_FALSE(reader.setup(odd).isEmpty());
    EXPECT_EQ(reader.threshold(), 1);
    EXPECT_FALSE(reader.textInput());

    // Random and over-long frames: never a crash, each refusal counted, the box as it was.
    reader.setup(indicatorSettings());
    QRandomGenerator random(20261216);
    for (int i = 0; i < 100000; ++i) {
        QByteArray bytes(int(random.bounded(i % 100 == 0 ? 9000 : 40)), Qt::Uninitialized);
        for (char& b : bytes) b = char(random.bounded(256));
        if (i % 3 == 0)
            bytes.replace('=', '#').replace('+', '#');  // no separator, not a number
        const int refusedBefore = reader.refusedFrames();
        const QString shownBefore = reader.liveText();
        reader.receive(bytes);
        if (reader.refusedFrames() != refusedBefore) {
            ASSERT_EQ(reader.liveText(), shownBefore) << i;
        }
    }
    EXPECT_GT(reader.refusedFrames(), 0);
    EXPECT_GT(reader.droppedBytes(), 0);
    reader.receive(QByteArray(WeighbridgeReader::kBufferLimit + 100, 'x'));
    const int refused = reader.refusedFrames();
    reader.receive("ST,GS,=00.5000kg");
    EXPECT_EQ(reader.liveText(), QStringLiteral("0.5"));
    EXPECT_EQ(reader.refusedFrames(), refused);
}

class PondLinkTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(indicator.ok());
        iniPath = folder() + QStringLiteral("/pond.ini");
        core::IniFile(iniPath).writeString(QStringLiteral("MSCOMM"), QStringLiteral("COM3"),
                                           indicator.path());
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from MM_pond where FactID = :f"),
                                 {{QStringLiteral("f"), dm->FactID}}));
    }
    void addPond(const QString& port, const QString& bits = QStringLiteral("8")) {
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral(
                "insert into MM_pond (FactID, pondname, port, rate, parity, begbit, endbit, inputmode, "
                "bits, flag, seq) values (:f, '地磅', :p, ' 9600 ', 'N', '8', '1', 'text', :b, '=', '正')"),
            {{QStringLiteral("f"), dm->FactID}, {QStringLiteral("p"), port}, {QStringLiteral("b"), bits}}));
    }
    Indicator indicator;
    QString iniPath;
};

TEST_F(PondLinkTest, OpensReadsAndClosesThePortOfTheLoginPlant) {
    addPond(QStringLiteral("3"));
    lib::PondLink pond;
    pond.setIniPath(iniPath);
    EXPECT_EQ(pond.devicePath(3), indicator.path());
    EXPECT_EQ(pond.devicePath(2), QStringLiteral("/dev/ttyS1"));
    ASSERT_TRUE(pond.openPort(dm->dbcon, dm->FactID)) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_TRUE(user->messages.empty());
    EXPECT_EQ(pond.settings().rate, QStringLiteral("9600"));
    EXPECT_TRUE(pond.reader().textInput());

    // The first piece is under the threshold of 8 and raises no event; the second completes it.
    int events = 0;
    QObject::connect(&pond.reader(), &WeighbridgeReader::readingChanged, [&events] { ++events; });
    indicator.send("ST,GS");
    waitFor([] { return false; }, 300);  // time for the piece to arrive
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(pond.reader().hasReading());
    indicator.send(",=12.340kg");
    ASSERT_TRUE(waitFor([&] { return events > 0; }));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(pond.reader().liveText(), QStringLiteral("12.34"));
    EXPECT_TRUE(pond.reader().hasReading());

    // A second reader on the same device finds it busy.
    lib::PondLink other;
    other.setIniPath(iniPath);
    EXPECT_FALSE(other.openPort(dm->dbcon, dm->FactID));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("3号串口不能打开，请确认是否在工作状态!")});
    user->clear();

    pond.closePort();
    EXPECT_FALSE(pond.reader().hasReading());  // a value from before the close is never taken
    pond.closePort();
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("3号串口已经关闭!"), QStringLiteral("3号串口已经是关闭状态!")}));
    ASSERT_EQ(user->messages.size(), 2u);
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Information);
    EXPECT_EQ(user->messages[1].kind, ui::MsgKind::Warning);
}

TEST_F(PondLinkTest, RefusesWithoutSettingsAndReportsWhatItCannotTake) {
    lib::PondLink pond;
    pond.setIniPath(iniPath);
    EXPECT_FALSE(pond.openPort(dm->dbcon, dm->FactID));
    addPond(QString());
    EXPECT_FALSE(pond.openPort(dm->dbcon, dm->FactID));
    EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("未设置本厂地磅参数，不能开启地磅连线！"),
                                          QStringLiteral("未设置本厂地磅参数，不能开启地磅连线！")}));
    user->clear();

    // A threshold of 0 is reported and the opening goes on with 1.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update MM_pond set port = '3', bits = '0' where FactID = :f"),
                             {{QStringLiteral("f"), dm->FactID}}));
    EXPECT_TRUE(pond.openPort(dm->dbcon, dm->FactID));
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")));
    EXPECT_EQ(pond.reader().threshold(), 1);
    pond.reader().close();
    user->clear();

    // Line parameters the port cannot take, and an absent device, refuse the opening.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update MM_pond set bits = '8', parity = 'Q' where FactID = :f"),
                             {{QStringLiteral("f"), dm->FactID}}));
    EXPECT_FALSE(pond.openPort(dm->dbcon, dm->FactID));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update MM_pond set parity = 'E', port = '4' where FactID = :f"),
                             {{QStringLiteral("f"), dm->FactID}}));
    core::IniFile(iniPath).writeString(QStringLiteral("MSCOMM"), QStringLiteral("COM4"),
                                       folder() + QStringLiteral("/no-such-device"));
    EXPECT_FALSE(pond.openPort(dm->dbcon, dm->FactID));
    EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("3号串口不能打开，请确认是否在工作状态!"),
                                          QStringLiteral("4号串口不能打开，请确认是否在工作状态!")}));
}

}  // namespace
}  // namespace torva
