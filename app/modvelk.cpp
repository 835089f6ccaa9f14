#include "app/modvelk.h"
#include "app/head_info.h"
#include "app/main_window.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace ModVELK {

namespace {

// The components live here; the program-wide pointers above point into them.
struct Held {
    std::unique_ptr<suite::clsCurrentUser> currentUser;
    std::unique_ptr<suite::clsCodeSearch> codeSearch;
    std::unique_ptr<suite::clsPatientSearch> patientSearch;
    std::unique_ptr<suite::clsBilling> billing;
    std::unique_ptr<suite::FileSystemObject> fileSystem;
};

Held& held()
{
    static Held h;
    return h;
}

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> w;
    return w;
}

template <class T> T* keep(std::unique_ptr<T>& slot, std::unique_ptr<T> made)
{
    if (!made)
        throw db::Error(QStringLiteral("ActiveX component can't create object"), 429);
    slot = std::move(made);
    return slot.get();
}

const QString kHospitalInfo = QStringLiteral("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo");

} // namespace

ComponentFactory defaultComponentFactory()
{
    return {[] { return std::make_unique<suite::clsCurrentUser>(); }, [] { return std::make_unique<suite::clsCodeSearch>(); },
            [] { return std::make_unique<suite::clsPatientSearch>(); }, [] { return std::make_unique<suite::clsBilling>(); },
            [] { return std::make_unique<suite::FileSystemObject>(); }};
}

ComponentFactory& componentFactory()
{
    static ComponentFactory f = defaultComponentFactory();
    return f;
}

QString reportFolder(const QString& programFolder, const QString& siteCode)
{
    QString folder = QDir::toNativeSeparators(programFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + QStringLiteral("REPORTS_") + siteCode;
}

db::Value GetNextLogSequence()
{
    db::Value next;
    db::Recordset rs = CurrentUser->SQLCONNECTION()->open(
        QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin"),
        db::CursorType::Dynamic, db::LockType::Optimistic);
    if (!rs.eof())
        next = rs.field(QStringLiteral("LogSequence"));
    rs.close();
    return next;
}

void Main()
{
    // 1. When and what, by the workstation's clock.
    LogDate = db::Value(ui::now()).toString();
    LogAction = QStringLiteral("LogIn (VELK):");
    try {
        // 2. The components, in this order.
        const ComponentFactory& make = componentFactory();
        Held& h = held();
        CurrentUser = keep(h.currentUser, make.currentUser ? make.currentUser() : nullptr);
        CodeSearch = keep(h.codeSearch, make.codeSearch ? make.codeSearch() : nullptr);
        PatientSearch = keep(h.patientSearch, make.patientSearch ? make.patientSearch() : nullptr);
        Billing = keep(h.billing, make.billing ? make.billing() : nullptr);
        FileSystem = keep(h.fileSystem, make.fileSystem ? make.fileSystem() : nullptr);

        // 3, 4. The log-in; a cancelled one ends the program without a word.
        CurrentUser->setPasswordDeptCode(QStringLiteral("7"));
        CurrentUser->ShowMain();
        if (!CurrentUser->Connected())
            return;

        // 5 to 7.
        EmployeeCode = CurrentUser->employeecode();
        ui::doEvents();
        db::Connection& connection = *CurrentUser->SQLCONNECTION();
        connection.setCommandTimeout(120);

        // 8. The hospital's settings, from the first row.
        {
            db::Recordset rs = connection.execute(kHospitalInfo);
            HospitalInfo = app::readHospitalInfo(rs);
        }

        // 9 to 13. The other components on the same database.
        ConnectionString = connection.connectionString();
        CodeSearch->setMTS_Server(HospitalInfo.MTSServerName);
        Billing->InitConnection(ConnectionString);
        CodeSearch->setSearchMode(true);
        CodeSearch->Initialize_Classes();
        CodeSearch->setConnection(&connection);
        CodeSearch->setCompanyName(HospitalInfo.Company);
        ConnectionString = connection.connectionString();

        // 14, 15.
        if (!PatientSearch->InitConnection(ConnectionString, HospitalInfo.MTSServerName))
            return;
        PatientClass = &PatientSearch->PatientClass();
        Admission = &PatientSearch->Admission();

        // 16.
        ReportPath = reportFolder(QCoreApplication::applicationDirPath(), HospitalInfo.ClientName);

        // 17. The log-in row; on an empty table the sequence goes as '' and the server assigns it.
        const db::Value sequence = GetNextLogSequence();
        connection.execute(QStringLiteral("Billing..SP_Billing_UserLogin '") + db::escape(sequence.text()) +
                           QStringLiteral("','") + db::escape(EmployeeCode) + QStringLiteral("', '") +
                           db::escape(LogAction) + QStringLiteral("', '") + db::escape(LogDate) +
                           QStringLiteral("', ''"));
    } catch (const db::Error& e) {
        ui::msgBox(e.description(), ui::OKOnly);
        return;
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromLocal8Bit(e.what()), ui::OKOnly);
        return;
    }

    // 18.
    mainWindow() = app::showMainWindow();
}

void LogOut()
{
    try {
        if (ui::Form* ledger = ui::loadedForm(QStringLiteral("frmPatientsLedger")))
            ledger->unload();
        if (UpdateLogFile)
            UpdateLogFile(EmployeeCode, QStringLiteral("Exit program;"));
        if (CurrentUser && CurrentUser->SQLCONNECTION())
            CurrentUser->SQLCONNECTION()->execute(QStringLiteral("Billing..SP_Billing_UserLogin_Update '") +
                                                  db::escape(EmployeeCode) + QLatin1Char('\''));
    } catch (const std::exception&) {
        // The program ends all the same; the row stays open, as after any end without log-out.
    }
}

QWidget* MainWindow() { return mainWindow(); }

void reset()
{
    mainWindow() = nullptr;
    CurrentUser = nullptr;
    CodeSearch = nullptr;
    PatientSearch = nullptr;
    PatientClass = nullptr;
    Admission = nullptr;
    Billing = nullptr;
    FileSystem = nullptr;
    EmployeeCode.clear();
    BrowseRequested = false;
    CollectionHead.clear();
    HeadTitle.clear();
    HeadName.clear();
    ConnectionString.clear();
    ReportPath.clear();
    LogDate.clear();
    LogAction.clear();
    HospitalInfo = {};
    // The other components go before the login component, which holds the connection.
    Held& h = held();
    h.fileSystem.reset();
    h.billing.reset();
    h.patientSearch.reset();
    h.codeSearch.reset();
    h.currentUser.reset();
}

} // namespace ModVELK
