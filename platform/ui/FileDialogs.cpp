#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace FileDialogs {

namespace {

// Icons and type names from the file name (its extension), never from its content: Qt's own
// provider asks the MIME database about the file, which opens it to read its first bytes.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        const QMimeType type = mimeOf(info);
        QIcon themed = QIcon::fromTheme(type.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(type.genericIconName());
        return themed.isNull() ? QFileIconProvider::icon(File) : themed;
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info); // folders and links: named without reading
        const QMimeType type = mimeOf(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType mimeOf(const QFileInfo &info) const
    {
        return m_mime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    QMimeDatabase m_mime;
};

QString g_lastFolder; // the folder the last dialog ended in

QString show(QWidget *parent, const QString &title, const QString &folder, const QString &filter, bool save)
{
    // The dialog's model begins listing the folder it is built on at once, before another icon
    // provider can be given to it: it is built on an empty folder, given the provider, and only
    // then sent to the operator's folder.
    QTemporaryDir empty;
    QFileDialog dlg(parent, title, empty.isValid() ? empty.path() : QDir::rootPath(), filter);
    dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dlg.setIconProvider(nameOnlyIconProvider());
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);

    QString dir = g_lastFolder.isEmpty() ? QDir::currentPath() : g_lastFolder;
    QString selected;
    if (!folder.isEmpty()) {
        const QFileInfo given(folder);
        if (given.isDir()) {
            dir = given.absoluteFilePath();
        } else {
            selected = given.fileName();
            if (folder.contains(QLatin1Char('/')))
                dir = given.absolutePath();
        }
    }
    dlg.setDirectory(dir);
    if (!selected.isEmpty())
        dlg.selectFile(selected);

    while (dlg.exec() == QDialog::Accepted) {
        const QString path = dlg.selectedFiles().value(0);
        g_lastFolder = dlg.directory().absolutePath();
        if (path.isEmpty() || !refuseHeldOpen(&dlg, title, path))
            return path;
    }
    return QString();
}

} // namespace

QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return show(parent, title, folder, filter, false);
}

QString saveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return show(parent, title, folder, filter, true);
}

QAbstractFileIconProvider *nameOnlyIconProvider()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

bool refuseHeldOpen(QWidget *parent, const QString &title, const QString &path)
{
    if (!isHeldOpen(path))
        return false;
    // Opening it would drop the locks its owner holds on it (the database, its journal).
    QMessageBox::warning(parent, title, QStringLiteral("%1 is in use by the program and cannot be chosen.").arg(path));
    return true;
}

bool isHeldOpen(const QString &path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false; // a new file
    // The descriptors of this process, each compared by device and inode (stat follows the
    // descriptor's link without opening the file).
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat held {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &held) == 0 && held.st_dev == target.st_dev &&
            held.st_ino == target.st_ino)
            return true;
    }
    return false;
}

} // namespace FileDialogs
