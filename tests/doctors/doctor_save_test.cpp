// The doctor record's save: the forms of its values, its checks per mode, the statements sent
// and the rows they leave, and the clinic-rental terms' statement.
#include "doctor_fixture.h"
#include "doctors/doctor_save.h"

namespace {

using doctors::DoctorEntry;
using doctors::DoctorSaveMode;

using doctortest::txt;

TEST(DoctorValueForms, NumbersAndBirthdays)
{
    const struct {
        const char* typed;
        const char* sent; // nullptr: refused
    } numbers[] = {{"1,500", "1500"}, {"1,500.50", "1500.5"}, {"", "0"}, {"  ", "0"}, {" 12.50 ", "12.5"},
                   {"007", "7"},      {".5", "0.5"},          {"10.", "10"}, {"-0", "0"}, {"-2.25", "-2.25"},
                   {"abc", nullptr},  {"12abc", nullptr},     {"1.2.3", nullptr}, {"-", nullptr}, {".", nullptr}};
    for (const auto& c : numbers) {
        const auto n = doctors::doctorNumber(txt(c.typed));
        EXPECT_EQ(n.has_value(), c.sent != nullptr) << c.typed;
        if (n && c.sent) {
            EXPECT_EQ(*n, txt(c.sent)) << c.typed;
        }
    }
    const struct {
        const char* typed;
        const char* sent;
    } birthdays[] = {{"  /  /    ", ""}, {"", ""}, {"__/__/____", ""}, {"03/07/1970", "03/07/1970"},
                     {"3/7/1970", "03/07/1970"}, {"13/40/1970", nullptr}, {"02/30/1970", nullptr}, {"12/  /1970", nullptr}};
    for (const auto& c : birthdays) {
        const auto b = doctors::doctorBirthday(txt(c.typed));
        EXPECT_EQ(b.has_value(), c.sent != nullptr) << c.typed;
        if (b && c.sent) {
            EXPECT_EQ(*b, txt(c.sent)) << c.typed;
        }
    }
}

DoctorEntry sampleDoctor()
{
    DoctorEntry e;
    e.doctorID = txt(" d77 ");
    e.commonCode = txt("c1");
    e.lastName = txt(" santos ");
    e.firstName = txt("maria");
    e.middleName = txt("reyes");
    e.address = txt("12 rizal st");
    e.telephone = txt("555-1234");
    e.pmcc = txt(" pm-9 ");
    e.taxNum = txt("tx1");
    e.title = txt("md");
    e.license = txt(" lic-5 ");
    e.bankAccount = txt(" 0012 ");
    e.spCode = {txt("S1 "), txt(""), txt("")};
    e.clinic = txt("Rm 3");
    e.categoryID = txt("C1");
    e.clinicInfo = txt("");
    e.birthday = txt("03/07/1970");
    e.schedule = {txt("closed"), txt("9-12"), txt(""), txt(""), txt(""), txt(""), txt("")};
    e.withTax = txt("10");
    e.cardCode = txt(" k1 ");
    e.grossRental = txt("1,500.50");
    e.roomID = txt(" 204 ");
    e.rentalVat = txt("12");
    e.female = true;
    e.active = true;
    e.resident = true;
    return e;
}

TEST(DoctorStatements, InsertAndUpdateCarryTheLicenseAndPmccInEachOthersPlace)
{
    const DoctorEntry e = sampleDoctor();
    const auto add = doctors::doctorValues(e, DoctorSaveMode::Add);
    const auto edit = doctors::doctorValues(e, DoctorSaveMode::Edit);
    ASSERT_TRUE(std::holds_alternative<doctors::DoctorValues>(add));
    EXPECT_EQ(doctors::doctorWriteStatement(DoctorSaveMode::Add, std::get<doctors::DoctorValues>(add)),
              txt("build_file..sp_Bui_Insert_Doctor 'D77','C1','SANTOS','MARIA','REYES','F','12 RIZAL ST','555-1234','PM-9',"
                  "'TX1','A','MD','','N','N',' lic-5 ','0012','S1','','','Rm 3','C1','','03/07/1970','','','','','',"
                  "'9-12','','','','','','closed','10',' k1 ','','1500.5','0','0','0','0','204','0','0','12'"));
    EXPECT_EQ(doctors::doctorWriteStatement(DoctorSaveMode::Edit, std::get<doctors::DoctorValues>(edit)),
              txt("build_file..sp_Bui_Update_Doctor_Details 'D77','C1','SANTOS','MARIA','REYES','F','12 RIZAL ST','555-1234',"
                  "'LIC-5','TX1','A','MD','','N','N',' pm-9 ','0012','S1','','','Rm 3','C1','','03/07/1970','','','','','',"
                  "'9-12','','','','','','closed','10','k1','','1500.5','0','0','0','0','204','0','0','12'"));

    DoctorEntry odd = e;
    odd.birthday = txt("  /  /    ");
    odd.lastName = txt("o'hara");
    odd.visiting = true;
    odd.female = false;
    odd.active = false;
    const QString text =
        doctors::doctorWriteStatement(DoctorSaveMode::Add, std::get<doctors::DoctorValues>(doctors::doctorValues(odd, DoctorSaveMode::Add)));
    EXPECT_TRUE(text.contains(txt("'O''HARA'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(txt(",'M','12 RIZAL ST'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(txt(",'I','MD','Y','N','N',"))) << text.toStdString();
    EXPECT_TRUE(text.contains(txt(",'',NULL,''"))) << text.toStdString();

    EXPECT_EQ(doctors::doctorCodeLookup(e.doctorID), txt("build_file..sp_Bui_Search_Doctor 'D77','', '',  '1'"));
    EXPECT_EQ(doctors::doctorNameLookup(e), txt("build_file..sp_Bui_Search_Doctor 'SANTOS','MARIA', 'REYES',  '2'"));
    EXPECT_EQ(doctors::doctorFlagStatement(e.doctorID, true, false),
              txt("Update Build_file..tbCoDoctor Set isResident = '1', isCourtesy = '0' Where DoctorID = 'D77'"));
    const auto rental = doctors::rentalStatement(e);
    ASSERT_TRUE(std::holds_alternative<QString>(rental));
    EXPECT_EQ(std::get<QString>(rental),
              txt("Billing..VELK_Update_Doctor 'd77','1500.5','0','0','0','0','204','0','0','12'"));
}

class DoctorSaveTest : public doctortest::DoctorFileFixture {
protected:
    doctors::DoctorSaveResult save(DoctorSaveMode mode, const DoctorEntry& e) { return doctors::saveDoctor(*conn, mode, e); }
    bool wrote() const
    {
        for (const QString& t : recorder->texts())
            if (t.contains(txt("Insert_Doctor")) || t.contains(txt("Update_Doctor")) || t.startsWith(txt("Update Build_file")))
                return true;
        return false;
    }
};

TEST_F(DoctorSaveTest, RefusalsSayWhyMoveTheFocusAndWriteNothing)
{
    const db::Value demoName = db.scalar(txt("Select LastName From Build_File..tbCoDoctor Where DoctorID = '1001'"));
    const struct {
        const char* what;
        DoctorSaveMode mode;
        std::function<void(DoctorEntry&)> change;
        const char* message;
        const char* focus;
    } cases[] = {
        {"blank code", DoctorSaveMode::Add, [](DoctorEntry& e) { e.doctorID = txt("   "); },
         "Unable to save. Doctors Code Missing.", "txtDoctorID"},
        {"blank code, edit", DoctorSaveMode::Edit, [](DoctorEntry& e) { e.doctorID.clear(); },
         "Unable to save. Doctors Code Missing.", "txtDoctorID"},
        {"blank last name, edit", DoctorSaveMode::Edit,
         [](DoctorEntry& e) {
             e.doctorID = txt("1001");
             e.lastName = txt("  ");
         },
         "Last Name field must not be left blank.", "txtLastName"},
        {"code in use, typed in lower case with blanks", DoctorSaveMode::Add, [](DoctorEntry& e) { e.doctorID = txt(" 1001 "); },
         "There is already another doctor with exactly the same code. Please choose another code.", "txtDoctorID"},
        {"no sex", DoctorSaveMode::Add, [](DoctorEntry& e) { e.female = e.male = false; }, "You must toggle the doctor's sex.",
         "optMale"},
        {"gross rental not a number", DoctorSaveMode::Add, [](DoctorEntry& e) { e.grossRental = txt("12x"); },
         "Gross Rental must be a number.", "txtGrossRental"},
        {"withholding not a number, edit", DoctorSaveMode::Edit,
         [](DoctorEntry& e) {
             e.doctorID = txt("1001");
             e.withTax = txt("ten");
         },
         "With Holding Tax must be a number.", "txtWithTax"},
        {"birthday not a date", DoctorSaveMode::Add, [](DoctorEntry& e) { e.birthday = txt("02/31/1970"); },
         "Birthday is not a valid date (mm/dd/yyyy).", "txtBday"},
        {"a bank account the bank's record cannot hold, edit", DoctorSaveMode::Edit,
         [](DoctorEntry& e) {
             e.doctorID = txt("1001");
             e.bankAccount = txt("12345678901234567890");
         },
         "The bank account may hold at most 16 characters: the bank's remittance record has no room for more.",
         "txtBankAccount"},
        {"negative gross rental", DoctorSaveMode::Add, [](DoctorEntry& e) { e.grossRental = txt("-1,500"); },
         "Gross Rental cannot be negative.", "txtGrossRental"},
        {"rental VAT above 100 %, edit", DoctorSaveMode::Edit,
         [](DoctorEntry& e) {
             e.doctorID = txt("1001");
             e.rentalVat = txt("112");
         },
         "VAT % must be from 0 to 100.", "txtRentalVat"},
    };
    for (const auto& c : cases) {
        DoctorEntry e = sampleDoctor();
        c.change(e);
        recorder->clear();
        desktop.boxes.shown.clear();
        const auto result = save(c.mode, e);
        EXPECT_FALSE(result.saved) << c.what;
        EXPECT_EQ(result.focus, txt(c.focus)) << c.what;
        ASSERT_EQ(desktop.boxes.texts(), QStringList{txt(c.message)}) << c.what;
        EXPECT_FALSE(wrote()) << c.what;
    }
    EXPECT_EQ(row("D77", "DoctorID"), txt("<none>"));
    EXPECT_EQ(db.scalar(txt("Select LastName From Build_File..tbCoDoctor Where DoctorID = '1001'")).text(), demoName.text());

    // The server refuses the account too, whoever sends it.
    DoctorEntry e = sampleDoctor();
    e.doctorID = txt("1001");
    auto values = std::get<doctors::DoctorValues>(doctors::doctorValues(e, DoctorSaveMode::Edit));
    values.values[16] = txt("12345678901234567890");
    EXPECT_THROW(conn->execute(doctors::doctorWriteStatement(DoctorSaveMode::Edit, values)), db::Error);
    EXPECT_EQ(db.scalar(txt("Select LastName From Build_File..tbCoDoctor Where DoctorID = '1001'")).text(), demoName.text());
}

TEST_F(DoctorSaveTest, RegistrationLeavesTheRowItsFlagsAndARemarkNamingTheCode)
{
    const auto result = save(DoctorSaveMode::Add, sampleDoctor());
    ASSERT_TRUE(result.saved) << desktop.boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{txt("Doctor Information was registered in the build file.")});
    EXPECT_EQ(desktop.boxes.last().title, txt("Notification"));
    EXPECT_EQ(row("D77", "LastName, Sex, Status, PMCC, License, CardCode, BankAccount, Visiting, isForOpdCheckup, isResident, "
                         "isCourtesy, GrossRental, RoomId, RentalVAT, schedday1, schedday7, Convert(varchar(10), Birthday, 101)"),
              txt("SANTOS|F|A|PM-9| lic-5 | k1 |0012||N|True|False|1500.5|204|12|9-12|closed|03/07/1970"));
    EXPECT_TRUE(remarks().endsWith(txt("Click Save; Sign Doctor Code : D77;"))) << remarks().toStdString();
    // The by-code read shows the names of the specialization and category.
    const db::Recordset shown = db.server().run(txt("build_file..sp_Bui_Search_Doctor 'D77','','','1'"), {}).front();
    ASSERT_EQ(shown.rows().size(), 1u);
    EXPECT_EQ(shown.field(txt("Specialization")).text(), txt("CARDIOLOGY"));
    EXPECT_EQ(shown.field(txt("Category")).text(), txt("CONSULTANT"));
    EXPECT_TRUE(shown.field(txt("Specialization2")).isNull());
}

TEST_F(DoctorSaveTest, TheSameNameWarnsAndCancelStops)
{
    db.server().execute(txt("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) "
                            "Values ('D1', 'Santos', 'Maria ', 'REYES')"));
    desktop.boxes.answer(ui::Answer::Cancel);
    const auto stopped = save(DoctorSaveMode::Add, sampleDoctor());
    EXPECT_FALSE(stopped.saved);
    EXPECT_EQ(stopped.focus, txt("txtLastName"));
    EXPECT_EQ(row("D77", "DoctorID"), txt("<none>"));

    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::OK);
    EXPECT_TRUE(save(DoctorSaveMode::Add, sampleDoctor()).saved);
    EXPECT_EQ(desktop.boxes.texts(),
              (QStringList{txt("Warning : There is already another doctor with exactly the same name. Click Ok to Continue."),
                           txt("Doctor Information was registered in the build file.")}));
    EXPECT_EQ(row("D77", "DoctorID"), txt("D77"));
}

TEST_F(DoctorSaveTest, UpdateStoresTheSwappedPositionsInTheirOwnColumns)
{
    DoctorEntry e = sampleDoctor();
    e.doctorID = txt("1001");
    e.birthday = txt("  /  /    ");
    e.courtesy = true;
    e.resident = false;
    e.cardCode = txt(" k2 ");
    ASSERT_TRUE(save(DoctorSaveMode::Edit, e).saved);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{txt("Doctor information was updated in the build file.")});
    EXPECT_EQ(row("1001", "PMCC, License, CardCode, Birthday, isResident, isCourtesy, GrossRental"),
              txt(" pm-9 |LIC-5|k2|<null>|False|True|1500.5"));
    EXPECT_TRUE(remarks().endsWith(txt("Click Save; Sign Doctor Code : 1001;")));
}

