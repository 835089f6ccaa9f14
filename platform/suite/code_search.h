#pragma once
#include "platform/db/connection.h"
#include "platform/db/value.h"
#include <QString>

class QLineEdit;

namespace suite {

// Records the code search fills; `ResultCode` is always the chosen entry's code.
struct clsAddressRecord {
    QString ResultCode; // the zip code
    QString Town, Province;
};

struct clsDoctorRecord {
    QString ResultCode;
    QString LastName, FirstName;
};

struct clsReligionRecord {
    QString ResultCode;
    QString Religion;
};

struct clsNationalityRecord {
    QString ResultCode;
    QString Nationality;
};

// An item with its eight prices, one per rate class A to H. A price not set is Null, so that
// reading it as a number fails ("Invalid use of Null") rather than pricing the item at 0.
struct clsRatedRecord {
    QString ResultCode;
    db::Value RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH;
    // The price of rate class "A" to "H"; Empty for any other class.
    db::Value rate(const QString& rateClass) const;
};

struct clsAudioExamRecord : clsRatedRecord { QString AudioExam; };
struct clsCTExamRecord : clsRatedRecord { QString CTExam; };
struct clsHSExamRecord : clsRatedRecord { QString HSExam; };
struct clsLABExamRecord : clsRatedRecord { QString LABEXAM; };
struct clsNuclearExamRecord : clsRatedRecord { QString NuclearExam; };
struct clsOtherRevenueRecord : clsRatedRecord { QString OtherRevenue; };
struct clsPTExamRecord : clsRatedRecord { QString PTExam; };
struct clsRTSExamRecord : clsRatedRecord { QString RTSExam; };
struct clsUltraSoundRecord : clsRatedRecord { QString ultraExam; };
struct clsXRayExamRecord : clsRatedRecord { QString XRayExam; };

// The code-search component: zip codes, doctors, religions, nationalities, the examinations
// of the diagnostic departments and the other items of a revenue code, found by code or
// picked from a list.
class clsCodeSearch {
public:
    // The list kinds of SearchListing.
    enum Kind : long {
        Address = 0, Doctor = 1, Religion = 2, Nationality = 7, AudioExam = 12, CTExam = 14, HSExam = 17, LABExam = 18,
        NuclearExam = 20, OtherRevenue = 21, PTExam = 23, RTSExam = 25, UltraSound = 27, XRayExam = 29
    };

    virtual ~clsCodeSearch() = default;

    // Set-up.
    const QString& MTS_Server() const { return m_mtsServer; }
    void setMTS_Server(const QString& server) { m_mtsServer = server; }
    // True: a text that is not exactly one code opens the pick list. False: codes only.
    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool on) { m_searchMode = on; }
    // Empties every record.
    void Initialize_Classes();
    db::Connection* Connection() const { return m_connection; }
    void setConnection(db::Connection* connection) { m_connection = connection; }
    const QString& CompanyName() const { return m_companyName; }
    void setCompanyName(const QString& name) { m_companyName = name; }

    // The revenue code whose other items kind 21 lists.
    void setOtherSectionID(const QString& revenueId) { m_otherSection = revenueId; }
    const QString& OtherSectionID() const { return m_otherSection; }

    // Finds the entry of list `kind` that `text` names (empty: the whole list). True when an
    // entry was found or chosen; the kind's record then holds it. False leaves the record as
    // it was. An unknown kind, or no connection, raises db::Error.
    virtual bool SearchListing(const QString& text, long kind);
    // The same with the code box itself, as the doctor-code boxes hand it over: its text is
    // the search text; the box is not changed. No box: false.
    bool SearchListing(const QLineEdit* box, long kind);

    clsAddressRecord AddressRecord;
    clsDoctorRecord DoctorRecord;
    clsReligionRecord ReligionRecord;
    clsNationalityRecord NationalityRecord;
    clsAudioExamRecord AudioExamRecord;
    clsCTExamRecord CTExamRecord;
    clsHSExamRecord HSExamRecord;
    clsLABExamRecord LABExamRecord;
    clsNuclearExamRecord NuclearExamRecord;
    clsOtherRevenueRecord OtherRevenueRecord;
    clsPTExamRecord PTExamRecord;
    clsRTSExamRecord RTSExamRecord;
    clsUltraSoundRecord UltraSoundRecord;
    clsXRayExamRecord XRayExamRecord;

    // The revenue code whose examinations list `kind` holds ("XR" for 29); empty for others.
    static QString examRevenueCode(long kind);

private:
    QString m_mtsServer;
    bool m_searchMode = false;
    db::Connection* m_connection = nullptr;
    QString m_companyName;
    QString m_otherSection;
};

} // namespace suite
