#pragma once
#include "app/dialog_report.h"
#include "platform/ui/form.h"
#include "platform/ui/title_banner.h"
#include <QDate>
#include <QPushButton>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace controls {
class DatePicker;
}
namespace ui {
class LeaveCheck;
}

// The frame the account and collection report dialogs share: the title a caller gives, the
// keys, the account scope and its code check, the signatory, the dates, and OK's output with
// the KTV export offer. A dialog builds the pieces it has, says where it departs from the
// frame through FrameOptions and a few overrides, and keeps its reports as a table (title ->
// file, values, subreports, caption, group tree, closes or stays, export) in a pure function
// tested without the window.
//
// How to add a dialog on the frame:
//  1. A pure table beside the dialog (`<name>_reports.h`): a struct of the choices it reads
//     (title as passed, site, dates, scope, codes, names, boxes) and a function returning an
//     app::DialogReport. A title outside the table returns an empty file (nothing shown).
//     Test it as a table of cases.
//  2. The dialog derives from ReportDialog. Its constructor calls the build* members for the
//     pieces it has (banner, period, scope group, All/Specific options, account boxes,
//     signatory, buttons), adds its own controls and lays them out; FrameOptions carries the
//     departures the Parts list (keys only on text boxes and buttons, no keys at all, Escape,
//     the number rule first, what All and Specific do, a title that stays fixed).
//  3. Per-title rules go in applyTitleRules(), through titleShows() and titleEnables(): the
//     next setReportType() undoes them before its own rules run, so callers may set the title
//     first or last and get the same window. Another choice of check path overrides accountPath().
//  4. print() gathers the choices and calls printReport() with the table's answer; a server
//     read the values need (sp_Velk_GetAccountName, LoadHeadInfo) goes inside that lambda so
//     that the hourglass covers it and its failure is told like the report's.
//  5. The opener (registerCommands of the dialog's folder) uses openReportDialog<T>(), which
//     sets the title first, then the menu item's adjustments, then shows the dialog modally.
namespace accounts {

// Where the account code box's check looks the code up.
enum class CodePath { None, Company, BusinessClass };

struct FrameOptions {
    // The keys (Escape closes, Enter moves on, no apostrophe, upper case). Off: the dialog has
    // no key handling at all, and Escape does not close it either.
    bool keys = true;
    // Enter, the apostrophe and upper case only while a text box or a button has the focus.
    bool keysOnTextBoxesAndButtonsOnly = false;
    // The title labels show the title the caller gives; off, they keep the designed text.
    bool titleFollowsReportType = true;
    // The pickers start at the log-in date, the latest they accept; off, at today's date with
    // no latest date.
    bool datesAtLogIn = true;
    // A code that reads as a number is accepted as typed before either path, not only on the
    // company path.
    bool numberRuleFirst = false;
    // "All" (optOption(0)) empties the account boxes as it disables the code box.
    bool allClearsAccount = true;
    // "Specific" (optOption(1)) acts when it gets the focus, not only when clicked.
    bool specificActsOnFocus = true;
    // Entering the code box selects "Specific" while it is enabled.
    bool codeFocusSelectsSpecific = true;
    // cmdBuild(0) runs the signatory check (off: it has no action of its own).
    bool signatoryButtonChecks = true;
};

class ReportDialog : public ui::Form {
public:
    // The title as the caller passes it, kept exactly: the heading (unless the dialog keeps a
    // fixed one) and the rules of the title, applied anew each time.
    void setReportType(const QString& title);
    const QString& reportType() const { return m_reportType; }
    // The title of the section head the signatory check found last; empty after a failed one.
    const QString& sectionHeadTitle() const { return m_sectionHeadTitle; }

    // OK: the dialog's report.
    virtual void print() = 0;

    // What a scope passes as the account: "PERSONAL" under optPersonal, the code box's text
    // under "Specific", else the empty text.
    QString accountValue() const;

    // The checks as a leave would run them; false when refused (the focus stays in the box).
    bool checkAccount();
    bool checkSignatory();

    // A date as the reports receive it.
    static QString dateText(const QDate& date);
    // The log-in date, the workstation's when start-up read none.
    static QDate logInDate();

protected:
    ReportDialog(const QString& name, FrameOptions options = {});

