#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"

class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

// The save of the collection head's name and title, beside its window.
struct ARInfoSave {
    QString head;
    QString title;
    // "Billing..sp_VELK_UpdateVELKInfo '<head>', '<title>'", both trimmed.
    QString statement() const;
    // Sends it (no transaction). Returns the error's text, empty when it went through.
    QString save(db::Connection& connection) const;
};

// Keeps the name and title of the credit and collection head. Opened modally from the main
// window; takes nothing and returns nothing.
class frmARInfo : public ui::Form {
    Q_OBJECT
public:
    frmARInfo();

protected:
    void formLoad() override;

private:
    void cmdOptions_Click(int index);

    QLineEdit* txtHead;
    QLineEdit* txtTitle;
    QPushButton* cmdOptions[2];
    ui::EntrySnapshot m_loaded; // the head and title as read: Cancel asks when they changed since
};

namespace patients {
// Opens the window modally on the program's connection (the "AR Info" command).
void OpenARInfo();
} // namespace patients
