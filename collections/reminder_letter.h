#pragma once
#include "collections/notice_records.h"
#include "platform/db/currency.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
class Recordset;
} // namespace db

namespace collections {

// "Collection Notice": the six letters the credit and collection office sends about one
// admission's unpaid account. It preselects the next notice from the account's reminder dates,
// loads that kind's stored record (or the opener's defaults), and "&Save" stores the record,
// previews the letter and stamps the reminder date that chooses the next notice.
class frmReminderLetter : public ui::Form {
    Q_OBJECT
public:
    frmReminderLetter();

    // Set by the opener before the window is shown.
    QString PatientName;
    QString Address1;
    QString Address2;
    db::Currency HospitalBill;
    QString AdmissionNumber;
    QString ConfinementDate;
    QString LastName; // kept for the opener

    // The chosen kind's code, "1" to "5"; empty until a kind is chosen.
    const QString& kindCode() const { return m_kind; }
    // The option chosen, -1 before any.
    int selectedOption() const { return m_option; }

    void optReminderOption_Click(int index);
    void cmdOptions_Click(int index);
    void ArrangeNoticeFields(const QString& kindName);

    // The notice as the boxes hold it now.
    NoticeValues values() const;

    // Stores the notice; false after telling the user why it was not.
    bool SaveNotice();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& connection() const;
    QDate serverDate() const;
    void LoadNotice(NoticeLoader loader);
    void LoadProfessionalFees();
    void setDefaults(NoticeLoader loader);
    void fillFromRecord(NoticeLoader loader, const db::Recordset& rs);
    bool amountLeft();
    bool interestLeft();
    void showTotal();
    void focusRefused(const NoticeRefusal& r);
    void printNotice();
    // What the account owes now, both sides of its balance.
    db::Currency owedNow() const;
    void reReadStoredAmount();

    std::array<QRadioButton*, kNoticeOptions> optReminderOption{};
    QLabel *lblAdmissionNum, *lblPatientName, *lblConfinement;
    QLabel* lblStoredAmount; // shown when a stored notice's amount was lowered to what is owed now
    QGroupBox *fraPayee, *fraNotice, *fraDoctors;
    QLineEdit *txtPayeeName, *txtAddress1, *txtAddress2;
    QLineEdit *txtAmount, *txtInterest, *txtTotalAmount, *txtSettlement;
    controls::DatePicker *txtNoticeDate, *txtDueDate, *txtAccountAsOf, *txtTotalAmountAsof, *txtInterestFrom, *txtInterestTo;
    std::array<QLineEdit*, 10> txtFileValue{};
    std::array<QString, 5> m_doctorCodes; // the codes behind the doctor boxes, out of sight
    ui::EntrySnapshot m_loaded; // the notice as its load (or its save) left it: Cancel asks when it changed since
    std::array<QPushButton*, 4> cmdOptions{};
    QList<QWidget*> m_interestFields, m_settlementFields;

    QString m_kind;
    int m_option = -1;
};

} // namespace collections
