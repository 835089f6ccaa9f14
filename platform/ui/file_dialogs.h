#pragma once
#include <QString>

namespace ui {

// A Save or Open dialog. The filter is written the classic way, description and pattern
// pairs separated by "|":  "Microsof Excel (*.xls)|*.xls"  or  "Text (*.txt)|*.txt|All (*.*)|*.*".
struct FileDialogRequest {
    enum Kind { Save, Open };
    Kind kind = Save;
    QString title;
    QString filter;
    QString defaultName; // file name offered in the name box
    QString folder;      // folder the dialog opens in; empty: the dialog's own choice
};

// The classic filter as Qt's name filter list ("Microsof Excel (*.xls)"), one entry per pair.
// A description without its pattern in brackets gets the pattern appended; several patterns
// of one entry ("*.xls;*.xlsx") are separated by blanks.
QStringList qtNameFilters(const QString& classicFilter);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file's full path; empty when the user cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString choose(const FileDialogRequest& request) override;
};

// Through the current desktop. An empty result means the dialog was cancelled.
QString saveFileDialog(const QString& title, const QString& filter, const QString& defaultName = {},
                       const QString& folder = {});
QString openFileDialog(const QString& title, const QString& filter, const QString& defaultName = {},
                       const QString& folder = {});

} // namespace ui
