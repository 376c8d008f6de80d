// The layers block of any image view, and the layers-and-objects file: an offset, the layers
// block, then the objects block.
#include <cstring>
#include <string>

#include "image/io/IEViewFileProbes.h"
#include "image/model/streams/ZLibStreams.h"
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

namespace {
[[noreturn]] void VectFileDamaged(const char* Why) {
  throw EIEVObjectsFileError(AnsiString("Damaged layers and objects file: ") + Why, TIEAbortKind::BadData);
}

[[noreturn]] void VectFileCutShort(Int64 Size) {
  throw EIEVObjectsFileError("The layers and objects file ends at byte " + std::to_string(Size) + ", inside its data",
                             TIEAbortKind::CutShort, Size);
}
}  // namespace

bool TIEImageVect::LoadAllFromStream(TStream& Stream) {
  const Int64 size = Stream.Size();
  Integer offset;
  if (Stream.Read(&offset, 4) != 4 || !IsLayersStream(Stream)) return false;
  // The head of the objects block first: a file still being copied is told by its end before
  // anything is read.
  if (offset < 4 + 25) VectFileDamaged("an objects offset inside the layers block");
  char head[8];
  if (Int64(offset) + 8 > size) VectFileCutShort(size);
  Stream.SetPosition(offset);
  Stream.ReadBuffer(head, 8);
  const char version = head[3];
  if (std::memcmp(head, "IEV", 3) != 0 || version < '1' || version > 'N') VectFileDamaged("no objects block at its offset");
  Integer blockSize;
  std::memcpy(&blockSize, head + 4, 4);
  // This program's blocks end the file, and their size is written once they are whole.
  if (version == 'N') {
    if (blockSize < 8 + 8 + 4) VectFileDamaged("an objects block smaller than its head");
    if (Int64(offset) + blockSize > size) VectFileCutShort(size);
  }
  // The layers' images and then the objects are read aside; both go in place once both are whole.
  TIELayersBlock layers;
  const auto failed = [&](const Exception& E) {
    // An older block has no size to check up front: its data running out is the file's end.
    if (version != 'N' && Stream.Position() >= size) VectFileCutShort(size);
    throw EIEVObjectsFileError("Damaged layers and objects file: " + E.Message(), TIEAbortKind::BadData);
  };
  try {
    Stream.SetPosition(4);
    if (!layers.Read(*this, Stream)) VectFileDamaged("a layer image that cannot be read");
    Stream.SetPosition(offset);
    LoadObjectsFromStream(Stream);
  } catch (const EIEVObjectsFileError&) {
    throw;
  } catch (const EIEVObjectsError& E) {
    failed(E);
  } catch (const EIELayersError& E) {
    failed(E);
  } catch (const EZLibError& E) {
    failed(E);
  }
  layers.PutInto(*this);
  return true;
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
