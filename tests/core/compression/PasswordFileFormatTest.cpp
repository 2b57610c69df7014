// The password file's content: every password comes back through it, and files of the Windows
// version and damaged ones read as they always did.
#include "core/compression/PasswordFileFormat.h"
#include "core/compression/PasswordScramble.h"

#include <gtest/gtest.h>

// A password repeats one byte value, and 256 values times 256 lengths make 65,536 round trips.
// Each goes through both layers: scrambling, then the file's text form.
TEST(PasswordFileFormat, EveryLengthAndEveryByteComesBackThroughTheFile)
{
    const TScrambleKey key = BuiltInScrambleKey();
    for (int value = 0; value < 256; ++value) {
        for (int length = 0; length <= 255; ++length) {
            const QByteArray password(length, char(value));
            const QByteArray scrambled = ScramblePassword(password, key);
            ASSERT_EQ(scrambled.size(), length);
            ASSERT_EQ(UnscramblePassword(scrambled, key), password) << value << " " << length;
            const QByteArray file = PasswordFileBytes(scrambled);
            QByteArray back;
            ASSERT_TRUE(ScrambledPasswordFromFile(file, &back)) << value << " " << length;
            ASSERT_EQ(back, scrambled) << value << " " << length;
            // These four bytes would end or split the text if they stood raw. Without them the
            // file must be exactly the scrambled bytes and a line end; with them only the round
            // trip is checked, not the form.
            const bool plain = !scrambled.contains('\t') && !scrambled.contains('\n')
                               && !scrambled.contains('\r') && !scrambled.contains('\x1a');
            if (plain) {
                ASSERT_EQ(file, scrambled + "\r\n") << value << " " << length;
            }
        }
    }
}

// A second line of KV-HEX makes the first line hexadecimal, so "0A0D" gives the two bytes 0x0A and
// 0x0D. An odd number of digits or a character that is no digit makes the file unreadable, while
// any other second line leaves the first as literal text.
TEST(PasswordFileFormat, FilesOfTheWindowsVersionAndDamagedOnesRead)
{
    const struct
    {
        QByteArray file;
        bool readable;
        QByteArray scrambled;
    } cases[] = {
        {"abc\r\n", true, "abc"},
        {"abc", true, "abc"}, // no line end
        {"abc\n", true, "abc"},
        {"abc\x1a\r\nKV-HEX\r\n", true, "abc"}, // the end-of-file mark ends it all
        {"\r\n", true, ""},
        {"", true, ""},
        {"0A0D\r\nKV-HEX\r\n", true, "\n\r"},
        {"0A0\r\nKV-HEX\r\n", false, ""},
        {"zz\r\nKV-HEX\r\n", false, ""},
        {"0A0D\r\nsomething else\r\n", true, "0A0D"},
    };
    for (const auto &c : cases) {
        QByteArray scrambled;
        EXPECT_EQ(ScrambledPasswordFromFile(c.file, &scrambled), c.readable)
            << c.file.toHex().constData();
        // After a failed read the content of the output is left open, so nothing may rely on it.
        if (c.readable) {
            EXPECT_EQ(scrambled, c.scrambled) << c.file.toHex().constData();
        }
    }
}
