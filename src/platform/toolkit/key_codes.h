/*
 * Names the key numbers that the key router derives from Qt events and hands to window handlers.
 * The enum is unscoped, so its values mix freely with the int codes.
 */
#pragma once

namespace platform::toolkit {

// VB's key code constants, as KeyDown's KeyCode and KeyPress's KeyAscii carry them.
enum KeyCodeConstant : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    // The router adds the digit to this base: keypad 7 gives 96 + 7 = 103.
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF9 = 120,
    vbKeyF10 = 121,
};

} // namespace platform::toolkit
