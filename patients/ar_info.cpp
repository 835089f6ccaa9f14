/*
 * Dialog for editing the name and title of the credit and collection officer. Loading fills the
 * two boxes from the ModVELK values and remembers them, so that Cancel can tell whether something
 * was typed. Save passes both texts to a stored procedure through ARInfoSave and closes the window
 * only if that succeeds.
 */
#include "platform/ui/window_catalog.h"
#include "platform/ui/unsaved_entries.h"
#include "app/database_error.h"
#include "patients/ar_info.h"
#include "app/head_info.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Needs a current user with a connection, as both pointers are dereferenced. The connection stays
// the user's; callers just borrow it.
db::Connection& programConnection()
{
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

} // namespace

// The procedure takes its arguments by position, head first and title second. Both are trimmed, so
// blanks around a name are not stored.
QString ARInfoSave::statement() const
{
    return QStringLiteral("Billing..sp_VELK_UpdateVELKInfo ") + db::quoted(head.trimmed()) + QStringLiteral(", ") +
           db::quoted(title.trimmed());
}

// Turns a database error into its description instead of letting it escape; an empty result means
// that the save went through.
QString ARInfoSave::save(db::Connection& connection) const
{
    try {
        connection.execute(statement());
    } catch (const db::Error& e) {
        return e.description();
    }
    return {};
}

// Builds the controls and their connections only; the texts arrive in formLoad. The widgets have
// the form or the group box as parent, so Qt deletes them with it.
frmARInfo::frmARInfo() : ui::Form(QStringLiteral("frmARInfo"))
{
    setWindowTitle(QStringLiteral("Accounts Receivable Information"));
    setMinimumWidth(ui::twipsToPixels(5600));

    auto* banner = new ui::TitleBanner(QStringLiteral("Accounts Receivable Information"), this);

    auto* frame = new QGroupBox(QStringLiteral("Credit and Collection Officer"), this);
    frame->setObjectName(QStringLiteral("fraOfficer"));
    auto* grid = new QGridLayout(frame);
    auto* lblHead = new QLabel(QStringLiteral("Head"), frame);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    txtHead = new QLineEdit(frame);
    txtHead->setObjectName(QStringLiteral("txtHead"));
    txtHead->setMaxLength(60);
    auto* lblTitleCaption = new QLabel(QStringLiteral("Title"), frame);
    lblTitleCaption->setObjectName(QStringLiteral("lblTitleCaption"));
    txtTitle = new QLineEdit(frame);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setMaxLength(60);
    grid->addWidget(lblHead, 0, 0);
    grid->addWidget(txtHead, 0, 1);
    grid->addWidget(lblTitleCaption, 1, 0);
    grid->addWidget(txtTitle, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The order fixes the button indexes: 0 saves and 1 cancels, which is what cmdOptions_Click
    // tests for.
    const QString captions[2] = {QStringLiteral("&Save"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(captions[i], this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        buttons->addWidget(cmdOptions[i]);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(frame);
    page->addStretch();
    // The button row was created without a parent; adding it here hands its ownership to the page
    // layout.
    page->addLayout(buttons);

    // Has to come after the loop above, because the buttons are addressed by the array's name and
    // must already exist under it.
    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked,
                              [this](int index) { cmdOptions_Click(index); });
    // The apostrophe is refused and Enter moves on; the names keep the case they are typed in.
    new ui::KeyPreview(this, {.upperCase = false});
}

void frmARInfo::formLoad()
{
    // Refreshes the shared values first, so the boxes show what the database holds now and not
    // what was read earlier.
    ModVELK::LoadHeadInfo(programConnection());
    txtHead->setText(ModVELK::CollectionHead);
    txtTitle->setText(ModVELK::HeadTitle);
    // Taken last, after the boxes are filled; otherwise the loaded texts themselves would count as
    // unsaved typing.
    m_loaded.take(*this);
}

void frmARInfo::cmdOptions_Click(int index)
{
    if (index == 1) {
        // Escape and the close box press Cancel too: typed work is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
        return;
    }
    // On failure the window stays open with the typed texts, so the clerk can try again.
    const QString error = ARInfoSave{txtHead->text(), txtTitle->text()}.save(programConnection());
    if (!error.isEmpty()) {
        // save returns just the description, so it is wrapped in a db::Error again for the common
        // report.
        app::reportDatabaseError(QStringLiteral("The collection head could not be saved."), db::Error(error), QString(), u"patients");
        return;
    }
    ui::msgBox(QStringLiteral("Data Successfully Save!"), ui::Information);
    unload();
}

namespace patients {

void OpenARInfo()
{
    ui::form<frmARInfo>().showModal();
}

} // namespace patients

namespace {
// Registered while the program's static objects are built. The function given here creates a form
// only when it is called.
const ui::CatalogEntry frmARInfoEntry(QStringLiteral("frmARInfo"), [] { return std::make_unique<frmARInfo>(); });
} // namespace
