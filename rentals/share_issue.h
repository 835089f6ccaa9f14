#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// ER and OB share documents: a numbered document over one period's emergency-room (ER) or
// ultrasound (OB) charges of one scope of accounts, issued, recorded and printed, and printed
// again from the list of a class's or a number's documents.
namespace rentals {

// What tells the two kinds apart; everything else is the same for both.
struct ShareKind {
    QString issueDialog;    // frmERShare
    QString issueTitle;     // the banner and the viewer's caption
    QString reprintDialog;  // frmERShareReprinting
    QString reprintTitle;
    QString listFrame;      // the frame around the reprint list
    QString keyLabel;       // the label of the reprint's search key
    QString listName;       // the reprint list's object name
    QString dateHeading, numberHeading;
    QString drawCaption;    // what the number-series refusal calls the series
    QString updateBegins, saveBegins, listBegins;
    QString notFound;       // a number without documents
    QString selectFirst;    // nothing chosen, the message's first line
    QString reportFile;
    QString (*draw)(db::Connection&);
};
const ShareKind& erShareKind();
const ShareKind& obShareKind();

enum class ShareScope { All, BusinessClass, Personal };

// What the issuing dialog hands over, from its boxes as they stand.
struct ShareRequest {
    QDate begin, end;
    ShareScope scope = ShareScope::BusinessClass;
    QString classBox;   // the class-code box's text, whatever the scope
    QString userName;   // the issuing user's name
};

// The class code a document is issued for: the box's text, untrimmed, under "Bus. Class";
// empty under the other scopes, so that the lines, the record and the printed class agree.
QString shareClassCode(const ShareRequest& r);

QString shareUpdateStatement(const ShareKind& k, const ShareRequest& r, const QString& number);
QString shareSaveStatement(const ShareKind& k, const ShareRequest& r, const QString& number);
QString businessClassNameStatement(const QString& code);
QString shareListStatement(const ShareKind& k, const QString& key);

// The business class's name, empty when the class is unknown or has none.
QString readBusinessClassName(db::Connection& connection, const QString& code);

// The five report values of a document, in the report's order: number, hospital address,
// beginning and ending dates ("mm/dd/yyyy"), business-class name.
std::vector<db::Value> shareReportValues(const QString& number, const QString& address, const QDate& begin, const QDate& end,
                                         const QString& className);

struct ShareIssue {
    bool issued = false; // false: the series gave no number (no counter row), nothing was issued
    bool nothingToIssue = false; // no line of the period and scope is left to cover: nothing issued, no number used
    QString number;
    QString className;
};

// Draws the kind's next number, stamps the period's lines of the scope, records the document
// and reads the scope's class name: one transaction, committed before the report is opened. A
// document that would cover no line is not issued, and its number goes back unused.
// A database error reaches the caller with nothing issued (the number is not used up).
ShareIssue issueShareDocument(db::Connection& connection, const ShareKind& k, const ShareRequest& r);

} // namespace rentals
