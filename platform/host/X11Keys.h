#pragma once
// What the X server's keymap puts on a pressed key, and its focus events. SDL reports the right Alt
// key alike whether the layout makes it Alt or AltGr; the key's own symbol tells them apart.
#include <optional>

union _XEvent;

// For a key press: whether the key shifts to the third level or the other group (ISO_Level3_Shift,
// Mode_switch: AltGr) rather than being a modifier of its own; nothing for other events.
std::optional<bool> X11KeyPressIsAltGr(const _XEvent& AEvent);

// Whether the event tells of the X input focus coming to or leaving a window (FocusIn, FocusOut).
// SDL follows such an event with key events of its own: the keys still held as a window of ours
// gets the focus, every key let go as it loses it; no key of the X server's comes between.
bool X11IsFocusEvent(const _XEvent& AEvent);
