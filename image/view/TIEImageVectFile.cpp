// The layers block of any image view, and the layers-and-objects file: an offset, the layers
// block, then the objects block.
#include "image/io/IEViewFileProbes.h"
#include "image/view/IELayersFile.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/ReplacingFileStream.h"

void TIEImageView::LayersSaveToStream(TStream& Stream, Integer Format) { IELayersSaveToStream(*this, Stream, Format); }

bool TIEImageView::LayersLoadFromStream(TStream& Stream) { return IELayersLoadFromStream(*this, Stream); }

bool TIEImageView::LayersLoadFromFile(const AnsiString& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  return LayersLoadFromStream(f);
}

void TIEImageVect::FitImageToObjects() {
  TRect extent;
  GetObjectsExtent(extent);
  TIEImageProc* proc = GetProc();
  proc->ImageResize(extent.right, extent.bottom, 0, 0);
  proc->Fill(clWhite);
  GetAlphaChannel()->Fill(0);
}

void TIEImageVect::SaveAllToStream(TStream& Stream, Integer Format) {
  // The offset is absolute: the stream starts at position 0.
  Stream.SetPosition(0);
  const Integer placeholder = 0;
  Stream.WriteBuffer(&placeholder, 4);
  LayersSaveToStream(Stream, Format);
  const Integer offset = static_cast<Integer>(Stream.Position());
  SaveObjectsToStream(Stream);
  const Int64 end = Stream.Position();
  Stream.SetPosition(0);
  Stream.WriteBuffer(&offset, 4);
  Stream.SetPosition(end);
}

bool TIEImageVect::IsAllStream(TStream& Stream) { return ::IsAllStream(Stream); }

bool TIEImageVect::LoadAllFromStream(TStream& Stream) {
  Integer offset;
  if (Stream.Read(&offset, 4) != 4) return false;
  // The objects block lies after the layers block's header and inside the stream.
  if (offset < 4 + 25 || offset > Stream.Size() - 4) return false;
  if (!LayersLoadFromStream(Stream)) return false;
  Stream.SetPosition(offset);
  return LoadObjectsFromStream(Stream);
}

void TIEImageVect::SaveAllToFile(const AnsiString& FileName, Integer Format) {
  if (FileName.empty()) return;
  TReplacingFileStream f(FileName);
  SaveAllToStream(f, Format);
  f.Commit();
}

bool TIEImageVect::LoadAllFromFile(const AnsiString& FileName) {
  if (FileName.empty()) return false;
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  return LoadAllFromStream(f);
}
