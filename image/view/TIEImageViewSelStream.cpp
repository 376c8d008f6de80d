// The view's selection stream (mask, outline, flags and the layer position, little-endian, no
// header) and the saved-selection stack that carries a selection across a change of layer.
#include <algorithm>
#include <cstring>
#include <memory>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "image/view/TIEImageView.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Exceptions.h"

namespace {
// Writes the four bytes as they lie in memory, which on Windows is little-endian.
void PutInt(TStream& S, Integer V) { S.WriteBuffer(&V, 4); }
void PutByte(TStream& S, bool V) {
  const Byte b = V ? 1 : 0;
  S.WriteBuffer(&b, 1);
}
Integer GetInt(TStream& S) {
  Integer v = 0;
  S.ReadBuffer(&v, 4);
  return v;
}
Byte GetByte(TStream& S) {
  Byte b = 0;
  S.ReadBuffer(&b, 1);
  return b;
}

// A selection stream's fields, read and checked before any of them is applied.
struct TSelStreamData {
  // Box is the bounding box of the outline, Mask that of the mask; the two are stored separately.
  Integer W = 0, H = 0;
  std::vector<TIEPolyPoint> Points;
  Integer BoxX1 = 0, BoxY1 = 0, BoxX2 = 0, BoxY2 = 0;
  bool Selected = false;
  Integer PosX = 0, PosY = 0, Bpp = 1;
  Integer MaskX1 = 0, MaskY1 = 0, MaskX2 = 0, MaskY2 = 0;
  bool Full = false;
  std::size_t RowsSize = 0;  // checked against the stream; the rows are read into the mask itself
};

Int64 Remaining(TStream& S) { return S.Size() - S.Position(); }

// Reads in exactly the order SaveSelectionToStream writes, so a change to one needs the same
// change in the other. It stops at the first mask row, where the caller goes on reading.
TSelStreamData ReadSelStream(TStream& S) {
  TSelStreamData d;
  d.W = GetInt(S);
  d.H = GetInt(S);
  if (d.W < 0 || d.H < 0) throw EReadError("Selection stream: negative mask size");
  const Integer n = GetInt(S);
  // Checked before the resize, so a damaged count cannot cause a huge allocation. A point takes 8
  // bytes, and the product is formed in 64 bits because it can exceed an Integer.
  if (n < 0 || Int64(n) * 8 > Remaining(S)) throw EReadError("Selection stream: bad number of outline points");
  d.Points.resize(std::size_t(n));
  for (TIEPolyPoint& p : d.Points) {
    p.x = GetInt(S);
    p.y = GetInt(S);
  }
  d.BoxX1 = GetInt(S);
  d.BoxY1 = GetInt(S);
  d.BoxX2 = GetInt(S);
  d.BoxY2 = GetInt(S);
  d.Selected = GetByte(S) != 0;
  d.PosX = GetInt(S);
  d.PosY = GetInt(S);
  d.Bpp = GetInt(S);
  if (d.Bpp != 1 && d.Bpp != 8) throw EReadError("Selection stream: mask bits per pixel not 1 or 8");
  d.MaskX1 = GetInt(S);
  d.MaskY1 = GetInt(S);
  d.MaskX2 = GetInt(S);
  d.MaskY2 = GetInt(S);
  d.Full = GetByte(S) != 0;
  // Rows are padded to 32 bits: 33 pixels at 1 bit take 8 bytes, 10 pixels at 8 bits take 12.
  const Int64 rowLen = (Int64(d.W) * d.Bpp + 31) / 32 * 4;
  const Int64 size = rowLen * d.H;
  if (size > Remaining(S)) throw EReadError("Selection stream: mask rows beyond the stream's end");
  // ReadBuffer is given the size as an Integer, so a larger one could not be passed on.
  if (size > 0x7FFFFFFF) throw EReadError("Selection stream: mask too large");
  d.RowsSize = std::size_t(size);
  return d;
}
}  // namespace

void TIEImageView::SaveSelectionToStream(TStream& Stream) {
  TIEMask* m = FSelectionMask.get();
  TIESelOutline* r = FOwnOutline.get();
  PutInt(Stream, m->Width());
  PutInt(Stream, m->Height());
  PutInt(Stream, r->Count);
  for (Integer i = 0; i < r->Count; ++i) {
    PutInt(Stream, r->Points[std::size_t(i)].x);
    PutInt(Stream, r->Points[std::size_t(i)].y);
  }
  for (Integer v : {r->X1, r->Y1, r->X2, r->Y2}) PutInt(Stream, v);
  PutByte(Stream, FSelected);
  TIELayer* cur = GetCurrentLayer();
  PutInt(Stream, cur != nullptr ? cur->PosX : 0);
  PutInt(Stream, cur != nullptr ? cur->PosY : 0);
  PutInt(Stream, m->BitsPerPixel());
  for (Integer v : {m->X1, m->Y1, m->X2, m->Y2}) PutInt(Stream, v);
  PutByte(Stream, m->Full);
  // The size itself is not stored; the reader works it out from width, height and depth.
  const Int64 size = Int64(m->RowLen()) * m->Height();
  if (size > 0) Stream.WriteBuffer(m->Bits(), static_cast<Integer>(size));
}

