#include "command_line.h"

#include <QSet>
#include <string>

namespace vesk {
namespace {

const QStringList kSimulatorFaults = {QStringLiteral("none"),       QStringLiteral("silent"),
                                      QStringLiteral("slow"),       QStringLiteral("long-reply"),
                                      QStringLiteral("garbage"),    QStringLiteral("few-fields"),
                                      QStringLiteral("hang-up")};

// Walks the arguments once; the first fault ends the walk.
class Parser {
public:
    explicit Parser(const QStringList& args) : m_args(args) {}

    CommandLine Parse()
    {
        for (m_next = 1; m_next < m_args.size() && !m_done;)
            Take(m_args[m_next++]);
        if (!m_done)
            CheckCombination();
        return m_result;
    }

private:
    void Take(const QString& arg)
    {
        if (m_onlyFiles || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-')))
            return TakeFile(arg);
        if (arg == QLatin1String("--"))
            m_onlyFiles = true;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            Finish(CommandLine::ShowHelp, UsageText());
        else if (arg == QLatin1String("--version") || arg == QLatin1String("-v"))
            Finish(CommandLine::ShowVersion, QStringLiteral("vesk 1.0"));
        else if (arg == QLatin1String("--simulate"))
            m_result.simulate = true;
        else
            TakeValued(arg);
    }

    // Options with a value, given as "--opt VALUE" or "--opt=VALUE".
    void TakeValued(const QString& arg)
    {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        if (name != QLatin1String("--port") && name != QLatin1String("--demo-run") && name != QLatin1String("--sim-fault"))
            return Fail(QStringLiteral("unknown option '%1' (try --help)").arg(arg));
        QString value;
        if (eq >= 0)
            value = arg.mid(eq + 1);
        else if (m_next < m_args.size())
            value = m_args[m_next++];
        else
            return Fail(QStringLiteral("option %1 needs a value").arg(name));
        if (name == QLatin1String("--port"))
            TakePort(value);
        else if (name == QLatin1String("--demo-run"))
            TakeDemoRun(value);
        else
            TakeSimFault(value);
    }

    void TakePort(const QString& binding)
    {
        std::string error;
        if (!m_result.ports.Bind(binding.toStdString(), &error))
            return Fail(QString::fromStdString(error));
        const QString port = binding.left(binding.indexOf(QLatin1Char('=')));
        if (m_boundPorts.contains(port))
            return Fail(QStringLiteral("%1 is bound twice: one --port per port name").arg(port));
        m_boundPorts.insert(port);
    }

    void TakeDemoRun(const QString& value)
    {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (!ok || seconds < 0)
            return Fail(QStringLiteral("bad --demo-run '%1': expected a number of seconds").arg(value));
        m_result.demoRunSeconds = seconds;
    }

    void TakeSimFault(const QString& value)
    {
        if (!kSimulatorFaults.contains(value))
            return Fail(QStringLiteral("unknown simulator fault '%1': use one of %2")
                            .arg(value, kSimulatorFaults.join(QStringLiteral(", "))));
        m_result.simulatorArguments = {QStringLiteral("--fault"), value};
    }

    void TakeFile(const QString& arg)
    {
        if (m_result.documentFile)
            return Fail(QStringLiteral("more than one file given ('%1' and '%2'): open at most one")
                            .arg(*m_result.documentFile, arg));
        m_result.documentFile = arg;
    }

    // The simulated instrument is COM1, so a user binding of COM1 would be
    // silently lost; say so instead.
    void CheckCombination()
    {
        if (m_result.simulate && m_boundPorts.contains(QStringLiteral("COM1")))
            Fail(QStringLiteral("--simulate binds COM1 to the simulated instrument: bind another port with --port"));
        else if (!m_result.simulate && !m_result.simulatorArguments.isEmpty())
            Fail(QStringLiteral("--sim-fault needs --simulate"));
    }

    void Finish(CommandLine::Action action, const QString& message)
    {
        m_result = CommandLine{};
        m_result.action = action;
        m_result.message = message;
        m_done = true;
    }

    void Fail(const QString& message) { Finish(CommandLine::Error, message); }

    const QStringList& m_args;
    qsizetype m_next = 1;
    bool m_done = false;
    bool m_onlyFiles = false;
    QSet<QString> m_boundPorts;
    CommandLine m_result;
};

} // namespace

CommandLine ParseCommandLine(const QStringList& args)
{
    return Parser(args).Parse();
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: vesk [options] [file]\n"
        "A data logger for a Keithley 2400 Sourcemeter on a serial line.\n"
        "\n"
        "Options:\n"
        "  --port COMn=DEVICE  use DEVICE as port COMn (n = 1 to 4; repeatable,\n"
        "                      one binding per port; unbound COMn is /dev/ttyS<n-1>)\n"
        "  --simulate          start the simulated instrument and bind COM1 to it\n"
        "  --sim-fault NAME    make the simulated instrument misbehave: none, silent,\n"
        "                      slow, long-reply, garbage, few-fields, hang-up\n"
        "  --demo-run SECONDS  start a run on COM1 at once and close the window after\n"
        "                      SECONDS (0: keep it open)\n"
        "  -h, --help          show this text\n"
        "  -v, --version       show the version");
}

} // namespace vesk
