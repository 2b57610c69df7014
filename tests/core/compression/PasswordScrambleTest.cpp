/*
 * Scrambles passwords of 0 to 255 bytes and brings them back, then checks the form in which
 * scrambled bytes are stored as text. StoredPasswordOf escapes them only when a tab, a line end
 * character or 0x1A occurs, and ScrambledPasswordOf reverses either form, guided by the Escaped
 * flag.
 */
#include "core/compression/PasswordScramble.h"

#include <gtest/gtest.h>

TEST(PasswordScramble, EveryLengthComesBack)
{
    const TScrambleKey key = BuiltInScrambleKey();
    QByteArray password;
    for (int length = 0; length <= 255; ++length) {
        const QByteArray scrambled = ScramblePassword(password, key);
        ASSERT_EQ(scrambled.size(), password.size());
        EXPECT_EQ(UnscramblePassword(scrambled, key), password) << length;
        EXPECT_EQ(ScramblePassword(password, key), scrambled);
        // As 37 is odd, length * 37 + 11 modulo 256 repeats no byte value within this loop.
        password += char(length * 37 + 11);
    }
    // Another key reads another password.
    EXPECT_NE(UnscramblePassword(ScramblePassword("secret", key), {1, 2, 3}), "secret");
}

TEST(PasswordScramble, EscapedOnlyWhenASeparatorOccurs)
{
    const struct
    {
        QByteArray scrambled;
        bool escaped;
    } cases[] = {
        {"plain\x80\xff", false}, {QByteArray("a\tb", 3), true},
        {"a\nb", true},           {"a\rb", true},
        {"a\x1a", true},          {"", false},
    };
    for (const auto &c : cases) {
        const TStoredPassword stored = StoredPasswordOf(c.scrambled);
        EXPECT_EQ(stored.Escaped, c.escaped) << c.scrambled.toHex().constData();
        if (!c.escaped) {
            EXPECT_EQ(stored.Text, c.scrambled);
        }
        for (char ch : stored.Text)
            EXPECT_TRUE(ch != '\t' && ch != '\n' && ch != '\r' && ch != '\x1a');
        QByteArray back;
        ASSERT_TRUE(ScrambledPasswordOf(stored, &back));
        EXPECT_EQ(back, c.scrambled);
    }
    QByteArray back;
    // An odd number of digits and the letter G are both refused as hexadecimal.
    EXPECT_FALSE(ScrambledPasswordOf({"0A0", true}, &back));
    EXPECT_FALSE(ScrambledPasswordOf({"0G", true}, &back));
}
