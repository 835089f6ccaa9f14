/*
 * Searches for patients by name, sex, hospital number, birth date or age and leaves the chosen
 * hospital number in HospNumber. formLoad fills the boxes from the window's properties and
 * searches at once when the last-name box is not blank. Search gathers the boxes through
 * criteria(), runs the resulting statement and fills the grid; Pick takes the number from the
 * current row and closes the window. Several methods find controls by object name, so a name
 * changed in the constructor must be changed there too.
 */
#include "patients/master_search.h"
#include "platform/ui/window_catalog.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "patients/list_icons.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace patients {

namespace {

const char* const kMasterSearchGuide =
    "Computer records indicate that the following patient may have been confined in this hospital. Please verify this "
    "with the patient/guardian, be certain to check the name, date of birth and address. If the patient(s) displayed "
    "does not match the current admission, press ESC or Click on the 'Close' botton to continue. If the patient "
    "appears on the list,  highlight the name and press ENTER or double click...";

// A whole number from 1 to `most` written in the box, else 0.
int birthPartUpTo(const QString& text, int most)
{
    // The 0 doubles as "not chosen": a combo box without a selection gives an empty text, which
    // toInt refuses.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= most ? n : 0;
}

// The whole-number value of an age box without its sign; 0 for a box that holds no number.
int ageBoxValue(const QString& text)
{
    const QString t = text.trimmed();
    if (!db::isNumeric(t))
        return 0;
    // The sign goes first and the fraction after it, so "-45.7" gives 45; flooring before fabs
    // would give 46.
    return int(std::floor(std::fabs(db::Value(t).toDouble())));
}


} // namespace

// Builds as much of a dotted date as is known: "1980", "3", "5" give "1980.03.05", and without a
// day "1980.03". A day without a month is dropped, since it is looked at only once the month is
// valid. The zero is put before the text itself, so month and day are expected unpadded, as the
// combo boxes list them.
QString ConvertToDate(const QString& year, const QString& month, const QString& day)
{
    QString date = year.trimmed();
    const int m = birthPartUpTo(month, 12);
    if (m > 0) {
        date += QLatin1Char('.') + (m < 10 ? QStringLiteral("0") : QString()) + month.trimmed();
        const int d = birthPartUpTo(day, 31);
        if (d > 0)
            date += QLatin1Char('.') + (d < 10 ? QStringLiteral("0") : QString()) + day.trimmed();
    }
    return date;
}

// The arguments are positional, so their order must stay as the procedure expects it. The texts
// are trimmed and quoted here, which lets criteria() pass them on as typed; the ages are integers
// and go in bare.
QString MasterSearchCriteria::statement() const
{
    return QStringLiteral("Patient_Data..sp_Adm_MasterPatientSearch ") + db::quoted(lastName.trimmed()) +
           QLatin1Char(',') + db::quoted(firstName.trimmed()) + QLatin1Char(',') + db::quoted(middleName.trimmed()) +
           QLatin1Char(',') + db::quoted(sex.trimmed()) + QLatin1Char(',') + db::quoted(hospNum.trimmed()) +
           QLatin1Char(',') + db::quoted(birthDate.trimmed()) + QLatin1Char(',') + QString::number(ageFrom) +
           QLatin1Char(',') + QString::number(ageTo);
}