// A short or damaged stream raises EReadError before anything changes: the selection and the locks
// stay as they were.
bool TIEImageView::LoadSelectionFromStream(TStream& Stream, Integer Mode) {
  TSelStreamData d = ReadSelStream(Stream);
  TIESelOutline* r = FOwnOutline.get();
  const Integer n = static_cast<Integer>(d.Points.size());
  // The 64 spare points are zero and lie beyond Count, so they are not part of the outline.
  r->Points.assign(std::size_t(n + 64), TIEPolyPoint{});
  std::copy(d.Points.begin(), d.Points.end(), r->Points.begin());
  r->Count = n;
  r->X1 = d.BoxX1;
  r->Y1 = d.BoxY1;
  r->X2 = d.BoxX2;
  r->Y2 = d.BoxY2;
  FSelected = d.Selected;
  TIEMask* m = FSelectionMask.get();
  m->AllocateBits(d.W, d.H, d.Bpp);
  if (d.RowsSize > 0) Stream.ReadBuffer(m->Bits(), static_cast<Integer>(d.RowsSize));
  m->X1 = d.MaskX1;
  m->Y1 = d.MaskY1;
  m->X2 = d.MaskX2;
  m->Y2 = d.MaskY2;
  m->Full = d.Full;

  // Painting stays locked until mask, outline and FSelected agree again.
  LockPaint();
  const Integer iw = FIEBitmap->GetWidth(), ih = FIEBitmap->GetHeight();
  // Keeps the selection at its place on the image when the layer differs: column 5 saved with a
  // layer at 30 lies at 35, and in a layer at 10 becomes 25. The mask is enlarged first so that
  // the move cuts nothing off, then trimmed to the image.
  if (Mode == 2) {
    ClearSelOutline(r);
    TIELayer* cur = GetCurrentLayer();
    m->Resize(iw + std::max(0, d.PosX) + d.W, ih + std::max(0, d.PosY) + d.H);
    Integer dx = d.PosX, dy = d.PosY;
    m->Translate(dx, dy, true);
    dx = cur != nullptr ? -cur->PosX : 0;
    dy = cur != nullptr ? -cur->PosY : 0;
    m->Translate(dx, dy, true);
    m->Resize(iw, ih);
    m->SyncFull();
    m->SyncRect();
  } else if ((iw != d.W || ih != d.H) && !m->IsEmpty()) {
    if (Mode == 1) {
      // Moved back so that the box ends at the last column (row) of a smaller image.
      Integer dx = 0, dy = 0;
      // A box from 80 to 99 in an image 90 wide gives dx -10 and ends up at 70 to 89. The move
      // must precede the Resize, which would cut the box.
      if (m->X2 >= iw) dx = -(m->X1 - (iw - (m->X2 - m->X1 + 1)));
      if (m->Y2 >= ih) dy = -(m->Y1 - (ih - (m->Y2 - m->Y1 + 1)));
      if (dx != 0 || dy != 0) MoveSelection(dx, dy);
    }
    m->Resize(iw, ih);
    m->SyncFull();
    m->SyncRect();
  }
  // The mask decides in the end, overriding the flag read from the stream.
  if (m->IsEmpty())
    Deselect();
  else
    FSelected = true;
  ShowSelOutline(true);
  UnlockPaint();
  Update();
  return true;
}

void TIEImageView::PushSelection() {
  auto s = std::make_unique<TMemoryStream>();
  SaveSelectionToStream(*s);
  FSavedSelections.push_back(std::move(s));
}

bool TIEImageView::PopSelection(bool Remove, Integer Mode) {
  if (FSavedSelections.empty()) return false;
  TMemoryStream* s = FSavedSelections.back().get();
  // Saving left the position at the end, and an entry kept with Remove false may have been read
  // before.
  s->SetPosition(0);
  const bool result = LoadSelectionFromStream(*s, Mode);
  // Dropped only after loading, so an entry that raises an exception remains on the stack.
  if (Remove) FSavedSelections.pop_back();
  return result;
}
