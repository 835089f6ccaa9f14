/*
 * Carries out the ledger's own button and menu commands. registerLedgerMenuCommands puts handlers
 * in the command table under button and menu entry names; ledgerMenu builds a popup whose entries
 * run the table's command of the same name, so a menu entry and its handler meet only through that
 * text. Most handlers run inside ledgerClick, which reports a db::Error, and they set the pointer
 * back to normal before a message. The report commands pass their values through showReport, while
 * recompute and unconsolidate test the account before they change it.
 */
#include "ledger/ledger_menus.h"
#include "app/database_error.h"
#include "ledger/ar_check.h"
#include "app/hospital_info.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "patients/lookup.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <functional>

namespace ledger {
namespace {

bool isAdmission(const QString& n) { return ModAR::PatientType(n) == QLatin1String("I"); }

struct Subreport {
    QString name;
    std::vector<db::Value> values;
};

// Opens a report of the report folder with its values (and its subreports'), then shows it
// in the modal viewer with the group tree hidden. `busy` false leaves the pointer alone.
void showReport(const char* file, const std::vector<db::Value>& values, const std::vector<Subreport>& subreports,
                const QString& caption, bool busy = true)
{
    // If loading throws, the reset further down is skipped; for a framed command ledgerClick then
    // restores the pointer.
    if (busy)
        ui::setMousePointer(ui::Pointer::Hourglass);
    // The main report has to be loaded first, since the subreports are then filled by name and the
    // viewer opens last, when the values are in place.
    ModVELK::LoadReport(ModVELK::ReportFile(QLatin1String(file)), values);
    for (const Subreport& s : subreports)
        ModVELK::LoadSubreport(s.name, s.values);
    if (busy)
        ui::setMousePointer(ui::Pointer::Default);
    ModVELK::ShowReport(false, caption, false, true);
}

QString address1() { return ModVELK::HospitalInfo.Address1; }

// The index picks one box of a group, such as 0 to 2 of txtPatientName; the default -1 goes with a
// box asked for by name alone.
QString boxText(frmPatientsLedger& l, const char* name, int index = -1)
{
    return l.control<QLineEdit>(QLatin1String(name), index)->text();
}

void recompute(frmPatientsLedger& l)
{
    // Tested before anything is sent, so the bill of an invoiced account is left as it is.
    if (ModVELK::HasInvoiceNum(l.AdmissionNumber, l.AccountNum)) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(QString::fromLatin1(kInvoicedText), ui::Information, QStringLiteral("Important!"));
        return;
    }
    l.connection().execute(recomputeStatement(l.AdmissionNumber));
    // Reloads so that the window shows the new figures. The closing message is reached only when
    // neither the procedure nor the reload threw.
    l.LoadLedger();
    ui::setMousePointer(ui::Pointer::Default);
    ui::msgBox(QString::fromLatin1(kRecomputedText));
}

void nextPatient(frmPatientsLedger& l)
{
    // Copied before the unload, because the look-up starts from this number after the ledger has
    // closed.
    const QString hospNum = l.HospNum;
    // When the ledger refuses to close, the look-up is not opened.
    if (!l.unload())
        return;
    ui::setMousePointer(ui::Pointer::Default);
    auto& f = ui::form<patients::frmLookUp>();
    // The type and the criterion must be set before showModal, which is where the user starts
    // working with the form.
    f.FormType = QStringLiteral("Patient's Ledger");
    f.SearchCriteria = hospNum;
    f.showModal();
}

// `kind` goes to the report as its second value; the menu commands below send "C", "P", "M" or
// "E". When the account look-up finds no row, the name and address stay empty and the report is
// still shown.
void receivableLedger(frmPatientsLedger& l, const char* kind)
{
    QString name, address;
    db::Recordset rs = l.connection().open(accountNameStatement(boxText(l, "txtHospNum").trimmed()));
    if (!rs.eof()) {
        name = rs.field(QStringLiteral("Company")).text();
        address = rs.field(QStringLiteral("Address")).text();
    }
    showReport("ReceivableLedger.rpt",
               {l.HospNum, QString::fromLatin1(kind), address1(), name.toUpper(), address.toUpper()}, {},
               QStringLiteral("Receivable Ledger"));
}

void patientInformation(frmPatientsLedger& l)
{
    const QString n = l.AdmissionNumber;
    // Boxes holding "A", "B" and "C" give "A, B C". The Exams subreport takes this text as its
    // second value.
    const QString name = boxText(l, "txtPatientName", 0) + QStringLiteral(", ") + boxText(l, "txtPatientName", 1)
                         + QLatin1Char(' ') + boxText(l, "txtPatientName", 2);
    showReport("PatientInformation.rpt", {n, address1()},
               {{QStringLiteral("Diagnosis"), {n}}, {QStringLiteral("Exams"), {n, name, n, l.HospNum}}},
               QStringLiteral("Patient Information"));
}

void unconsolidate(frmPatientsLedger& l)
{
    const QString n = l.AdmissionNumber;
    // Out-patients are turned away before any statement is sent.
    if (!isAdmission(n)) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(QString::fromLatin1(kOutPatientRefusal), ui::Critical);
        return;
    }
    // A returned row means the admission is consolidated; without one there is nothing to undo and
    // the command ends.
    if (l.connection().open(checkIfConsolidatedStatement(n)).eof()) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(QString::fromLatin1(kNotConsolidatedText), ui::Information);
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    if (ui::msgBox(QString::fromLatin1(kUnconsolidateQuestion), ui::YesNo | ui::Question) != ui::Answer::Yes)
        return;
    // The pointer was normal for the question, so the hourglass has to be set again for the work
    // that follows a Yes.
    ui::setMousePointer(ui::Pointer::Hourglass);
    // Unconsolidate catches db::Error itself, so a failing statement comes back as false and is
    // told with this command's own text instead of ledgerClick's.
    const bool done = l.Unconsolidate(n, l.HospNum);
    ui::setMousePointer(ui::Pointer::Default);
    if (done)
        ui::msgBox(QString::fromLatin1(kUnconsolidatedText), ui::Information);
    else
        ui::msgBox(QString::fromLatin1(kUnconsolidateFailedText), ui::Critical);
}

