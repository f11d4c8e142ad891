#pragma once
// Outputs that are inputs: a folder with a log ("run.txt"), its record and
// its notes, and links to them, and the names an output may give them. The
// commands and the window refuse each row alike, and change no byte.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <unistd.h>

namespace vesk::test {

struct InputRow {
    const char* name;
    const char* output; // from the folder; "@" stands for the folder, "^" for "../" and the folder's name
    const char* member; // the file it is, when not spelled so; nullptr: the output's own name
    const char* role;   // what it is; nullptr: the log that the command reads
};

inline void PrintTo(const InputRow& r, std::ostream* os) { *os << r.name; }

inline const InputRow kOutputsThatAreInputs[] = {
    {"sameName", "run.txt", nullptr, nullptr},
    {"dotSlash", "./run.txt", nullptr, nullptr},
    {"upAndBackIn", "^/run.txt", nullptr, nullptr},
    {"absolute", "@/run.txt", nullptr, nullptr},
    {"symbolicLink", "link.out", "run.txt", nullptr},
    {"hardLink", "hard.out", "run.txt", nullptr},
    {"record", "run.txt.json", nullptr, "the run record of run.txt"},
    {"recordThroughALink", "record.out", "run.txt.json", "the run record of run.txt"},
    {"notes", "./run.txt.notes", nullptr, "the notes of run.txt"},
    {"notesByHardLink", "notes.out", "run.txt.notes", "the notes of run.txt"},
    {"lockStillToCome", "@/run.txt.lock", nullptr, "the lock of run.txt"},
};

// The log, its record and notes, and the links the rows name.
inline void MakeLogAndLinks(const QDir& folder, const QByteArray& log, const QByteArray& record,
                            const QByteArray& notes)
{
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
    };
    write("run.txt", log);
    write("run.txt.json", record);
    write("run.txt.notes", notes);
    const auto at = [&](const char* name) { return folder.filePath(name).toStdString(); };
    ASSERT_EQ(::symlink("run.txt", at("link.out").c_str()), 0);
    ASSERT_EQ(::link(at("run.txt").c_str(), at("hard.out").c_str()), 0);
    ASSERT_EQ(::symlink("run.txt.json", at("record.out").c_str()), 0);
    ASSERT_EQ(::link(at("run.txt.notes").c_str(), at("notes.out").c_str()), 0);
}

inline QString OutputIn(const InputRow& r, const QDir& folder)
{
    return QString::fromLatin1(r.output)
        .replace(QLatin1Char('^'), QStringLiteral("../") + folder.dirName())
        .replace(QLatin1Char('@'), folder.path());
}

// The refusal the row is owed; option is empty in the window, and logRole
// says what the log is to the command ("the log being exported").
inline QString RefusalOf(const InputRow& r, const QDir& folder, const QString& option, const QString& logRole)
{
    return (option.isEmpty() ? QString() : option + QLatin1Char(' ')) + OutputIn(r, folder) + QStringLiteral(" is ") +
           (r.member ? QLatin1String(r.member) + QStringLiteral(", ") : QString()) +
           (r.role ? QString::fromLatin1(r.role) : logRole) + QStringLiteral(": choose another name");
}

// Every name in the folder with its bytes (a link: where it points), so that
// a file made, changed or removed shows.
inline std::map<QString, QByteArray> FolderBytes(const QDir& folder)
{
    std::map<QString, QByteArray> bytes;
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        if (entry.isSymLink())
            bytes[entry.fileName()] = "-> " + entry.symLinkTarget().toUtf8();
        else if (entry.isDir())
            bytes[entry.fileName()] = "(folder)";
        else
            bytes[entry.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return bytes;
}

} // namespace vesk::test
