// An add that moves its files removes them only once the archive that holds them is written:
// an add that is stopped, or fails as the archive is closed, keeps every source file.

#include "platform/zipkit/ZipKit.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ZipKitMoveMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(path("out")));
        m_kit.setZipFileName(path("out/OUT.ZIP"));
        m_kit.setUsePaths(false);
        m_kit.setMoveFiles(true);
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QStringList writeSources()
    {
        QStringList files;
        for (const char *name : {"a.txt", "b.txt", "c.bin"}) {
            QFile file(path(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // Large enough for the progress events between its first and last block.
            file.write(QByteArray(name[0] == 'c' ? 3 << 20 : 20, name[0]));
            files << file.fileName();
        }
        return files;
    }

    static QStringList missing(const QStringList &files)
    {
        QStringList gone;
        for (const QString &file : files) {
            if (!QFile::exists(file))
                gone << file;
        }
        return gone;
    }

    QTemporaryDir m_dir;
    ZipKit m_kit;
};

} // namespace

TEST_F(ZipKitMoveMode, AStoppedAddKeepsEverySourceFile)
{
    const char *stops[] = {"Adding", "Status"};
    for (const char *stopAt : stops) {
        SCOPED_TRACE(stopAt);
        QFile::remove(m_kit.ZipFileName());
        const QStringList files = writeSources();
        QObject context;
        const auto stop = [this] {
            m_kit.setAbortRequested(true);
        };
        if (QByteArray(stopAt) == "Adding") {
            QObject::connect(&m_kit, &ZipKit::Adding, &context, stop);
        } else {
            QObject::connect(&m_kit, &ZipKit::Status, &context,
                             [stop](const QString &, qint64, qint64, int, qint32, int percent) {
                                 if (percent > 0 && percent < 100)
                                     stop();
                             });
        }
        m_kit.setFilesToProcess(files);
        EXPECT_EQ(m_kit.AddFiles(ZipKit::xpmPlain), ZipKit::zkAborted);
        EXPECT_EQ(missing(files), QStringList());
        EXPECT_FALSE(QFile::exists(m_kit.ZipFileName()));
    }
}

// The archive's folder is moved away while the entries are written: the written archive
// cannot be put in its place.
TEST_F(ZipKitMoveMode, AnAddThatFailsToCloseTheArchiveKeepsEverySourceFile)
{
    const QStringList files = writeSources();
    QObject context;
    bool moved = false;
    QObject::connect(&m_kit, &ZipKit::Adding, &context, [&] {
        if (!moved)
            moved = QDir().rename(path("out"), path("elsewhere"));
    });
    m_kit.setFilesToProcess(files);
    const int result = m_kit.AddFiles(ZipKit::xpmPlain);
    ASSERT_TRUE(moved);
    EXPECT_NE(result, ZipKit::zkOk);
    EXPECT_EQ(m_kit.FailedItems(), files);
    EXPECT_EQ(missing(files), QStringList());
}

// A file written to after its entry was read holds more than the archive does: it stays, and
// the add says that not every file could be moved.
TEST_F(ZipKitMoveMode, AFileChangedDuringTheAddIsKept)
{
    const QStringList files = writeSources();
    QObject context;
    QObject::connect(&m_kit, &ZipKit::Adding, &context, [&files](const QString &name) {
        if (name != u"c.bin")
            return;
        QFile first(files.first());
        if (first.open(QIODevice::Append))
            first.write("written meanwhile");
    });
    m_kit.setFilesToProcess(files);
    EXPECT_EQ(m_kit.AddFiles(ZipKit::xpmPlain), ZipKit::zkNoAccess);
    EXPECT_EQ(missing(files), files.mid(1));
    QFile first(files.first());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray(20, 'a') + "written meanwhile");
}
