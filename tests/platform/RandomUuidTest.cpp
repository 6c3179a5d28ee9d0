#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QSet>

#include "platform/RandomUuid.h"

using namespace korvane;

TEST(RandomUuid, IdsMadeOnSeveralThreadsAreDistinctVersion4Ids) {
    constexpr int perThread = 20000;
    std::vector<std::vector<QUuid>> made(4);
    std::vector<std::thread> threads;
    for (auto& ids : made) {
        threads.emplace_back([&ids] {
            for (int i = 0; i < perThread; ++i) {
                ids.push_back(makeRandomUuid());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    QSet<QUuid> distinct;
    for (const auto& ids : made) {
        for (const QUuid& id : ids) {
            ASSERT_EQ(id.version(), QUuid::Random) << id.toString().toStdString();
            ASSERT_EQ(id.variant(), QUuid::DCE) << id.toString().toStdString();
            distinct.insert(id);
        }
    }
    EXPECT_EQ(distinct.size(), 4 * perThread);
}
