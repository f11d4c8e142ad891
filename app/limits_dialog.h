#pragma once
#include "measurement/limits/limit_fields.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;

namespace vesk {

// The Limits dialog's fields as typed: each optional, empty meaning unset.
struct LimitsChoice {
    LimitTexts texts;
    QString command;
    bool operator==(const LimitsChoice& other) const
    {
        return texts.low == other.texts.low && texts.high == other.texts.high &&
               texts.stale == other.texts.stale && command == other.command;
    }
};

// Measurement > Limits...: the low and high limit, the stale time and the
// alarm command, checked on OK with the Setup dialog's rules and words.
class LimitsDialog : public QDialog {
    Q_OBJECT
public:
    // interval: the seconds between samples the stale time is checked against.
    LimitsDialog(const LimitsChoice& choice, int interval, QWidget* parent = nullptr);

    // Receives the message of a refused OK; by default a warning box.
    void SetMessageSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

    // After OK: what was typed, the limits it gives and the command's words
    // (none when the field is empty).
    LimitsChoice Choice() const;
    const RunLimits& Limits() const { return m_limits; }
    const std::optional<QStringList>& CommandWords() const { return m_words; }

    QLineEdit* Edit(int index) const { return m_edits[index]; } // low, high, stale, command

    void accept() override;

private:
    bool Refuse(QLineEdit* edit, const QString& message);

    int m_interval;
    QLineEdit* m_edits[4];
    RunLimits m_limits;
    std::optional<QStringList> m_words;
    std::function<void(const QString&)> m_sink;
};

} // namespace vesk