// The result of ledgerMenu is used untested, so `menu` must be a name from menuDefinitions().
// QMenu::popup returns at once; the chosen entry runs later through its triggered signal.
void popup(frmPatientsLedger& l, const char* menu) { ledgerMenu(l, QLatin1String(menu))->popup(QCursor::pos()); }

// `name` serves twice, as the object name of the action and as the command it runs, so it must
// equal the name given to commands::add.
struct MenuEntry {
    const char* name;
    const char* caption;
};
struct MenuDefinition {
    const char* name;
    const char* caption;
    std::vector<MenuEntry> entries;
};

// Built once and kept for the whole run. The order of the entries here is their order in the menu.
const std::vector<MenuDefinition>& menuDefinitions()
{
    static const std::vector<MenuDefinition> menus = {
        {"mnuCon", "Consolidation", {{"mnuConsolidate", "Consolidate"}, {"mnuUnconsolidate", "Unconsolidate"}}},
        {"mnuReports",
         "Reports",
         {{"mnuReminder", "Reminder Letter"},
          {"mnuPromisory", "Promissory Note"},
          {"mnuHistoryOfRoomAccomodation", "History of Room Accomodation"},
          {"mnuPatientInformation", "Patient Admission Information"},
          {"mnuUpdateAccountHistory", "Update Account History"},
          {"mnuHBPS", "HBPS"},
          {"mnuClearance", "Clearance"}}},
        {"mnuReceivableLedger",
         "Receivable Ledger",
         {{"mnuExcludingMedicines", "Excluding Employees Medicines"},
          {"mnuComplete", "Complete"},
          {"mnuEmployeesMedicines", "Employees Medicines"},
          {"mnuCompleteWithProfFee", "Complete With Professional Fee"},
          {"mnuConfinementBalances", "Confinement Balances"}}},
    };
    return menus;
}

} // namespace

QString recomputeStatement(const QString& n)
{
    // The kind of patient picks the procedure, so an admission never goes to the out-patient one.
    if (isAdmission(n))
        return QStringLiteral("Billing..sp_VELK_RecomputeInPatient ") + db::quoted(n);
    return QStringLiteral("Billing..sp_VELK_RecomputeOutPatient ") + db::quoted(n);
}

QString accountNameStatement(const QString& hospNum)
{
    return QStringLiteral("Billing..sp_VELK_GetAccountName ") + db::quoted(hospNum);
}

QString checkIfConsolidatedStatement(const QString& n)
{
    return QStringLiteral("Billing..sp_Billing_CheckIfConsolidated ") + db::quoted(n);
}

QString unconsolidateStatement(const QString& n, const QString& hospNum, const QString& employeeCode)
{
    return QStringLiteral("Billing..sp_BILLING_UnConsolidate ") + db::quoted(n) + QStringLiteral(", ") + db::quoted(hospNum)
           + QStringLiteral(", ") + db::quoted(employeeCode);
}

