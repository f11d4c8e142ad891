// The program's contract with its parent: device path on the first line,
// a working instrument behind it, and an end when stdin closes.
#include "tests/tools/pty_client.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Reads byte by byte so that nothing past the newline is taken. A closed pipe also ends the line,
// so a child that dies early gives an empty or cut-off string.
std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(VeskSimProgram, ServesUntilStdinCloses)
{
    // mkdtemp writes the real name over the six X in this buffer.
    std::string dir = ::testing::TempDir() + "vesk-sim-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string transcript = dir + "/transcript";
    const std::string link = dir + "/COM1";

    std::array<int, 2> toChild{}, fromChild{};
    ASSERT_EQ(::pipe(toChild.data()), 0);
    ASSERT_EQ(::pipe(fromChild.data()), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The child must drop its copy of the write end, or its own stdin would never reach
    // end-of-file.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string program = VESK_SIM_PATH;
    std::array<std::string, 5> args{program, "--transcript", transcript, "--link", link};
    std::array<char*, 6> argv{args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);

    // The program prints this line after making the link, so once it arrives the link can be
    // checked without waiting.
    const std::string device = ReadLine(fromChild[0]);
    ::close(fromChild[0]);
    EXPECT_EQ(device.rfind("/dev/", 0), 0u) << device;
    std::array<char, 256> target{};
    // readlink adds no terminator and gives -1 on failure, which max turns into an empty string.
    EXPECT_EQ(std::string(target.data(), std::max<ssize_t>(0, ::readlink(link.c_str(), target.data(), target.size()))),
              device);
    {
        // The block closes the client before the program is told to end.
        PtyClient client(link);
        ASSERT_TRUE(client.isOpen());
        ASSERT_TRUE(client.send(":READ?\r"));
        EXPECT_EQ(client.read(3000).size(), 70u);
    }

    ::close(toChild[1]);  // the parent goes away
    int status = -1;
    // The transcript and the link are checked only after the exit, when the program has finished
    // writing and cleaning up.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FileText(transcript), ":READ?\r");
    // lstat looks at the link itself; stat would also fail on a link left dangling once the device
    // is gone.
    struct stat st{};
    EXPECT_NE(::lstat(link.c_str(), &st), 0) << "the link goes with the program";
    std::remove(transcript.c_str());
    ::rmdir(dir.c_str());
}
