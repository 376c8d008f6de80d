#pragma once
// A reader and a writer for the frame tests: they fill or read rows of an ie24RGB image and can
// abort at a row or raise.
#include <new>
#include <string>
#include <vector>

#include "image/io/TIEImageIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

struct TTestCodec {
  Integer Width = 4, Height = 10;
  Integer DpiX = 150, DpiY = 150;
  Integer AbortAtRow = -1;  // sets the aborting flag after this row
  Integer RaiseAtRow = -1;  // raises before this row
  Integer OutOfMemoryAtRow = -1;  // a failed allocation before this row
  std::vector<std::string>* Log = nullptr;

  TIEReaderProc Reader() const {
    TTestCodec c = *this;
    return [c](TStream&, TIEBitmap& Bitmap, TIOParamsVals& P, TIEIOProgressRec& Progress,
               const TIEReadOptions& Options) {
      if (c.Log) c.Log->push_back("read");
      P.Width = c.Width;
      P.Height = c.Height;
      P.BitsPerSample = 8;
      P.SamplesPerPixel = 3;
      P.SetDpiX(c.DpiX);
      P.SetDpiY(c.DpiY);
      if (Options.ParamsOnly) return;
      Bitmap.Allocate(c.Width, c.Height, ie24RGB);
      Progress.Counter = 0;
      Progress.RowStep = 100.0 / c.Height;
      for (Integer y = 0; y < c.Height && !Progress.IsAborting(); ++y) {
        if (y == c.RaiseAtRow) throw Exception("bad row");
        if (y == c.OutOfMemoryAtRow) throw std::bad_alloc();
        Byte* row = Bitmap.GetScanline(y);
        for (Integer x = 0; x < c.Width * 3; ++x) row[x] = static_cast<Byte>(y * 16 + x);
        ++Progress.Counter;
        Progress.ReportRows();
        if (y == c.AbortAtRow) Progress.Abort();
      }
    };
  }

  TIEWriterProc Writer() const {
    TTestCodec c = *this;
    return [c](TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals&, TIEIOProgressRec& Progress, const TIEWriteOptions&) {
      if (c.Log) c.Log->push_back("write");
      Progress.Counter = 0;
      Progress.RowStep = 100.0 / Bitmap.GetHeight();
      for (Integer y = 0; y < Bitmap.GetHeight() && !Progress.IsAborting(); ++y) {
        if (y == c.RaiseAtRow) throw Exception("disk full");
        Stream.Write(Bitmap.GetScanline(y), Bitmap.GetWidth() * 3);
        ++Progress.Counter;
        Progress.ReportRows();
        if (y == c.AbortAtRow) Progress.Abort();
      }
    };
  }
};
