#pragma once
// The base of everything a chart draws on its own (series, and the tools this system has none
// of): active flag, brush and pen, the chart that draws it; and the custom series with its legend
// flag, title, identifier and style bits.
#include <memory>

#include "chart/base/ChartTypes.h"
#include "chart/canvas/PlotPens.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

class TCustomAxisPanel;

DECLARE_EXCEPTION(ChartException, Exception)

class TCustomChartElement : public TComponent {
  DECLARE_METACLASS(TCustomChartElement, TComponent)
 public:
  explicit TCustomChartElement(TComponent* AOwner);
  ~TCustomChartElement() override;
  void Assign(TPersistent* Source) override;

  // New virtual slots, in order.
  virtual void HandleCanvasChange(TObject* Sender) { Repaint(); }
  virtual AnsiString EditorClassName() { return AnsiString(); }
  virtual void SetActive(bool Value);
  virtual void AttachToChart(TCustomAxisPanel* Value);
  virtual void SetPen(TChartPen* Value) { FPen->Assign(Value); }

  // The parent component is the chart; setting it to an axis panel attaches the element.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;

  // Invalidates the parent chart when there is one.
  void Repaint();
  bool GetActive() const { return FActive; }
  TChartBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TChartBrush* Value) { FBrush->Assign(Value); }
  TCustomAxisPanel* ParentChart() const { return FParentChart; }
  void SetParentChart(TCustomAxisPanel* Value) { AttachToChart(Value); }
  TChartPen* Pen() const { return FPen.get(); }
  bool ShowInEditor = true;

 public:
  // Store Value when it differs and repaint; a double changes only on < or > (NaN never counts).
  // The element's own objects (marks, pointer) set their values through these too.
  void SetBooleanProperty(bool& Field, bool Value);
  void SetColorProperty(TColor& Field, TColor Value);
  void SetDoubleProperty(double& Field, double Value);
  void SetIntegerProperty(int& Field, int Value);
  void SetStringProperty(AnsiString& Field, const AnsiString& Value);

 protected:
  void CanvasChanged(TObject* Sender) { HandleCanvasChange(Sender); }
  // The chart sets the reference when it lists the element.
  friend class TCustomAxisPanel;

  bool FActive = true;
  std::unique_ptr<TChartBrush> FBrush;
  TCustomAxisPanel* FParentChart = nullptr;
  std::unique_ptr<TChartPen> FPen;
};

// Six flags kept for stored forms; nothing else reads them.
enum TSeriesStyleFlag { tssBit0, tssBit1, tssBit2, tssBit3, tssBit4, tssBit5 };
using TSeriesStyle = Set<TSeriesStyleFlag>;

class TCustomChartSeries : public TCustomChartElement {
  DECLARE_METACLASS(TCustomChartSeries, TCustomChartElement)
 public:
  explicit TCustomChartSeries(TComponent* AOwner);
  void Assign(TPersistent* Source) override;
  void SetActive(bool Value) override;

  // New virtual slots, in order.
  virtual void GetHorizMargins(int& Left, int& Right) { Left = Right = 0; }
  virtual void GetVertMargins(int& Top, int& Bottom) { Top = Bottom = 0; }
  virtual void BeforeChartDraw() {}
  // Dynamic.
  virtual void JoinedChart() {}
  virtual void SetGallery3D(bool Value);
  virtual void LeftChart() { FParentChart = nullptr; }

  bool GetShowInLegend() const { return FShowInLegend; }
  void SetShowInLegend(bool Value);
  const AnsiString& GetTitle() const { return FTitle; }
  void SetTitle(const AnsiString& Value);
  AnsiString Identifier;
  TSeriesStyle Style;

 protected:
  // "Identifier" and "Style", stored only when not empty.
  void DefineProperties(TFiler* Filer) override;

  bool FShowInLegend = true;
  AnsiString FTitle;
};
