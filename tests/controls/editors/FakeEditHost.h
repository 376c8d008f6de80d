/*
 * Backs each query of the edit view host interface with a public field, so a test sets fields and
 * then runs a view calculation against them. No answer is derived from another field, so a test
 * must itself keep related ones consistent, such as Capture and CaptureButton. The pointers are
 * returned as stored and never freed here.
 */
#pragma once
// An editor as the view calculation sees it, with every answer settable.
#include "controls/editors/viewinfo/EditViewHost.h"

class TFakeEditHost : public IuiEditViewHost {
 public:
  TControl* Control = nullptr;
  HWND Window = nullptr;
  TuiCustomEditStyle* Style = nullptr;
  bool EditFocused = false;
  TRect Tracked{};
  bool Capture = false;
  Integer CaptureButton = -1;
  bool ParentColor = false, ParentBackground = false, OwnBackground = false, IsTransparent = false;
  bool InnerVisible = false, AsCopy = false, InnerInterface = false;
  bool HasInnerEdit = false;
  TRect InnerEdit{};
  bool SkipButtons = false;
  TSizeConstraints SizeConstraints;

  TControl* HostControl() override { return Control; }
  HWND HostWindow() override { return Window; }
  TuiCustomEditStyle* ActiveStyle() override { return Style; }
  bool IsValueEditFocused() override { return EditFocused; }
  void TrackedMouseArea(TRect& R) override { R = Tracked; }
  bool HoldsMouseCapture() override { return Capture; }
  Integer CaptureButtonIndex() override { return CaptureButton; }
  bool UsesParentColorByDefault() override { return ParentColor; }
  bool UsesParentBackground() override { return ParentBackground; }
  bool HasOwnBackground() override { return OwnBackground; }
  bool Transparent() override { return IsTransparent; }
  bool InnerControlVisible() override { return InnerVisible; }
  bool PaintsAsCopy() override { return AsCopy; }
  bool OffersInnerControl() override { return InnerInterface; }
  // R is written even when the answer is false, so InnerEdit reaches the caller whatever
  // HasInnerEdit says.
  bool InnerEditBounds(TRect& R) override {
    R = InnerEdit;
    return HasInnerEdit;
  }
  bool SkipButtonsPaint(HDC) override { return SkipButtons; }
  // Hands out the fake's own member, so a caller's writes through the pointer stay visible in
  // SizeConstraints.
  TSizeConstraints* Constraints() override { return &SizeConstraints; }
};
