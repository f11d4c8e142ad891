// vesk-sim: the simulated instrument on a pseudo-terminal. Prints the device
// path as its first line, then serves until SIGTERM/SIGINT, until its stdin
// (a pipe from the parent, or a terminal) reaches end-of-file, or until its
// parent dies.
#include "tools/sim_instrument.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Usage()
{
    return "Usage: vesk-sim [options]\n"
    "A simulated Keithley 2400 on a pseudo-terminal; prints the device path, then serves.\n"
    "  --fault NAME        " + vesk::sim::FaultNames() + "\n"
    "  --slow-ms N         delay of the slow fault [ms] (1500)\n"
    "  --hang-up-after N   answers before the hang-up fault drops the line (3)\n"
    "  --line-timing       pace answers like a 9600-baud line\n"
    "  --transcript FILE   append every byte received to FILE\n"
    "  --seed N            noise seed (1)\n"
    "  --link PATH         make PATH a symbolic link to the device while running\n"
    "  --help              show this text\n";
}

struct Args {
    vesk::sim::SimOptions options;
    std::string transcript;
    std::string link;
};

bool ParseFault(const std::string& name, vesk::sim::Fault& fault)
{
    const auto named = vesk::sim::FaultFromName(name);
    if (named)
        fault = *named;
    return named.has_value();
}

bool ParseNumber(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && value >= 0;
}

bool ParseOption(const std::string& arg, const char* value, Args& args)
{
    long number = 0;
    if (arg == "--fault")
        return ParseFault(value, args.options.fault);
    if (arg == "--transcript")
        args.transcript = value;
    else if (arg == "--link")
        args.link = value;
    else if (arg == "--seed" && ParseNumber(value, number))
        args.options.seed = static_cast<unsigned>(number);
    else if (arg == "--slow-ms" && ParseNumber(value, number))
        args.options.slowMs = static_cast<int>(number);
    else if (arg == "--hang-up-after" && ParseNumber(value, number))
        args.options.hangUpAfterReads = static_cast<int>(number);
    else
        return false;
    return true;
}

// Returns 0 to run, -1 to end at once with success, otherwise the exit status.
int ParseArgs(int argc, char** argv, Args& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(Usage().c_str(), stdout);
            return -1;
        }
        if (arg == "--line-timing") {
            args.options.lineTiming = true;
        } else if (i + 1 < argc && ParseOption(arg, argv[i + 1], args)) {
            ++i;
        } else {
            std::fprintf(stderr, "vesk-sim: bad argument '%s'\n%s", arg.c_str(), Usage().c_str());
            return 2;
        }
    }
    return 0;
}

// Only a pipe or a terminal on stdin ties the program's life to it; /dev/null
// or a file would end it at once.
bool WatchStdin()
{
    struct stat st{};
    return ::fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(STDIN_FILENO));
}

void Serve(int signals)
{
    const bool watchStdin = WatchStdin();
    pollfd fds[2] = {{signals, POLLIN, 0}, {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
    char buf[256];
    for (;;) {
        if (::poll(fds, 2, -1) < 0)
            continue;  // EINTR
        if (fds[0].revents)
            return;
        if (fds[1].revents && ::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            return;
    }
}

// Blocks the ending signals, to be called before any thread starts, and
// gives a signalfd that takes them (-1 when it cannot be made).
int EndingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    return ::signalfd(-1, &ending, SFD_CLOEXEC);
}

} // namespace

int main(int argc, char** argv)
{
    // A write to a reader that went away (the program that started us, a
    // transcript's FIFO) must fail with EPIPE, not kill the instrument.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t parent = ::getppid();
    (void)::prctl(PR_SET_PDEATHSIG, SIGTERM);  // best effort; stdin end-of-file covers the rest
    if (::getppid() != parent)
        return 0;  // the parent is already gone

    Args args;
    if (const int status = ParseArgs(argc, argv, args))
        return status < 0 ? 0 : status;

    std::FILE* transcript = nullptr;
    if (!args.transcript.empty() && !(transcript = std::fopen(args.transcript.c_str(), "ab"))) {
        std::fprintf(stderr, "vesk-sim: cannot open %s: %s\n", args.transcript.c_str(), std::strerror(errno));
        return 1;
    }
    if (transcript)
        args.options.onReceived = [transcript](std::string_view bytes) {
            // A full disk must not stop the instrument; the transcript is for the user only.
            (void)std::fwrite(bytes.data(), 1, bytes.size(), transcript);
            (void)std::fflush(transcript);
        };

    const int signals = EndingSignals();

    vesk::sim::SimInstrument sim(args.options);
    if (signals < 0 || !sim.Start()) {
        std::fprintf(stderr, "vesk-sim: cannot set up a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string device = sim.DevicePath();
    if (!args.link.empty()) {
        struct stat st{};
        if (::lstat(args.link.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(args.link.c_str());  // a stale link from an earlier run; any other file makes symlink fail
        if (::symlink(device.c_str(), args.link.c_str()) != 0) {
            std::fprintf(stderr, "vesk-sim: cannot link %s: %s\n", args.link.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    Serve(signals);

    sim.Stop();
    if (!args.link.empty())
        ::unlink(args.link.c_str());
    if (transcript)
        std::fclose(transcript);
    return 0;
}
