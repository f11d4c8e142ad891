#pragma once
// Turns the wire trace on while it lives and keeps its lines (the message,
// without Qt's "vesk.wire: " prefix); other messages go to the handler that
// was there before. One at a time.
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

namespace vesk::test {

class WireTraceCapture {
public:
    QStringList lines;

    WireTraceCapture()
    {
        s_lines = &lines;
        s_previous = qInstallMessageHandler(&Take);
        QLoggingCategory::setFilterRules(QStringLiteral("vesk.wire.debug=true"));
    }
    ~WireTraceCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(s_previous);
        s_lines = nullptr;
    }
    WireTraceCapture(const WireTraceCapture&) = delete;
    WireTraceCapture& operator=(const WireTraceCapture&) = delete;

private:
    static void Take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_lines && context.category && std::strcmp(context.category, "vesk.wire") == 0)
            s_lines->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    inline static QStringList* s_lines = nullptr;
    inline static QtMessageHandler s_previous = nullptr;
};

} // namespace vesk::test
