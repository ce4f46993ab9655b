/*
 * Checks the tablegram reader and writer from two sides. Streams put together by hand with Bytes
 * and tablegram() go to the reader alone, so a misreading of the format that reader and writer
 * share still shows up; the other tests write rows and read them back, or compare two written
 * files byte for byte. Damaged input has to end in AdtgError, not in a partial table. The tests
 * share only the helpers at the top and no state, so they can run in any order.
 */
#include "framework/platform/adtg.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>

using namespace torva::platform;

namespace {

// Builds a tablegram byte by byte, independently of the writer, for the reader's cases.
struct Bytes {
    // The stream so far. The methods append to it and return the object itself, so calls chain in
    // the order the bytes stand in the file.
    QByteArray b;
    // Keeps the low eight bits only, so 0xFE and -2 append the same byte.
    Bytes& u8(int v) {
        b.append(char(v));
        return *this;
    }
    // Low byte first: 0x20AC is stored as AC 20. The wider writers build on this one, so the whole
    // stream is little-endian.
    Bytes& u16(int v) {
        u8(v & 0xFF);
        return u8((v >> 8) & 0xFF);
    }
    Bytes& u32(quint32 v) {
        u16(int(v & 0xFFFF));
        return u16(int(v >> 16));
    }
    Bytes& u64(quint64 v) {
        u32(quint32(v));
        return u32(quint32(v >> 32));
    }
    Bytes& raw(const QByteArray& r) {
        b.append(r);
        return *this;
    }
    // The length counts UTF-16 units, not bytes: a name of two characters from the basic plane
    // takes 2 + 4 bytes, and an empty string just the two zero bytes of its length.
    Bytes& lps(const QString& s) {
        u16(int(s.size()));
        for (QChar c : s) u16(c.unicode());
        return *this;
    }
    // token, then the USHORT size of body, then body
    Bytes& element(int token, const Bytes& body) {
        u8(token);
        // The size field has 16 bits, so a body above 65535 bytes would get a wrapped size and the
        // elements after it would be misread.
        u16(int(body.b.size()));
        return raw(body.b);
    }
};

// What a case can vary in a column descriptor; tablegram() fills in the remaining descriptor
// fields with constants.
struct Col {
    QString name;
    quint16 type;
    // Goes with the width of the length written before variable data: the cases with 8, 10 or 20
    // here put one byte in front of the value, the one with 1000 puts four.
    quint32 maxLength;
    // Without the 0x60 bits the column takes no presence bit in its rows. The fixed-length case
    // adds 0x10, and its value then stands without any length before it.
    quint32 flags = 0x60;  // nullable
};

// Wraps ready-made row bytes in a complete stream: header, options, result descriptor, table,
// columns, rows, end token. Neither rowCount nor declaredColumns is checked against what is
// passed, so that the refusal cases can make the counts disagree with the content.
QByteArray tablegram(const std::vector<Col>& cols, const QByteArray& rowBytes, quint32 rowCount,
                     int declaredColumns = -1) {
    Bytes t;
    // The header's size is a single byte, unlike the two bytes element() writes, so it is spelled
    // out here: 7 covers the three letters and the four bytes after them.
    t.u8(0x01).u8(7).raw("TG!").u8(1).u8(0).u8(0).u8(0);
    Bytes opts;
    opts.raw(QByteArray::fromHex("B692F23F04B2CF118D2300AA005FFE58")).u8(1).lps({}).lps({}).lps({}).u16(1);
    t.element(0x02, opts);
    // A negative value means the real number of columns. An explicit one changes only the declared
    // counts; the loop below still writes a descriptor for each entry of cols.
    const int n = declaredColumns < 0 ? int(cols.size()) : declaredColumns;
    Bytes res;
    res.raw(QByteArray(16, '\0')).u8(0).u8(0).u8(0).u16(n).u16(n).u16(0).u16(1).u16(0).u32(rowCount);
    t.element(0x03, res);
    t.element(0x10, Bytes{});
    Bytes table;
    table.u16(1).lps(QStringLiteral("Sd_Test")).lps(QStringLiteral("Sd_Test")).u16(0).u16(n).u16(0);
    t.element(0x05, table);
    for (size_t i = 0; i < cols.size(); ++i) {
        Bytes c;
        // Column ordinals in the descriptor start at 1, hence i + 1 further down.
        c.u8(0x80)
            .u8(0)
            .u8(0)
            .u16(int(i + 1))
            .lps(cols[i].name)
            .u16(cols[i].type)
            .u32(cols[i].maxLength)
            .u32(0)
            .u32(0)
            .u32(cols[i].flags)
            .u16(0xFFFF);
        t.element(0x06, c);
    }
    t.raw(rowBytes).u8(0x0F);
    return t.b;
}

// Knows a single Chinese word and hands other input back as its UTF-8 bytes, which equal code page
// 936 only for ASCII. A new case with other Chinese text needs its own bytes here.
QByteArray gbk(const char* utf8) {
    // 客户 in code page 936
    if (QByteArray(utf8) == "客户")
        return QByteArray::fromHex("BFCDBBA7");
    return utf8;
}

}  // namespace

