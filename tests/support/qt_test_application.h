#pragma once
// One Qt application object per test program, made before the first test and
// kept to the end of the process: the chart's font cache must not outlive it.
#include <gtest/gtest.h>

template <class Application>
class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "vesk-tests";
        static char* argv[] = {name, nullptr};
        if (Application::instance() == nullptr)
            new Application(argc, argv);
    }
};

// Registers the application object for this test program.
#define VESK_QT_TEST_APPLICATION(Application)                                            \
    [[maybe_unused]] static ::testing::Environment* const g_qtTestApplication =          \
        ::testing::AddGlobalTestEnvironment(new QtTestApplication<Application>)
