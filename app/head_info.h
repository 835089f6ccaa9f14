#pragma once
#include <QString>

namespace db {
class Connection;
}

// The credit and collection head, the signatory that certifications, statements of account,
// transmittals and some reports print. Every reader loads it again before it prints, so a
// change made meanwhile shows at once.
namespace ModVELK {

inline QString CollectionHead;
inline QString HeadTitle;
inline QString HeadName; // read at site ZEKPO only

// Runs "Billing..sp_VELK_GetHeadInfo" and keeps the first row's CollectionHead and Title, and at
// site ZEKPO its HeadName (all empty when there is no row). A server error reaches the caller.
void LoadHeadInfo(db::Connection& connection);

} // namespace ModVELK