// One stream per type: a row with a value and a row with NULL (presence bit 0).
TEST(AdtgReader, EveryTypeWithNulls) {
    // Worked values: CY is a 64-bit count of ten-thousandths, so -123450 reads as -12.345. NUMERIC
    // holds precision 10, scale 2, sign 0 for negative and a 16-byte magnitude, so 12345 reads as
    // -123.45. The last four bytes of DBTIMESTAMP are nanoseconds: 250000000 is 250 ms.
    struct Case {
        const char* what;
        Col col;
        QByteArray value;  // the column data of the first row
        // Integer columns of all widths come back as qlonglong. I1 and UI1 use the same byte 0xFE
        // to tell signed from unsigned: -2 against 254.
        QVariant expected;
    } cases[] = {
        {"STR 936",
         {QStringLiteral("khmc"), 0x81, 20},
         Bytes{}.u8(4).raw(gbk("客户")).b,
         QStringLiteral("客户")},
        {"STR long",
         {QStringLiteral("memo"), 0x81, 1000},
         Bytes{}.u32(3).raw("abc").b,
         QStringLiteral("abc")},
        {"STR fixed",
         {QStringLiteral("code"), 0x81, 4, 0x70},
         Bytes{}.raw(QByteArray("ab\0\0", 4)).b,
         QStringLiteral("ab")},
        {"WSTR",
         {QStringLiteral("name"), 0x82, 10},
         Bytes{}.u8(4).u16(0x20AC).u16(0x4E2D).b,
         QStringLiteral("€中")},
        {"I1", {QStringLiteral("a"), 0x10, 1}, Bytes{}.u8(0xFE).b, QVariant(qlonglong(-2))},
        {"UI1", {QStringLiteral("a"), 0x11, 1}, Bytes{}.u8(0xFE).b, QVariant(qlonglong(254))},
        {"I2", {QStringLiteral("a"), 0x02, 2}, Bytes{}.u16(0xFFFD).b, QVariant(qlonglong(-3))},
        {"I4",
         {QStringLiteral("a"), 0x03, 4},
         Bytes{}.u32(0x80000000u).b,
         QVariant(qlonglong(-2147483648LL))},
        {"I8",
         {QStringLiteral("a"), 0x14, 8},
         Bytes{}.u64(5000000000ULL).b,
         QVariant(qlonglong(5000000000LL))},
        {"BOOL", {QStringLiteral("a"), 0x0B, 2}, Bytes{}.u16(0xFFFF).b, QVariant(true)},
        {"R4", {QStringLiteral("a"), 0x04, 4}, Bytes{}.u32(0x3FC00000u).b, QVariant(1.5)},
        {"R8", {QStringLiteral("a"), 0x05, 8}, Bytes{}.u64(0x4009000000000000ULL).b, QVariant(3.125)},
        {"CY", {QStringLiteral("a"), 0x06, 8}, Bytes{}.u64(quint64(-123450)).b, QVariant(-12.345)},
        {"NUMERIC",
         {QStringLiteral("a"), 0x83, 19},
         Bytes{}.u8(10).u8(2).u8(0).u64(12345).u64(0).b,
         QVariant(-123.45)},
        {"DBTIMESTAMP",
         {QStringLiteral("a"), 0x87, 16},
         Bytes{}.u16(2026).u16(3).u16(15).u16(8).u16(5).u16(7).u32(250000000).b,
         QVariant(QDateTime(QDate(2026, 3, 15), QTime(8, 5, 7, 250)))},
        {"BYTES",
         {QStringLiteral("a"), 0x80, 8},
         Bytes{}.u8(3).raw(QByteArray("\0\1\2", 3)).b,
         QVariant(QByteArray("\0\1\2", 3))},
        {"GUID",
         {QStringLiteral("a"), 0x48, 16},
         Bytes{}.u32(0x12345678).u16(0x9ABC).u16(0xDEF0).raw(QByteArray::fromHex("0102030405060708")).b,
         QStringLiteral("{12345678-9ABC-DEF0-0102-030405060708}")},
    };
    for (const Case& c : cases) {
        Bytes rows;
        // Presence bits run from the top of the byte, so 0x80 marks the first nullable column. The
        // NULL row has no column bytes at all after its presence byte; a reader that skipped some
        // would lose its place before the end token.
        rows.u8(0x07).u8(0x80).raw(c.value);  // present
        rows.u8(0x07).u8(0x00);               // NULL
        const AdtgTable t = readTablegram(tablegram({c.col}, rows.b, 2));
        ASSERT_EQ(t.columns.size(), 1u) << c.what;
        EXPECT_EQ(t.tableName, QStringLiteral("Sd_Test"));
        EXPECT_EQ(t.columns[0].name, c.col.name) << c.what;
        ASSERT_EQ(t.rows.size(), 2u) << c.what;
        EXPECT_EQ(t.rows[0][0], c.expected) << c.what << " got " << t.rows[0][0].toString().toStdString();
        EXPECT_FALSE(t.rows[1][0].isValid()) << c.what;
    }
    // The NULL type carries no data, and a column that is not nullable has no presence bit.
    Bytes rows;
    // No presence bit is set, yet the four bytes of 7 must still be read: the flags of k are 0x10,
    // without the nullable bits, so its value is there unconditionally.
    rows.u8(0x07).u8(0x00).u32(7);
    const AdtgTable t = readTablegram(
        tablegram({{QStringLiteral("n"), 0x01, 0}, {QStringLiteral("k"), 0x03, 4, 0x10}}, rows.b, 1));
    EXPECT_FALSE(t.rows[0][0].isValid());
    EXPECT_EQ(t.rows[0][1], QVariant(qlonglong(7)));
}

