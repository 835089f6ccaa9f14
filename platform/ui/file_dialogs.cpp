#include "platform/ui/file_dialogs.h"
#include "platform/ui/desktop.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>

namespace ui {

QStringList qtNameFilters(const QString& classicFilter)
{
    QStringList result;
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            result << description;
        else if (description.isEmpty())
            result << patterns;
        else if (description.contains(QLatin1Char('(')))
            // "Microsof Excel (*.xls)": Qt takes the patterns from the brackets; keep the
            // description as written when they agree, else let the pattern decide.
            result << (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                           ? description
                           : description.left(description.indexOf(QLatin1Char('('))).trimmed()
                                 + QStringLiteral(" (") + patterns + QLatin1Char(')'));
        else
            result << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

QString QtFileDialogs::choose(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                               : QFileDialog::ExistingFile);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.defaultName.isEmpty())
        dialog.selectFile(request.defaultName);
    m_filter = 0;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    m_filter = std::max<int>(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
}

namespace {
QString choose(FileDialogRequest::Kind kind, const QString& title, const QString& filter,
               const QString& defaultName, const QString& folder)
{
    FileDialogRequest r;
    r.kind = kind;
    r.title = title;
    r.filter = filter;
    r.defaultName = defaultName;
    r.folder = folder;
    return desktop().fileDialogs->choose(r);
}
} // namespace

// The folder each kind of save (by its filter) last went to, for this run only: nothing of the
// program is kept outside the database.
std::map<QString, QString>& lastSaveFolders()
{
    static std::map<QString, QString> folders;
    return folders;
}

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

QString withFilterEnding(const QString& path, const QString& classicFilter, int filterIndex)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QString patterns = parts.value(filterIndex * 2 + 1).trimmed();
    if (patterns.isEmpty())
        patterns = parts.value(1).trimmed();
    const QString name = QFileInfo(path).fileName();
    QString first;
    for (QString pattern : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)) {
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
            return path;
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption)
                .match(name)
                .hasMatch())
            return path;
        if (first.isEmpty() && pattern.startsWith(QLatin1String("*.")))
            first = pattern.mid(1);
    }
    return first.isEmpty() ? path : path + first;
}

QString saveFileDialog(const QString& title, const QString& filter, const QString& defaultName,
                       const QString& folder)
{
    QString start = folder;
    if (start.isEmpty()) {
        auto it = lastSaveFolders().find(filter);
        start = it != lastSaveFolders().end() && QFileInfo(it->second).isDir() ? it->second : documentsFolder();
    }
    QString path = choose(FileDialogRequest::Save, title, filter, defaultName, start);
    if (path.isEmpty())
        return path;
    path = withFilterEnding(path, filter, desktop().fileDialogs->chosenFilter());
    lastSaveFolders()[filter] = QFileInfo(path).absolutePath();
    return path;
}

QString openFileDialog(const QString& title, const QString& filter, const QString& defaultName,
                       const QString& folder)
{
    return choose(FileDialogRequest::Open, title, filter, defaultName, folder);
}

} // namespace ui
