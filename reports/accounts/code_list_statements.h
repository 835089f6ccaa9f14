#pragma once
#include <QString>

namespace accounts {

// What tells the collectors' list from the section heads' list: the same window and the same
// rules, different captions and database objects.
struct CodeListKind {
    QString windowName;   // frmCollectors, frmSectionHeads
    QString title;        // the title label and its shadow
    QString frameCaption; // the grid's frame
    QString thirdLabel;   // " Short Name", " Title"
    QString thirdHeader;  // the grid's third column
    QString loadProcedure;
    QString saveProcedure;
};

const CodeListKind& collectorsKind();
const CodeListKind& sectionHeadsKind();

// One record as the window sends it.
struct CodeListRecord {
    QString code, name, third;
    bool active = false;
};

// The statements of the two windows, built from the boxes as they stand.
struct CodeListStatements {
    static QString load(const CodeListKind& kind);
    static QString save(const CodeListKind& kind, const CodeListRecord& record);
    static QString codeCheck(const CodeListKind& kind, const QString& code);
};

// Why a record cannot be saved: an empty text when it can.
QString codeListRecordFault(const CodeListRecord& record);

} // namespace accounts
