#pragma once
#include "app/alarm/alarm_relay.h"
#include "app/desktop_notice.h"
#include "app/limits_dialog.h"
#include "measurement/run/measurement_run.h"

#include <QObject>
#include <QSettings>

#include <functional>
#include <memory>

namespace vesk {

// The window's side of a run's limits: the Limits dialog's values,
// remembered in the settings and applied to the run from its next sample;
// each event's notice for the message pane; the alarm command, or a desktop
// notification where there is none.
class WindowAlarms : public QObject {
    Q_OBJECT
public:
    explicit WindowAlarms(MeasurementRun& run, QObject* parent = nullptr);

    // Where the values are remembered; those found there apply at once.
    // Without settings nothing is remembered.
    void UseSettings(QSettings* settings);
    QSettings* Settings() const { return m_settings; }
    const LimitsChoice& Choice() const { return m_choice; }
    // Values the Limits dialog accepted: applied and remembered.
    void Apply(const LimitsChoice& choice, const RunLimits& limits, const std::optional<QStringList>& words);
    // Opens the Limits dialog and applies what it accepts; false on Cancel.
    bool Edit(QWidget* parent);
    // Puts the dialog up modally; tests put their own in.
    std::function<int(LimitsDialog&)> runDialog = [](LimitsDialog& dialog) { return dialog.exec(); };

    // For the message pane: the events open now (with the worst value so
    // far), else the latest notice of this run; empty when there is none.
    QString PaneNotice(const RunAccount& account) const;

    AlarmRelay& Relay() { return m_relay; }

    // An event without an alarm command; a desktop notification by default.
    std::function<void(const QString&)> notifyDesktop = ShowDesktopNotice;

signals:
    // A new notice for the message pane.
    void noticeChanged();

private:
    void Say(const std::string& text);
    void Remember() const;

    MeasurementRun& m_run;
    AlarmRelay m_relay;
    QSettings* m_settings = nullptr;
    LimitsChoice m_choice;
    std::string m_notice;
    QDateTime m_noticeRun; // the run the notice belongs to (its start)
};

} // namespace vesk