    // ---- building, for the constructors -------------------------------------------------
    // lblTitle over lblSTitle, showing `text` until a title is given.
    ui::TitleBanner* buildBanner(const QString& text);
    // A group box `frameName` captioned `caption` with dtpBeginningDate and dtpEndingDate
    // under the labels "Beginning Date: " and "Ending Date: ".
    QGroupBox* buildPeriod(const QString& frameName, const QString& caption);
    controls::DatePicker* buildPicker(QWidget* parent, const QString& name);
    // fraOptions: optAll, optCompany, optBC, optPersonal, with the scope rules; optAll selected.
    QGroupBox* buildScopeGroup(QWidget* parent);
    // optOption(0) "All", optOption(1) "Specific", and further members by caption; none selected.
    void buildAccountOptions(QWidget* parent, const QStringList& captions);
    // txtAccount(0) code, cmdFind, txtAccount(1) name; the check on leaving the code box.
    QWidget* buildAccountBoxes(QWidget* parent);
    // chkBC "By Business Class" (hidden): ticked, the typed code is a business class.
    QCheckBox* buildByBusinessClass(QWidget* parent);
    // Lable1 "Certified by:", txtCollector(0) code, cmdBuild(0), txtCollector(1) name.
    QWidget* buildSignatory(QWidget* parent);
    // The group "Report Options" (Frame1) of the dialogs that report on one company or all:
    // optOption(0) "All" and (1) "Specific" side by side, the account boxes and the signatory
    // under them. A dialog adds its own boxes to the group's QVBoxLayout.
    QGroupBox* buildReportOptions(QWidget* parent);
    // `arrayName`(0) "&OK    " and (1) "&Cancel", flat; the second closes without output.
    QHBoxLayout* buildButtons(QWidget* parent, const QString& arrayName);

    // ---- the dialog's own rules -------------------------------------------------------------
    // The rules of the title just given (reportType()), through titleShows/titleEnables, so
    // that the next title's rules start from the window as the caller left it.
    virtual void applyTitleRules() {}
    void titleShows(QWidget* control, bool visible);
    void titleEnables(QWidget* control, bool enabled);
    // The path of the account check: by default the business class when chkBC is ticked or
    // optBC selected, else the company.
    virtual CodePath accountPath() const;

    // A start and end picker of its own names that OK checks as a period, as it checks
    // dtpBeginningDate and dtpEndingDate (app::refuseReversedPeriod).
    void checksPeriod(controls::DatePicker* start, controls::DatePicker* end);

    // A rate in percent the report adds to a balance (interest, attorney's fee): one that reads
    // as negative would print an amount due below the balance, so OK refuses it with
    // `message`, the focus on the box. True when refused. Boxes out of sight are not read.
    bool refuseNegativeRate(QLineEdit* box, const QString& message);

    // OK's output: see app::printDialogReport. A reversed period is refused first.
    bool printReport(const std::function<app::DialogReport()>& prepare);

    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    FrameOptions m_options;

    QLabel *lblTitle = nullptr, *lblSTitle = nullptr;
    controls::DatePicker *dtpBeginningDate = nullptr, *dtpEndingDate = nullptr;
    QGroupBox* fraOptions = nullptr;
    QRadioButton *optAll = nullptr, *optCompany = nullptr, *optBC = nullptr, *optPersonal = nullptr;
    std::map<int, QRadioButton*> optOption;
    QLineEdit* txtAccount[2] = {};
    QPushButton* cmdFind = nullptr;
    QCheckBox* chkBC = nullptr;
    QLabel* Lable1 = nullptr;
    QLineEdit* txtCollector[2] = {};
    QPushButton* cmdBuild = nullptr;
    QPushButton *okButton = nullptr, *closeButton = nullptr;

private:
    void enableCode(bool on);
    void clearAccount();
    void specificChosen();
    void scopeChosen(QRadioButton* option);

    QString m_reportType;
    QString m_sectionHeadTitle;
    std::vector<std::function<void()>> m_titleUndo;
    ui::LeaveCheck* m_accountCheck = nullptr;
    ui::LeaveCheck* m_signatoryCheck = nullptr;
    std::vector<std::pair<controls::DatePicker*, controls::DatePicker*>> m_periods;
};

// The opening protocol: the one instance, its title first, then the menu item's adjustments,
// then shown modally.
template <class T> void openReportDialog(const QString& title, const std::function<void(T&)>& adjust = {})
{
    T& dialog = ui::form<T>();
    dialog.setReportType(title);
    if (adjust)
        adjust(dialog);
    dialog.showModal();
}

} // namespace accounts
