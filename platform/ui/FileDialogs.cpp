#include "FileDialogs.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTemporaryDir>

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
QLocale g_shownLocale = QLocale::system();

// The dialog's listing with the files' sizes and dates in the shown language (Qt's model writes
// them in the system's).
class ShownLanguage final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            return files->isDir(source) ? QVariant(QString()) : QVariant(g_shownLocale.formattedDataSize(files->size(source)));
        case TimeColumn:
            return g_shownLocale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int TimeColumn = 3;
};

QString show(QWidget *parent, const QString &title, const QString &folder, const QString &filter, bool save)
{
    // The dialog's model begins listing the folder it is built on at once, before another icon
    // provider can be given to it: it is built on an empty folder, given the provider, and only
    // then sent to the operator's folder.
    QTemporaryDir empty;
    QFileDialog dlg(parent, title, empty.isValid() ? empty.path() : QDir::rootPath(), filter);
    dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dlg.setIconProvider(nameOnlyIconProvider());
    attachShownLanguage(dlg);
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

void setShownLocale(const QLocale &locale)
{
    g_shownLocale = locale;
}

void attachShownLanguage(QFileDialog &dialog)
{
    dialog.setLocale(g_shownLocale);
    dialog.setProxyModel(new ShownLanguage(&dialog));
}

QAbstractFileIconProvider *nameOnlyIconProvider()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

bool refuseHeldOpen(QWidget *parent, const QString &title, const QString &path)
{
    if (!WholeFile::isHeldOpen(path))
        return false;
    // Opening it would drop the locks its owner holds on it (the database, its journal).
    QMessageBox::warning(
        parent, title, QCoreApplication::translate("FileDialogs", "%1 is in use by the program and cannot be chosen.").arg(path));
    return true;
}

} // namespace FileDialogs
