/*
 * Ties the command names of the toolbar and the second report menu to the functions that open the
 * dialogs. The functions are handed over uncalled, so no dialog opens during registration; a
 * command's name has to match the string given here.
 */
#include "rentals/document_commands.h"
#include "app/commands.h"
#include "rentals/referral_discount.h"
#include "rentals/referral_revocation.h"
#include "rentals/share_document.h"
#include "rentals/share_reprint.h"

namespace rentals {

void registerDocumentCommands()
{
    using app::commands::add;
    add(QStringLiteral("DocDiscRef"), openReferralDiscount);
    // The second report menu's items, which live in another folder.
    add(QStringLiteral("mnuPostedCancel"), openReferralRevocation);
    add(QStringLiteral("mnuERShare"), openERShare);
    add(QStringLiteral("mnuERShareReprint"), openERShareReprinting);
    add(QStringLiteral("mnuOBShare"), openOBShare);
    add(QStringLiteral("mnuOBShareReprinting"), openOBShareReprinting);
}

} // namespace rentals
