/*
 * Lets the user edit a closing sentence and previews a certificate built from it and from the
 * admission's properties. The caller sets the public properties before showing the form, because
 * reportValues reads them when OK is clicked. OK loads the report and its two subreports while the
 * window is still open, then closes the window and shows the preview. A database error during
 * loading keeps the window and its text; one during the preview comes after the window has closed.
 */
#include "statements/certification.h"
#include "app/database_error.h"
#include "app/head_info.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace statements {

// Runs during static initialization and enters a factory under the form's name, so the form can be
// created from that name.
static const ui::CatalogEntry frmCertificationEntry(QStringLiteral("frmCertification"), [] {
    return std::make_unique<frmCertification>();
});

QString frmCertification::defaultClosing()
{
    return QString(9, QLatin1Char(' ')) + QStringLiteral("This certification is issued for whatever purpose it may serve her/him best.")
           + QStringLiteral("\r\n");
}

frmCertification::frmCertification() : ui::Form(QStringLiteral("frmCertification"))
{
    setWindowTitle(QStringLiteral("Certification"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Certification"), this);
    auto* fraText = new QGroupBox(QStringLiteral("Additional Text"), this);
    fraText->setObjectName(QStringLiteral("fraText"));
    txtAdditionalText = new QPlainTextEdit(this);
    txtAdditionalText->setObjectName(QStringLiteral("txtAdditionalText"));
    // Tab moves on to the buttons instead of typing a tab character into the sentence.
    txtAdditionalText->setTabChangesFocus(true);
    auto* text = new QVBoxLayout(fraText);
    text->addWidget(txtAdditionalText);

    const QString captions[2] = {QStringLiteral("&OK       "), QStringLiteral("&Cancel  ")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(captions[i], this);
        // The object names are set before connectArray is called with the same base name, and the
        // index it passes on is the one cmdOptions_Click tests: 0 for OK, 1 for Cancel.
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        buttons->addWidget(cmdOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(fraText, 1);
    page->addLayout(buttons);
    txtAdditionalText->setPlainText(defaultClosing());
    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked, [this](int i) { cmdOptions_Click(i); });
}

void frmCertification::formLoad()
{
    // The whole sentence selected, so that typing replaces it.
    QTextCursor cursor = txtAdditionalText->textCursor();
    // Setting the position first puts the anchor at the start; KeepAnchor then stretches the
    // selection from there to the end.
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    txtAdditionalText->setTextCursor(cursor);
    txtAdditionalText->setFocus();
}

QString frmCertification::closingText() const
{
    QString t = txtAdditionalText->toPlainText();
    // Reducing CR LF to LF first keeps the second replacement from doubling the CR: "a\r\nb" would
    // otherwise become "a\r\r\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// The values are positional, so their order must match what the report expects.
std::vector<db::Value> frmCertification::reportValues(const QString& collectionHead, const QString& title) const
{
    return {AdmissionNumber, PatientName, Address, AdmDate, dcrDate, closingText(), collectionHead, title, Sex};
}

void frmCertification::cmdOptions_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    if (index != 0)
        return;
    try {
        ui::setMousePointer(ui::Pointer::Hourglass, this);
        // A missing user or connection is thrown as a database error so that it takes the same
        // path as a failed read: pointer restored, message shown, window kept.
        if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
            throw db::Error(QStringLiteral("There is no connection to the database."));
        // Runs before CollectionHead and HeadTitle are read for the next call.
        ModVELK::LoadHeadInfo(*ModVELK::CurrentUser->SQLCONNECTION());
        ModVELK::LoadReport(ModVELK::ReportPath + QStringLiteral("\\Certification.rpt"),
                            reportValues(ModVELK::CollectionHead, ModVELK::HeadTitle));
        ModVELK::LoadSubreport(QStringLiteral("HospitalBill"), {AdmissionNumber});
        ModVELK::LoadSubreport(QStringLiteral("MedicalFee"), {AdmissionNumber});
    } catch (const db::Error& e) {
        // The window stays open with the sentence as typed.
        ui::setMousePointer(ui::Pointer::Default, this);
        app::reportDatabaseError(QStringLiteral("The certification could not be prepared."), e, QStringLiteral("Error"), u"statements");
        return;
    }
    // The typed sentence has already been handed to the report, so the window can close before the
    // preview opens.
    unload();
    ui::setMousePointer(ui::Pointer::Default, this);
    try {
        ModVELK::ShowReport(false, QStringLiteral("Certification"), false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The certification could not be prepared."), e, QStringLiteral("Error"), u"statements");
    }
}

void frmCertification::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return;
    }
    ui::Form::keyPressEvent(event);
}

} // namespace statements
