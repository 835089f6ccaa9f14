#include "platform/ui/file_dialogs.h"
#include "platform/ui/desktop.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>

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
    if (dialog.exec() != QDialog::Accepted)
        return {};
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

QString saveFileDialog(const QString& title, const QString& filter, const QString& defaultName,
                       const QString& folder)
{
    return choose(FileDialogRequest::Save, title, filter, defaultName, folder);
}

QString openFileDialog(const QString& title, const QString& filter, const QString& defaultName,
                       const QString& folder)
{
    return choose(FileDialogRequest::Open, title, filter, defaultName, folder);
}

} // namespace ui
