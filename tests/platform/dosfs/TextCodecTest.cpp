/*
 * Checks that bytes are read as UTF-8 when they form valid UTF-8 and as Windows-1252 otherwise,
 * and that text is written as UTF-8 without a byte order mark. A table covers the choice between
 * the two encodings, and Qt's own codec serves as the reference for single Windows-1252 bytes.
 */
#include "platform/dosfs/TextCodec.h"

#include "support/QtPrinters.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters and digits.
    const char *name;
    QByteArray bytes;
    QString expected;
};

class DecodeText : public ::testing::TestWithParam<DecodeCase>
{};

TEST_P(DecodeText, PicksUtf8OrWindows1252)
{
    EXPECT_EQ(decodeText(GetParam().bytes), GetParam().expected);
}

// The Utf8 literal is split because a hex escape swallows following hex digits, and the e would
// join \x9F. One bad sequence switches the whole input: caf\xC3 ends inside a two-byte sequence,
// so C3 is read as Ã.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeText,
    ::testing::Values(
        DecodeCase{"Ascii", "C:\\DATA\\FILE.TXT", QStringLiteral("C:\\DATA\\FILE.TXT")},
        DecodeCase{"Utf8",
                   "Gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x82\xAC",
                   QStringLiteral(u"Grüße €")},
        DecodeCase{"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBFKV30", QStringLiteral("KV30")},
        DecodeCase{"Windows1252", "\x80 \x93quoted\x94 caf\xE9 \x8A\x9F",
                   QStringLiteral(u"€ “quoted” café ŠŸ")},
        DecodeCase{"TruncatedUtf8IsWindows1252", "caf\xC3", QStringLiteral(u"cafÃ")},
        DecodeCase{"OverlongUtf8IsWindows1252", "\xC0\xAF", QStringLiteral(u"À¯")},
        DecodeCase{"UndefinedBytesAreC1Controls", "\x81\x8D\x8F\x90\x9D\xFF",
                   QStringLiteral(u"\u0081\u008D\u008F\u0090\u009Dÿ")},
        DecodeCase{"Empty", "", QString()}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

TEST(Windows1252, AgreesWithTheSystemCodecOnEveryDefinedByte)
{
    QStringDecoder oracle("windows-1252");
    if (!oracle.isValid())
        GTEST_SKIP() << "Qt was built without a windows-1252 codec";
    for (int code = 0; code < 256; ++code) {
        const QByteArray byte(1, static_cast<char>(code));
        const QString expected = oracle.decode(byte);
        // Bytes without a Windows-1252 character are skipped, since the table above expects C1
        // controls for them.
        if (expected == QChar(QChar::ReplacementCharacter))
            continue;
        EXPECT_EQ(decodeWindows1252(byte), expected) << "byte " << code;
    }
}

TEST(EncodeText, WritesUtf8ThatReadsBackUnchanged)
{
    const QString text = QStringLiteral(u"Büro\\Übersicht ½ 日本");
    EXPECT_EQ(encodeText(text), text.toUtf8());
    // Decoding drops a byte order mark, so the round trip below could not reveal one.
    EXPECT_FALSE(encodeText(text).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(decodeText(encodeText(text)), text);
}

TEST(IsValidUtf8, RejectsWindows1252Text)
{
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xC3\xA9"));
    // E9 announces a three-byte sequence, but the text ends there.
    EXPECT_FALSE(isValidUtf8("caf\xE9"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // an encoded surrogate
}

} // namespace
