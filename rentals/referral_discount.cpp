#include "rentals/referral_discount.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "rentals/referral_posting.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rentals {

namespace {

const ui::CatalogEntry frmReportPeriodDocReferralEntry(QStringLiteral("frmReportPeriodDocReferral"),
                                                       [] { return std::make_unique<frmReportPeriodDocReferral>(); });

QPushButton* referralFlatButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    return b;
}

} // namespace

frmReportPeriodDocReferral::frmReportPeriodDocReferral() : ui::Form(QStringLiteral("frmReportPeriodDocReferral"))
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(QString(), this);
    label2[0] = banner->title();
    label2[1] = banner->shadow();
    label2[0]->setObjectName(ui::controlName(QStringLiteral("label2"), 0));
    label2[1]->setObjectName(ui::controlName(QStringLiteral("label2"), 1));

    auto* dates = new QGridLayout;
    const char* captions[2] = {" Start Date", " End Date"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QLatin1String(captions[i]), this);
        Label1[i]->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        dtpPeriod[i] = new controls::DatePicker(this);
        dtpPeriod[i]->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), i));
        dtpPeriod[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        dtpPeriod[i]->setCalendarPopup(true);
        dtpPeriod[i]->installEventFilter(this);
        dates->addWidget(Label1[i], i, 0);
        dates->addWidget(dtpPeriod[i], i, 1);
    }

    fraRentals = new QGroupBox(QStringLiteral("Report Type"), this);
    fraRentals->setObjectName(QStringLiteral("fraRentals"));
    auto* options = new QHBoxLayout(fraRentals);
    optSummary = new QRadioButton(QStringLiteral("Summary"), fraRentals);
    optSummary->setObjectName(QStringLiteral("optSummary"));
    optDetailed = new QRadioButton(QStringLiteral("Detailed"), fraRentals);
    optDetailed->setObjectName(QStringLiteral("optDetailed"));
    optSummary->setChecked(true);
    options->addWidget(optSummary);
    options->addWidget(optDetailed);

    // Ok and Post Transaction share one place: the report type decides which one is there.
    auto* okPlace = new QWidget(this);
    auto* stack = new QStackedLayout(okPlace);
    cmdOkTrans = referralFlatButton(okPlace, QStringLiteral("Ok"), "cmdOkTrans");
    cmdPostTrans = referralFlatButton(okPlace, QStringLiteral("Post Transaction "), "cmdPostTrans");
    stack->addWidget(cmdOkTrans);
    stack->addWidget(cmdPostTrans);
    cmdPostTrans->setVisible(false);
    cmdCancel = referralFlatButton(this, QStringLiteral("&Cancel"), "cmdCancel");
    setCancelButton(cmdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okPlace);
    buttons->addWidget(cmdCancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(dates);
    page->addWidget(fraRentals);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(optSummary, &QRadioButton::toggled, this, [this] { reportTypeChosen(); });
    connect(cmdOkTrans, &QPushButton::clicked, this, [this] { cmdOkTrans_Click(); });
    connect(cmdPostTrans, &QPushButton::clicked, this, [this] { cmdPostTrans_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmReportPeriodDocReferral::formLoad()
{
    const QDate today = ui::now().date();
    for (controls::DatePicker* p : dtpPeriod)
        p->setDate(today);
}

void frmReportPeriodDocReferral::setReportType(const QString& title)
{
    load();
    m_reportType = title;
    label2[0]->setText(title);
    label2[1]->setText(title);
}

void frmReportPeriodDocReferral::reportTypeChosen()
{
    const bool summary = optSummary->isChecked();
    cmdOkTrans->setVisible(summary);
    cmdPostTrans->setVisible(!summary);
    static_cast<QStackedLayout*>(cmdOkTrans->parentWidget()->layout())->setCurrentWidget(summary ? cmdOkTrans : cmdPostTrans);
}

bool frmReportPeriodDocReferral::periodAccepted()
{
    const QDate start = dtpPeriod[0]->date();
    const QDate end = dtpPeriod[1]->date();
    if (start <= end && end <= ui::now().date())
        return true;
    ui::msgBox(QStringLiteral("Invalid Report Period..."), ui::OKOnly);
    dtpPeriod[start > end ? 0 : 1]->setFocus();
    return false;
}

void frmReportPeriodDocReferral::cmdOkTrans_Click()
{
    if (!periodAccepted())
        return;
    try {
        ui::BusyPointer busy(this);
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("DoctorsReferralDiscountReportSummary.rpt")),
                            {db::Value(referralDateText(dtpPeriod[0]->date())), db::Value(referralDateText(dtpPeriod[1]->date())),
                             db::Value(QString()), db::Value(QStringLiteral("1"))});
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The summary report could not be prepared."), e, QString(), u"rentals");
        return;
    }
    ModVELK::ShowReport(false, QStringLiteral("Doctors Referral Discount Summary Report"), false, true);
}

void frmReportPeriodDocReferral::cmdPostTrans_Click()
{
    if (!periodAccepted())
        return;
    PostReferralDiscountDocument(dtpPeriod[0]->date(), dtpPeriod[1]->date(), this);
}

void frmReportPeriodDocReferral::cmdCancel_Click() { unload(); }

bool frmReportPeriodDocReferral::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a period picker moves on, as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == dtpPeriod[0] || watched == dtpPeriod[1])) {
            focusNextChild();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void openReferralDiscount()
{
    auto& f = ui::form<frmReportPeriodDocReferral>();
    f.setReportType(QStringLiteral("DOCTOR REFERRAL DISCOUNT"));
    f.showModal();
}

} // namespace rentals
