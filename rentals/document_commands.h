#pragma once

namespace rentals {

// The openers of the referral-discount and share-document dialogs: the toolbar's
// "DocDiscRef", and one command per dialog of the second report menu.
void registerDocumentCommands();

} // namespace rentals
