#pragma once
// The TWAIN link an I/O component keeps, and shutting it down: the proxy window destroyed and the
// source manager's library given back, each step written to the debug log. Nothing in the program
// loads a source manager (scanners on this platform are not reached through TWAIN), so a link is
// filled only by code that loads one.
#include <cstdint>

#include "platform/rtl/Libraries.h"
#include "platform/rtl/Types.h"
#include "platform/ui/WinTypes.h"

using TW_UINT16 = std::uint16_t;
using TW_UINT32 = std::uint32_t;
using TW_STR32 = char[34];

#pragma pack(push, 2)
struct TW_VERSION {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  TW_STR32 Info;
};
struct TW_IDENTITY {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer;
  TW_STR32 ProductFamily;
  TW_STR32 ProductName;
};
#pragma pack(pop)

constexpr TW_UINT16 TWLG_USA = 13;
constexpr TW_UINT16 TWCY_USA = 1;
constexpr TW_UINT32 DG_CONTROL = 1;
constexpr TW_UINT32 DG_IMAGE = 2;

// The source manager's single entry point.
using DSMENTRYPROC = TW_UINT16 (*)(TW_IDENTITY* Origin, TW_IDENTITY* Dest, TW_UINT32 DG, TW_UINT16 DAT,
                                   TW_UINT16 MSG, void* Data);

// The source manager's library, its entry point and the proxy window; all 0 while nothing is loaded.
struct TIETWainLink {
  HMODULE LibraryHandle = nullptr;
  DSMENTRYPROC EntryPoint = nullptr;
  HWND ProxyWindow = nullptr;
};

// One operation's view of TWAIN, made fresh each time.
struct TIETWainContext {
  // 1 source manager not loaded, 2 loaded.
  Integer State = 1;
  HMODULE LibraryHandle = nullptr;
  DSMENTRYPROC EntryPoint = nullptr;
  TW_IDENTITY AppId{};
  HWND ActiveWindow = nullptr;
  HWND Window = nullptr;
  TIETWainLink* Link = nullptr;
};

// The fixed application identity, the active window, state 1; no link and no window yet.
void IETW_InitContext(TIETWainContext& Context);
// Without Destroy the window is kept for later use.
void DestroyProxyWindow(TIETWainContext& Context, bool Destroy);
// True when the context is left with the source manager not loaded.
bool IETW_UnloadSourceManager(TIETWainContext& Context, bool Unload);
// Destroys the proxy window and unloads the source manager when the link holds them.
void IETW_Shutdown(TIETWainLink& Link, HWND Window);
