#pragma once
#include <QObject>

class QSocketNotifier;

namespace vesk {

// SIGINT and SIGTERM as a Qt signal on the one thread: the handler only
// writes a byte to a pipe, and the event loop reads it, so the run is
// stopped between samples and never from inside one.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested(int signalNumber);

private:
    void Drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vesk
