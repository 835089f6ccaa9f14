#pragma once
#include "platform/db/currency.h"
#include "platform/ui/form.h"
#include <QDate>
#include <QString>

class QLineEdit;
class QPushButton;

namespace controls {
class DatePicker;
}
namespace ui {
class LeaveCheck;
}

namespace accounts {

// The statements of the company aging posting, built apart from the window so that their texts
// are fixed in one place. Codes go through db::escape.
struct AgingPostingStatements {
    // The company's balance by age as of the end of the report date.
    static QString balance(const QDate& reportDate, const QString& code);
    // The posting of that day and company, if any.
    static QString load(const QDate& reportDate, const QString& code);
    struct Figures {
        db::Currency total, current, days31To60, days61To90, days91To120, over120;
        // The buckets added up: what the total must equal.
        db::Currency bucketSum() const;
    };
    static QString save(const QDate& reportDate, const QString& code, const QDate& sendDate, const Figures& f,
                        const QString& employeeCode);
};

// Posts a company's receivable balance by age as of a report date into the quality-objective
// log, after the user checked or corrected the figures. It prints nothing.
class frmQO : public ui::Form {
public:
    frmQO();

    void ClearAll();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void generate();
    void post();
    AgingPostingStatements::Figures figures() const;

    controls::DatePicker* dtpPeriod[3] = {};
    QLineEdit* txtAccount[2] = {};
    QPushButton *cmdFind, *cmdGenerate, *cmdPost;
    QLineEdit *txtAmount, *txtCurrent, *txt31To60, *txt61To90, *txt91To120, *txtOver120;
    ui::LeaveCheck* m_check = nullptr;
};

} // namespace accounts
