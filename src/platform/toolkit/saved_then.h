#pragma once
#include <QString>

namespace platform::toolkit {

// Said before a failure told after a save of the same action was committed: the save is done,
// and what failed is what came after it.
inline const QString kSavedThenText = QStringLiteral("اطلاعات ذخيره شد، ولي كاري كه پس از ذخيره بود انجام نشد:");

} // namespace platform::toolkit
