#pragma once
#include "platform/toolkit/steps.h"

class QWidget;

namespace platform::toolkit {

class Form;

// The lists a window fills from the store (at its load, its activation, or when a key is typed),
// and the values it reads into its boxes (a proposed number). A list whose read failed is told at once, with the store's message, once in its action, and
// read again before the window's next action (Enter, a click, the clerk moving to a box, the
// window becoming the active one) until it reads: a window opened while the server was away
// works once the server answers again, and never takes a code for unknown because its list
// could not be read.
//
// `read` fills `box` now; `readAgain` fills it later, on record sets of its own (the window's
// may stand on another row by then). Each throws platform::Failure when the store could not be
// read. True when `read` ran.
bool readListOrTell(QWidget* box, const Step& read, Step readAgain);

// The lists of `form` not read yet, read again; each at most once in an action.
void readListsAgain(Form* form);

// Whether the read of `box` failed and waits to be read again: what the box lacks is the
// store's failure, told already, never the clerk's input missing.
bool readPending(const QWidget* box);

} // namespace platform::toolkit
