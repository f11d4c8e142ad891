#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace vesk::test {

// Each test gets its own directory, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }

private:
    QTemporaryDir m_dir;
};

} // namespace vesk::test
