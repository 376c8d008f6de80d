#include "platform/host/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

std::optional<bool> X11KeyPressIsAltGr(const _XEvent& AEvent) {
  if (AEvent.type != KeyPress) return std::nullopt;
  const XKeyEvent& key = AEvent.xkey;
  // The symbol of the key's first level in the group in force, as the layout defines the key.
  const KeySym sym = XkbKeycodeToKeysym(key.display, static_cast<KeyCode>(key.keycode),
                                        static_cast<int>(XkbGroupForCoreState(key.state)), 0);
  return sym == XK_ISO_Level3_Shift || sym == XK_ISO_Level3_Latch || sym == XK_ISO_Level3_Lock || sym == XK_Mode_switch;
}

bool X11IsFocusEvent(const _XEvent& AEvent) { return AEvent.type == FocusIn || AEvent.type == FocusOut; }
