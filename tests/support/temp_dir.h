#pragma once
#include <QDir>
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

// The current folder for one scope, restored when it ends.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& path) : m_before(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(path))) << path;
    }
    ~CurrentFolder() { QDir::setCurrent(m_before); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_before;
};

} // namespace vesk::test
