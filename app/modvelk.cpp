#include "app/modvelk.h"
#include "app/database_error.h"
#include "app/head_info.h"
#include "app/login_log.h"
#include "app/main_window.h"
#include "platform/db/error.h"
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

db::Value GetNextLogSequence() { return app::LoginLog(*CurrentUser->SQLCONNECTION()).nextSequence(); }

void Main()
{
    // When and what, by the workstation's clock.
    LogDate = db::Value(ui::now()).toString();
    LogAction = QStringLiteral("LogIn (VELK):");
    try {
        // The components, in this order.
        const ComponentFactory& make = componentFactory();
        Held& h = held();
        CurrentUser = keep(h.currentUser, make.currentUser ? make.currentUser() : nullptr);
        CodeSearch = keep(h.codeSearch, make.codeSearch ? make.codeSearch() : nullptr);
        PatientSearch = keep(h.patientSearch, make.patientSearch ? make.patientSearch() : nullptr);
        Billing = keep(h.billing, make.billing ? make.billing() : nullptr);
        FileSystem = keep(h.fileSystem, make.fileSystem ? make.fileSystem() : nullptr);

        // The log-in; a cancelled one ends the program without a word.
        CurrentUser->setPasswordDeptCode(QStringLiteral("7"));
        CurrentUser->ShowMain();
        if (!CurrentUser->Connected())
            return;

        // The user, and the connection's time limit for every statement from here on.
        EmployeeCode = CurrentUser->employeecode();
        ui::doEvents();
        db::Connection& connection = *CurrentUser->SQLCONNECTION();
        connection.setCommandTimeout(120);

        // The hospital's settings, from the first row.
        {
            db::Recordset rs = connection.execute(kHospitalInfo);
            HospitalInfo = app::readHospitalInfo(rs);
        }

        // The other components on the same database.
        ConnectionString = connection.connectionString();
        CodeSearch->setMTS_Server(HospitalInfo.MTSServerName);
        Billing->InitConnection(ConnectionString);
        CodeSearch->setSearchMode(true);
        CodeSearch->Initialize_Classes();
        CodeSearch->setConnection(&connection);
        CodeSearch->setCompanyName(HospitalInfo.Company);
        ConnectionString = connection.connectionString();

        // The patient search connects last; without it the program cannot work.
        if (!PatientSearch->InitConnection(ConnectionString, HospitalInfo.MTSServerName))
            return;
        PatientClass = &PatientSearch->PatientClass();
        Admission = &PatientSearch->Admission();

        // The site's report folder beside the program.
        ReportPath = reportFolder(QCoreApplication::applicationDirPath(), HospitalInfo.ClientName);

        // The log-in row; on an empty table the sequence goes as '' and the server assigns it.
        app::LoginLog log(connection);
        log.logIn(log.nextSequence(), EmployeeCode, LogAction, LogDate);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The program could not start its session on the database."), e, QString(), u"app");
        return;
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromLocal8Bit(e.what()), ui::OKOnly);
        return;
    }

    // Start-up is done: the main window.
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
            app::LoginLog(*CurrentUser->SQLCONNECTION()).logOut(EmployeeCode);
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
    ListCode = 0;
    PickedValues = {};
    RepPeriodCode.clear();
    CollectionHead.clear();
    HeadTitle.clear();
    HeadName.clear();
    ConnectionString.clear();
    ReportPath.clear();
    ProgramFolder.clear();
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
