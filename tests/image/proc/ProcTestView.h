/*
 * Plays the image view that a processing component is attached to, keeping layers, a selection
 * mask and a text in public members that a test sets and reads directly. The component reaches the
 * same members through the service overrides, so a save copies them into a stream and a load puts
 * them back. The bitmap on show belongs to Layers, and SetCurrentLayer moves it together with
 * Current. The fixture creates such a view on its host, and the helpers at the end fill bitmaps
 * with known colours.
 */
#pragma once
// An image view for the processing component's tests: layers, a selection that streams, and vector
// objects that stream as a text. It counts what the component asks of it.
#include <memory>
#include <vector>

#include "image/model/mask/TIEMask.h"
#include "image/viewbase/IEViewServices.h"
#include "platform/rtl/Stream.h"
#include "tests/image/viewbase/TestView.h"

class TProcTestView : public TTestView, public TIEImageViewServices, public TIEVectServices {
  DECLARE_METACLASS(TProcTestView, TTestView)
 public:
  explicit TProcTestView(TComponent* AOwner) : TTestView(AOwner) {
    Layers.push_back(std::make_unique<TIEBitmap>());
    Shown = Layers[0].get();
  }
  // Layers is destroyed before the base class, which would otherwise be left holding a pointer to
  // a deleted bitmap.
  ~TProcTestView() override { Shown = nullptr; }

  // Held by pointer, so a bitmap keeps its address, and Shown stays valid, when AddLayer makes the
  // vector grow.
  std::vector<std::unique_ptr<TIEBitmap>> Layers;
  Integer Current = 0;
  TIEMask Mask;
  bool HasSelection = false;
  std::vector<TPoint> Poly;
  AnsiString Objects;
  int SelectionLoads = 0;

  void SetCurrentLayer(Integer Index) {
    Current = Index;
    Show(Layers[Index].get());
  }
  Integer AddLayer() {
    Layers.push_back(std::make_unique<TIEBitmap>());
    return static_cast<Integer>(Layers.size()) - 1;
  }
  // Both corners are included: 1, 1, 2, 1 selects the two pixels (1, 1) and (2, 1).
  void Select(Integer W, Integer H, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Bits = 1,
              Integer Value = 1) {
    Mask.AllocateBits(W, H, Bits);
    for (Integer y = Y1; y <= Y2; ++y)
      for (Integer x = X1; x <= X2; ++x) Mask.SetPixel(x, y, Value);
    HasSelection = true;
  }

  TIEMask* SelectionMask() override { return &Mask; }
  bool Selected() override { return HasSelection; }
  TPoint* GetPolySelPoints() override { return Poly.empty() ? nullptr : Poly.data(); }
  Integer GetPolySelCount() override { return static_cast<Integer>(Poly.size()); }
  // Writes width, height, depth and the selected flag, then the raw rows, if there are any;
  // LoadSelectionFromStream reads the same order.
  void SaveSelectionToStream(TStream& Stream) override {
    const Integer head[4] = {Mask.Width(), Mask.Height(), Mask.BitsPerPixel(), HasSelection ? 1 : 0};
    Stream.WriteBuffer(head, sizeof head);
    if (Mask.Bits() != nullptr) Stream.WriteBuffer(Mask.Bits(), Mask.RowLen() * Mask.Height());
  }
  // Replaces the mask whatever Mode says; a width of 0 in the head leaves it freed, with no rows
  // to read.
  bool LoadSelectionFromStream(TStream& Stream, Integer Mode) override {
    ++SelectionLoads;
    Integer head[4];
    Stream.ReadBuffer(head, sizeof head);
    Mask.FreeBits();
    if (head[0] > 0) {
      Mask.AllocateBits(head[0], head[1], head[2]);
      Stream.ReadBuffer(Mask.Bits(), Mask.RowLen() * Mask.Height());
      Mask.SyncRect();
    }
    HasSelection = head[3] != 0;
    return true;
  }
  Integer LayersCurrent() override { return Current; }
  Integer GetLayersCount() override { return static_cast<Integer>(Layers.size()); }
  TIEBitmap* GetLayerBitmap(Integer Index) override { return Layers.at(Index).get(); }
  void SaveObjectsToStream(TStream& Stream) override { Stream.WriteBuffer(Objects.data(), Integer(Objects.size())); }
  // The text has no length in front, so it takes all that is left of the stream and has to come
  // last.
  bool LoadObjectsFromStream(TStream& Stream) override {
    Objects.assign(std::size_t(Stream.Size() - Stream.Position()), ' ');
    Stream.ReadBuffer(Objects.data(), Integer(Objects.size()));
    return true;
  }
  Integer LayersAdd() override { return AddLayer(); }
  // The view files and the layers' exchange with files are the real views' business.
  void LayersClear() override {}
  TIELayerProps GetLayerProps(Integer) override { return {}; }
  void SetLayerProps(Integer, const TIELayerProps&) override {}
  void LayersDrawTo(TIEBitmap*) override {}
  bool LayersLoadFromStream(TStream&) override { return false; }
  bool LayersLoadFromFile(const AnsiString&) override { return false; }
  bool LoadObjectsFromFile(const AnsiString&) override { return false; }
  void FitImageToObjects() override {}
  bool LoadAllFromStream(TStream&) override { return false; }
  bool LoadAllFromFile(const AnsiString&) override { return false; }
};

// A processing test on the headless host with an image view on a form.
class ProcViewTest : public ViewHostTest {
 protected:
  // The base is named because this MakeView hides the template of the same name.
  TProcTestView* MakeView() { return ViewHostTest::MakeView<TProcTestView>(); }
};

// Every pixel of a W x H ie24RGB image set from (X, Y).
template <typename F>
void Paint24(TIEBitmap& B, Integer W, Integer H, F Colour) {
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) B.SetPixel24(x, y, Colour(x, y));
}
// The triple starts with blue, so the arguments are turned round: Rgb(1, 2, 3) gives {3, 2, 1}.
inline TIERGBTriple Rgb(Byte R, Byte G, Byte B) { return TIERGBTriple{B, G, R}; }
