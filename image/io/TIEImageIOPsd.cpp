// PSD loads and saves: the file's layers go into an attached image view and come back out of it.
// Without such a view only the merged image is read and written, and a file of one layer gives the
// image that layer's transparency.
#include <algorithm>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/psd/PsdCodec.h"
#include "image/io/IEGuardedRead.h"
#include "image/io/TIEImageIO.h"
#include "image/model/resample/IEResampleDispatch.h"
#include "image/viewbase/IEViewServices.h"

namespace {

TIELayerProps PropsOf(const TIEPsdLayer& Layer) {
  return TIELayerProps{.PosX = Layer.PosX, .PosY = Layer.PosY, .Width = Layer.Width, .Height = Layer.Height,
                       .Transparency = Layer.Transparency, .Name = Layer.Name, .Visible = Layer.Visible,
                       .Cropped = Layer.Cropped, .IsMask = Layer.IsMask,
                       .UseResampleFilter = Layer.UseResampleFilter, .ResampleFilter = Layer.ResampleFilter};
}

void AssignLayer(TIEImageViewServices& View, Integer Index, TIEPsdLayer& Layer) {
  View.GetLayerBitmap(Index)->Assign(*Layer.Bitmap);
  View.SetLayerProps(Index, PropsOf(Layer));
}

// The layers in file order, from layer 0 (or a new layer when the view's layers are kept). A first
// layer away from (0, 0) gets a transparent layer of the image's size under it, so that its
// position still counts from the image's corner. False when that size cannot be an image.
bool PutLayersIntoView(TIEImageViewServices& View, TIEPsdLayerList& Layers, const TIOParamsVals& Params) {
  Integer target = Params.PSD_ReplaceLayers ? 0 : View.LayersAdd();
  const TIEPsdLayer& first = Layers.front();
  if (first.PosX != 0 || first.PosY != 0) {
    if (!IEImageSizeAcceptable(Params.Width, Params.Height, 24)) return false;
    const TIELayerProps old = View.GetLayerProps(target);
    // A reset keeps the name and the filter.
    View.SetLayerProps(target, TIELayerProps{.Name = old.Name, .Locked = true,
                                             .UseResampleFilter = old.UseResampleFilter,
                                             .ResampleFilter = old.ResampleFilter});
    TIEBitmap& blank = *View.GetLayerBitmap(target);
    blank.Allocate(Params.Width, Params.Height, ie24RGB);
    blank.Fill(clWhite);
    blank.GetAlphaChannel()->Fill(0);
    target = View.LayersAdd();
  }
  AssignLayer(View, target, Layers.front());
  for (size_t i = 1; i < Layers.size(); ++i) AssignLayer(View, View.LayersAdd(), Layers[i]);
  return true;
}

// The image's alpha is the layer's where the layer lies on the image and 0 elsewhere. The layer's
// position comes from the file, so it is intersected with the image rather than trusted to fit.
void PlaceLayerAlpha(TIEBitmap& Image, TIEPsdLayer& Layer) {
  if (Image.IsEmpty()) return;
  TIEBitmap& from = *Layer.Bitmap->GetAlphaChannel();
  TIEBitmap& to = *Image.GetAlphaChannel();
  to.Fill(0);
  const Int64 x1 = std::max<Int64>(Layer.PosX, 0), y1 = std::max<Int64>(Layer.PosY, 0);
  const Int64 x2 = std::min<Int64>(Int64(Layer.PosX) + from.GetWidth(), to.GetWidth());
  const Int64 y2 = std::min<Int64>(Int64(Layer.PosY) + from.GetHeight(), to.GetHeight());
  if (x1 < x2 && y1 < y2)
    from.CopyRectTo(to, static_cast<Integer>(x1 - Layer.PosX), static_cast<Integer>(y1 - Layer.PosY),
                    static_cast<Integer>(x1), static_cast<Integer>(y1), static_cast<Integer>(x2 - x1),
                    static_cast<Integer>(y2 - y1));
  Image.SyncAlphaFull();
}

// The view's layers as the writer takes them, their bitmaps lent.
TIEPsdLayerList ViewLayers(TIEImageViewServices& View) {
  TIEPsdLayerList layers(static_cast<size_t>(View.GetLayersCount()));
  for (Integer i = 0; i < View.GetLayersCount(); ++i) {
    const TIELayerProps p = View.GetLayerProps(i);
    TIEPsdLayer& l = layers[static_cast<size_t>(i)];
    l.Bitmap = View.GetLayerBitmap(i);
    l.PosX = p.PosX;
    l.PosY = p.PosY;
    l.Width = p.Width;
    l.Height = p.Height;
    l.Transparency = p.Transparency;
    l.Name = p.Name;
    l.Visible = p.Visible;
    l.Cropped = p.Cropped;
    l.IsMask = p.IsMask;
    l.UseResampleFilter = p.UseResampleFilter;
    l.ResampleFilter = p.ResampleFilter;
  }
  return layers;
}

// A layer shown at another size than its bitmap's is written at the shown size.
void ResampleLayer(TIEBitmap& Bitmap, Integer Width, Integer Height, TResampleFilter Filter) {
  if (Bitmap.IsEmpty() || Width <= 0 || Height <= 0) return;
  TIEBitmap result;
  result.Allocate(Width, Height, Bitmap.GetPixelFormat());
  for (Integer i = 0; i < Bitmap.GetPaletteLen(); ++i) result.SetPaletteColor(i, Bitmap.GetPalette()[i]);
  IEResample(Bitmap, result, Filter, nullptr, {});
  Bitmap.Assign(result);
}

}  // namespace