// An insert row starts with 0x0D and carries two bit maps, first column in the top bit. 0xC0 names
// both columns and 0x40 forces the second to NULL, so only the four bytes of 9 follow; b has
// neither length nor text in the stream.
TEST(AdtgReader, InsertRowsUseTheUpdateAndNullMaps) {
    Bytes rows;
    // update map: both columns; force-null: the second
    rows.u8(0x0D).u8(0xC0).u8(0x40).u32(9);
    const AdtgTable t = readTablegram(
        tablegram({{QStringLiteral("a"), 0x03, 4}, {QStringLiteral("b"), 0x81, 10}}, rows.b, 1));
    EXPECT_EQ(t.rows[0][0], QVariant(qlonglong(9)));
    EXPECT_FALSE(t.rows[0][1].isValid());
}

TEST(AdtgWriter, WriteThenReadKeepsNamesOrderAndValues) {
    const std::vector<std::pair<QString, AdtgKind>> cols = {
        {QStringLiteral("khbh"), AdtgKind::Text},      {QStringLiteral("khmc"), AdtgKind::Text},
        {QStringLiteral("qty"), AdtgKind::Integer},    {QStringLiteral("big"), AdtgKind::Integer},
        {QStringLiteral("price"), AdtgKind::Real},     {QStringLiteral("ratio"), AdtgKind::Real},
        {QStringLiteral("stamp"), AdtgKind::DateTime}, {QStringLiteral("ok"), AdtgKind::Boolean},
        {QStringLiteral("photo"), AdtgKind::Bytes},    {QStringLiteral("guess"), AdtgKind::Unknown},
    };
    // 300 characters take 600 bytes, more than a one-byte length can state, so this value
    // exercises the wider length field.
    const QString longText(300, QChar(u'长'));
    std::vector<std::vector<QVariant>> rows = {
        {QStringLiteral("C001"), QStringLiteral("华东建设"), 12, qlonglong(5000000000LL), 123.45, 1.0 / 3.0,
         QDateTime(QDate(2026, 12, 16), QTime(8, 5, 7)), true, QByteArray("\0\xff", 2), 42},
        {QStringLiteral("C002"), QStringLiteral("한글 😀, not in 936"), -7, qlonglong(-1), -0.5, 2.0,
         QVariant(), false, QVariant(), QVariant()},
        {QVariant(), longText, QVariant(), QVariant(), QVariant(), QVariant(),
         QDateTime(QDate(1999, 1, 2), QTime(23, 59, 59, 999)), QVariant(), QByteArray(), 7},
    };
    const AdtgTable t = readTablegram(writeTablegram(QStringLiteral("SD_Customer"), cols, rows));
    EXPECT_EQ(t.tableName, QStringLiteral("SD_Customer"));
    ASSERT_EQ(t.columns.size(), cols.size());
    for (size_t i = 0; i < cols.size(); ++i) EXPECT_EQ(t.columns[i].name, cols[i].first);
    // Text that GBK holds travels as STR; a column with a value GBK lacks as WSTR.
    EXPECT_EQ(t.columns[0].type, adtgtype::Str);
    // One value is enough to widen the whole column: the Korean text and emoji in the second row
    // make it WSTR for the Chinese names as well.
    EXPECT_EQ(t.columns[1].type, adtgtype::WStr);
    // The integer width follows the values: 12 and -7 fit in 32 bits, while 5000000000 in the next
    // column exceeds 2147483647 and needs I8.
    EXPECT_EQ(t.columns[2].type, adtgtype::I4);
    EXPECT_EQ(t.columns[3].type, adtgtype::I8);
    // 123.45 and -0.5 are short decimals and can be held exactly as scaled integers; 1.0 / 3.0 has
    // no such form, so its column falls back to a binary double.
    EXPECT_EQ(t.columns[4].type, adtgtype::Numeric);
    EXPECT_EQ(t.columns[5].type, adtgtype::R8);
    EXPECT_EQ(t.columns[6].type, adtgtype::DbTimestamp);
    ASSERT_EQ(t.rows.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < cols.size(); ++c) {
            QVariant want = rows[r][c];
            // The reader returns integers as 64-bit values, so an int from the input is widened to
            // have the same type on both sides of the comparison.
            if (want.typeId() == QMetaType::Int)
                want = qlonglong(want.toInt());
            // In Qt 6 a QVariant holding an empty QByteArray is not null. The photo of the third
            // row must therefore come back as a valid empty value, apart from the real NULL in the
            // second row.
            if (want.isNull()) {
                EXPECT_FALSE(t.rows[r][c].isValid()) << r << "," << c;
            } else {
                EXPECT_EQ(t.rows[r][c], want)
                    << r << "," << c << " got " << t.rows[r][c].toString().toStdString();
            }
        }
    // Chinese text alone stays STR in 936.
    const QByteArray gbkFile =
        writeTablegram({}, {{QStringLiteral("khmc"), AdtgKind::Text}}, {{QStringLiteral("客户")}});
    // Finding the four GBK bytes in the file proves the narrow encoding; reading the text back
    // would succeed with wide text too.
    EXPECT_TRUE(gbkFile.contains(gbk("客户")));
    EXPECT_EQ(readTablegram(gbkFile).rows[0][0], QVariant(QStringLiteral("客户")));
}

