/*
 * Extends the form framework's pen, brush and font with what charts need, such as visibility, end
 * styles, a back colour, images, outlines and shadows. Inline getters read the fields, while
 * setters go through the source file so that they can notify. Whether some properties are stored
 * is decided by comparing them with default members held in each object, which an owner can
 * adjust. Getters that create sub-objects are const, so the pointers behind them are mutable.
 */
#pragma once
// The look of chart elements: pens (TChartPen and its kinds), brushes (TChartBrush) and fonts
// (TPlotFont). Each reports a change to its owner through OnChange; sub-objects are made on first
// read and report through the same event.
#include <memory>

#include "platform/forms/ExtCtrls.h"

class TPlotCanvas;
class TPlotShadow;
class TPlotFontGradient;
class TPlotPicture;

enum TPenEndStyle { esRound, esSquare, esFlat };
// The names are matched to the enumerators by position, so both lists must keep the same order.
DECLARE_ENUM_NAMES(TPenEndStyle, "esRound", "esSquare", "esFlat")

class TChartPen : public TPen {
  DECLARE_METACLASS(TChartPen, TPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartPen(TNotifyEvent ChangeEvent = nullptr);
  void Assign(TPersistent* Source) override;

  TPenEndStyle GetEndStyle() const { return FEndStyle; }
  void SetEndStyle(TPenEndStyle Value);
  bool GetSmallDots() const { return FSmallDots; }
  void SetSmallDots(bool Value);
  int GetSmallSpace() const { return FSmallSpace; }
  void SetSmallSpace(int Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // Only decides whether Visible is stored; it does not show or hide the pen. An owner that starts
  // its pen hidden sets this to false as well, as TChartHiddenPen does.
  bool StoredDefaultVisible = true;
  // Changing this leaves FEndStyle alone; it is just the value IsEndStyleStored compares with.
  TPenEndStyle DefaultEndStyle = esRound;

 protected:
  bool IsVisibleStored() const { return FVisible != StoredDefaultVisible; }
  bool IsEndStyleStored() const { return FEndStyle != DefaultEndStyle; }
  TPenEndStyle FEndStyle = esRound;
  bool FSmallDots = false;
  int FSmallSpace = 0;
  // Protected, so a derived constructor can set it without a notification.
  bool FVisible = true;
};

// Has no published table of its own: its one difference, the starting visibility, is covered by
// StoredDefaultVisible at run time.
class TChartHiddenPen : public TChartPen {
  DECLARE_METACLASS(TChartHiddenPen, TChartPen)
 public:
  explicit TChartHiddenPen(TNotifyEvent ChangeEvent = nullptr);
};

// Needs its own published table because the colour and style defaults are fixed in the table, not
// held in the object.
class TDottedGrayPen : public TChartPen {
  DECLARE_METACLASS(TDottedGrayPen, TChartPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TDottedGrayPen(TNotifyEvent ChangeEvent = nullptr);
};

class TDarkGrayPen : public TChartPen {
  DECLARE_METACLASS(TDarkGrayPen, TChartPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TDarkGrayPen(TNotifyEvent ChangeEvent = nullptr);
};

// Its table stores Visible unconditionally, whatever StoredDefaultVisible says.
class TWhitePen : public TChartPen {
  DECLARE_METACLASS(TWhitePen, TChartPen)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TWhitePen(TNotifyEvent ChangeEvent = nullptr);
};

class TChartBrush : public TBrush {
  DECLARE_METACLASS(TChartBrush, TBrush)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TChartBrush(TNotifyEvent ChangeEvent = nullptr);
  ~TChartBrush() override;
  void Assign(TPersistent* Source) override;

  TColor GetBackColor() const { return FBackColor; }
  void SetBackColor(TColor Value);
  // Made on first read.
  TPicture* Image() const;
  // Null while no picture exists; suits code that only wants to check, since Image() would create
  // one.
  TPicture* ImageIfAny() const { return FImage.get(); }
  void SetImage(TPicture* Value);

 private:
  // Image() is const, so its handler holds a const pointer; the cast is needed to reach the
  // non-const Changed. Sender is ignored, as the owner is told only that the brush changed.
  void ImageChanged(TObject* Sender) const { const_cast<TChartBrush*>(this)->Changed(); }
  TColor FBackColor = clNone;
  mutable std::unique_ptr<TPicture> FImage;
};

class TPlotFont : public TFont {
  DECLARE_METACLASS(TPlotFont, TFont)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPlotFont(TNotifyEvent ChangeEvent = nullptr);
  ~TPlotFont() override;
  void Assign(TPersistent* Source) override;

  // Sub-objects, made on first read; the ...IfAny forms do not make them.
  TPlotFontGradient* Gradient() const;
  TPlotFontGradient* GradientIfAny() const { return FGradient.get(); }
  void SetGradient(TPlotFontGradient* Value);
  TChartHiddenPen* OutLine() const;
  TChartHiddenPen* OutLineIfAny() const { return FOutLine.get(); }
  void SetOutLine(TChartHiddenPen* Value);
  TPlotPicture* Picture() const;
  TPlotPicture* PictureIfAny() const { return FPicture.get(); }
  void SetPicture(TPlotPicture* Value);
  TPlotShadow* Shadow() const;
  TPlotShadow* ShadowIfAny() const { return FShadow.get(); }
  void SetShadow(TPlotShadow* Value);

  int GetInterCharSize() const { return FInterCharSize; }
  void SetInterCharSize(int Value);

  TPlotCanvas* Canvas = nullptr;  // the canvas this font was last applied to
  // Compared by IsColorStored. An owner whose font starts out red sets this to red too, or the
  // colour is stored for an untouched font.
  TColor StoredDefaultColor = clBlack;
  // Starts as the empty set, so a font with any style stores Style unless the owner changes this.
  TFontStyles DefaultStyle;

 private:
  // The common target of all four sub-objects: a change in any of them is passed on as a change of
  // the font.
  void SubChanged(TObject* Sender) const { const_cast<TPlotFont*>(this)->Changed(); }
  bool IsColorStored() const { return GetColor() != StoredDefaultColor; }
  bool IsHeightStored() const;
  bool IsNameStored() const;
  bool IsStyleStored() const { return GetStyle() != DefaultStyle; }
  int FInterCharSize = 0;
  // These four stay null until their getter is called or a non-null value is set, so a plain font
  // carries no extra objects.
  mutable std::unique_ptr<TPlotFontGradient> FGradient;
  mutable std::unique_ptr<TChartHiddenPen> FOutLine;
  mutable std::unique_ptr<TPlotPicture> FPicture;
  mutable std::unique_ptr<TPlotShadow> FShadow;
};
