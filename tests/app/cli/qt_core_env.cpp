// One QCoreApplication for the tests, as the program has one when it starts the child.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtCoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "vesk-cli-tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtCoreEnvironment);

} // namespace