// A real column is written at one scale for all its values: a value that needs more decimals than
// an earlier large one must neither push that one past the 64 bits it is written in nor round it.
TEST(AdtgWriter, RealColumnsKeepEveryValueWhateverTheirOrder) {
    // The first pair needs one decimal, and 2^62 times ten is about 4.6e19, beyond 64 bits. For
    // -65305493114978616 the product fits, but doubles are 128 apart at that size: scaled in
    // floating point it loses 48, and dividing by ten then gives the neighbour ending in 608. The
    // last case fits at three decimals, where 1e9 becomes 1e12.
    const std::vector<std::vector<double>> cases = {{-4611686018427387904.0, 0.5},
                                                    {0.5, -4611686018427387904.0},
                                                    {1e17, 0.25},
                                                    {-65305493114978616.0, 0.5},
                                                    {12.5, 0.001, 1e9}};
    for (const auto& values : cases) {
        std::vector<std::vector<QVariant>> rows;
        for (double v : values) rows.push_back({v});
        const AdtgTable t =
            readTablegram(writeTablegram({}, {{QStringLiteral("qty"), AdtgKind::Real}}, rows));
        ASSERT_EQ(t.rows.size(), values.size());
        // Compared exactly, without a tolerance, since an error of one step in the last place is
        // just what this test looks for.
        for (size_t r = 0; r < values.size(); ++r) EXPECT_EQ(t.rows[r][0].toDouble(), values[r]) << r;
    }
}

