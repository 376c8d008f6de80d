/*
 * Keeps a progress bar's settings in fields that the inline getters return directly. Position is
 * the exception: its getter asks the window when there is one. Both range setters go through
 * SetRange, which keeps the minimum, maximum and position consistent.
 */
#pragma once
// The progress bar over the window layer's progress class; range and position are kept while
// there is no window.
#include "platform/forms/Controls.h"

enum TProgressBarOrientation { pbHorizontal, pbVertical };
DECLARE_ENUM_NAMES(TProgressBarOrientation, "pbHorizontal", "pbVertical")

class TProgressBar : public TWinControl {
  DECLARE_METACLASS(TProgressBar, TWinControl)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TProgressBar(TComponent* AOwner);
  Integer GetMin() const { return FMin; }
  void SetMin(Integer Value) { SetRange(Value, FMax); }
  Integer GetMax() const { return FMax; }
  void SetMax(Integer Value) { SetRange(FMin, Value); }
  Integer GetPosition() const;
  void SetPosition(Integer Value);
  Integer GetStep() const { return FStep; }
  void SetStep(Integer Value);
  bool GetSmooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  TProgressBarOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);
  void StepIt();
  void StepBy(Integer Delta);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void SetRange(Integer AMin, Integer AMax);
  // FMin <= FPosition <= FMax holds after each setter. While a window exists its own position is
  // the one reported, and DestroyWnd copies it back here.
  Integer FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
  bool FSmooth = false;
  TProgressBarOrientation FOrientation = pbHorizontal;
};
