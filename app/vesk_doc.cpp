/*
 * Tracks a document's path and title, which change together. Opening and saving both end in
 * SetPathName, reached only on success, so a refusal or a cancelled dialog leaves the earlier
 * name.
 */
#include "app/vesk_doc.h"

#include "app/string_table.h"

#include <QFile>
#include <QFileInfo>

namespace vesk {

CVeskDoc::CVeskDoc()
{
    OnNewDocument();
}

bool CVeskDoc::OnNewDocument()
{
    m_path.clear();
    m_title = LoadString(str::Untitled);
    return true;
}

bool CVeskDoc::OnOpenDocument(const QString& path)
{
    // Nothing is read: the document only takes the file's name.
    if (!QFileInfo(path).isFile())
        return false;
    SetPathName(path);
    return true;
}

bool CVeskDoc::OnSaveDocument()
{
    QString path = m_path;
    if (path.isEmpty()) {
        path = chooseSaveFile ? chooseSaveFile() : QString();
        if (path.isEmpty())
            return false;
    }
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // NewOnly makes the open fail if a file has appeared since the check, so its contents
        // survive.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    SetPathName(path);
    return true;
}

void CVeskDoc::SetPathName(const QString& path)
{
    m_path = path;
    m_title = QFileInfo(path).fileName();
}

} // namespace vesk
