#pragma once
#include "platform/ui/form.h"
#include <QtGlobal>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Picks a calendar quarter and a year for the quarterly withholding-tax report. It opens on
// the quarter before the present one; "&Ok" hands back the year as typed (trimmed) and the
// quarter, "&Cancel" hands back nothing. The results stay readable after the window closed.
class frmSelectQuarter : public ui::Form {
    Q_OBJECT
public:
    frmSelectQuarter();

    bool Valid() const { return m_valid; }
    QString Year() const { return m_year; }
    qint16 Quarter() const { return m_quarter; }

    // Whether the trimmed text is a year of four digits.
    static bool isYear(const QString& text);

protected:
    void formLoad() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOption_Click(int index);
    // The year check on leaving the box: false (after the message) keeps the focus there.
    bool txtYear_Validate();

    bool m_valid = false;
    QString m_year;
    qint16 m_quarter = 0;

    QGroupBox* fraFrame1;
    QRadioButton* optQuarter[4];
    QLabel* lblLabel1;
    QLabel* lblLabel2;
    QLineEdit* txtYear;
    QGroupBox* fraFrame2;
    QLabel* lblLabel3;
    QPushButton* cmdOption[4] = {};
};
