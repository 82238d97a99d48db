#pragma once
#include <QString>

namespace platform::toolkit {

// Said before a failure told after a save of the same action was committed: the save is done,
// and what failed is what came after it.
inline const QString kSavedThenText = QStringLiteral("اطلاعات ذخيره شد، ولي كاري كه پس از ذخيره بود انجام نشد:");

// The running action's save was committed: a failure told after it in the same action (entered
// through dispatch) says so first.
void saveCommitted();

} // namespace platform::toolkit
