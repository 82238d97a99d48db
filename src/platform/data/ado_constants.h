#pragma once

namespace platform::data {

// ADO settings the windows make before opening; accepted and kept, the set always behaves as a
// client-side, optimistic, updatable set.
inline constexpr int adUseServer = 2, adUseClient = 3;
inline constexpr int adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3;
inline constexpr int adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
                     adLockBatchOptimistic = 4;
inline constexpr int adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3;
inline constexpr int adEditNone = 0, adEditInProgress = 1, adEditAdd = 2;

} // namespace platform::data
