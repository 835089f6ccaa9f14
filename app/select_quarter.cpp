/*
 * Builds the quarter and year dialog in code and carries its answer from the widgets into plain
 * members that outlive the window's closing. Loading fills in a proposal; an event filter on the
 * year box checks the text as the focus moves on, and Ok checks it once more. The buttons only set
 * m_valid and unload, and formUnload copies the answer out when that flag is set, so the flag has
 * to be settled before unload() is called.
 */
#include "app/select_quarter.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmSelectQuarter::frmSelectQuarter() : ui::Form(QStringLiteral("frmSelectQuarter"))
{
    setWindowTitle(QStringLiteral("Select Quarter"));

    lblLabel1 = new QLabel(QStringLiteral("Options"), this);
    lblLabel1->setObjectName(QStringLiteral("lblLabel1"));
    fraFrame1 = new QGroupBox(this);
    fraFrame1->setObjectName(QStringLiteral("fraFrame1"));
    auto* quarters = new QGridLayout(fraFrame1);
    const char* const kCaptions[] = {"&First Quarter", "&Second Quarter", "&Third Quarter", "F&ourth Quarter"};
    for (int i = 0; i < 4; ++i) {
        optQuarter[i] = new QRadioButton(QLatin1String(kCaptions[i]), fraFrame1);
        optQuarter[i]->setObjectName(ui::controlName(QStringLiteral("optQuarter"), i));
        // Fills the grid column by column: index 1 goes to row 1, column 0, and index 2 to row 0,
        // column 1.
        quarters->addWidget(optQuarter[i], i % 2, i / 2);
    }
    lblLabel2 = new QLabel(QStringLiteral("Year"), fraFrame1);
    lblLabel2->setObjectName(QStringLiteral("lblLabel2"));
    txtYear = new QLineEdit(fraFrame1);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setMaximumWidth(80);
    lblLabel2->setBuddy(txtYear);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(lblLabel2);
    yearRow->addWidget(txtYear);
    yearRow->addStretch();
    quarters->addLayout(yearRow, 2, 0, 1, 2);

    fraFrame2 = new QGroupBox(QStringLiteral("Messages"), this);
    fraFrame2->setObjectName(QStringLiteral("fraFrame2"));
    lblLabel3 = new QLabel(QStringLiteral("NOTE: Enter Year to Report"), fraFrame2);
    lblLabel3->setObjectName(QStringLiteral("lblLabel3"));
    (new QVBoxLayout(fraFrame2))->addWidget(lblLabel3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // No button has index 2, so cmdOption[2] stays null and a loop over the array must allow for
    // it.
    const std::pair<int, const char*> kButtons[] = {{0, "&Ok"}, {1, "&Cancel"}, {3, "&Help"}};
    for (auto [index, caption] : kButtons) {
        cmdOption[index] = new QPushButton(QLatin1String(caption), this);
        cmdOption[index]->setObjectName(ui::controlName(QStringLiteral("cmdOption"), index));
        buttons->addWidget(cmdOption[index]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLabel1);
    layout->addWidget(fraFrame1);
    layout->addWidget(fraFrame2);
    layout->addLayout(buttons);

    txtYear->installEventFilter(this);
    connectArray<QPushButton>(QStringLiteral("cmdOption"), &QPushButton::clicked, [this](int i) { cmdOption_Click(i); });
}

// " 2024 " passes because it is trimmed first; "24" fails on its length, "20a4" on a digit and
// "1899" on the lower bound. There is no upper bound.
bool frmSelectQuarter::isYear(const QString& text)
{
    // Four digits only: "01/01/25" would read as a date of 2025 or 1925 depending on the
    // workstation, and the report would take the number 25 as the year and print nothing.
    const QString year = text.trimmed();
    if (year.size() != 4)
        return false;
    for (QChar c : year)
        if (!c.isDigit())
            return false;
    // "0000" is four digits and no year the office's lines can fall in.
    return year.toInt() >= 1900;
}

void frmSelectQuarter::formLoad()
{
    // The quarter before the present one: in January to March, the last of the year before.
    const QDate proposed = ui::now().date().addMonths(-3);
    // Year and quarter come from the same shifted date, so they agree across a year's end: 10
    // February 2025 gives November 2024, hence 2024 and (11 - 1) / 3 = 3, the fourth button.
    txtYear->setText(QString::number(proposed.year()));
    optQuarter[(proposed.month() - 1) / 3]->setChecked(true);
}

bool frmSelectQuarter::txtYear_Validate()
{
    if (isYear(txtYear->text()))
        return true;
    ui::msgBox(txtYear->text() + QStringLiteral(" is not a valid year."), ui::Exclamation);
    txtYear->setFocus();
    return false;
}

bool frmSelectQuarter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtYear && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on like Tab, and the resulting loss of focus sets off the check below.
        // Returning true keeps the key from the box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (watched == txtYear && event->type() == QEvent::FocusOut) {
        // Leaving for Cancel or Help, or for another program, skips the check.
        QWidget* next = QApplication::focusWidget();
        // The focus has already moved here, so a failed check pulls it back. The window test also
        // keeps a message box that takes the focus from starting another check.
        if (next && next != txtYear && next != cmdOption[1] && next != cmdOption[3] && next->window() == this)
            txtYear_Validate();
    }
    return ui::Form::eventFilter(watched, event);
}

void frmSelectQuarter::cmdOption_Click(int index)
{
    switch (index) {
    case 0:
        // A year typed and confirmed with Enter on the button never left the box.
        if (!txtYear_Validate())
            return;
        m_valid = true;
        unload();
        break;
    case 1:
        m_valid = false;
        unload();
        break;
    default:
        break;
    }
}

void frmSelectQuarter::formUnload()
{
    // Without Ok, the year stays empty and the quarter 0.
    if (!m_valid)
        return;
    m_year = txtYear->text().trimmed();
    for (int i = 0; i < 4; ++i)
        if (optQuarter[i]->isChecked()) {
            // Quarters are handed out from 1: button index 3 gives 4.
            m_quarter = qint16(i + 1);
            break;
        }
}

namespace {
const ui::CatalogEntry frmSelectQuarterEntry(QStringLiteral("frmSelectQuarter"), [] { return std::make_unique<frmSelectQuarter>(); });
} // namespace
