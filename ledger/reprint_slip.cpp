/*
 * Builds a small dialog that asks for a reference number and opens the charge slip report for it.
 * Both buttons share one click handler, which tells them apart by index: 0 runs Reprint and 1
 * unloads the form. Escape takes the route of cancel instead. A database error during a reprint is
 * reported and leaves the dialog open for another try.
 */
#include "ledger/reprint_slip.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

frmReprintSlip::frmReprintSlip() : ui::Form(QStringLiteral("frmReprintSlip"))
{
    setWindowTitle(QStringLiteral("Charge Slip Reprinting"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Charge Slip Reprinting"), this);

    txtRefNum = new QLineEdit(this);
    txtRefNum->setObjectName(QStringLiteral("txtRefNum"));
    // The field takes at most 10 characters, so a pasted text of 12 is cut to its first 10.
    txtRefNum->setMaxLength(kRefNumLength);
    auto* caption = new QLabel(QStringLiteral("Reference #: "), this);
    caption->setBuddy(txtRefNum);
    auto* entry = new QHBoxLayout;
    entry->addWidget(caption);
    entry->addWidget(txtRefNum, 1);
    auto* hint = new QLabel(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), this);

    // The captions keep their trailing blanks, as the office's buttons show them.
    const QString captions[2] = {QStringLiteral("&OK       "), QStringLiteral("&Cancel  ")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = new QPushButton(captions[i], this);
        // The name is built from the same base, optOptions, that connectArray is given below; the
        // two must stay equal.
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        buttons->addWidget(optOptions[i]);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(entry);
    page->addWidget(hint);
    page->addLayout(buttons);
    setTabOrder(txtRefNum, optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    // The index is the button's place in captions, so reordering the captions would swap what the
    // buttons do.
    connectArray<QPushButton>(QStringLiteral("optOptions"), &QPushButton::clicked, [this](int i) {
        if (i == 0)
            Reprint();
        else
            unload();
    });
}

void frmReprintSlip::Reprint()
{
    try {
        ui::setMousePointer(ui::Pointer::Hourglass);
        // The report receives its two values as a list, so their order matters: the number first,
        // then the address line.
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("ChargeSlip.rpt")),
                            {txtRefNum->text(), ModVELK::HospitalInfo.Address1});
        // The hourglass covers the loading only; it is taken off before the viewer opens. The
        // handler resets it again because LoadReport may throw while it is still on.
        ui::setMousePointer(ui::Pointer::Default);
        ModVELK::ShowReport(false, QStringLiteral("Charge Slip"), false, true);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The charge slip could not be reprinted."), e, QString(), u"ledger");
    }
}

void frmReprintSlip::keyPressEvent(QKeyEvent* event)
{
    // The hint names Escape as the way out.
    if (event->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return;
    }
    ui::Form::keyPressEvent(event);
}

void OpenReprintSlip() { ui::form<frmReprintSlip>().showModal(); }

} // namespace ledger

namespace {
// This object is built at program start and only hands over a factory; the dialog itself is
// created when the factory is called.
const ui::CatalogEntry frmReprintSlipEntry(QStringLiteral("frmReprintSlip"), [] { return std::make_unique<ledger::frmReprintSlip>(); });
} // namespace
