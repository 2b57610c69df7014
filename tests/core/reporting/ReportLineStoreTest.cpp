#include "core/reporting/ReportLineStore.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TReportLine lineNamed(int value)
{
    TReportLine line;
    line.Name = QString::number(value);
    return line;
}

} // namespace

// The store must behave exactly like a plain array under any mix of inserts and removals.
TEST(ReportLineStore, MatchesAPlainArrayUnderRandomEdits)
{
    ReportLineStore store;
    std::vector<int> reference;
    std::vector<ReportLineStore::Handle> handles;
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
        const bool insert = reference.empty() || random() % 3 != 0;
        if (insert) {
            const qsizetype position = random() % (reference.size() + 1);
            store.insert(position, lineNamed(step));
            reference.insert(reference.begin() + position, step);
        } else {
            const qsizetype position = random() % reference.size();
            if (random() % 2)
                store.removeAt(position);
            else
                store.remove(store.handleAt(position));
            reference.erase(reference.begin() + position);
        }
    }
    ASSERT_EQ(store.size(), qsizetype(reference.size()));
    for (size_t i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(store.at(qsizetype(i)).Name, QString::number(reference[i]));
        ASSERT_EQ(store.positionOf(store.handleAt(qsizetype(i))), qsizetype(i));
    }
}

TEST(ReportLineStore, PositionPastTheEndAppends)
{
    ReportLineStore store;
    store.insert(0, lineNamed(1));
    store.insert(99, lineNamed(2));
    store.insert(-5, lineNamed(0));
    ASSERT_EQ(store.size(), 3);
    EXPECT_EQ(store.at(0).Name, "0");
    EXPECT_EQ(store.at(2).Name, "2");
    store.clear();
    EXPECT_TRUE(store.isEmpty());
}
