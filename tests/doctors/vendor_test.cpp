// The accounting vendor: the look-up's three ways (one match, the pick list, none), the pick
// list's typing and keys, the direct read and the writer, and the doctor file's vendor button.
#include "doctor_fixture.h"
#include "doctors/doctor_file.h"
#include "doctors/vendor.h"
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using doctors::clsVendor;
using doctors::frmSearchVend;
using namespace doctortest;

// Replaces the vendor table's contents with five known vendors, so the counts in the tests are
// exact. Two names begin with SANTOS, two vendors of class C begin with CA, and one alone fits
// REYES.
class VendorTest : public DoctorFileFixture {
protected:
    VendorTest()
    {
        // Stored in capitals on purpose: the listing's heading is expected as "Korvane Medical
        // Center".
        ModVELK::HospitalInfo.Company = txt("KORVANE MEDICAL CENTER");
        auto exec = [this](const char* sql) { db.server().execute(txt(sql)); };
        // Any vendor left over from the demo data would add to the listing of five.
        exec("Delete From Accounting..VEND");
        // V1 is the one row with an address, a province, a tax rate and an AP type, so it serves
        // to check that those fields are read.
        exec("Insert Into Accounting..VEND (VendorID, Company, Class, Addr1, PROV, WTXRate, APType) Values "
             "('V1', 'SANTOS MEDICAL', 'D', 'RIZAL ST', 'CEBU', 0.1, 2)");
        exec("Insert Into Accounting..VEND (VendorID, Company, Class) Values ('V2', 'SANTOS DIAGNOSTICS', 'D')");
        exec("Insert Into Accounting..VEND (VendorID, Company, Class, LastName) Values ('V3', 'REYES CLINIC', 'D', 'REYES')");
        exec("Insert Into Accounting..VEND (VendorID, Company, Class) Values ('C1', 'CASH OFFICE', 'C')");
        exec("Insert Into Accounting..VEND (VendorID, Company, Class) Values ('C2', 'CASHIER TWO', 'C')");
    }
    QString row2(const char* code)
    {
        const db::Recordset rs = db.server()
                                     .run(txt("Select Company, Addr1, PROV, Class From Accounting..VEND Where VendorID = ?"),
                                          {db::Value(QLatin1String(code))})
                                     .front();
        if (rs.rows().empty())
            return txt("<none>");
        QStringList cells;
        for (const auto& v : rs.rows().front())
            cells << (v.isNull() ? QString() : v.text());
        return cells.join(QLatin1Char('|'));
    }
    // The listing while it is open: its title, count and rows' codes as "V2 V1".
    void inListing(const std::function<void(frmSearchVend&)>& steps)
    {
        // Has to be called before the Validate that opens the listing, because the steps run
        // inside that call.
        desktop.windows.whileModal(txt("frmSearchVend"), [steps](QWidget& w) { steps(static_cast<frmSearchVend&>(w)); });
    }
};

// Compares the built texts alone, without running them. The sample values are nearly all
// different, so two arguments in the wrong order would show in the result.
TEST_F(VendorTest, StatementTexts)
{
    EXPECT_EQ(clsVendor::searchQuery(1, txt("ABC"), txt("")), txt("ACCOUNTING..sp_Search_Vend '1','ABC',''"));
    // The search keeps the apostrophe by doubling it, whereas the writer's statements below store
    // a backtick in its place.
    EXPECT_EQ(clsVendor::searchQuery(2, txt("O'HARA"), txt("C")), txt("ACCOUNTING..sp_Search_Vend '2','O''HARA','C'"));
    // Codes are cut to eight characters: ABCDEFGHIJ becomes ABCDEFGH.
    EXPECT_EQ(clsVendor::rowStatement(txt("ABCDEFGHIJ")), txt("select * from VEND where VENDORID = 'ABCDEFGH'"));
    // False selects the insert. The code is cut to NEWVENDO and the class DX to D, while PROV, ZIP
    // and WTAX have no argument and are written empty.
    EXPECT_EQ(clsVendor::updateStatement(false, txt("NEWVENDOR9"), txt("O'BRIEN & SONS"), txt("O'BRIEN"), txt("PAT"), txt("Q"),
                                         txt("JO"), txt("555"), txt("T1"), txt("V1"), txt("A1"), txt("A2"), txt("CEBU"),
                                         txt("F1"), txt("ACC"), txt("DX")),
              txt("INSERT INTO VEND (VENDORID, COMPANY, ADDR1, ADDR2, PHONE, VAT, CITY, PROV, ZIP, TIN, CONTACT, ACCT, FAX, class, "
                  "WTAX, LASTNAME, FIRSTNAME, MIDDLENAME) VALUES ('NEWVENDO','O`BRIEN & SONS','A1','A2','555','V1','CEBU','','',"
                  "'T1','JO','ACC','F1','D','','O`BRIEN','PAT','Q' )"));
    // True selects the update. It leaves PROV, ZIP and WTAX out, so the values already stored in
    // those columns stay as they are.
    EXPECT_EQ(clsVendor::updateStatement(true, txt("V1"), txt("SANTOS'S"), txt("L"), txt("F"), txt("M"), txt("C"), txt("P"),
                                         txt("T"), txt("V"), txt("A1"), txt("A2"), txt("CITY"), txt("FX"), txt("AC"), txt("D")),
              txt("UPDATE VEND SET COMPANY = 'SANTOS`S', ADDR1 = 'A1', ADDR2 = 'A2', PHONE = 'P', VAT = 'V', CITY = 'CITY', "
                  "TIN = 'T', CONTACT = 'C', ACCT = 'AC', FAX = 'FX', CLASS = 'D', LASTNAME = 'L', FIRSTNAME = 'F', "
                  "MIDDLENAME = 'M' WHERE VENDORID = 'V1' "));
}

