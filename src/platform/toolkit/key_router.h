#pragma once
#include "platform/toolkit/key_codes.h"

#include <QObject>
#include <functional>

class QAbstractButton;
class QWidget;

namespace platform::toolkit {

class Form;

// One key router serves every window: a key goes down to the window first when its
// KeyPreview is on (Form_KeyDown, VB key code), then its character code goes to the window's
// Form_KeyPress (KeyPreview) and to the focused control's key-press handler: 13 Enter,
// 27 Esc, 8 backspace, the character's code otherwise. A handler that sets KeyAscii to 0
// swallows the key; one that sets another code types that character instead.
// Enter on a focused button clicks it.
//
// Every handler is entered through dispatch().
void onKeyPress(QWidget* control, std::function<void(int& KeyAscii)> handler);
// Runs when the control gets the focus; not again when its window or its own list gives it
// back (a message box closed, the program came back from another program, a list closed).
void onGotFocus(QWidget* control, std::function<void()> handler);
// While a got-focus handler runs: whether a mouse click gave the focus (not a key or code).
bool focusByMouse();
// A click runs the window's owed reads first (list_reads.h); one that showed what it found
// stops there, and the next click runs `handler`.
void onClick(QAbstractButton* button, std::function<void()> handler);
// A click closes `form`, reading nothing owed first.
void onClose(QAbstractButton* button, Form* form);

// The window a widget belongs to (the nearest Form above it), or null.
Form* formOf(const QWidget* widget);

void installKeyRouter();
void raiseGotFocus(QWidget* control);

} // namespace platform::toolkit
