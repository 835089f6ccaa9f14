/*
 * Describes the disbursement window's modes as data: for each report type, the menu command,
 * whether the window is modal, and the settings to make on its controls. The small helpers build
 * single settings, bankCopy builds the list that two modes share, and disbursementMode searches
 * the table by number. No control is touched here.
 */
#include "doctors/disbursement_modes.h"

namespace doctors {

namespace {

// These helpers leave the fields they do not use empty. Control names are plain text that the
// compiler cannot check, so renaming a control means changing it here too.
ModeSetting show(const char* c) { return {ModeSetting::Show, QLatin1String(c), {}}; }
ModeSetting hide(const char* c) { return {ModeSetting::Hide, QLatin1String(c), {}}; }
ModeSetting disable(const char* c) { return {ModeSetting::Disable, QLatin1String(c), {}}; }
ModeSetting select(const char* c) { return {ModeSetting::Select, QLatin1String(c), {}}; }
ModeSetting caption(const char* c, const char* text) { return {ModeSetting::Caption, QLatin1String(c), QLatin1String(text)}; }
ModeSetting hideTabs() { return {ModeSetting::HideCardAndCheckTabs, {}, {}}; }

// The bank-copy modes only export: nothing can be generated or posted from them.
std::vector<ModeSetting> bankCopy(const char* viewCaption)
{
    // The export and supporting-copy modes differ only in the caption, which goes on the view
    // buttons of both the card and the check list.
    return {disable("Frame3"),   disable("cmdGenerate"), disable("cmdCardPost"),
            disable("cmdPostCheck"), disable("cmdGenerateCheck"), caption("cmdViewCard", viewCaption),
            caption("cmdCheckView", viewCaption), hide("Frame5"), hide("cmdPost")};
}

} // namespace

// The table is built on the first call and then lives, unchanged, until the program ends, so
// references and pointers into it stay valid.
const std::vector<DisbursementMode>& disbursementModes()
{
    static const std::vector<DisbursementMode> modes = {
        {1, QStringLiteral("mnuDetails"), false, {disable("optGroupWTax"), show("fraGroupType")}},
        {2, QStringLiteral("mnuSummary"), false, {show("fraCheck"), show("fraCard"), show("fraGroupType")}},
        {3, QStringLiteral("mnuATM"), false, bankCopy("Export File")},
        {4, QStringLiteral("mnuSupport"), false, bankCopy("Generate Supporting Copy")},
        {5,
         QStringLiteral("mnuPosted"),
         true,
         {hideTabs(), hide("optGroupDate"), hide("cmdPost"), hide("Label2"), hide("dtpReportDate_1"), show("fraReportType")}},
        {6,
         QStringLiteral("mnuAcct"),
         false,
         {hide("cmdPost"), show("fraReportType"), hideTabs(), show("fraTransType"), select("optInPatient"),
          show("fraGroupType"), disable("optGroupDate"), show("Frame10")}},
        {7,
         QStringLiteral("mnuUnpost"),
         false,
         {hide("fraGroupType"), hide("cmdPost"), hideTabs(), show("chkCheck"), caption("cmdView", "Unpost Transaction")}},
        {8,
         QStringLiteral("mnuLocalPosting"),
         false,
         {show("cmdPost"), disable("optAll"), disable("optBank"), select("optLocal"), disable("optReportOption_2"),
          select("optReportOption_3"), hideTabs(), show("fraTransType"), select("optInPatient"), disable("optGroupDate")}},
    };
    return modes;
}

// Type 3 gives the mnuATM entry, while 0 or 9 gives null, which the caller must test for. The
// pointer leads into the shared table and must not be deleted.
const DisbursementMode* disbursementMode(int reportType)
{
    for (const DisbursementMode& m : disbursementModes())
        if (m.reportType == reportType)
            return &m;
    return nullptr;
}

} // namespace doctors
