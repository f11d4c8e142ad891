#pragma once
// A folder in memory under the run record's file steps: any one step can
// fail, or the program can stop (a crash, a power cut) in the middle of it.
#include "measurement/record/run_record_file.h"

#include <map>
#include <string>

namespace vesk::test {

class FakeRecordSteps final : public IRecordSteps {
public:
    // The program stops here: the step has done half its work, if any.
    struct Stopped {};

    std::map<std::string, std::string> files; // what a reader would find after a crash
    std::string failing;                      // "WriteFile", "FlushFile", ...: fails with an I/O error
    std::string stopping;                     // the program stops inside this step
    int writes = 0;                           // WriteFile calls

    bool WriteFile(const std::string& path, std::string_view data, std::string* error) override
    {
        ++writes;
        if (stopping == "WriteFile" || failing == "WriteFile") {
            files[path] = std::string(data.substr(0, data.size() / 2)); // the disk took the first half
            return Trouble("WriteFile") ? Fail(error) : true;
        }
        files[path] = std::string(data);
        return true;
    }
    bool FlushFile(std::string* error) override { return Trouble("FlushFile") ? Fail(error) : true; }
    bool Rename(const std::string& from, const std::string& to, std::string* error) override
    {
        if (Trouble("Rename"))
            return Fail(error); // a rename happens whole or not at all
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    bool FlushFolder(const std::string&, std::string* error) override { return Trouble("FlushFolder") ? Fail(error) : true; }
    void Discard(const std::string& path) override { files.erase(path); }

private:
    // True when the step fails; throws when the program stops in it.
    bool Trouble(const std::string& step)
    {
        if (stopping == step)
            throw Stopped{};
        return failing == step;
    }
    static bool Fail(std::string* error)
    {
        *error = "Input/output error";
        return false;
    }
};

} // namespace vesk::test
