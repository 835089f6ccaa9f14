/*
 * Lays out a read-only window and fills it from one query on an admission number. The constructor
 * only builds the widgets; formLoad later reads the public AdmissionNumber, so the opener must set
 * it before the window loads. The current row of the result supplies the name and the findings,
 * and nothing is written back to the database.
 */
#include "adjustments/er_file.h"
#include "app/database_error.h"
#include "adjustments/patient_files_statements.h"
#include "app/modvelk.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace adjustments {
namespace {

// The connection is looked up on each call and not kept, so CurrentUser must be set by the time
// the window loads.
db::Connection& erConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// A read-only line edit can still take the focus; NoFocus keeps the Tab key and the mouse from
// stopping on it.
QLineEdit* erShownBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = patientforms::newBox(parent, name);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

frmERFile::frmERFile() : ui::Form(QStringLiteral("frmERFile"))
{
    setWindowTitle(QStringLiteral("ER Findings"));
    setMinimumSize(ui::twipsToPixels(8000), ui::twipsToPixels(5000));
    txtIDNum = erShownBox(this, QStringLiteral("txtIDNum"));
    txtPatientName = erShownBox(this, QStringLiteral("txtPatientName"));
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Adm. #"), this), 0, 0);
    top->addWidget(txtIDNum, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Patient's Name"), this), 1, 0);
    top->addWidget(txtPatientName, 1, 1);
    top->setColumnStretch(1, 1);

    auto* fraFindings = new QGroupBox(QStringLiteral("Findings"), this);
    fraFindings->setObjectName(QStringLiteral("fraFindings"));
    txtFindings = new QTextEdit(fraFindings);
    txtFindings->setObjectName(QStringLiteral("txtFindings"));
    txtFindings->setReadOnly(true);
    (new QVBoxLayout(fraFindings))->addWidget(txtFindings);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setFlat(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(fraFindings, 1);
    page->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { unload(); });
}

void frmERFile::formLoad()
{
    // Shown before the query runs, so the number stays visible when the read fails or finds no
    // row; the name and the findings are then left as they were.
    txtIDNum->setText(AdmissionNumber);
    db::Recordset rs;
    try {
        rs = erConnection().open(patientfiles::erFindingsLoad(AdmissionNumber));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patient's ER file could not be read."), e, QStringLiteral("Error"), u"adjustments");
        return;
    }
    if (rs.eof())
        return;
    txtPatientName->setText(rs.field(QStringLiteral("PxName")).text());
    // The findings are the emergency room's text: shown as written, never read as markup.
    txtFindings->setPlainText(rs.field(QStringLiteral("Findings")).text());
}

namespace {
// Constructed with the program's static objects; the window itself is built only when the lambda
// is called.
const ui::CatalogEntry frmERFileEntry(QStringLiteral("frmERFile"), [] { return std::make_unique<frmERFile>(); });
} // namespace

} // namespace adjustments