TEST_F(DoctorSaveTest, AFailedFlagUpdateTakesTheRecordBackWithIt)
{
    // The two look-ups, then the insert (3), then the flag update (4) fails.
    conn->failAt = 4;
    const auto result = save(DoctorSaveMode::Add, sampleDoctor());
    EXPECT_FALSE(result.saved);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(
        txt("An error has occured while appending the Doctor's record. Please click on SAVE again.")));
    EXPECT_EQ(row("D77", "DoctorID"), txt("<none>"));
    EXPECT_FALSE(remarks().contains(txt("D77")));

    // An update refused by the server (no such doctor) is told, not reported as saved.
    conn->failAt = 0;
    desktop.boxes.shown.clear();
    DoctorEntry ghost = sampleDoctor();
    ghost.doctorID = txt("NOBODY");
    EXPECT_FALSE(save(DoctorSaveMode::Edit, ghost).saved);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(txt("An error has occured while updating the Doctor's record.")));
}

TEST_F(DoctorSaveTest, RentalTermsAndTheDoctorListOnTheServer)
{
    DoctorEntry e;
    e.doctorID = txt("1002 ");
    e.grossRental = txt("1,500.50");
    e.lightBill = txt("200");
    e.roomID = txt(" R-7 ");
    e.taxPercent = txt("5");
    e.rate = txt("11.25");
    db.server().execute(std::get<QString>(doctors::rentalStatement(e)));
    EXPECT_EQ(row("1002", "GrossRental, LightBill, TelBill, RoomId, RentalWTax, ElectricRate, RentalVAT"),
              txt("1500.5|200|0|R-7|5|11.25|0"));
    e.doctorID.clear();
    EXPECT_THROW(db.server().execute(std::get<QString>(doctors::rentalStatement(e))), db::Error);
    e.cable = txt("a lot");
    ASSERT_TRUE(std::holds_alternative<doctors::DoctorRefusal>(doctors::rentalStatement(e)));
    EXPECT_EQ(std::get<doctors::DoctorRefusal>(doctors::rentalStatement(e)).box, txt("txtCable"));

    // Terms out of bounds: the tab names the box, and the server refuses them from any caller.
    const struct {
        QString DoctorEntry::*term;
        const char *typed, *box;
    } bounds[] = {
        {&DoctorEntry::grossRental, "-500", "txtGrossRental"}, {&DoctorEntry::taxPercent, "150", "txtTaxPercent"},
        {&DoctorEntry::rentalVat, "-12", "txtRentalVat"},      {&DoctorEntry::rate, "-9.5", "txtRate"},
        {&DoctorEntry::waterBill, "-1", "txtWaterBill"},
        // The rentals charge the amounts as they stand: centavos only.
        {&DoctorEntry::grossRental, "15000.555", "txtGrossRental"}, {&DoctorEntry::rate, "9.505", "txtRate"},
        {&DoctorEntry::cable, "0.001", "txtCable"},
    };
    for (const auto& b : bounds) {
        DoctorEntry t;
        t.doctorID = txt("1002");
        t.*b.term = txt(b.typed);
        const auto refused = doctors::rentalStatement(t);
        ASSERT_TRUE(std::holds_alternative<doctors::DoctorRefusal>(refused)) << b.typed;
        EXPECT_EQ(std::get<doctors::DoctorRefusal>(refused).box, txt(b.box));
    }
    for (const char* sent : {"Billing..VELK_Update_Doctor '1002','-500','0','0','0','0','R-7','5','9.5','12'",
                             "Billing..VELK_Update_Doctor '1002','1500','0','0','0','0','R-7','150','9.5','12'",
                             "Billing..VELK_Update_Doctor '1002','1500','0','0','0','0','R-7','5','9.5','-12'",
                             "Billing..VELK_Update_Doctor '1002','1500','0','0','0','0','R-7','5','9.5','100.01'",
                             "Billing..VELK_Update_Doctor '1002','15000.555','0','0','0','0','R-7','5','9.5','12'",
                             "Billing..VELK_Update_Doctor '1002','1500','0','0','0','0.125','R-7','5','9.5','12'",
                             "Billing..VELK_Update_Doctor '1002','1500','0','0','0','0','R-7','5','9.505','12'"})
        EXPECT_THROW(db.server().execute(txt(sent)), db::Error) << sent;
    EXPECT_EQ(row("1002", "GrossRental, RentalWTax, RentalVAT"), txt("1500.5|5|0"));
    db.server().execute(txt("Billing..VELK_Update_Doctor '1002','0','0','0','0','0','R-7','100','0','0'"));
    EXPECT_EQ(row("1002", "GrossRental, RentalWTax"), txt("0|100"));
    // A percentage may keep more decimals than an amount.
    db.server().execute(txt("Billing..VELK_Update_Doctor '1002','15000.55','0','0','0','0','R-7','0.125','9.5','12'"));
    EXPECT_EQ(row("1002", "GrossRental, RentalWTax"), txt("15000.55|0.125"));
    // The registration of a whole record keeps the same bounds.
    DoctorEntry n = sampleDoctor();
    n.grossRental = txt("1500");
    auto values = std::get<doctors::DoctorValues>(doctors::doctorValues(n, DoctorSaveMode::Add));
    values.values[39] = txt("-1500");
    EXPECT_THROW(db.server().execute(doctors::doctorWriteStatement(DoctorSaveMode::Add, values)), db::Error);
    values.values[39] = txt("15000.555");
    EXPECT_THROW(db.server().execute(doctors::doctorWriteStatement(DoctorSaveMode::Add, values)), db::Error);
    EXPECT_EQ(row("D77", "DoctorID"), txt("<none>"));

    const db::Recordset list = db.server().run(txt("build_file..sp_bui_search_Doctor '','','','3'"), {}).front();
    ASSERT_EQ(list.rows().size(), 40u);
    ASSERT_EQ(list.fieldCount(), 4);
    for (size_t i = 1; i < list.rows().size(); ++i)
        EXPECT_LE(list.rows()[i - 1][0].text(), list.rows()[i][0].text());
}

