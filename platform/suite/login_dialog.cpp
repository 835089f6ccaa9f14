/*
 * Builds the log-in dialog and runs its attempts against a clsCurrentUser that it refers to but
 * does not own. OK, pressed by the user or through submit, leads to tryLogIn, which packs the
 * server fields into a ServerChoice and calls logIn. Success accepts the dialog; any other outcome
 * keeps it open, shows the message and moves the focus to the field to correct. Since logIn itself
 * waits out a throttle delay, the notice about it has to be shown before the call. The catalog
 * entry at the end makes a dialog together with a user object of its own.
 */
#include "platform/suite/login_dialog.h"
#include "platform/ui/window_catalog.h"
#include "platform/suite/dialog_buttons.h"
#include "platform/suite/current_user.h"
#include "platform/suite/login_throttle.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/workstation.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace suite {

namespace {

// User IDs are codes: typed upper-case, as every code of the suite.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the input instead of refusing it: QLineEdit takes over the string as validate leaves
    // it, so "ab1" shows as "AB1".
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

LoginDialog::LoginDialog(clsCurrentUser& user, QWidget* parent) : QDialog(parent), m_user(user)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Log In"));

    m_userId = new QLineEdit(this);
    m_userId->setObjectName(QStringLiteral("txtUserId"));
    m_userId->setMaxLength(10);
    m_userId->setValidator(new UpperCase(m_userId));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&User ID:"), m_userId);
    form->addRow(QStringLiteral("&Password:"), m_password);

    auto* server = new QGroupBox(QStringLiteral("Server"), this);
    m_optFile = new QRadioButton(QStringLiteral("&Database file"), server);
    m_optFile->setObjectName(QStringLiteral("optDatabaseFile"));
    m_file = new QLineEdit(QDir::toNativeSeparators(defaultDatabaseFile()), server);
    m_file->setObjectName(QStringLiteral("txtDatabaseFile"));
    m_browse = new QToolButton(server);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    m_browse->setText(QStringLiteral("..."));
    m_optOdbc = new QRadioButton(QStringLiteral("&Hospital's server (ODBC connection string)"), server);
    m_optOdbc->setObjectName(QStringLiteral("optOdbc"));
    m_connectionString = new QLineEdit(server);
    m_connectionString->setObjectName(QStringLiteral("txtConnectionString"));
    m_connectionString->setPlaceholderText(QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=...;UID=...;PWD=..."));
    m_optFile->setChecked(true);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto* serverLayout = new QVBoxLayout(server);
    serverLayout->addWidget(m_optFile);
    serverLayout->addLayout(fileRow);
    serverLayout->addWidget(m_optOdbc);
    serverLayout->addWidget(m_connectionString);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_message->hide();

    auto* buttons = okCancelButtons(this, m_ok, m_cancel);
    // OK decides itself whether the dialog closes; Cancel always does.
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::tryLogIn);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QToolButton::clicked, this, &LoginDialog::browse);
    // Each option is a stop of its own in the Tab cycle, so the two are not an exclusive group
    // (whose unchecked member Tab would skip); choosing one clears the other here instead.
    m_optFile->setAutoExclusive(false);
    m_optOdbc->setAutoExclusive(false);
    // Choosing one option clears the other, whose toggled signal then carries false and clears
    // nothing, so the two handlers do not chase each other.
    auto choose = [this](QRadioButton* chosen, QRadioButton* other) {
        // Without auto-exclusion a click on the checked option unchecks it. The clicked signal
        // comes after that change, so checking it again here keeps a click from leaving neither
        // option chosen.
        connect(chosen, &QRadioButton::clicked, this, [chosen] { chosen->setChecked(true); });
        connect(chosen, &QRadioButton::toggled, this, [this, other](bool on) {
            if (on)
                other->setChecked(false);
            serverKindChanged();
        });
    };
    choose(m_optFile, m_optOdbc);
    choose(m_optOdbc, m_optFile);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(server);
    layout->addWidget(m_message);
    layout->addWidget(buttons);

    // One Tab cycle in reading order, from the user ID through the server to the buttons and
    // back to the user ID.
    const QList<QWidget*> order{m_userId, m_password, m_optFile, m_file, m_browse, m_optOdbc, m_connectionString, m_ok, m_cancel};
    // setTabOrder links one pair at a time and needs the pairs in sequence, first to second, then
    // second to third; out of sequence, a later call would undo part of the chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // m_optFile was checked before its handlers were connected, so the first enabling of the
    // fields has to be done by hand.
    serverKindChanged();
    // Lets eventFilter see the field's keys before the field does; otherwise Enter would go on to
    // the default OK button.
    m_userId->installEventFilter(this);
    m_userId->setFocus();
    resize(460, sizeHint().height());
}

