#include "app/access_prompts.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "app/user_settings.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* maskedBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtPassword"));
    box->setEchoMode(QLineEdit::Password);
    return box;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// ---- frmPassword -----------------------------------------------------------------------------

frmPassword::frmPassword() : ui::Form(QStringLiteral("frmPassword"))
{
    setWindowTitle(QStringLiteral("Password Entry"));
    setMinimumWidth(ui::twipsToPixels(4000));
    txtPassword = maskedBox(this);
    cmdOK = button(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    cmdCancel = button(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(txtPassword);
    page->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmPassword::formLoad() { ModVELK::PackageOverride = false; }

void frmPassword::cmdOK_Click()
{
    if (txtPassword->text().toUpper() != QLatin1String(kCode)) {
        ui::msgBox(QStringLiteral("Unauthorized access!"), ui::Exclamation, QStringLiteral("MESSAGE"));
        txtPassword->clear();
        cmdCancel->setFocus();
        return;
    }
    unload();
    ModVELK::PackageOverride = true;
    // The package-entry window lives in a folder above this one: reached by its names.
    if (ui::Form* entry = ui::loadedForm(QStringLiteral("frmPackageEntry")))
        if (auto* note = entry->findChild<QWidget*>(QStringLiteral("lblNote")))
            note->setVisible(true);
}

// ---- frmTransferPassword -----------------------------------------------------------------------

frmTransferPassword::frmTransferPassword() : ui::Form(QStringLiteral("frmTransferPassword"))
{
    setWindowTitle(QStringLiteral("Password"));
    setMinimumWidth(ui::twipsToPixels(4000));
    txtPassword = maskedBox(this);
    const QString captions[2] = {QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = button(captions[i], ui::controlName(QStringLiteral("cmdOption"), i), this);
        buttons->addWidget(cmdOption[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(txtPassword);
    page->addLayout(buttons);
    connectArray<QPushButton>(QStringLiteral("cmdOption"), &QPushButton::clicked,
                              [this](int index) { cmdOption_Click(index); });
}

bool frmTransferPassword::isJob(const QString& formType)
{
    return formType == QLatin1String("Transfer Old Transactions") || formType == QLatin1String("Purging")
        || formType == QLatin1String("Recompute AR - In Patient") || formType == QLatin1String("Recompute AR - Out Patient");
}

void frmTransferPassword::cmdOption_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    if (txtPassword->text().toUpper() != QLatin1String(kCode)) {
        // The answer is not used: the prompt stays open with its text.
        ui::msgBox(QStringLiteral("Invalid Password!"), ui::Information | ui::OKCancel);
        return;
    }
    const QString job = FormType;
    unload();
    // Each job runs in the date or period dialog of the period reports ("Purging" and the two
    // recomputes in the date dialog, "Transfer Old Transactions" in the period dialog), which
    // registers it under its name.
    if (isJob(job))
        app::commands::run(job);
}

// ---- frmUserPassword ---------------------------------------------------------------------------

frmUserPassword::frmUserPassword() : ui::Form(QStringLiteral("frmUserPassword"))
{
    setWindowTitle(QStringLiteral("User Settings Password"));
    setMinimumWidth(ui::twipsToPixels(4000));
    txtPassword = maskedBox(this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(txtPassword);
    txtPassword->installEventFilter(this);
}

void frmUserPassword::formActivate() { txtPassword->setFocus(); }

bool frmUserPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            checkCode(); // the key itself goes no further
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmUserPassword::checkCode()
{
    if (txtPassword->text() != ModVELK::HospitalInfo.ReceivablePassword) {
        ui::msgBox(QStringLiteral("Invalid Password!"), ui::Critical, QStringLiteral("Warning!"));
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    auto& editor = ui::form<frmUserSettings>();
    editor.FormType = QStringLiteral("VELK");
    unload();
    editor.showModal();
}

namespace {
const ui::CatalogEntry frmPasswordEntry(QStringLiteral("frmPassword"), [] { return std::make_unique<frmPassword>(); });
const ui::CatalogEntry frmTransferPasswordEntry(QStringLiteral("frmTransferPassword"), [] { return std::make_unique<frmTransferPassword>(); });
const ui::CatalogEntry frmUserPasswordEntry(QStringLiteral("frmUserPassword"), [] { return std::make_unique<frmUserPassword>(); });
} // namespace
