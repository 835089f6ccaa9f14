/*
 * Builds a small modal window for entering a remark and runs its save. The constructor creates the
 * controls and connects the buttons, formLoad takes over what the opener has set, and formActivate
 * places the focus. Save hands the texts to a RemarkSave and closes the window only if that
 * reports no error; the opener then reads Saved.
 */
#include "remark_entry.h"
#include "remark_save.h"
#include "platform/ui/desktop.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/twips.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRemarkEntry::frmRemarkEntry() : ui::Form(QStringLiteral("frmRemarkEntry"))
{
    // The design: what every opening starts from.
    setWindowTitle(QStringLiteral("Remark Entry"));
    // There are 1440 twips to the inch, so 5400 make 3.75 inches.
    setMinimumWidth(ui::twipsToPixels(5400));

    lblTitle = new QLabel(QStringLiteral("Remark Entry"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));

    auto* grid = new QGridLayout;
    auto* lblHospNum = new QLabel(QStringLiteral("Hosp. #"), this);
    lblHospNum->setObjectName(QStringLiteral("lblHospNum"));
    txtHospNum = new QLineEdit(this);
    txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    txtHospNum->setEnabled(false);
    grid->addWidget(lblHospNum, 0, 0);
    grid->addWidget(txtHospNum, 0, 1);

    const QString remarkCaptions[2] = {QStringLiteral("Remark"), QStringLiteral("Collector")};
    for (int i = 0; i < 2; ++i) {
        lblRemark[i] = new QLabel(remarkCaptions[i], this);
        lblRemark[i]->setObjectName(ui::controlName(QStringLiteral("lblRemark"), i));
        txtRemark[i] = new QLineEdit(this);
        txtRemark[i]->setObjectName(ui::controlName(QStringLiteral("txtRemark"), i));
        txtRemark[i]->setMaxLength(50);
        // Row 0 holds the hospital number, so remark i goes to row i + 1.
        grid->addWidget(lblRemark[i], i + 1, 0);
        grid->addWidget(txtRemark[i], i + 1, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString buttonCaptions[2] = {QStringLiteral("&Save"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(buttonCaptions[i], this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        buttons->addWidget(cmdOptions[i]);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(lblTitle);
    page->addLayout(grid);
    page->addStretch();
    page->addLayout(buttons);

    // The buttons are given to connectArray by name only, so they must have their object names
    // before this call.
    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked,
                              [this](int index) { cmdOptions_Click(index); });

    // The window sees every key first: no apostrophe, upper case, Enter moves on, Escape closes.
    new ui::KeyPreview(this);
}

void frmRemarkEntry::formLoad()
{
    ++loads;
    // The opener sets the properties after the constructor has run, so they can be read here but
    // not there.
    txtHospNum->setText(HospNum);
    // Hidden controls give their room back: the layout closes the gap.
    const bool collector = FormType.toUpper() == QLatin1String("COLLECTOR");
    lblRemark[1]->setVisible(collector);
    txtRemark[1]->setVisible(collector);
}

void frmRemarkEntry::formActivate()
{
    ++activations;
    txtRemark[0]->setFocus();
}

void frmRemarkEntry::cmdOptions_Click(int index)
{
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        if (ui::msgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), ui::YesNo | ui::Question,
                       QStringLiteral("Vreification"))
            == ui::Answer::Yes)
            unload();
        break;
    }
}

void frmRemarkEntry::save()
{
    // Blanks alone count as no remark.
    if (txtRemark[0]->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter a remark."), ui::Exclamation, QStringLiteral("Warning"));
        txtRemark[0]->setFocus();
        return;
    }
    RemarkSave s;
    s.hospNum = txtHospNum->text();
    s.remark = txtRemark[0]->text();
    // isHidden() tells whether the box itself was hidden, whereas isVisible() also depends on the
    // window being shown. A hidden collector is sent as an empty text.
    s.collector = txtRemark[1]->isHidden() ? QString() : txtRemark[1]->text();
    s.user = EmployeeCode;
    QString error;
    {
        // The inner block ends the busy pointer before a message box opens.
        ui::BusyPointer busy;
        error = s.save(*Connection);
    }
    if (!error.isEmpty()) {
        ui::msgBox(error, ui::Critical, QStringLiteral("Error!"));
        // The window stays open with its texts, so the user can try again.
        return;
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information, QStringLiteral("Notification"));
    Saved = true;
    unload();
}
