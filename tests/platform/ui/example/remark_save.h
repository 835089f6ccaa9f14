#pragma once
#include <QString>

namespace db {
class Connection;
}

// The save of the example window, beside it as a plain class: the window gathers the boxes'
// texts, this builds the statement and sends it, and tests check both without the window.
class RemarkSave {
public:
    QString hospNum;
    QString remark;
    QString collector;
    QString user;

    // "Billing..sp_Example_SaveRemark '<hospital number>', '<remark>', '<collector>', '<user>'"
    // with every text through db::quoted, the hospital number and the remark trimmed.
    QString statement() const;

    // Sends the statement inside one transaction, rolled back on error. Returns the error's
    // description, or an empty text when the save went through.
    QString save(db::Connection& connection) const;
};
