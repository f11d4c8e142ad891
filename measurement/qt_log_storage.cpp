#include "measurement/qt_log_storage.h"

namespace vesk {

bool QtLogStorage::Open(const std::string& path, std::string* error)
{
    if (m_file.isOpen())
        m_file.close(); // only after a caller skipped Close; nothing is buffered
    m_file.setFileName(QString::fromStdString(path));
    // Append is O_APPEND: each write lands at the end of the file as it is
    // then, even when another program has written to it meanwhile.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return Fail(error);
    return true;
}

bool QtLogStorage::Size(std::uint64_t* bytes, std::string* error)
{
    // For an open file QFile asks the file system (fstat) each time. An
    // error left from opening (Append seeks, which a device such as
    // /dev/full refuses) is not this one's.
    m_file.unsetError();
    const qint64 size = m_file.size();
    if (m_file.error() != QFileDevice::NoError || size < 0)
        return Fail(error);
    *bytes = static_cast<std::uint64_t>(size);
    return true;
}

bool QtLogStorage::Write(std::string_view data, std::string* error)
{
    while (!data.empty()) {
        // A short count means the file system took only the first bytes
        // (the disk filled up); asking for the rest brings back its reason.
        const qint64 written = m_file.write(data.data(), static_cast<qint64>(data.size()));
        if (written <= 0)
            return Fail(error);
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool QtLogStorage::Truncate(std::uint64_t bytes, std::string* error)
{
    if (!m_file.resize(static_cast<qint64>(bytes)))
        return Fail(error);
    return true;
}

bool QtLogStorage::Close(std::string* error)
{
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        return Fail(error);
    return true;
}

bool QtLogStorage::Fail(std::string* error)
{
    if (error)
        *error = m_file.errorString().toStdString();
    m_file.unsetError();
    return false;
}

} // namespace vesk
