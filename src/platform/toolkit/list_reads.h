#pragma once
#include "platform/toolkit/steps.h"

#include <functional>

class QLineEdit;
class QWidget;

namespace platform::toolkit {

class Form;

// What a window reads for the clerk: the lists it fills from the store (at its load, its
// activation, or when a key is typed), the number it proposes, the boxes a look-up fills. A read
// whose store failed is told once, with the store's message, and is a read still owed: it runs
// again before the window's next action (Enter, a function key, a click, the window becoming the
// active one; not the clerk moving to a box) until it reads. A window opened while the server was
// away works once the server answers again, never takes a code for unknown because its list could
// not be read, and never takes what an owed read should have filled for the clerk's input missing.

// `read` fills `box` now; `readAgain` fills it later, on record sets of its own (the window's
// may stand on another row by then). Each throws platform::Failure when the store could not be
// read. True when `read` ran.
bool readListOrTell(QWidget* box, const Step& read, Step readAgain);

// A read that fills `box` with what the clerk acts on next (a grid's rows): as readListOrTell,
// and read again at a save it is shown and the save waits for the clerk's next one.
bool readShownOrTell(QWidget* box, const Step& read);

// The number `next` gives, proposed in `box`. One that could not be read is proposed at the
// clerk's next action, unless the clerk typed one meanwhile. True when it was proposed now.
bool proposeOrTell(QLineEdit* box, std::function<QString()> next);

// The look-up the clerk set going in the key box `key` (its Enter): `run` reads the store and
// tells its own failures, as a look-up always has. When a read of the store failed in it, it is
// owed: run again (through `again`, else `run`) at the clerk's next action, keeping what the
// clerk typed since it was asked for (through every retry that failed) and the box the clerk
// is in. A look-up of the same thing set going again
// (in any key box of its group) replaces the one owed.
void lookUp(QWidget* key, const Step& run, const Step& again = {});
// The key handler of a look-up's box (onKeyPress): its Enter runs as a look-up. The key boxes
// that look up the same thing (a motorcycle by its document, engine or plate) name one `group`
// (the first of them); none: the key box alone.
void onLookUpKeyPress(QWidget* key, std::function<void(int& KeyAscii)> handler, QWidget* group = nullptr);

// The reads of `form` still owed, run again; each at most once in an action. `entered` is the
// box the action's Enter was pressed in: a look-up owed there is the one that Enter runs.
// True when one of them read and showed what the clerk has not seen yet (a look-up's find, a
// proposed number, a grid's rows): a save of the same action then stops, so the clerk sees it
// first and the next save writes it.
bool readListsAgain(Form* form, const QWidget* entered = nullptr);

// Whether the read of `box` failed and waits to be read again: what the box lacks is the
// store's failure, told already, never the clerk's input missing.
bool readPending(const QWidget* box);

// Whether a read of the window of `box` is still owed (told already as the store's failure):
// a save stops without a word rather than write what that read should have filled.
bool readsOwed(const QWidget* box);

// The save's notice that input is missing (`notice`, one OK box), unless a read of the window
// of `box` is still owed: what is missing then is the store's answer, told already in this
// action. True when the notice was shown.
bool tellIncomplete(const QWidget* box, const QString& notice);

} // namespace platform::toolkit
