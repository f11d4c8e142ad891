#pragma once
#include "measurement/log_storage.h"

#include <QFile>

namespace vesk {

// The data log's file through QFile, unbuffered: each Write goes to the file
// system at once, so its failure is seen at the line that caused it and not
// at a later flush.
class QtLogStorage final : public ILogStorage {
public:
    bool Open(const std::string& path, std::string* error) override;
    bool Size(std::uint64_t* bytes, std::string* error) override;
    bool Write(std::string_view data, std::string* error) override;
    bool Truncate(std::uint64_t bytes, std::string* error) override;
    bool Close(std::string* error) override;

private:
    bool Fail(std::string* error);

    QFile m_file;
};

} // namespace vesk
