#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace rentals {

// A doctor found by code, or through the look-up dialog, held with its code and display name.
class clsDoctor {
public:
    QString Status;
    // Kept for the windows that assign one; every query runs on the shared connection.
    db::Connection* ActiveConnection = nullptr;
    QString Description;
    QString code;

    // Loads the doctor of `doctorID` (trimmed for the query): true when it is held now.
    bool LoadDoctor(const QString& doctorID);
    // Lets the user find a doctor from `searchText` and loads the one chosen.
    bool SearchDoctor(const QString& searchText);

    static QString loadStatement(const QString& doctorID);

private:
    void reset();
};

// The same for a revenue code.
class clsRevenue {
public:
    QString Status;
    db::Connection* ActiveConnection = nullptr;
    QString Description;
    QString code;

    bool LoadRevenue(const QString& revenueID);
    bool SearchRevenue(const QString& searchText);

    static QString loadStatement(const QString& revenueID);

private:
    void reset();
};

} // namespace rentals