TEST_F(VendorTest, OneMatchIsTakenSeveralGoThroughTheListingNoneIsTold)
{
    clsVendor one;
    EXPECT_TRUE(one.Validate(txt("REYES"), txt("")));
    EXPECT_EQ(one.VendorID, txt("V3"));
    EXPECT_EQ(one.Company, txt("REYES CLINIC"));
    EXPECT_TRUE(one.Active);
    EXPECT_TRUE(desktop.windows.shown.empty());

    // An exact code comes first, even where names begin with the same text.
    clsVendor exact;
    // V1 is matched as a code, so its row is loaded without the listing.
    EXPECT_TRUE(exact.Validate(txt("V1"), txt("")));
    EXPECT_EQ(exact.Company, txt("SANTOS MEDICAL"));
    EXPECT_EQ(exact.Address1, txt("RIZAL ST"));
    EXPECT_EQ(exact.Province, txt("CEBU"));
    EXPECT_EQ(exact.APType, 2);
    EXPECT_DOUBLE_EQ(exact.WTXRate, 0.1);

    // The counts follow from the fixture's rows: SANTOS fits V1 and V2, CA within class C fits C1
    // and C2, and an empty text lists all five. Class C also changes the listing's title.
    const struct {
        const char* criteria;
        const char* klass;
        const char* title;
        int listed;
    } lists[] = {{"SANTOS", "", "Vendors", 2}, {"CA", "C", "Disbursing Officers", 2}, {"", "", "Vendors", 5}};
    for (const auto& c : lists) {
        QString title;
        // Starts at -1, a count no listing can give, so a listing that did not open fails the
        // comparison.
        int listed = -1;
        inListing([&](frmSearchVend& f) {
            title = f.windowTitle();
            listed = f.recordCount();
            EXPECT_EQ(f.control<QLabel>(txt("lblHospital"))->text(), txt("Korvane Medical Center"));
            // The keys go to the grid itself: Down moves within the rows and Return takes the
            // current one. Which row that is stays open here; the check below asks only that a
            // vendor was taken.
            QTest::keyClick(f.control<QTableWidget>(txt("grdDispWindow")), Qt::Key_Down);
            QTest::keyClick(f.control<QTableWidget>(txt("grdDispWindow")), Qt::Key_Return);
        });
        clsVendor v;
        EXPECT_TRUE(v.Validate(txt(c.criteria), txt(c.klass))) << c.criteria;
        EXPECT_EQ(title, txt(c.title)) << c.criteria;
        EXPECT_EQ(listed, c.listed) << c.criteria;
        EXPECT_FALSE(v.VendorID.isEmpty());
    }

    // Leaving the listing takes nothing; a text no vendor has is told.
    inListing([](frmSearchVend& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    clsVendor left;
    EXPECT_FALSE(left.Validate(txt("SANTOS"), txt("")));
    EXPECT_TRUE(left.VendorID.isEmpty());
    clsVendor none;
    // A text without a match must open no listing at all, so the window count has to stay the
    // same.
    const int before = int(desktop.windows.shown.size());
    EXPECT_FALSE(none.Validate(txt("ZZZ"), txt("")));
    EXPECT_EQ(int(desktop.windows.shown.size()), before);
    EXPECT_EQ(desktop.boxes.last().text, txt("Item does not exists."));
}

TEST_F(VendorTest, TheListingFollowsTheTypedTextAndEnterTakesTheFirstRow)
{
    // These steps wait until Validate opens the listing near the end of the test. The empty text
    // given there is why it starts with five rows.
    inListing([](frmSearchVend& f) {
        auto* box = f.control<QLineEdit>(txt("txtSearchStr"));
        EXPECT_EQ(f.recordCount(), 5);
        box->clear();
        // The keys arrive one by one and the list narrows as they do. The box turns them into
        // capitals, and "SANTOS D" leaves only SANTOS DIAGNOSTICS.
        QTest::keyClicks(box, txt("santos d"));
        EXPECT_EQ(box->text(), txt("SANTOS D"));
        EXPECT_EQ(f.recordCount(), 1);
        // "SANTOS DX" fits nobody. With no row left Select is disabled, and Return must leave the
        // listing open with nothing chosen.
        QTest::keyClicks(box, txt("x"));
        EXPECT_EQ(f.recordCount(), 0);
        EXPECT_FALSE(f.control<QPushButton>(txt("cmdSelect"))->isEnabled());
        QTest::keyClick(box, Qt::Key_Return); // nothing to take
        EXPECT_FALSE(f.Valid);
        // Taking the X away brings the match back, so an empty result is not a dead end.
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(f.recordCount(), 1);
        EXPECT_EQ(box->text(), txt("SANTOS D"));
        // The list getting the focus shows the row the Select would take (the scripted desktop
        // has no active window to move the focus in, so the event is sent).
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.control<QTableWidget>(txt("grdDispWindow")), &focusIn);
        EXPECT_EQ(box->text(), txt("SANTOS DIAGNOSTICS"));
        EXPECT_EQ(f.recordCount(), 1) << "the row's name is no typing: the list stays";
        // The keyboard goes back to the box, because Return pressed there is what takes the first
        // row.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    });
    clsVendor v;
    EXPECT_TRUE(v.Validate(txt(""), txt("")));
    // V2 is SANTOS DIAGNOSTICS, the row left by the typed text, although the search began with no
    // text.
    EXPECT_EQ(v.VendorID, txt("V2"));
}

TEST_F(VendorTest, SearchReadsOneVendorAndUpdateTableWritesThroughTheSharedName)
{
    clsVendor v;
    // Cut to V1XXXXXX, the code still differs from V1, so nothing is found: the comparison is with
    // the whole code, not its beginning.
    v.Search(txt("V1XXXXXXXX")); // only the first 8 characters count
    EXPECT_FALSE(v.Found);
    v.Search(txt("V1"));
    EXPECT_TRUE(v.Found);
    EXPECT_EQ(v.Company, txt("SANTOS MEDICAL"));

    // V1 exists, so its row is updated. The empty arguments are passed on as well; only columns
    // outside the update keep their old values.
    v.UpdateTable(txt("V1"), txt("SANTOS MED'L"), txt(""), txt(""), txt(""), txt(""), txt("555"), txt(""), txt(""),
                  txt("NEW ST"), txt(""), txt(""), txt(""), txt(""), txt("D"));
    // The object last read V1, yet NEWVENDOR gets a row of its own: the choice between insert and
    // update follows the code passed in, not the vendor held.
    v.UpdateTable(txt("NEWVENDOR"), txt("NEW FIRM"), txt(""), txt(""), txt(""), txt(""), txt(""), txt(""), txt(""), txt(""),
                  txt(""), txt(""), txt(""), txt(""), txt("C"));
    // The apostrophe is stored as a backtick, and CEBU survives because the update does not write
    // the province.
    EXPECT_EQ(row2("V1"), txt("SANTOS MED`L|NEW ST|CEBU|D"));
    // The nine-letter code was stored as its first eight letters, so the row is read back under
    // NEWVENDO.
    EXPECT_EQ(row2("NEWVENDO"), txt("NEW FIRM|||C"));
}

TEST_F(VendorTest, TheDoctorFilesVendorButtonTakesTheVendorOrEmptiesTheBoxes)
{
    auto& f = ui::form<frmDoctorBF>();
    f.load();
    f.control<QLineEdit>(txt("txtLastName"))->setText(txt("REYES"));
    // The vendor code has not been filled in, so the doctor's last name is what finds REYES
    // CLINIC. It is the single match, so no listing needs to be handled.
    f.cmdVend_Click();
    EXPECT_EQ(f.control<QLineEdit>(txt("txtVendorID"))->text(), txt("V3"));
    EXPECT_EQ(f.control<QLineEdit>(txt("txtVendor"))->text(), txt("REYES CLINIC"));
    // The last name is still REYES, so the refusal below shows that a filled vendor code is looked
    // up in preference to the name.
    f.control<QLineEdit>(txt("txtVendorID"))->setText(txt("NOSUCH"));
    f.cmdVend_Click();
    EXPECT_EQ(desktop.boxes.last().text, txt("Item does not exists."));
    // A failed look-up empties the code and the name together, so the form does not keep V3's name
    // beside a code that was refused.
    EXPECT_EQ(f.control<QLineEdit>(txt("txtVendorID"))->text(), txt(""));
    EXPECT_EQ(f.control<QLineEdit>(txt("txtVendor"))->text(), txt(""));
}

} // namespace