// The zip-code search the doctor file's check runs: type '1' by the beginnings of town and
// province (all for empty texts), any other type the one code.
TEST_F(DoctorSaveTest, ZipCodeSearchOnTheServer)
{
    db.server().execute(txt("Insert Into Build_File..tbcoAddress Values ('9990', 'ZULU TOWN', 'ZETA PROVINCE')"));
    db.server().execute(txt("Insert Into Build_File..tbcoAddress Values ('9991', 'ZULU CITY', 'OMEGA')"));
    auto codes = [&](const char* statement) {
        QStringList found;
        const db::Recordset rs = db.server().run(QLatin1String(statement), {}).front();
        for (const auto& r : rs.rows())
            found << r[0].text();
        return found.join(u' ');
    };
    EXPECT_EQ(codes("build_file..sp_Bui_Search_Zipcode ' zulu', '', '1'"), txt("9991 9990"));
    EXPECT_EQ(codes("build_file..sp_Bui_Search_Zipcode 'ZULU', 'zeta', '1'"), txt("9990"));
    EXPECT_EQ(codes("build_file..sp_Bui_Search_Zipcode '9991', '', '2'"), txt("9991"));
    EXPECT_EQ(codes("build_file..sp_Bui_Search_Zipcode 'ZULU', '', '2'"), txt(""));
    EXPECT_EQ(db.server().run(txt("build_file..sp_Bui_Search_Zipcode '', '', '1'"), {}).front().rows().size(),
              size_t(db.count(txt("Build_File..tbcoAddress"), txt("1 = 1"))));
}

TEST_F(DoctorSaveTest, NewDoctorCodeIsTheHighestNumberPlusOneBeyondSixteenBits)
{
    EXPECT_EQ(doctors::Get_DoctorID(*conn), std::optional<qint32>(1041));
    db.server().execute(txt("Insert Into Build_File..tbCoDoctor (DoctorID, LastName) Values ('40000', 'BIG')"));
    EXPECT_EQ(doctors::Get_DoctorID(*conn), std::optional<qint32>(40001));
    db.server().execute(txt("Insert Into Build_File..tbCoDoctor (DoctorID, LastName) Values ('DX', 'LETTERS')"));
    EXPECT_EQ(doctors::Get_DoctorID(*conn), std::nullopt);
}

} // namespace
