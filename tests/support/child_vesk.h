#pragma once
// The real program run as a script runs it: a child process without a
// display, in a folder of the test's own. The target defines VESK_PATH.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vesk::test {

class ChildVeskTest : public ::testing::Test {
protected:
    // Runs vesk with the arguments, "@" standing for the test's folder; its
    // standard error is kept with the folder written as "@" again.
    int Run(QStringList args)
    {
        for (QString& arg : args)
            arg.replace(QLatin1Char('@'), dir.path());
        QProcess vesk;
        vesk.setProcessEnvironment(env);
        if (inFolder)
            vesk.setWorkingDirectory(dir.path());
        vesk.start(QStringLiteral(VESK_PATH), args);
        if (!vesk.waitForFinished(30000))
            vesk.kill();
        out = vesk.readAllStandardOutput();
        err = QString::fromLocal8Bit(vesk.readAllStandardError()).replace(dir.path(), QStringLiteral("@"));
        return vesk.exitStatus() == QProcess::NormalExit ? vesk.exitCode() : -1;
    }
    void Write(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    static QProcessEnvironment WithoutDisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        return env;
    }

    QProcessEnvironment env = WithoutDisplay(); // the child's
    bool inFolder = false;                      // the child starts in the test's folder, not in the test's own
    QTemporaryDir dir;
    QByteArray out;
    QString err;
};

} // namespace vesk::test
