/*
 * Holds what differs between two code lists and builds their SQL as text; nothing is run here. A
 * caller takes a CodeListKind from collectorsKind or sectionHeadsKind and hands it to the
 * statement builders. save does not check its record, so codeListRecordFault has to be asked
 * first.
 */
#include "reports/accounts/code_list_statements.h"
#include "platform/db/quote.h"

namespace accounts {

const CodeListKind& collectorsKind()
{
    // The members are filled by position. The save procedure's name ends in a blank because save
    // appends the first argument straight to it.
    static const CodeListKind k{
        QStringLiteral("frmCollectors"),
        QStringLiteral("List of Collectors"),
        QStringLiteral("List of Collectors"),
        QStringLiteral(" Short Name"),
        QStringLiteral("Short Name"),
        QStringLiteral("Billing..sp_Velk_LoadCollectors"),
        QStringLiteral("Billing..sp_VELK_UpdateCollectors "),
    };
    return k;
}

const CodeListKind& sectionHeadsKind()
{
    static const CodeListKind k{
        QStringLiteral("frmSectionHeads"),
        QStringLiteral("Section Heads"),
        QStringLiteral("List of Section Heads"),
        QStringLiteral(" Title"),
        QStringLiteral("Title"),
        QStringLiteral("Billing..sp_Velk_LoadSectionHeads"),
        QStringLiteral("Billing..sp_VELK_UpdateSectionHeads "),
    };
    return k;
}

QString CodeListStatements::load(const CodeListKind& kind) { return kind.loadProcedure; }

QString CodeListStatements::save(const CodeListKind& kind, const CodeListRecord& r)
{
    return kind.saveProcedure + db::quoted(r.code) + QStringLiteral(", ") + db::quoted(r.name) + QStringLiteral(", ")
           + db::quoted(r.third) + QStringLiteral(", ") + (r.active ? QStringLiteral("'Y'") : QStringLiteral("'N'"));
}

QString CodeListStatements::codeCheck(const CodeListKind& kind, const QString& code)
{
    // Compares addresses, not contents: kind has to be the very object collectorsKind() returns,
    // since a copy of it would be looked up among the section heads.
    if (&kind == &collectorsKind())
        return QStringLiteral("Select * from Billing..tbCashCollector where CollectorID = ") + db::quoted(code);
    return QStringLiteral("Select * from Build_File..tbCoSectionHead where code = ") + db::quoted(code);
}

// Trims only for the test, so a code of blanks counts as missing while the record stays unchanged.
// The code's fault is reported before the name's.
QString codeListRecordFault(const CodeListRecord& r)
{
    // A record without a code cannot be found again, and one without a name signs nothing.
    if (r.code.trimmed().isEmpty())
        return QStringLiteral("Please enter the code.");
    if (r.name.trimmed().isEmpty())
        return QStringLiteral("Please enter the name.");
    return {};
}

} // namespace accounts