frmMasterSearch::frmMasterSearch() : ui::Form(QStringLiteral("frmMasterSearch"))
{
    setWindowTitle(QStringLiteral("Master Patient Search"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    tabSearch = new QTabWidget(this);
    tabSearch->setObjectName(QStringLiteral("tabSearch"));

    auto frame = [this](int index) {
        auto* f = new QGroupBox(this);
        f->setObjectName(ui::controlName(QStringLiteral("fraSearcher"), index));
        return f;
    };
    // Name and sex.
    QGroupBox* names = frame(0);
    auto* nameGrid = new QGridLayout(names);
    // The index is the meaning from here on: txtName 0 is the last name, 1 the first and 2 the
    // middle, as formLoad, criteria() and checkLeave rely on.
    const char* const kNames[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QLatin1String(kNames[i]), names);
        label->setObjectName(ui::controlName(QStringLiteral("lblName"), i));
        auto* box = new QLineEdit(names);
        box->setObjectName(ui::controlName(QStringLiteral("txtName"), i));
        // Routes the box's focus changes through eventFilter, which runs the leave checks.
        box->installEventFilter(this);
        // textEdited fires for typing only, not for setText or clear, so filling the boxes from
        // code does not count as changed criteria.
        connect(box, &QLineEdit::textEdited, this, [this] { criteriaChanged(); });
        nameGrid->addWidget(label, i, 0);
        nameGrid->addWidget(box, i, 1);
    }
    auto* sexLabel = new QLabel(QStringLiteral("Sex"), names);
    sexLabel->setObjectName(QStringLiteral("lblSex"));
    nameGrid->addWidget(sexLabel, 3, 0);
    auto* sexRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(i == 0 ? QStringLiteral("Male") : QStringLiteral("Female"), names);
        option->setObjectName(ui::controlName(QStringLiteral("Option1"), i));
        option->setAutoExclusive(false); // "&New Search" clears both
        connect(option, &QRadioButton::clicked, this, [this, i] {
            // With auto-exclusion off, a click on the checked button would uncheck it, so it is
            // checked again and the other one cleared by hand. setChecked does not emit clicked,
            // so this handler does not call itself.
            control<QRadioButton>(QStringLiteral("Option1"), i)->setChecked(true);
            control<QRadioButton>(QStringLiteral("Option1"), 1 - i)->setChecked(false);
            const QString sex = i == 0 ? QStringLiteral("M") : QStringLiteral("F");
            if (m_sex != sex)
                m_sex = sex;
            criteriaChanged();
        });
        sexRow->addWidget(option);
    }
    sexRow->addStretch();
    nameGrid->addLayout(sexRow, 3, 1);
    // A doubled ampersand shows as one; a single one would become a keyboard shortcut mark.
    tabSearch->addTab(names, QStringLiteral("Name && Sex"));

    // Hospital number.
    QGroupBox* number = frame(1);
    auto* numberGrid = new QGridLayout(number);
    auto* hospLabel = new QLabel(QStringLiteral("Hospital Number"), number);
    hospLabel->setObjectName(QStringLiteral("lblHospNum"));
    txtHospNum = new QLineEdit(number);
    txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    connect(txtHospNum, &QLineEdit::textEdited, this, [this] { criteriaChanged(); });
    numberGrid->addWidget(hospLabel, 0, 0);
    numberGrid->addWidget(txtHospNum, 0, 1);
    numberGrid->setRowStretch(1, 1);
    tabSearch->addTab(number, QStringLiteral("Hosp.No."));

    // Birth and age.
    QGroupBox* birth = frame(2);
    auto* birthGrid = new QGridLayout(birth);
    auto* birthLabel = new QLabel(QStringLiteral("DATE OF BIRTH:"), birth);
    birthLabel->setObjectName(QStringLiteral("lblBirth"));
    birthGrid->addWidget(birthLabel, 0, 0, 1, 4);
    txtBirthYear = new QLineEdit(birth);
    txtBirthYear->setObjectName(QStringLiteral("txtBirthYear"));
    txtBirthYear->installEventFilter(this);
    connect(txtBirthYear, &QLineEdit::textEdited, this, [this] { criteriaChanged(); });
    cboBirthMonth = new QComboBox(birth);
    cboBirthMonth->setObjectName(QStringLiteral("cboBirthMonth"));
    cboBirthDay = new QComboBox(birth);
    cboBirthDay->setObjectName(QStringLiteral("cboBirthDay"));
    for (int m = 1; m <= 12; ++m)
        cboBirthMonth->addItem(QString::number(m));
    for (int d = 1; d <= 31; ++d)
        cboBirthDay->addItem(QString::number(d));
    // A combo box selects its first item when it is filled, which would put January 1 into every
    // search; -1 leaves both without a choice. This is done before the signals are connected, so
    // building the window does not count as changed criteria.
    cboBirthMonth->setCurrentIndex(-1);
    cboBirthDay->setCurrentIndex(-1);
    connect(cboBirthMonth, &QComboBox::currentIndexChanged, this, [this] { criteriaChanged(); });
    connect(cboBirthDay, &QComboBox::currentIndexChanged, this, [this] { criteriaChanged(); });
    const std::pair<const char*, QWidget*> kBirthBoxes[] = {{"Year", txtBirthYear}, {"Month", cboBirthMonth}, {"Day", cboBirthDay}};
    int col = 0;
    for (const auto& [caption, box] : kBirthBoxes) {
        auto* l = new QLabel(QLatin1String(caption), birth);
        l->setObjectName(QStringLiteral("lblBirth") + QLatin1String(caption));
        birthGrid->addWidget(l, 1, col);
        birthGrid->addWidget(box, 2, col++);
    }
    auto* ageLabel = new QLabel(QStringLiteral("AGE:"), birth);
    ageLabel->setObjectName(QStringLiteral("lblAge"));
    birthGrid->addWidget(ageLabel, 3, 0, 1, 4);
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(i == 0 ? QStringLiteral("Equal to") : QStringLiteral("Between"), birth);
        option->setObjectName(ui::controlName(QStringLiteral("optAge"), i));
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::clicked, this, [this, i] {
            control<QRadioButton>(QStringLiteral("optAge"), i)->setChecked(true);
            control<QRadioButton>(QStringLiteral("optAge"), 1 - i)->setChecked(false);
            // Box 0 belongs to "Equal to", boxes 1 and 2 to "Between"; only the boxes of the
            // checked option accept input.
            control<QLineEdit>(QStringLiteral("txtAge"), 0)->setEnabled(i == 0);
            control<QLineEdit>(QStringLiteral("txtAge"), 1)->setEnabled(i == 1);
            control<QLineEdit>(QStringLiteral("txtAge"), 2)->setEnabled(i == 1);
            criteriaChanged();
        });
        birthGrid->addWidget(option, 4 + i, 0);
    }
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(birth);
        box->setObjectName(ui::controlName(QStringLiteral("txtAge"), i));
        // Neither age option is checked at the start, so all three boxes wait for a click on one.
        box->setEnabled(false);
        connect(box, &QLineEdit::textEdited, this, [this] { criteriaChanged(); });
        // Box 0 stands beside "Equal to" in row 4; boxes 1 and 2 share row 5 in columns 1 and 3,
        // with the "and" label between them in column 2.
        birthGrid->addWidget(box, i == 0 ? 4 : 5, i == 2 ? 3 : 1);
    }
    auto* andLabel = new QLabel(QStringLiteral("and"), birth);
    andLabel->setObjectName(QStringLiteral("lblAnd"));
    birthGrid->addWidget(andLabel, 5, 2);
    tabSearch->addTab(birth, QStringLiteral("Birth && Age"));
    top->addWidget(tabSearch, 1);

    auto* buttons = new QVBoxLayout;
    const char* const kButtons[] = {"&Search", "&New Search", "&Close"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QLatin1String(kButtons[i]), this);
        b->setObjectName(ui::controlName(QStringLiteral("Command1"), i));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    grdPatient = new QTableWidget(this);
    grdPatient->setObjectName(QStringLiteral("grdPatient"));
    grdPatient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPatient->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPatient->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPatient->installEventFilter(this);
    grdPatient->setMinimumHeight(180);
    layout->addWidget(grdPatient, 1);

    auto* guide = new QGroupBox(QStringLiteral("Guideline:"), this);
    guide->setObjectName(QStringLiteral("fraGuide"));
    auto* guideLayout = new QVBoxLayout(guide);
    auto* lblGuide = new QLabel(guide);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    lblGuide->setWordWrap(true);
    lblGuide->setTextFormat(Qt::PlainText);
    guideLayout->addWidget(lblGuide);
    layout->addWidget(guide);

    auto* keys = new ui::KeyPreview(this);
    // The grid is left out of the key preview because eventFilter gives its Enter and Escape keys
    // their own meaning.
    keys->exclude(grdPatient);

    connect(findChild<QPushButton*>(QStringLiteral("Command1_0")), &QPushButton::clicked, this, [this] { Search(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command1_1")), &QPushButton::clicked, this, [this] { NewSearch(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command1_2")), &QPushButton::clicked, this, [this] { unload(); });
    connect(grdPatient, &QTableWidget::cellDoubleClicked, this, [this] { Pick(); });
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged.
    connect(tabSearch, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
}

