/*
 * Passes each change a RunWatch reports to the user as a notice, and to the alarm command if one
 * is set, both built from one context fetched for that change.
 */
#include "app/alarm/alarm_relay.h"

#include "measurement/words/alarm_words.h"

namespace vesk {

AlarmRelay::AlarmRelay(RunWatch& watch, Context context, Say say, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_say(std::move(say))
{
    // The relay lives as long as the run it listens to: the front end owns both.
    watch.AddListener([this](const AlarmChange& change) { OnChange(change); });
}

void AlarmRelay::SetCommand(std::optional<QStringList> words, CommandLimits limits)
{
    // Destroying a command object kills the processes it still runs, so a busy one is moved to
    // m_retired. Its trouble signal stays connected, and a late failure still reaches m_say.
    if (m_command && m_command->Running() > 0)
        m_retired.push_back(std::move(m_command));
    m_command.reset();
    if (words && !words->isEmpty()) {
        m_command = std::make_unique<AlarmCommand>(*words, limits);
        connect(m_command.get(), &AlarmCommand::trouble, this,
                [this](const QString& text) { m_say(false, text.toStdString()); });
    }
}

void AlarmRelay::OnChange(const AlarmChange& change)
{
    const AlarmContext context = m_context();
    const std::string text = AlarmNotice(change, context.started);
    m_say(change.started, text);
    if (m_command)
        m_command->Run(change, context);
    else
        emit uncommanded(QString::fromStdString(text));
}

} // namespace vesk
