#pragma once

namespace platform::toolkit {

// The style every window of the program is drawn in, installed once over the platform's own:
// a Persian caption written with its colon or period first (":شماره مجوز") shows that mark at
// the line's end, as the prints do, while the control keeps its text as written; access keys
// work without their underline, which would break the joining of Persian letters.
void installProgramStyle();

} // namespace platform::toolkit