TEST(AdtgReader, RefusesCutAndMalformedFiles) {
    const QByteArray good =
        writeTablegram(QStringLiteral("T"),
                       {{QStringLiteral("a"), AdtgKind::Text}, {QStringLiteral("b"), AdtgKind::Integer}},
                       {{QStringLiteral("客户"), 1}, {QVariant(), 2}});
    // Proves the uncut file readable first; otherwise the throws below could come from a bad
    // sample.
    ASSERT_EQ(readTablegram(good).rows.size(), 2u);
    // Tries each proper prefix, from the empty file to the one lacking only its last byte, so a
    // cut inside a length, a value or a descriptor is covered, as is a missing end token.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(readTablegram(good.left(cut)), AdtgError) << "cut at " << cut;
    // One byte after the end token is refused as well, so the end token must also be the end of
    // the data.
    EXPECT_THROW(readTablegram(good + QByteArray(1, '\0')), AdtgError);

    // Three column descriptors where the result descriptor counts two: the third stands where rows
    // must begin.
    const std::vector<Col> three = {
        {QStringLiteral("a"), 0x03, 4}, {QStringLiteral("b"), 0x03, 4}, {QStringLiteral("c"), 0x03, 4}};
    EXPECT_THROW(readTablegram(tablegram(three, {}, 0, 2)), AdtgError);
    // A row count that does not match the rows.
    EXPECT_THROW(
        readTablegram(tablegram({{QStringLiteral("a"), 0x03, 4}}, Bytes{}.u8(0x07).u8(0x80).u32(1).b, 2)),
        AdtgError);
    // A length running past the end, an unknown type, a changed row, a bad date.
    EXPECT_THROW(
        readTablegram(tablegram({{QStringLiteral("a"), 0x81, 10}}, Bytes{}.u8(0x07).u8(0x80).u8(200).b, 1)),
        AdtgError);
    // There are no rows here, so the unknown type has to be refused from the column descriptor
    // alone.
    EXPECT_THROW(readTablegram(tablegram({{QStringLiteral("a"), 0x99, 4}}, {}, 0)), AdtgError);
    EXPECT_THROW(readTablegram(tablegram({{QStringLiteral("a"), 0x03, 4}}, Bytes{}.u8(0x0A).b, 1)),
                 AdtgError);
    EXPECT_THROW(readTablegram(tablegram(
                     {{QStringLiteral("a"), 0x87, 16}},
                     Bytes{}.u8(0x07).u8(0x80).u16(2026).u16(13).u16(1).u16(0).u16(0).u16(0).u32(0).b, 1)),
                 AdtgError);
    EXPECT_THROW(readTablegram(QByteArray("not a tablegram")), AdtgError);
    // OLE dates beyond the years 100 to 9999, or no number at all.
    const auto oleDateFile = [](double days) {
        // Copies the bit pattern of the double, because a plain conversion to quint64 would write
        // its numeric value instead.
        quint64 bits;
        std::memcpy(&bits, &days, sizeof bits);
        return tablegram({{QStringLiteral("d"), 0x07, 8}}, Bytes{}.u8(0x07).u8(0x80).u64(bits).b, 1);
    };
    // Day 2958465 is 9999-12-31, so 2958466 is the first day past the range. NaN fails all ordered
    // comparisons, so a check that only asks whether the value is too small or too large would let
    // it through.
    for (const double days : {1.53066e43, -1e7, 2958466.0, std::nan(""), HUGE_VAL})
        EXPECT_THROW(readTablegram(oleDateFile(days)), AdtgError) << days;
    // The lowest accepted day, 1 January of the year 100, guards the lower limit from being drawn
    // too tight.
    EXPECT_EQ(readTablegram(oleDateFile(-657434.0)).rows[0][0].toDateTime(),
              QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    // Day 0 is 1899-12-30, so 2 is 1900-01-01 and the fraction 0.25 is six hours.
    EXPECT_EQ(readTablegram(oleDateFile(2.25)).rows[0][0].toDateTime(),
              QDateTime(QDate(1900, 1, 1), QTime(6, 0)));
}

TEST(AdtgFile, SavedThroughATemporaryName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("0320261216CUST.TXT"));
    saveTablegramFile(path, {}, {{QStringLiteral("a"), AdtgKind::Integer}}, {{1}});
    // The second save goes over an existing file and must replace it: two rows are read back, not
    // the one from before and not three.
    saveTablegramFile(path, {}, {{QStringLiteral("a"), AdtgKind::Integer}}, {{2}, {3}});
    EXPECT_EQ(loadTablegramFile(path).rows.size(), 2u);
    // Lists the whole folder, so a temporary file left behind by either save would fail here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("0320261216CUST.TXT")});
    EXPECT_THROW(loadTablegramFile(dir.filePath(QStringLiteral("none.TXT"))), AdtgError);
}

