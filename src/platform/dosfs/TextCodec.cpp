/*
 * Converts file bytes to text and back. decodeText() tries the whole input as UTF-8 and, after a
 * single error anywhere, decodes all of it again as Windows-1252, so one text never mixes the two.
 */
#include "platform/dosfs/TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace {

// 0x80-0x9F of Windows-1252; 0xA0-0xFF equal Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

QString decodeUtf8(const QByteArray &bytes, bool *valid)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion runs on assignment to the QString, so hasError() must be asked after this
    // line.
    QString text = decoder.decode(bytes);
    *valid = !decoder.hasError();
    return text;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    bool valid = false;
    decodeUtf8(bytes, &valid);
    return valid;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // A plain char may be signed, and 0x80 would then compare as -128.
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x80 && code <= 0x9F)
            text.append(QChar(kWindows1252High[code - 0x80]));
        else
            text.append(QChar(code));
    }
    return text;
}

QString decodeText(const QByteArray &bytes)
{
    bool valid = false;
    QString text = decodeUtf8(bytes, &valid);
    if (valid)
        return text;
    return decodeWindows1252(bytes);
}

QByteArray encodeText(const QString &text)
{
    return text.toUtf8();
}
