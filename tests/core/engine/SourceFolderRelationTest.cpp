// How a folder stands to the run's source folders, on real folders and links.
#include "support/TempDrives.h"

#include "core/engine/SourceFolderRelation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Words for the enumerators, so that a failed row names both relations.
const char *relationName(TSourceRelation relation)
{
    switch (relation) {
    case TSourceRelation::None:
        return "None";
    case TSourceRelation::Holds:
        return "Holds";
    case TSourceRelation::Is:
        return "Is";
    }
    return "?";
}

} // namespace

TEST(SourceFolderRelation, TheSourceAndWhatHoldsItWhateverTheRoadToThem)
{
    const TempDrives drives;
    // Making SUB makes SRC as well. The rows below need these folders and links on disk, so a
    // failure here ends the test.
    ASSERT_TRUE(QDir().mkpath(drives.hostPath("C:\\SRC\\SUB")));
    // A link in the middle of a path and a link at its end, both to the source's drive.
    ASSERT_TRUE(QFile::link(drives.root('C'), drives.hostPath("D:\\ROAD")));
    ASSERT_TRUE(QFile::link(drives.hostPath("C:\\SRC"), drives.hostPath("D:\\SRCLINK")));
    // The relation is seen from the folder's side: Holds means that the folder contains a source,
    // and a folder inside a source is None. Links on the way are followed, so D:\ROAD\SRC is
    // C:\SRC, but a link at the very end is not. Empty entries in the list are passed over. A
    // missing source has no holder, even though C:\GONE as text lies below the root.
    const struct
    {
        const char *what;
        QString folder;
        QStringList sources;
        TSourceRelation relation;
    } cases[] = {
        {"the source itself", "C:\\SRC", {"C:\\SRC"}, TSourceRelation::Is},
        {"with a trailing backslash", "C:\\SRC\\", {"C:\\SRC"}, TSourceRelation::Is},
        {"in another case", "c:\\src", {"C:\\SRC"}, TSourceRelation::Is},
        {"the drive that holds it", "C:\\", {"C:\\SRC"}, TSourceRelation::Holds},
        {"a folder below it", "C:\\SRC\\SUB", {"C:\\SRC"}, TSourceRelation::None},
        {"through a link on another drive", "D:\\ROAD\\SRC", {"C:\\SRC"}, TSourceRelation::Is},
        {"a link to it, which is only a link", "D:\\SRCLINK", {"C:\\SRC"}, TSourceRelation::None},
        {"the source the list shows", "C:\\SRC", {"", "C:\\SRC"}, TSourceRelation::Is},
        {"no source", "C:\\SRC", {"", ""}, TSourceRelation::None},
        {"a source that is not there", "C:\\", {"C:\\GONE"}, TSourceRelation::None},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(relationName(SourceRelationOf(c.folder, c.sources)), relationName(c.relation))
            << c.what;
    }
}
