// The first window on a screen smaller than its layout at a scale factor of
// 2. The factor and the screen are fixed when the application starts, so
// the check runs in a child process of this test program.
#include "tests/app/frame_fixture.h"

#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using vesk::test::FrameTest;

// The first test starts this same program again with an offscreen screen of 1280 x 1024 and a
// scale factor of 2, and judges the child's exit status and output. The variable named here tells
// the two processes apart: the parent's test skips where it is set, the child's where it is not. A
// plain run of all tests therefore checks the window once, and a child starts no further children.
constexpr const char* kChildMark = "VESK_FIRST_WINDOW_CHILD";

TEST(FirstWindow, FitsA1280x1024ScreenAtScaleFactorTwo)
{
    if (qEnvironmentVariableIsSet(kChildMark))
        GTEST_SKIP() << "the child runs the check";
    QTemporaryDir dir;
    QFile config(dir.filePath("screen.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96}]})");
    // Closing writes out the buffered text; the child reads the file as it starts.
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FirstWindowChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The exit status alone is not enough: it is also 0 when the filter matches nothing or the
    // test is skipped. This line shows that one test really ran.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

class FirstWindowChild : public FrameTest {};

TEST_F(FirstWindowChild, SizeIsWithinTheAvailableScreen)
{
    if (!qEnvironmentVariableIsSet(kChildMark))
        GTEST_SKIP() << "run by FirstWindow.FitsA1280x1024ScreenAtScaleFactorTwo";
    const QScreen* screen = frame->screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    const QSize available = screen->availableGeometry().size();
    ASSERT_EQ(available, QSize(640, 512)) << "the screen in logical pixels";
    // Qt gives the frame's size in logical pixels, so 640 x 512 has to be doubled before it is
    // compared with the physical screen.
    const QSize inDevicePixels = frame->frameGeometry().size() * screen->devicePixelRatio();
    EXPECT_LE(inDevicePixels.width(), 1280);
    EXPECT_LE(inDevicePixels.height(), 1024);
    EXPECT_EQ(frame->frameGeometry().size(), QSize(640, 512)) << "as large as fits";
}

} // namespace
