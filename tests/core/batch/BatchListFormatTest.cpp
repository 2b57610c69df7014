#include "core/batch/BatchListFormat.h"

#include <gtest/gtest.h>

namespace {

QByteArray line(const QList<QByteArray> &cells)
{
    QByteArray bytes;
    for (int column = 0; column < kBatchColumns; ++column)
        bytes += (column < cells.size() ? cells[column] : QByteArray()) + '\t';
    return bytes;
}

TBatchRow row(const QStringList &cells)
{
    TBatchRow r;
    for (int column = 0; column < cells.size() && column < kBatchColumns; ++column)
        r[column] = cells[column];
    return r;
}

TEST(BatchListFormat, RoundTripOfEveryColumnWithNonAsciiPaths)
{
    TBatchRow item;
    for (int column = 0; column < kBatchColumns; ++column)
        item[column] = QStringLiteral("c%1 \u00e9\u4e2d").arg(column);
    item[1] = QStringLiteral("C:\\CAF\u00c9\\\u65e5\u672c");
    item[3] = QStringLiteral("D:\\R\u00c9SUM\u00c9");
    // The password column holds bytes: one character per byte.
    item[kPasswordColumn] = QString::fromLatin1(QByteArray("\x01\x7f\x80\xe9\xff\\", 6));
    const QByteArray bytes = WriteBatchList(QStringLiteral("Nächtlich"), {item});
    const TBatchListContent back = ReadBatchList(bytes);
    EXPECT_TRUE(back.HasDescription);
    EXPECT_EQ(back.Description, QStringLiteral("Nächtlich"));
    ASSERT_EQ(back.Rows.size(), 1);
    EXPECT_EQ(back.Rows[0], item);
    // Bytes above 127 of the password stand raw in the file.
    EXPECT_TRUE(bytes.contains(QByteArray("\t\x01\x7f\x80\xe9\xff\\\t", 8)));
}

TEST(BatchListFormat, FileOfTheWindowsVersionReadsRight)
{
    const QByteArray bytes = "Nightly\r\n" + line({"1", "C:\\CAF\xc9", "", "D:\\B\xdcRO", "39"})
                             + "\r\n"
                             + line({"2",
                                     "C:\\A",
                                     "",
                                     "D:\\B",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "\x81\xe9\x09"})
                             + "\r\n\x1a";
    const TBatchListContent content = ReadBatchList(bytes);
    EXPECT_EQ(content.Description, "Nightly");
    ASSERT_EQ(content.Rows.size(), 2);
    EXPECT_EQ(content.Rows[0][1], QStringLiteral("C:\\CAF\u00c9"));
    EXPECT_EQ(content.Rows[0][3], QStringLiteral("D:\\B\u00dcRO"));
    EXPECT_EQ(content.Rows[0][4], "39");
    // A TAB in an old password split its cell, as it did in the Windows version.
    EXPECT_EQ(content.Rows[1][kPasswordColumn], QString::fromLatin1("\x81\xe9"));
}

TEST(BatchListFormat, PasswordBytesNextToAPathWithAccentComeBackWhole)
{
    TBatchRow item = row({"1", QStringLiteral("C:\\caf\u00e9"), "", "D:\\T"});
    // The escaped form the writer puts there holds no separator; every other byte stands raw.
    item[kPasswordColumn] = QString::fromLatin1(QByteArray("\x80\xfe\xff\xc3\x28", 5));
    const TBatchListContent back = ReadBatchList(WriteBatchList("d", {item}));
    ASSERT_EQ(back.Rows.size(), 1);
    EXPECT_EQ(back.Rows[0][kPasswordColumn].toLatin1(), QByteArray("\x80\xfe\xff\xc3\x28", 5));
    EXPECT_EQ(back.Rows[0][1], QStringLiteral("C:\\caf\u00e9"));
}

TEST(BatchListFormat, LinesOfEveryShape)
{
    const QString longFolder = QStringLiteral("C:\\") + QString(400, QLatin1Char('L'));
    const struct
    {
        QByteArray bytes;
        QList<QStringList> rows; // the first cells of each row
    } cases[] = {
        // A line longer than 255 characters stays whole.
        {"d\r\n" + line({"1", longFolder.toUtf8(), "", "D:\\T", "7"}) + "\r\n",
         {{"1", longFolder, "", "D:\\T", "7"}}},
        // Fewer fields than 32: the rest are empty; text after the last TAB is no cell.
        {"d\r\n1\tC:\\A\t\tD:\\B\ttrailing", {{"1", "C:\\A", "", "D:\\B", ""}}},
        // A blank middle line is an empty row.
        {"d\r\n\r\n" + line({"3", "C:\\A"}) + "\r\n", {{}, {"3", "C:\\A"}}},
        // LF-only lines.
        {"d\n" + line({"1", "C:\\A"}) + "\n" + line({"2", "C:\\B"}),
         {{"1", "C:\\A"}, {"2", "C:\\B"}}},
        // Fields beyond the 32nd are ignored.
        {"d\r\n" + line({"1"}) + "extra\tmore\t\r\n", {{"1"}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TBatchListContent content = ReadBatchList(cases[i].bytes);
        ASSERT_EQ(content.Rows.size(), cases[i].rows.size()) << "case " << i;
        for (qsizetype r = 0; r < content.Rows.size(); ++r)
            EXPECT_EQ(content.Rows[r], row(cases[i].rows[r])) << "case " << i << " row " << r;
    }
    EXPECT_FALSE(ReadBatchList({}).HasDescription);
    const TBatchListContent only = ReadBatchList("Only a description");
    EXPECT_TRUE(only.HasDescription);
    EXPECT_TRUE(only.Rows.isEmpty());
}

TEST(BatchListFormat, WritesTheWindowsLayoutForShortLines)
{
    const TBatchRow first = row({"1", "C:\\A", "", "D:\\B", "39"});
    const TBatchRow empty = row({"2"});
    const TBatchRow third = row({"3", "C:\\C", "", "D:\\D"});
    const QByteArray bytes = WriteBatchList("Desc", {first, empty, third});
    // Rows without a backslash are left out, so items come back packed.
    EXPECT_EQ(bytes, "Desc\r\n" + line({"1", "C:\\A", "", "D:\\B", "39"}) + "\r\n"
                         + line({"3", "C:\\C", "", "D:\\D"}) + "\r\n");
    EXPECT_LE(line({"1", "C:\\A", "", "D:\\B", "39"}).size(), 255);
}

TEST(BatchListFormat, FindsRowsThatCannotBeWritten)
{
    EXPECT_EQ(FirstRowWithSeparator({row({"1", "C:\\A"}), row({"2", "C:\\B\tC"})}), 1);
    EXPECT_EQ(FirstRowWithSeparator({row({"1", "C:\\A\nB"})}), 0);
    EXPECT_EQ(FirstRowWithSeparator({row({"1", "C:\\A\rB"})}), 0);
    // A row without a folder is not written, so its cells do not matter.
    EXPECT_EQ(FirstRowWithSeparator({row({"1\t"}), row({"2", "C:\\A"})}), -1);
}

} // namespace

namespace {

// Found by the fuzz target: byte order marks are text and write back the same.
TEST(BatchListFormat, ByteOrderMarksWriteBackTheSame)
{
    const QByteArray bom = "\xef\xbb\xbf";
    const TBatchListContent content =
        ReadBatchList(bom + bom + "d\r\n" + bom + "1\t" + bom + "C:\\A\t");
    const TBatchListContent again =
        ReadBatchList(WriteBatchList(content.Description, content.Rows));
    EXPECT_EQ(again.Description, content.Description);
    EXPECT_EQ(again.Rows, content.Rows);
    EXPECT_EQ(content.Rows[0][1], QStringLiteral("\ufeffC:\\A"));
}

} // namespace
