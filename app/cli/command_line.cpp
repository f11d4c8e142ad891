/*
 * Turns the program's argument list into a CommandLine: an action, the settings for it, or the
 * message of a fault. Parser goes through the arguments in order; Take deals with flags and file
 * names, and TakeValued finds an option's value and hands it to the handler for that option.
 * Handlers store settings and also note which options were seen. After the last argument
 * CheckCombination uses those notes to refuse options that do not go together. Faults go through
 * Fail, which replaces the whole result. The help text and a check for a display are here too.
 */
#include "app/cli/command_line.h"

#include "common/app_identity.h"
#include "app/cli/simulator_process.h"
#include "app/cli/whole_number.h"
#include "measurement/log/run_notes.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <string>

namespace vesk {
namespace {

// The range of each side of the picture in pixels, both ends allowed; the message for a bad --size
// quotes these constants.
constexpr int kMinPlotSide = 100;
constexpr int kMaxPlotSide = 10000;

// Walks the arguments once; the first fault ends the walk.
class Parser {
public:
    // Keeps a reference, not a copy: the list must outlive the parser.
    explicit Parser(const QStringList& args) : m_args(args) {}

    CommandLine Parse()
    {
        // Starts at 1 because the first entry is the program's own name. The loop header has no
        // increment, since options with values move m_next on by themselves.
        for (m_next = 1; m_next < m_args.size() && !m_done;)
            Take(m_args[m_next++]);
        // Once --help, --version or a fault has set the result it is final; a combination check
        // could put another message in its place.
        if (!m_done)
            CheckCombination();
        return m_result;
    }

private:
    void Take(const QString& arg)
    {
        // Option values are taken through m_next and do not come by here. So "--note LOG TEXT"
        // leaves the flag false, while a further "--force" sets it and CheckNote refuses the line.
        if (arg != QLatin1String("--note") && !arg.startsWith(QLatin1String("--note=")))
            m_notNote = true;
        // A lone "-" counts as a file name, and so does everything after "--": "-- -x" names the
        // file "-x".
        if (m_onlyFiles || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-')))
            return TakeFile(arg);
        if (arg == QLatin1String("--"))
            m_onlyFiles = true;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            Finish(CommandLine::ShowHelp, UsageText());
        else if (arg == QLatin1String("--version") || arg == QLatin1String("-v"))
            Finish(CommandLine::ShowVersion, QStringLiteral("vesk %1").arg(QLatin1String(kAppVersion)));
        else if (arg == QLatin1String("--simulate"))
            m_result.simulate = true;
        else if (arg == QLatin1String("--no-window"))
            m_result.noWindow = true;
        else if (arg == QLatin1String("--force")) {
            // The name is kept besides the flag, so that CheckCombination can say which option
            // needs --no-window.
            m_windowless << arg;
            m_result.force = true;
        } else if (arg == QLatin1String("--until-stopped")) {
            m_windowless << arg;
            m_result.untilStopped = true;
        } else if (arg == QLatin1String("--resume")) {
            m_windowless << arg;
            m_result.resume = true;
        } else if (arg == QLatin1String("--clock")) {
            // Listed so that --clock without --plot is noticed: a non-empty list leads to
            // CheckPlot, or to CheckResults if a results option was given.
            m_plotOptions << arg;
            m_plot.clock = true;
        } else if (arg == QLatin1String("--json")) {
            // There is no flag for --json; CheckResults looks for its name in this list.
            m_resultOptions << arg;
        }
        else
            TakeValued(arg);
    }

    // Options with a value, given as "--opt VALUE" or "--opt=VALUE".
    void TakeValued(const QString& arg)
    {
        // Split at the first '=' alone: "--port=COM2=/dev/ttyUSB0" gives the name "--port" and the
        // value "COM2=/dev/ttyUSB0".
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        static const QStringList kValued = {
            QStringLiteral("--port"),   QStringLiteral("--demo-run"), QStringLiteral("--sim-fault"),
            QStringLiteral("--output"), QStringLiteral("--interval"), QStringLiteral("--time"),
            QStringLiteral("--plot"),   QStringLiteral("--png"),      QStringLiteral("--size"),
            QStringLiteral("--from"),   QStringLiteral("--to"),       QStringLiteral("--stats"),
            QStringLiteral("--export"), QStringLiteral("--csv"),      QStringLiteral("--note")};
        // The name is checked before a value is looked for, so an unknown last option is called
        // unknown and not short of a value. A flag written with a value, such as "--force=1", ends
        // here too, as its name is in neither list.
        if (!kValued.contains(name) && !kWatchOptionNames.contains(name))
            return Fail(QStringLiteral("unknown option '%1' (try --help)").arg(arg));
        // A separate value is taken whatever it looks like, even with a leading dash. "--output="
        // gives an empty value, which the later checks have to deal with.
        QString value;
        if (eq >= 0)
            value = arg.mid(eq + 1);
        else if (m_next < m_args.size())
            value = m_args[m_next++];
        else
            return Fail(QStringLiteral("option %1 needs a value").arg(name));
        // Has to come before the handlers: those for --demo-run, --from and --to dereference the
        // number they read without testing it again.
        if (!NumberInFull(name, value))
            return;
        if (name == QLatin1String("--port"))
            TakePort(value);
        else if (name == QLatin1String("--demo-run"))
            TakeDemoRun(value);
        else if (name == QLatin1String("--sim-fault"))
            TakeSimFault(value);
        else if (name == QLatin1String("--note"))
            TakeNote(value);
        else if (kPlotOptions.contains(name))
            TakePlotValue(name, value); // --from and --to too: one reading of them for every request
        else if (name == QLatin1String("--stats") || name == QLatin1String("--export") ||
                 name == QLatin1String("--csv"))
            TakeResultValue(name, value);
        else
            TakeRunValue(name, value);
    }

    // Gives true for an option that is not numeric, or whose value reads as a number from end to
    // end. Otherwise the fault has already been set when it returns false, and the caller has just
    // to stop.
    bool NumberInFull(const QString& name, const QString& value)
    {
        const std::optional<NumberKind> kind = NumberOptionKind(name);
        if (!kind)
            return true;
        if (*kind == NumberKind::Integer ? ReadWholeInteger(value).has_value() : ReadWholeReal(value).has_value())
            return true;
        Fail(QStringLiteral("bad %1 '%2': expected %3, and nothing else")
                 .arg(name, value,
                      *kind == NumberKind::Integer ? QStringLiteral("a whole number") : QStringLiteral("a number")));
        return false;
    }

    // --note LOG TEXT: the text is the next argument whatever it looks like.
    void TakeNote(const QString& log)
    {
        // LOG has been taken by now, so m_next is at the text. With "--note=LOG" it is at the text
        // as well, because LOG came in the same argument.
        if (m_next >= m_args.size())
            return Fail(QStringLiteral("--note needs a log file and the note's text"));
        m_note = NoteRequest{log.toStdString(), m_args[m_next++].toStdString()};
    }

    // The Setup dialog's values of a run without a window.
    void TakeRunValue(const QString& name, const QString& value)
    {
        // The name is recorded for CheckCombination and CheckWindowless. Below, --time is the case
        // left over: TakeWatchOption is asked first, and what it does not accept as its own
        // becomes the measurement time, so a new option needs its branch before that one.
        m_windowless << name;
        if (name == QLatin1String("--output"))
            m_result.outputFile = value;
        else if (name == QLatin1String("--interval"))
            m_result.interval = value;
        else if (!TakeWatchOption(name, value, &m_result.watch))
            m_result.measurementTime = value;
    }

    // The options of --plot; the first of them makes the request.
    inline static const QStringList kPlotOptions = {QStringLiteral("--plot"), QStringLiteral("--png"),
                                                    QStringLiteral("--size"), QStringLiteral("--from"),
                                                    QStringLiteral("--to")};

    // Fills m_plot and not m_result, because --from and --to may turn out to belong to --stats or
    // --export. Which request they serve is known after the last argument.
    void TakePlotValue(const QString& name, const QString& value)
    {
        m_plotOptions << name;
        PlotRequest& plot = m_plot;
        if (name == QLatin1String("--plot")) {
            plot.log = value.toStdString();
            // Tells "--plot=" with an empty name from no --plot at all; CheckPlot has a different
            // message for each.
            m_plotLog = true;
        } else if (name == QLatin1String("--png")) {
            plot.png = value.toStdString();
        } else if (name == QLatin1String("--size")) {
            TakePlotSize(value);
        } else {
            (name == QLatin1String("--from") ? plot.from : plot.to) = *ReadWholeReal(value); // checked whole
        }
    }

    void TakePlotSize(const QString& value)
    {
        // "800x600" gives two parts and is read as 800 by 600. "800" or "8x6x4" gives another
        // number of parts, so both sides stay empty and the size is refused.
        const QStringList parts = value.split(QLatin1Char('x'));
        const std::optional<long long> w = parts.size() == 2 ? ReadWholeInteger(parts[0]) : std::nullopt;
        const std::optional<long long> h = parts.size() == 2 ? ReadWholeInteger(parts[1]) : std::nullopt;
        if (!w || !h || *w < kMinPlotSide || *h < kMinPlotSide || *w > kMaxPlotSide || *h > kMaxPlotSide)
            return Fail(QStringLiteral("bad --size '%1': expected WIDTHxHEIGHT, each %2 to %3 pixels")
                            .arg(value)
                            .arg(kMinPlotSide)
                            .arg(kMaxPlotSide));
        // Neither side is above kMaxPlotSide here, so narrowing to int loses nothing.
        m_plot.width = static_cast<int>(*w);
        m_plot.height = static_cast<int>(*h);
    }

    // Called when m_plotOptions is not empty, which first() relies on. The request is copied to
    // m_result at the end, after all the checks.
    void CheckPlot()
    {
        if (!m_plotLog)
            return Fail(QStringLiteral("%1 needs --plot LOG").arg(m_plotOptions.first()));
        if (m_plot.log.empty())
            return Fail(QStringLiteral("--plot needs a log file"));
        if (m_plot.png.empty())
            return Fail(QStringLiteral("--plot needs --png FILE: the picture to write"));
        // Written as a negated "less than" so that equal ends are refused too: --from 10 --to 10
        // is an empty span. A missing end leaves that side open and skips the test.
        if (m_plot.from && m_plot.to && !(*m_plot.from < *m_plot.to))
            return Fail(QStringLiteral("--from must be before --to"));
        // Each option of a run, a port or the simulator leaves a trace in one of these fields or
        // lists. A new option has to be added here and in CheckResults, or it would be ignored
        // without a word.
        if (m_result.noWindow || m_result.simulate || m_result.documentFile || m_result.demoRunSeconds ||
            !m_windowless.isEmpty() || !m_boundPorts.isEmpty() || !m_bareSelection.isEmpty() ||
            !m_result.simulatorArguments.isEmpty())
            return Fail(QStringLiteral("--plot takes only --png, --size, --from, --to and --clock"));
        m_result.plot = m_plot;
    }

    // --stats LOG, --export LOG, --csv OUT: the log's path (or the output's) as given.
    void TakeResultValue(const QString& name, const QString& value)
    {
        // The logs are stored under the option's name, so the presence of a key tells CheckResults
        // which request was made, even if the path is empty.
        m_resultOptions << name;
        if (name == QLatin1String("--csv"))
            m_csv = value.toStdString();
        else
            m_resultLogs[name] = value.toStdString();
    }

    // The figures and the export take the span of --plot, and nothing else.
    void CheckResults()
    {
        // From here on exactly one of the two requests must hold; both together and neither are
        // refused first.
        const bool stats = m_resultLogs.contains(QStringLiteral("--stats"));
        const bool exporting = m_resultLogs.contains(QStringLiteral("--export"));
        const QString first = m_resultOptions.first();
        if (stats && exporting)
            return Fail(QStringLiteral("--stats and --export exclude each other: one at a time"));
        // Reached with --json or --csv alone. The message names the request the first of them
        // belongs to: --stats for --json, --export for --csv.
        if (!stats && !exporting)
            return Fail(QStringLiteral("%1 needs %2").arg(first, first == QLatin1String("--json") ? "--stats LOG"
                                                                                                 : "--export LOG"));
        const QString name = stats ? QStringLiteral("--stats") : QStringLiteral("--export");
        const QString takes = stats ? QStringLiteral("--stats takes only --from, --to and --json")
                                    : QStringLiteral("--export takes only --csv, --from and --to");
        // --from and --to are in this list as well, since TakePlotValue records them. Whatever
        // else is in it, such as --png or --clock, belongs to a picture.
        for (const QString& option : m_plotOptions)
            if (option != QLatin1String("--from") && option != QLatin1String("--to"))
                return Fail(takes);
        // Refuses the option of the other request, --csv with --stats or --json with --export,
        // besides the options of a run.
        if (m_resultOptions.contains(stats ? QStringLiteral("--csv") : QStringLiteral("--json")) ||
            m_result.noWindow || m_result.simulate || m_result.documentFile || m_result.demoRunSeconds ||
            !m_windowless.isEmpty() || !m_boundPorts.isEmpty() || !m_bareSelection.isEmpty() ||
            !m_result.simulatorArguments.isEmpty())
            return Fail(takes);
        const std::string log = m_resultLogs.value(name);
        if (log.empty())
            return Fail(QStringLiteral("%1 needs a log file").arg(name));
        if (exporting && m_csv.empty())
            return Fail(QStringLiteral("--export needs --csv FILE: the CSV file to write (- for standard output)"));
        if (m_plot.from && m_plot.to && !(*m_plot.from < *m_plot.to))
            return Fail(QStringLiteral("--from must be before --to"));
        // The span comes from m_plot although no picture is drawn: that is where --from and --to
        // are kept for each kind of request.
        if (stats)
            m_result.stats = StatsRequest{log, m_plot.from, m_plot.to, m_resultOptions.contains(QStringLiteral("--json"))};
        else
            m_result.exportCsv = ExportRequest{log, m_csv, m_plot.from, m_plot.to};
    }

    void CheckNote()
    {
        if (m_note->log.empty())
            return Fail(QStringLiteral("--note needs a log file"));
        // Judged by what NoteText makes of the text, so one that it reduces to nothing is refused.
        // The request itself keeps the text as it was given.
        if (NoteText(m_note->text).empty())
            return Fail(QStringLiteral("--note needs the note's text"));
        if (m_notNote)
            return Fail(QStringLiteral("--note takes only a log file and the note's text"));
        m_result.note = m_note;
    }

    // Takes two forms: a bare COMn, which selects a port, and COMn=DEVICE, which binds it and
    // selects it too. With several --port options the last one decides portNumber.
    void TakePort(const QString& binding)
    {
        // A bare COMn chooses the port of a run without a window.
        for (int n = 1; n <= PortMap::kPortCount; ++n) {
            if (binding == QString::fromStdString(PortMap::PortName(n))) {
                m_result.portNumber = n;
                m_result.portGiven = true;
                // Remembered because a bare name is accepted with --no-window alone;
                // CheckCombination refuses "--port COM2" for a run with a window.
                m_bareSelection = binding;
                return;
            }
        }
        // A name such as COM9 gets a message that lists the valid ones. Other malformed text goes
        // on to Bind, whose own error is shown.
        if (!binding.contains(QLatin1Char('=')) && binding.startsWith(QLatin1String("COM")))
            return Fail(QStringLiteral("unknown port name '%1': use COM1 to COM4").arg(binding));
        std::string error;
        if (!m_result.ports.Bind(binding.toStdString(), &error))
            return Fail(QString::fromStdString(error));
        const QString port = binding.left(binding.indexOf(QLatin1Char('=')));
        // Bind has already taken the second device at this point, but Fail throws away the whole
        // result, ports included.
        if (m_boundPorts.contains(port))
            return Fail(QStringLiteral("%1 is bound twice: one --port per port name").arg(port));
        m_boundPorts.insert(port);
        // The number follows the three letters: "COM2=/dev/ttyUSB0" gives the port "COM2", and
        // from it 2.
        m_result.portNumber = port.mid(3).toInt();
        m_result.portGiven = true;
    }

    void TakeDemoRun(const QString& value)
    {
        const long long seconds = *ReadWholeInteger(value); // checked whole
        // The upper bound fits an int, so the cast below keeps the value. 0 passes and is not the
        // same as leaving the option out, which leaves demoRunSeconds empty.
        if (seconds < 0 || seconds > 1000000000)
            return Fail(QStringLiteral("bad --demo-run '%1': expected a number of seconds").arg(value));
        m_result.demoRunSeconds = static_cast<int>(seconds);
    }

    // The simulated instrument knows its faults and refuses an unknown one
    // when it starts.
    void TakeSimFault(const QString& value)
    {
        // A non-empty list is also the sign that --sim-fault was given, which the combination
        // checks read.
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
        // The order matters. --stats with --from fills both m_resultOptions and m_plotOptions, so
        // results must be tried before the picture, or CheckPlot would ask for --plot. The note
        // comes first because it tolerates no other argument. The run's own rules follow, and the
        // first that is broken gives the message.
        if (m_note)
            CheckNote();
        else if (!m_resultOptions.isEmpty())
            CheckResults();
        else if (!m_plotOptions.isEmpty())
            CheckPlot();
        else if (m_result.simulate && m_boundPorts.contains(QString::fromStdString(PortMap::PortName(kSimulatedPort))))
            Fail(QStringLiteral("--simulate binds COM1 to the simulated instrument: bind another port with --port"));
        else if (!m_result.simulate && !m_result.simulatorArguments.isEmpty())
            Fail(QStringLiteral("--sim-fault needs --simulate"));
        else if (m_result.noWindow)
            CheckWindowless();
        else if (!m_bareSelection.isEmpty())
            Fail(QStringLiteral("bad port binding '%1': expected COMn=DEVICE").arg(m_bareSelection));
        else if (!m_windowless.isEmpty())
            Fail(QStringLiteral("%1 needs --no-window").arg(m_windowless.first()));
    }

    void CheckWindowless()
    {
        // "--output=" leaves an empty name, which counts as no file. Below, the list of names is
        // asked for --time, to tell a time that was given from one left at its default.
        if (!m_result.outputFile || m_result.outputFile->isEmpty())
            Fail(QStringLiteral("--no-window needs --output FILE: the log of the run"));
        else if (m_result.demoRunSeconds)
            Fail(QStringLiteral("--demo-run needs the window: leave out --no-window"));
        else if (m_result.documentFile)
            Fail(QStringLiteral("a document file needs the window: leave out --no-window"));
        else if (m_result.untilStopped && m_windowless.contains(QStringLiteral("--time")))
            Fail(QStringLiteral("--until-stopped and --time exclude each other: a run has one end or none"));
    }

    // Starts again from an empty CommandLine, so settings read before a fault or --help do not
    // reach the caller. Setting m_done ends the walk: "--help --bogus" shows the help, while
    // "--bogus --help" reports the unknown option.
    void Finish(CommandLine::Action action, const QString& message)
    {
        m_result = CommandLine{};
        m_result.action = action;
        m_result.message = message;
        m_done = true;
    }

    // Returns nothing, so handlers can write "return Fail(...)" to report and leave in one
    // statement.
    void Fail(const QString& message) { Finish(CommandLine::Error, message); }

    const QStringList& m_args;
    // Index of the next argument not yet taken; Parse, TakeValued and TakeNote all move it on.
    qsizetype m_next = 1;
    bool m_done = false;
    bool m_onlyFiles = false;
    // Names such as "COM2" that were given a device; a bare selection is not entered here.
    QSet<QString> m_boundPorts;
    QString m_bareSelection;   // a --port COMn without a device
    QStringList m_windowless;  // options that only a run without a window takes
    QStringList m_plotOptions; // options of --plot, in their order
    bool m_plotLog = false;
    // Collects the picture's options, and the span for --stats and --export too.
    PlotRequest m_plot;
    QStringList m_resultOptions;             // --stats, --export, --csv, --json, in their order
    QHash<QString, std::string> m_resultLogs; // the log of --stats or --export
    std::string m_csv;
    std::optional<NoteRequest> m_note;
    bool m_notNote = false; // an argument that --note does not take
    CommandLine m_result;
};

} // namespace

CommandLine ParseCommandLine(const QStringList& args)
{
    // A new Parser for each call, so nothing is carried over from one list to the next.
    return Parser(args).Parse();
}

namespace {

// --plot and --note, after the run's options.
QString PictureAndNoteUsage()
{
    return QStringLiteral(
        "A picture of a log, without a display:\n"
        "  --plot LOG          draw the log's whole-run chart ...\n"
        "  --png FILE          ... into this PNG file (required)\n"
        "  --size WxH          its size in pixels (default 1600x900)\n"
        "  --from S, --to S    only the span between these seconds since Start\n"
        "  --clock             the time axis in local clock time (needs the run\n"
        "                      record LOG.json; else seconds, with a note)\n"
        "Exit status: 0 picture written, 1 log unreadable or empty, or picture not\n"
        "written, 2 bad options (a size too small for the labels, or a FILE that is\n"
        "the log or a file beside it, too).\n"
        "\n"
        "A note on a run's timeline, from a shell (for a run as a service):\n"
        "  --note LOG TEXT     append TEXT to LOG.notes at the time since the run's\n"
        "                      Start (from LOG.json); the Whole Run window, --plot\n"
        "                      and the export show it\n"
        "Exit status: 0 note added, 1 no run record or note not written, 2 bad\n"
        "options.\n"
        "\n");
}

// --help's part on a log's figures and its export.
QString ResultsUsage()
{
    // The last part of the help, hence no newline at its end, unlike the parts before it.
    return QStringLiteral(
        "A log's figures and its export, without a display:\n"
        "  --stats LOG         print the count, gaps, minimum, maximum, mean, standard\n"
        "                      deviation and drift per hour of the log's samples\n"
        "  --json              ... as JSON\n"
        "  --export LOG        write the log's lines as CSV (with the times on the\n"
        "                      clock and the notes) ...\n"
        "  --csv OUT           ... into this file, - for standard output (required)\n"
        "  --from S, --to S    only the span between these seconds since Start\n"
        "Exit status: 0 written, 1 log unreadable, nothing to write, or output not\n"
        "written, 2 bad options (an OUT that is the log or a file beside it too).");
}

} // namespace

QString UsageText()
{
    // Ranges and defaults are typed out here, not taken from constants, so a change to them, or to
    // the number of ports, has to be repeated in this text. The first two parts end in a blank
    // line, which keeps the sections apart when they are joined.
    return QStringLiteral(
        "Usage: vesk [options] [file]\n"
        "       vesk --no-window --output FILE [run options]\n"
        "       vesk --plot LOG --png FILE [--size WxH] [--from S] [--to S] [--clock]\n"
        "       vesk --stats LOG [--from S] [--to S] [--json]\n"
        "       vesk --export LOG --csv OUT [--from S] [--to S]\n"
        "       vesk --note LOG TEXT\n"
        "A data logger for a Keithley 2400 Sourcemeter on a serial line.\n"
        "\n"
        "Options:\n"
        "  --port COMn=DEVICE  use DEVICE as port COMn (n = 1 to 4; repeatable,\n"
        "                      one binding per port; unbound COMn is /dev/ttyS<n-1>)\n"
        "  --simulate          start the simulated instrument and bind COM1 to it\n"
        "  --sim-fault NAME    make the simulated instrument misbehave (the names are\n"
        "                      in vesk-sim --help: silent, hang-up, ...)\n"
        "  --demo-run SECONDS  start a run on COM1 at once and close the window after\n"
        "                      SECONDS (0: keep it open)\n"
        "  -h, --help          show this text\n"
        "  -v, --version       show the version\n"
        "A file that is a Vesk log also opens in the Whole Run window.\n"
        "\n"
        "A run without a window (over SSH, or as a service):\n"
        "  --no-window         run in the terminal, without a display\n"
        "  --output FILE       the data log (required)\n"
        "  --port COMn         the instrument's port (default COM1); COMn=DEVICE also\n"
        "                      binds it\n"
        "  --interval SECONDS  time between samples, 1 to 1000 (default 1)\n"
        "  --time SECONDS      measurement time, 10 to 10000000 (default 1000)\n"
        "  --until-stopped     no measurement time: run until SIGINT, SIGTERM, SIGHUP\n"
        "  --force             replace an output file that already holds data\n"
        "  --resume            continue the run in the output file if it was cut short\n"
        "                      (the process died or a signal stopped it), with its\n"
        "                      recorded settings; keep a finished one (status 6);\n"
        "                      else start a new one\n"
        "  --low OHM           an event when a logged value is below OHM\n"
        "  --high OHM          an event when a logged value is above OHM\n"
        "  --stale SECONDS     an event when no good sample came for SECONDS (at\n"
        "                      least twice the interval)\n"
        "  --on-alarm COMMAND  run COMMAND at each event's start and end, without a\n"
        "                      shell (quotes group words; VESK_EVENT, VESK_VALUE, ...\n"
        "                      in its environment: see vesk(1))\n"
        "Each sample's log line also goes to standard output. SIGINT, SIGTERM or\n"
        "SIGHUP stops the run as Stop does. Exit status: 0 run ended with every line\n"
        "in the file, 1 Start failed (file or port), 2 bad options (a FILE beside\n"
        "another log too), 3 log lines never reached the file, 4 not one good\n"
        "sample, 5 data missing (samples failed or skipped, the line down, or the\n"
        "run interrupted), 6 --resume found the run finished.\n"
        "\n") +
           PictureAndNoteUsage() + ResultsUsage();
}


bool DisplayAvailable()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // Looks at the environment and does not try to connect, so a variable left over from a closed
    // session still counts. QT_QPA_PLATFORM counts because it names a Qt platform plugin, and one
    // such as offscreen needs no display server.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    // Other systems do not announce a display through these variables, so one is taken to be
    // there.
    return true;
#endif
}

} // namespace vesk
