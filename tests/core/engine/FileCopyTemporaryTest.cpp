// The names of the temporary files copies are written into.
#include "core/engine/FileCopyTemporary.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"

#include "support/ScopedHook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

TEST(FileCopyRules, TemporaryNames)
{
    // The rule takes the whole name and heeds case: ".~kv", twelve hexadecimal digits, ".tmp". A
    // name just made has to pass, or a sweep could not recognise the file a broken copy left.
    const struct
    {
        QString name;
        bool temporary;
    } cases[] = {
        {".~kv0123456789ab.tmp", true},
        {MakeCopyTemporaryName(), true},
        {".~KV0123456789ab.tmp", false},
        {"~kv0123456789ab.tmp", false},
        {".~kv0123456789ab.TMP", false},
        {".~kv01234.tmp", false},
        {".~kv0123456789xy.tmp", false},
        {".~kv0123456789ab.tmp.bak", false},
        {"A.TXT", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsCopyTemporaryName(c.name), c.temporary) << c.name.toStdString();
}

// A copy's temporary file made, discarded or swept away forgets the folder names kept: what
// it adds or removes never hides behind them.
TEST(FileCopyRules, TemporariesForgetTheKeptFolderNames)
{
    using namespace std::chrono_literals;
    // The folders are made only moments before they are read, and the first expectation needs
    // their names kept at once, so no settling time may apply.
    const ScopedHook settled(DosFs::FolderNames::settledAfter, DosFs::FolderNames::setSettledAfter,
                             0ms);
    QTemporaryDir kept;
    QTemporaryDir other;
    ASSERT_TRUE(kept.isValid() && other.isValid());
    // Returns 1 if the second reading of the folder is answered from the kept names, and 0 if the
    // write made them be forgotten.
    const auto answeredAfter = [&](const std::function<void()> &write) {
        const DosFs::FolderNamesScope scope;
        DosFs::Host::readFolder(kept.path());
        write();
        // Taken after the write, because the write may read folders itself and those answers must
        // not count.
        const int before = DosFs::FolderNames::answered();
        DosFs::Host::readFolder(kept.path());
        return DosFs::FolderNames::answered() - before;
    };
    EXPECT_EQ(answeredAfter([] {}), 1);
    // The copy goes to the other folder, yet the names of the first are forgotten too: the kept
    // names are dropped as a whole, not by folder.
    EXPECT_EQ(answeredAfter([&] {
                  CopyTemporaryFile copy;
                  ASSERT_TRUE(copy.create(other.path()));
              }),
              0);
    EXPECT_EQ(answeredAfter([&] {
                  const QString left = other.filePath(".~kv0123456789ab.tmp");
                  QFile file(left);
                  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                  file.write("partial");
                  file.close();
                  EXPECT_EQ(RemoveLeftCopyTemporaries(other.path(),
                                                      DosFs::Host::readFolder(other.path()).names),
                            1);
              }),
              0);
}
