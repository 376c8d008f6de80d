/*
 * Declares a rectangle object that publishes its edges as separate properties, and free functions
 * that work on plain TRect values. The edge accessors go through GetSide or SetSide with a fixed
 * index. InitGeometryUnit registers the class and DoneGeometryUnit takes it back.
 */
#pragma once
// A streamable rectangle with change notification, and rectangle arithmetic.
#include "platform/forms/Graphics.h"

class TuiRect : public TPersistent {
  DECLARE_METACLASS(TuiRect, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  using TFactoryArg = TPersistent;
  explicit TuiRect(TPersistent* AOwner = nullptr) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override { return FOwner; }

  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& AValue);
  bool SameAs(const TRect& ARect) const;
  // Sides are numbered 0 left, 1 top, 2 right, 3 bottom.
  Integer GetSide(Integer AIndex) const;
  void SetSide(Integer AIndex, Integer AValue);
  Integer Left() const { return GetSide(0); }
  Integer Top() const { return GetSide(1); }
  Integer Right() const { return GetSide(2); }
  Integer Bottom() const { return GetSide(3); }
  void SetLeft(Integer AValue) { SetSide(0, AValue); }
  void SetTop(Integer AValue) { SetSide(1, AValue); }
  void SetRight(Integer AValue) { SetSide(2, AValue); }
  void SetBottom(Integer AValue) { SetSide(3, AValue); }

  TNotifyEvent OnChange;

 protected:
  virtual void NotifyChange();

 private:
  // Borrowed: GetOwner hands it out and the class does not free it.
  TPersistent* FOwner;
  TRect FRect{};
};

// The natural numbers of the splitter's and hot-zone styles' properties (1 .. 2147483647 for the
// designer; writers store any value).
using TuiNaturalNumber = Integer;

// The right edge lies just outside: 10 to 30 is 20 wide. Crossed edges give a negative width.
inline Integer uiRectGetWidth(const TRect& R) { return R.right - R.left; }
inline Integer uiRectGetHeight(const TRect& R) { return R.bottom - R.top; }
bool uiRectSame(const TRect& R1, const TRect& R2);
// Positive amounts push the edges outwards and negative ones pull them in: 10, 10, 20, 20 grown by
// 2 and 3 becomes 8, 7, 22, 23.
TRect uiRectGrow(const TRect& R, Integer DX, Integer DY);
TRect uiRectGrow(const TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom);
TRect uiRectMove(const TRect& R, Integer DX, Integer DY);
TRect uiRectWithHorzBounds(const TRect& R, Integer ALeft, Integer AWidth);
TRect uiRectCentred(const TRect& R, Integer AWidth, Integer AHeight);

void InitGeometryUnit();
void DoneGeometryUnit();
