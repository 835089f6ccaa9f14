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
    // The chosen file's full path, as typed; empty when the user cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;
    // The filter (0 for the first description and pattern pair) the last dialog ended on.
    virtual int chosenFilter() const = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString choose(const FileDialogRequest& request) override;
    int chosenFilter() const override { return m_filter; }

private:
    int m_filter = 0;
};

// The file name with the chosen filter's ending: a name that ends as none of the filter's
// patterns gets the first pattern's ending ("report" with "*.xlsx;*.xls" is "report.xlsx").
// Names under a filter for every file ("*.*") stay as they are.
QString withFilterEnding(const QString& path, const QString& classicFilter, int filterIndex);

// Through the current desktop. An empty result means the dialog was cancelled.
//
// A Save dialog without a folder of its own starts in the folder last saved to with the same
// filter in this run, else in the user's documents folder; the name it returns carries the
// chosen filter's ending.
QString saveFileDialog(const QString& title, const QString& filter, const QString& defaultName = {},
                       const QString& folder = {});
// The user's documents folder, where saves start.
QString documentsFolder();
QString openFileDialog(const QString& title, const QString& filter, const QString& defaultName = {},
                       const QString& folder = {});

} // namespace ui
