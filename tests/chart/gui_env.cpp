// Fonts need a QGuiApplication; the tests run under the offscreen platform.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_chart";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process: cached fonts must not outlive it.
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }
};

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