void TIEImageIO::LoadFromStreamPSD(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamPSD)) return;
  const TLoadScope load(*this);
  try {
    if (!MakeConsistentBitmap({})) {
      DoFinishWork();
      return;
    }
    FIOParams->ResetInfo();
    TIEIOProgressRec rec = MakeProgressRec();
    auto* view = dynamic_cast<TIEImageViewServices*>(FAttachedIEImage);
    // Layers are asked of the reader only where they can go: without a view the merged image is read.
    const bool toView = FIOParams->PSD_LoadLayers && view != nullptr;
    if (toView && FIOParams->PSD_ReplaceLayers) view->LayersClear();
    TIEPsdLayerList layers;
    IEGuardedRead(rec, FTargetImage, [&] {
      ReadPsdStream(Stream, *FTargetImage, *FIOParams, rec, {.LoadLayers = toView, .Layers = &layers});
      if (toView && !layers.empty()) {
        if (!PutLayersIntoView(*view, layers, *FIOParams)) AbortWith(TIEAbortKind::TooLarge);
      } else if (layers.size() == 1) {
        PlaceLayerAlpha(*FTargetImage, layers.front());
      }
    });
    FixDefaultDpi();
    if (AutoAdjustDPI) AdjustDpiBySize();
    FIOParams->FileName.clear();
    FIOParams->FileType = ioPSD;
    if (FAttachedIEImage != nullptr) FAttachedIEImage->SetDpi(FIOParams->DpiX, FIOParams->DpiY);
    AfterLoad();
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

void TIEImageIO::SaveToStreamPSD(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamPSD)) return;
  ResetAbort();
  try {
    if (MakeConsistentBitmap({})) {
      TIEIOProgressRec rec = MakeProgressRec();
      if (auto* view = dynamic_cast<TIEImageViewServices*>(FAttachedIEImage)) {
        // The merged picture of the shown layers, in layer 0's pixel format.
        TIEBitmap merged;
        merged.SetLocation(ieMemory);
        view->LayersDrawTo(&merged);
        merged.SetPixelFormat(view->GetLayerBitmap(0)->GetPixelFormat());
        TIEPsdLayerList layers = ViewLayers(*view);
        WritePsdStream(Stream, *FIOParams, rec, &merged, layers, ResampleLayer);
      } else {
        TIEPsdLayerList none;
        WritePsdStream(Stream, *FIOParams, rec, FTargetImage, none);
      }
    }
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}