// The focus is set at each showing, so a dialog that is shown again also starts at the user ID.
void LoginDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_userId->setFocus();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* e)
{
    // Enter after the user ID goes on to the password while none is typed yet, instead of
    // trying a log-in that can only be refused.
    if (watched == m_userId && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the keypad's. With a blank user ID Enter is let
        // through, and logIn then asks for the ID.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_password->text().isEmpty() &&
            !m_userId->text().trimmed().isEmpty()) {
            m_password->setFocus();
            // True ends the event here, so it does not reach the OK button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Only the enabling changes. Each box keeps its text, so switching to the other option and back
// loses nothing.
void LoginDialog::serverKindChanged()
{
    const bool odbc = m_optOdbc->isChecked();
    m_file->setEnabled(!odbc);
    m_browse->setEnabled(!odbc);
    m_connectionString->setEnabled(odbc);
}

void LoginDialog::browse()
{
    // Opens in the folder of the path now in the box; an empty answer leaves the box as it was.
    const QString chosen = ui::openFileDialog(QStringLiteral("Database File"),
                                              QStringLiteral("Database files (*.sqlite)|*.sqlite|All files (*.*)|*.*"),
                                              QString(), QFileInfo(m_file->text().trimmed()).absolutePath());
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

// Clicks the real button, so the attempt takes the same way as a user's, with the server fields as
// they stand. A disabled button would ignore the click.
void LoginDialog::submit(const QString& userId, const QString& password)
{
    m_userId->setText(userId);
    m_password->setText(password);
    m_ok->click();
}

void LoginDialog::tryLogIn()
{
    ServerChoice server;
    server.kind = m_optOdbc->isChecked() ? ServerChoice::Kind::Odbc : ServerChoice::Kind::Embedded;
    // The box shows the platform's separators, while the choice carries "/". Both server texts are
    // passed on, and kind says which one counts.
    server.databaseFile = QDir::fromNativeSeparators(m_file->text().trimmed());
    server.odbcConnectionString = m_connectionString->text().trimmed();

    // A user ID that failed too often is answered only after a delay: say so while it runs.
    if (const int delay = loginThrottle().delayFor(m_userId->text()); delay > 0) {
        m_message->setText(QStringLiteral("There were %1 wrong log-ins in a row for this user ID. "
                                          "Please wait %2 second%3 for the answer.")
                               .arg(loginThrottle().failures(m_userId->text()))
                               .arg(delay)
                               .arg(delay == 1 ? QString() : QStringLiteral("s")));
        // Shown before logIn is called, because the wait takes place inside that call.
        m_message->show();
    }
    LoginAttempt attempt;
    {
        // The block ends the BusyPointer as soon as logIn returns, before the dialog closes or
        // shows a message.
        ui::BusyPointer busy;
        attempt = m_user.logIn(m_userId->text(), m_password->text(), server);
    }
    if (attempt.ok()) {
        m_message->hide();
        accept();
        return;
    }
    QString message = attempt.message;
    // logIn has already counted this failure, so delayFor now gives the delay of the next try, not
    // of the one just answered.
    if (attempt.outcome == LoginAttempt::Outcome::WrongUserOrPassword)
        if (const int next = loginThrottle().delayFor(m_userId->text()); next > 0)
            message += QStringLiteral("\nAfter %1 wrong log-ins in a row, the next try of this user ID is answered "
                                      "after %2 second%3.")
                           .arg(loginThrottle().failures(m_userId->text()))
                           .arg(next)
                           .arg(next == 1 ? QString() : QStringLiteral("s"));
    m_message->setText(message);
    m_message->show();
    using Outcome = LoginAttempt::Outcome;
    switch (attempt.outcome) {
    case Outcome::MissingUserId:
    case Outcome::Inactive:
    case Outcome::NoAccess:
        m_userId->setFocus();
        m_userId->selectAll();
        break;
    case Outcome::WrongUserOrPassword:
        // The user ID stays, so only the password has to be typed again.
        m_password->clear();
        m_password->setFocus();
        break;
    case Outcome::ServerProblem: {
        // Takes the box of the kind just tried. It is the enabled one, so it can receive the
        // focus, and with its text selected the next key replaces it.
        QLineEdit* box = server.kind == ServerChoice::Kind::Odbc ? m_connectionString : m_file;
        box->setFocus();
        box->selectAll();
        break;
    }
    // Success has already returned above; the case is listed so that the switch names each
    // outcome.
    case Outcome::LoggedIn:
        break;
    }
}

} // namespace suite

namespace {
// The dialog needs a log-in component; the catalogued one owns its own.
const ui::CatalogEntry frmLoginEntry(QStringLiteral("frmLogin"), [] {
    // The dialog holds only a reference, so the user object must outlive it. The destroyed signal
    // comes from the QObject destructor, after the LoginDialog part is gone, so deleting the user
    // there leaves no one using it.
    auto* user = new suite::clsCurrentUser;
    auto dialog = std::make_unique<suite::LoginDialog>(*user);
    QObject::connect(dialog.get(), &QObject::destroyed, [user] { delete user; });
    return std::unique_ptr<QWidget>(std::move(dialog));
});
} // namespace
