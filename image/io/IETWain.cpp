/*
 * Builds a short-lived TWAIN context around a link and uses it to take the link down. The link
 * holds the lasting handles, while the context carries copies and a state number, so unloading has
 * to clear both. IETW_Shutdown runs the whole sequence: a fresh context, the window, then the
 * library.
 */
#include "image/io/IETWain.h"

#include <cstring>

#include "image/model/core/IEDebugLog.h"
#include "platform/ui/WinUser.h"

namespace {
// Leaves a single space followed by zeros. Text is a reference to the array, so sizeof gives all
// 34 bytes and not a pointer's size.
void BlankText(TW_STR32& Text) {
  std::memset(Text, 0, sizeof(TW_STR32));
  Text[0] = ' ';
}
}  // namespace

void IETW_InitContext(TIETWainContext& Context) {
  // This also clears Link and Window, so a caller sets them after this call, as IETW_Shutdown
  // does.
  Context = TIETWainContext{};
  TW_IDENTITY& id = Context.AppId;
  id.Id = 0;
  id.Version.MajorNum = 1;
  id.Version.MinorNum = 0;
  id.Version.Language = TWLG_USA;
  id.Version.Country = TWCY_USA;
  BlankText(id.Version.Info);
  id.ProtocolMajor = 1;
  id.ProtocolMinor = 9;
  id.SupportedGroups = DG_CONTROL | DG_IMAGE;
  BlankText(id.Manufacturer);
  BlankText(id.ProductFamily);
  BlankText(id.ProductName);
  Context.ActiveWindow = GetActiveWindow();
  Context.State = 1;
}

void DestroyProxyWindow(TIETWainContext& Context, bool Destroy) {
  WriteDebugLog("DestroyProxyWindow");
  if (!Destroy) {
    WriteDebugLog("  DestroyProxyWindow : not destroyed, for future uses");
    return;
  }
  if (Context.Link != nullptr) {
    // A reference into the link: setting it to null below clears the link's own field, so a second
    // call finds no window.
    HWND& proxy = Context.Link->ProxyWindow;
    // The window may have gone with its owner already.
    if (proxy != nullptr && IsWindow(proxy)) DestroyWindow(proxy);
    proxy = nullptr;
  }
  WriteDebugLog("  DestroyProxyWindow : destroyed");
}

bool IETW_UnloadSourceManager(TIETWainContext& Context, bool Unload) {
  WriteDebugLog("IETW_UnloadSourceManager");
  TIETWainLink* link = Context.Link;
  if (Unload && link != nullptr && link->LibraryHandle != nullptr) {
    FreeLibrary(link->LibraryHandle);
    link->LibraryHandle = nullptr;
    link->EntryPoint = nullptr;
    // The context's copies pointed into the library too.
    Context.LibraryHandle = nullptr;
    Context.EntryPoint = nullptr;
    Context.State = 1;
    WriteDebugLog("  IETW_UnloadSourceManager : Unload OK");
  } else if (Context.State == 2) {
    // The link is not touched here; only this context goes back to state 1, which makes the result
    // True.
    Context.LibraryHandle = nullptr;
    Context.EntryPoint = nullptr;
    Context.State = 1;
    WriteDebugLog("  IETW_UnloadSourceManager not Unloaded, for future uses");
  }
  return Context.State == 1;
}

void IETW_Shutdown(TIETWainLink& Link, HWND Window) {
  // Nothing open, nothing to ask the windows: a component freed on a worker thread comes here too.
  if (Link.ProxyWindow == nullptr && Link.LibraryHandle == nullptr) return;
  TIETWainContext context;
  IETW_InitContext(context);
  context.Window = Window;
  context.Link = &Link;
  if (Link.ProxyWindow != nullptr) DestroyProxyWindow(context, true);
  if (Link.LibraryHandle != nullptr) IETW_UnloadSourceManager(context, true);
}