// Prepares the window from the properties set beforehand. The order matters: the boxes are filled
// first, the Search button is disabled after that, and the automatic search comes last because it
// reads the boxes.
void frmMasterSearch::formLoad()
{
    tabSearch->setCurrentIndex(0);
    // Set directly because selecting a tab that is already current emits no signal, and tabChanged
    // would not run.
    m_mode = QStringLiteral("Name");
    // Stays empty unless Pick fills it, so a window closed without a choice leaves no number
    // behind.
    HospNumber.clear();
    control<QLineEdit>(QStringLiteral("txtName"), 0)->setText(LastName);
    control<QLineEdit>(QStringLiteral("txtName"), 1)->setText(FirstName);
    control<QLineEdit>(QStringLiteral("txtName"), 2)->setText(MiddleName);
    // SearchText, when given, takes the place of LastName in the same box.
    if (!SearchText.isEmpty())
        control<QLineEdit>(QStringLiteral("txtName"), 0)->setText(SearchText);
    if (Sex == QLatin1String("M") || Sex == QLatin1String("F")) {
        const int i = Sex == QLatin1String("M") ? 0 : 1;
        control<QRadioButton>(QStringLiteral("Option1"), i)->setChecked(true);
        control<QRadioButton>(QStringLiteral("Option1"), 1 - i)->setChecked(false);
        // criteria() reads m_sex and not the buttons, so both have to be set together.
        m_sex = Sex;
    }
    txtHospNum->clear();
    if (!BirthDate.trimmed().isEmpty()) {
        const db::Value date(BirthDate.trimmed());
        // A text that is not a date leaves the three birth boxes as they are instead of stopping
        // the load.
        if (date.isDateLike()) {
            const QDate d = date.toDate().date();
            txtBirthYear->setText(QString::number(d.year()));
            // The items start at 1 and the indexes at 0, so March (3) is index 2.
            cboBirthMonth->setCurrentIndex(d.month() - 1);
            cboBirthDay->setCurrentIndex(d.day() - 1);
        }
    }
    // Choosing the birth month and day above emits currentIndexChanged, which enables the button
    // through criteriaChanged; disabling it any earlier would be undone.
    control<QPushButton>(QStringLiteral("Command1"), 0)->setEnabled(false);
    if (!control<QLineEdit>(QStringLiteral("txtName"), 0)->text().trimmed().isEmpty())
        Search();
    findChild<QLabel*>(QStringLiteral("lblGuide"))->setText(QLatin1String(kMasterSearchGuide));
}

