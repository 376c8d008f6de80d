#pragma once
// A push button with a glyph beside (or above, below) its caption. It draws itself over the
// window layer's BUTTON class in its owner-drawn style; Default, Cancel and ModalResult work as
// on TButton.
#include "platform/forms/Button.h"
#include "platform/forms/ButtonGlyph.h"

class TBitBtn : public TButton {
  DECLARE_METACLASS(TBitBtn, TButton)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  TNumGlyphs GetNumGlyphs() const { return FButtonGlyph.GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  Integer GetMargin() const { return FMargin; }
  void SetMargin(Integer Value);
  Integer GetSpacing() const { return FSpacing; }
  void SetSpacing(Integer Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void SetButtonStyle(bool ADefault) override;

 private:
  void CNDrawItem(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void GlyphChanged();
  std::unique_ptr<TBitmap> FGlyph;
  TButtonGlyph FButtonGlyph;
  std::unique_ptr<TCanvas> FCanvas;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
  bool FIsDefaultLook = false;
};