TEST(AdtgWriter, Utf8BytesWriteAsTheirText) {
    // Text cells may come as the engine's UTF-8 bytes: the file is the one their QString gives,
    // whatever the bytes hold.
    const std::vector<QByteArray> cases = {
        QByteArray("C001"),
        QByteArray("华东建设 3#"),
        QByteArray(),
        QByteArray("a\0b", 3),
        QByteArray("\xef\xbb\xbf"
                   "bom"),
        QByteArray("bad \xff byte"),
        QByteArray("cut \xe5\x8d"),
        QByteArray("\xed\xa0\x80 surrogate"),
        QByteArray("\xc0\xaf overlong"),
        QByteArray("한글"),
        QByteArray("😀"),
    };
    const std::vector<std::pair<QString, AdtgKind>> cols = {{QStringLiteral("t"), AdtgKind::Text}};
    for (size_t k = 0; k < cases.size(); ++k) {
        // Alone, and after rows GBK holds, so a later value may turn the column into wide text.
        for (const bool after : {false, true}) {
            // The same cells in two forms, raw bytes and decoded text. QString::fromUtf8 turns
            // malformed sequences into U+FFFD, which GBK lacks, so the byte path has to arrive at
            // the same replacement and the same switch to wide text.
            std::vector<std::vector<QVariant>> bytes, texts;
            if (after)
                for (const char* s : {"客户", "plain"}) {
                    bytes.push_back({QByteArray(s)});
                    texts.push_back({QString::fromUtf8(s)});
                }
            bytes.push_back({cases[k]});
            texts.push_back({QString::fromUtf8(cases[k])});
            // Compares whole files, so column type, lengths and row bytes must agree, not just the
            // text a reader would get out of them.
            EXPECT_EQ(writeTablegram({}, cols, bytes), writeTablegram({}, cols, texts))
                << "case " << k << (after ? " after others" : "");
        }
    }
}

TEST(AdtgReader, RowsReadIntoTheSameValues) {
    const std::vector<std::pair<QString, AdtgKind>> cols = {{QStringLiteral("a"), AdtgKind::Text},
                                                            {QStringLiteral("b"), AdtgKind::Integer}};
    const std::vector<std::vector<QVariant>> rows = {{QStringLiteral("长一点的名称"), 1},
                                                     {QStringLiteral("短"), QVariant()},
                                                     {QVariant(), 3},
                                                     {QStringLiteral("again"), 4}};
    TablegramReader reader(writeTablegram({}, cols, rows));
    // A single vector is reused for all rows. The NULLs in the data come right after filled cells
    // of the same column, so a value left over from the previous row would show up as a valid
    // cell.
    std::vector<QVariant> row;
    std::vector<std::vector<QVariant>> kept;
    while (reader.next(row)) kept.push_back(row);  // copies, which the next row must not change
    ASSERT_EQ(kept.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < cols.size(); ++c) {
            // Cells are compared as text, since the input holds int and the reader returns wider
            // integers; NULL is checked apart because its text would look like that of an empty
            // string.
            if (rows[r][c].isNull())
                EXPECT_FALSE(kept[r][c].isValid()) << r << "," << c;
            else
                EXPECT_EQ(kept[r][c].toString(), rows[r][c].toString()) << r << "," << c;
        }
}