void frmMasterSearch::criteriaChanged()
{
    if (auto* b = findChild<QPushButton*>(QStringLiteral("Command1_0")))
        b->setEnabled(true);
}

// Only the frame of the current tab stays enabled. The "Birth && Age" tab counts as "Name" mode as
// well, because the mode decides just one thing: whether criteria() sends the hospital number.
void frmMasterSearch::tabChanged(int index)
{
    for (int i = 0; i < 3; ++i) {
        auto* f = findChild<QWidget*>(ui::controlName(QStringLiteral("fraSearcher"), i));
        f->setEnabled(i == index);
    }
    m_mode = index == 1 ? QStringLiteral("Number") : QStringLiteral("Name");
}

// Collects the boxes of all tabs, not just the visible one, so a name typed earlier still narrows
// a search started from another tab. The hospital number is the exception and is sent from its own
// tab only.
MasterSearchCriteria frmMasterSearch::criteria() const
{
    auto box = [this](const char* name, int index) {
        return findChild<QLineEdit*>(ui::controlName(QLatin1String(name), index))->text();
    };
    auto checked = [this](const char* name, int index) {
        return findChild<QRadioButton*>(ui::controlName(QLatin1String(name), index))->isChecked();
    };
    MasterSearchCriteria c;
    if (checked("optAge", 0)) {
        // "Equal to" is sent as a range of one age: "45" gives from 45 to 45.
        c.ageFrom = c.ageTo = ageBoxValue(box("txtAge", 0));
    } else if (checked("optAge", 1)) {
        // The two ends are sent as typed, without being put in order. When neither option is
        // checked, the ages keep the values a new MasterSearchCriteria starts with.
        c.ageFrom = ageBoxValue(box("txtAge", 1));
        c.ageTo = ageBoxValue(box("txtAge", 2));
    }
    c.hospNum = m_mode == QLatin1String("Number") ? txtHospNum->text() : QString();
    c.lastName = box("txtName", 0);
    c.firstName = box("txtName", 1);
    c.middleName = box("txtName", 2);
    c.sex = m_sex;
    c.birthDate = ConvertToDate(txtBirthYear->text(), cboBirthMonth->currentText(), cboBirthDay->currentText());
    return c;
}

void frmMasterSearch::Search()
{
    // Keeps the same search from being repeated by the button; the next change of a criterion
    // enables it again through criteriaChanged.
    control<QPushButton>(QStringLiteral("Command1"), 0)->setEnabled(false);
    const MasterSearchCriteria c = criteria();
    db::Recordset rs;
    {
        // The inner block ends the busy pointer as soon as the query is back, before the grid is
        // filled.
        ui::BusyPointer busy;
        rs = ModVELK::PatientClass->ExecuteCommand(c.statement());
    }
    grdPatient->clear();
    // clear() drops the items and headers but keeps the dimensions, so both counts are set anew.
    // The column count has to come before the labels, since labels beyond the existing columns are
    // ignored, and the row count before setItem for the same reason.
    grdPatient->setColumnCount(rs.fieldCount());
    grdPatient->setHorizontalHeaderLabels(rs.fieldNames());
    grdPatient->setRowCount(int(rs.rows().size()));
    int r = 0;
    for (const auto& row : rs.rows()) {
        // The grid takes ownership of each item, so nothing has to be deleted here.
        for (int col = 0; col < int(row.size()); ++col)
            grdPatient->setItem(r, col, new QTableWidgetItem(listText(row[col])));
        ++r;
    }
    if (r == 0) {
        // A disabled grid marks an empty result, and Pick refuses to work on it.
        grdPatient->setEnabled(false);
    } else {
        grdPatient->setEnabled(true);
        // Selects the first row, so Enter can pick it without a click.
        grdPatient->setCurrentCell(0, 0);
        // The search started by formLoad may run before the window is shown; the focus is moved
        // only once the grid can be seen.
        if (grdPatient->isVisible())
            grdPatient->setFocus();
    }
}

