// Time from process start to the end of the window's first paint: the
// program's own start-up, then it quits.
#include "measurement/process_clock.h"
#include "app/vesk_app.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("first_paint_ms_since_start %lld\n",
                            static_cast<long long>(vesk::ProcessClockMs()));
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    vesk::CVeskApp app(vesk::CommandLine{});
    if (!app.InitInstance())
        return 1;
    FirstPaint watcher;
    app.View()->installEventFilter(&watcher);
    return qapp.exec();
}
