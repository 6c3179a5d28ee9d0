#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QTemporaryDir>

namespace korvane::test {

// Gives every test its own home, temporary, config and data folders and its own user defaults,
// so no test sees what another left behind and none touches the developer's real settings.
class IsolatedFolders : public ::testing::EmptyTestEventListener {
public:
    IsolatedFolders();

    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    QByteArray m_baseTemp;
    std::unique_ptr<QTemporaryDir> m_folder;
};

}  // namespace korvane::test