// Empties the criteria of all three tabs, visible or not. The grid keeps the rows of the last
// search.
void frmMasterSearch::NewSearch()
{
    for (int i = 0; i < 3; ++i)
        control<QLineEdit>(QStringLiteral("txtName"), i)->clear();
    for (int i = 0; i < 2; ++i)
        control<QRadioButton>(QStringLiteral("Option1"), i)->setChecked(false);
    // Clearing the buttons from code does not run their click handlers, so the stored sex would
    // otherwise go into the next search.
    m_sex.clear();
    txtHospNum->clear();
    txtBirthYear->clear();
    cboBirthMonth->setCurrentIndex(-1);
    cboBirthDay->setCurrentIndex(-1);
    for (int i = 0; i < 2; ++i)
        control<QRadioButton>(QStringLiteral("optAge"), i)->setChecked(false);
    for (int i = 0; i < 3; ++i)
        control<QLineEdit>(QStringLiteral("txtAge"), i)->clear();
}

// Reached by a double click or by Enter in the grid. Whatever column was clicked, the number is
// read from ReturnColumn; a cell without an item gives an empty number.
void frmMasterSearch::Pick()
{
    const int row = grdPatient->currentRow();
    if (row < 0 || !grdPatient->isEnabled())
        return;
    grdPatient->setCurrentCell(row, ReturnColumn);
    QTableWidgetItem* item = grdPatient->item(row, ReturnColumn);
    HospNumber = item ? item->text() : QString();
    unload();
}

// Tells whether the focus may leave the box; false makes eventFilter bring it back. Boxes without
// a rule, such as the first name, pass.
bool frmMasterSearch::checkLeave(QLineEdit* box)
{
    if (box == findChild<QLineEdit*>(QStringLiteral("txtName_0")))
        return ModAR::ValidatePatientName(box->text(), false, true);
    if (box == findChild<QLineEdit*>(QStringLiteral("txtName_2")))
        return ModAR::ValidatePatientName(box->text(), true, false);
    if (box == txtBirthYear) {
        const QString text = box->text().trimmed();
        if (text.isEmpty())
            return true; // the birth date is optional
        bool ok = false;
        const int year = text.toInt(&ok);
        // Both ends are allowed: 1800 and the current year pass, while 1799, next year or a text
        // that is not a whole number are refused with a message.
        if (!ok || year < 1800 || year > ui::now().date().year()) {
            ui::msgBox(QStringLiteral("Invalid year of birth..."), ui::Critical);
            return false;
        }
    }
    return true;
}

bool frmMasterSearch::eventFilter(QObject* watched, QEvent* event)
{
    // m_checking keeps a message box opened by a check from starting a second check when it moves
    // the focus itself.
    if (event->type() == QEvent::FocusOut && !m_checking && isVisible()) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Qt has already switched to the new focus widget when it sends FocusOut, so this is where
        // the user is going.
        QWidget* next = QApplication::focusWidget();
        // Leaving for "&Close" or out of the window skips the checks.
        const bool closing = next && next->objectName() == QLatin1String("Command1_2");
        // The grid has this filter too, but the cast gives null for it, so losing its focus checks
        // nothing.
        if (box && !closing && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_checking = true;
            const bool ok = checkLeave(box);
            m_checking = false;
            if (!ok)
                QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
    } else if (event->type() == QEvent::KeyPress && watched == grdPatient) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Pick();
            // Returning true keeps the grid from handling the key as well; the window may already
            // be closing.
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancel(); // what the Cancel button does
            return true;
        }
    }
    // Focus events go on to the base class even after a failed check, so the box still finishes
    // losing its focus before it gets it back.
    return ui::Form::eventFilter(watched, event);
}

} // namespace patients

namespace {
// Constructed during static initialization, before any code asks for the window by name. The
// factory makes a new window on each call and passes its ownership to the caller.
const ui::CatalogEntry frmMasterSearchEntry(QStringLiteral("frmMasterSearch"), [] { return std::make_unique<patients::frmMasterSearch>(); });
} // namespace
