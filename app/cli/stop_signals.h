#pragma once
#include <QObject>

#include <string>

class QSocketNotifier;

namespace vesk {

// SIGHUP, SIGINT and SIGTERM as a Qt signal on the one thread: the handler
// only writes a byte to a pipe, and the event loop reads it, so the run is
// stopped between samples and never from inside one. A dropped SSH session
// (SIGHUP), a logout or a shutdown (SIGTERM) and Ctrl+C (SIGINT) all end a
// run as Stop does, with or without a window.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // "SIGTERM"; the number for any other.
    static std::string Name(int signalNumber);

signals:
    void stopRequested(int signalNumber);

private:
    void Drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vesk