// Gives only success or failure: the text of the db::Error is dropped, and the caller words the
// message. The employee code of the ledger is sent along with the two numbers.
bool frmPatientsLedger::Unconsolidate(const QString& strIDNum, const QString& strHospNum)
{
    try {
        connection().execute(unconsolidateStatement(strIDNum, strHospNum, employeeCode()));
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// Needs only the number, so it can be called without a ledger window. A db::Error from loading the
// report goes on to the caller.
void ShowListOfAREntries(const QString& admissionNumber)
{
    showReport("ListOfAREntries.rpt", {admissionNumber, address1()}, {}, QStringLiteral("List of AR Entries"));
}

QMenu* ledgerMenu(frmPatientsLedger& l, const QString& name)
{
    // A menu built earlier is found again by the object name set below; without that name each
    // press would add another menu to the window.
    if (auto* existing = l.findChild<QMenu*>(name, Qt::FindDirectChildrenOnly))
        return existing;
    for (const MenuDefinition& d : menuDefinitions()) {
        if (name != QLatin1String(d.name))
            continue;
        auto* menu = new QMenu(QLatin1String(d.caption), &l);
        menu->setObjectName(name);
        frmPatientsLedger* ledger = &l;
        for (const MenuEntry& e : d.entries) {
            QAction* a = menu->addAction(QLatin1String(e.caption));
            a->setObjectName(QLatin1String(e.name));
            const QString command = QLatin1String(e.name);
            // The ledger is the context object, so Qt drops the connection when the window is
            // destroyed and the captured pointer is not used after that. The command name is
            // captured by value because it must outlive this loop.
            QObject::connect(a, &QAction::triggered, ledger, [ledger, command] { commands::run(command, *ledger); });
        }
        return menu;
    }
    // Reached only for a name that has no definition.
    return nullptr;
}

// Run this once per filling of the table: commands::add throws std::logic_error for a name already
// present, so a second call without commands::clear() stops at its first line.
void registerLedgerMenuCommands()
{
    using L = frmPatientsLedger;
    auto button = [](int i) { return QStringLiteral("cmdOptions_%1").arg(i); };
    // Wraps a handler in ledgerClick. The work is moved into the returned lambda because that
    // outlives this call; the inner lambda may hold references, since ledgerClick runs it before
    // it returns.
    auto framed = [](std::function<void(L&)> work) {
        return [work = std::move(work)](L& l) { ledgerClick(l, [&] { work(l); }); };
    };
    // Buttons 2, 4 and 18 act only through their menus, which a plain press opens.
    commands::add(button(2), [](L& l) { popup(l, "mnuReceivableLedger"); });
    commands::add(button(4), [](L& l) { popup(l, "mnuReports"); });
    commands::add(button(18), [](L& l) { popup(l, "mnuCon"); });
    commands::add(button(6), framed([](L& l) { ShowListOfAREntries(l.AdmissionNumber); }));
    commands::add(button(7), framed(nextPatient));
    commands::add(button(9), [](L& l) { l.unload(); });
    commands::add(button(10), framed(recompute));
    commands::add(button(13), framed([](L& l) {
        // A false result ends the command without the message that the data were updated.
        if (!l.SaveReceivableStatus())
            return;
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(QString::fromLatin1(kSavedText), ui::OKOnly, QStringLiteral("Notification"));
    }));

    // The four receivable ledger entries open the same report and differ only in this letter.
    commands::add(QStringLiteral("mnuComplete"), framed([](L& l) { receivableLedger(l, "C"); }));
    commands::add(QStringLiteral("mnuCompleteWithProfFee"), framed([](L& l) { receivableLedger(l, "P"); }));
    commands::add(QStringLiteral("mnuEmployeesMedicines"), framed([](L& l) { receivableLedger(l, "M"); }));
    commands::add(QStringLiteral("mnuExcludingMedicines"), framed([](L& l) { receivableLedger(l, "E"); }));
    commands::add(QStringLiteral("mnuHistoryOfRoomAccomodation"), framed([](L& l) {
        showReport("HistoryOfRoomAccomodation.rpt", {l.AdmissionNumber, l.DisplayName}, {},
                   QStringLiteral("History Of Room Accomodation"));
    }));
    commands::add(QStringLiteral("mnuPatientInformation"), framed(patientInformation));
    commands::add(QStringLiteral("mnuUpdateAccountHistory"), [](L& l) {
        // This one leaves the pointer as it is.
        try {
            showReport("AccountNumHistory.rpt", {l.AdmissionNumber, l.DisplayName}, {},
                       QStringLiteral("Update Account History"), false);
        } catch (const db::Error& e) {
            // Caught here because this command runs without ledgerClick, which would otherwise
            // report the error.
            app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"ledger");
        }
    });
    commands::add(QStringLiteral("mnuHBPS"), framed([](L& l) {
        showReport("HBPSCommunication.rpt", {l.AdmissionNumber, address1()}, {},
                   QStringLiteral("Patient's Hospital Bill Processing Sheet"));
    }));
    commands::add(QStringLiteral("mnuClearance"), [](L&) {});
    commands::add(QStringLiteral("mnuUnconsolidate"), framed(unconsolidate));
}

} // namespace ledger
