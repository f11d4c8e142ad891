/*
 * Carries limits and the alarm command between the settings, the Limits dialog and a run.
 * UseSettings() and Edit() both end in Apply(), which hands the values to the run's watch and to
 * the relay and writes them back to the settings. The other way, texts from the relay arrive in
 * Say(), and PaneNotice() chooses between them and the events still open.
 */
#include "app/window_alarms.h"

#include "app/alarm/command_words.h"
#include "measurement/limits/limit_fields.h"
#include "measurement/words/alarm_words.h"

namespace vesk {
namespace {

// Keys in the settings, the values as typed.
const char* const kKeys[4] = {"limits/low", "limits/high", "limits/stale", "limits/command"};

} // namespace

WindowAlarms::WindowAlarms(MeasurementRun& run, QObject* parent)
    : QObject(parent),
      m_run(run),
      m_relay(
          run.Watch(),
          [this] {
              // Read when the relay asks, so the context is that of the run at that moment, not at
              // construction.
              const RunAccount account = m_run.Account();
              return AlarmContext{account.started, account.lines.path, account.port.Described()};
          },
          [this](bool, const std::string& text) { Say(text); }, this)
{
    // The lambda looks notifyDesktop up at each signal, so a function put in later is the one
    // called.
    connect(&m_relay, &AlarmRelay::uncommanded, this, [this](const QString& text) { notifyDesktop(text); });
}

void WindowAlarms::UseSettings(QSettings* settings)
{
    m_settings = settings;
    if (!settings)
        return;
    LimitsChoice choice;
    std::string* texts[3] = {&choice.texts.low, &choice.texts.high, &choice.texts.stale};
    for (int i = 0; i < 3; ++i)
        *texts[i] = settings->value(QLatin1String(kKeys[i])).toString().toStdString();
    choice.command = settings->value(QLatin1String(kKeys[3])).toString();
    // Remembered values were checked when they were accepted; the stale
    // time against the interval of then, so here against the shortest.
    RunLimits limits;
    // Stays unset for an empty command. A command that cannot be split rejects the limits too:
    // nothing is applied, and the settings keep their text.
    std::optional<QStringList> words;
    QString error;
    if (CheckLimitTexts(choice.texts, 1, &limits) ||
        (!choice.command.isEmpty() && !(words = SplitCommandWords(choice.command, &error))))
        return; // edited by hand into something unreadable: none
    Apply(choice, limits, words);
}

void WindowAlarms::Apply(const LimitsChoice& choice, const RunLimits& limits, const std::optional<QStringList>& words)
{
    // Stored before Remember(), which writes from m_choice.
    m_choice = choice;
    m_run.Watch().SetLimits(limits);
    m_relay.SetCommand(words);
    Remember();
}

bool WindowAlarms::Edit(QWidget* parent)
{
    // An interval below 1 goes in as 1.
    LimitsDialog dialog(m_choice, std::max(1, m_run.State().sampleInterval), parent);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    Apply(dialog.Choice(), dialog.Limits(), dialog.CommandWords());
    return true;
}

void WindowAlarms::Remember() const
{
    if (!m_settings)
        return;
    const QString values[4] = {QString::fromStdString(m_choice.texts.low), QString::fromStdString(m_choice.texts.high),
                               QString::fromStdString(m_choice.texts.stale), m_choice.command};
    for (int i = 0; i < 4; ++i)
        m_settings->setValue(QLatin1String(kKeys[i]), values[i]);
}

void WindowAlarms::Say(const std::string& text)
{
    m_notice = text;
    // Ties the notice to its run, before the signal makes listeners ask for it.
    m_noticeRun = m_run.Account().started;
    emit noticeChanged();
}

// Only a running run has open events; a value out of limits goes before silence, and both before
// the last notice.
QString WindowAlarms::PaneNotice(const RunAccount& account) const
{
    const AlarmTracker& tracker = m_run.Watch().Tracker();
    const QDateTime now = QDateTime::currentDateTime();
    if (m_run.State().running && tracker.OutOfLimits())
        return QString::fromStdString(OpenAlarmNotice(*tracker.OutOfLimits(), account.started, now));
    if (m_run.State().running && tracker.Silence())
        return QString::fromStdString(OpenAlarmNotice(*tracker.Silence(), account.started, now));
    // Two invalid times compare equal, so a start must also be valid to match.
    return m_noticeRun == account.started && account.started.isValid() ? QString::fromStdString(m_notice) : QString();
}

} // namespace vesk
