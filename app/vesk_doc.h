#pragma once
#include <QString>
#include <functional>

namespace vesk {

// The document has no content: it carries only a title, so that New, Open
// and Save behave as users expect of a document window.
class CVeskDoc {
public:
    // Asks for a file name; empty when the user cancels.
    using FileChooser = std::function<QString()>;

    CVeskDoc();

    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    // Saving writes nothing: an existing file is never emptied. An untitled
    // document asks for a name and leaves an empty file only where none was.
    bool OnSaveDocument();

    QString GetTitle() const { return m_title; }
    QString GetPathName() const { return m_path; }

    FileChooser chooseSaveFile;

private:
    void SetPathName(const QString& path);

    QString m_title;
    QString m_path;
};

} // namespace vesk
