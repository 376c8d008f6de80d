#pragma once
// The outlines' save stream on a file system that reports a failed write only when the file is
// closed (some network and user-space ones do): its close closes the file and answers EIO.
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "app/MainForm.h"
#include "app/SaveFileStream.h"

class TFailingCloseStream : public TSaveFileStream {
 public:
  using TSaveFileStream::TSaveFileStream;
  // Makes the window save its outlines through this stream.
  static void Into(TForm1& Form) {
    Form.MakeOutlinesStream = [](const AnsiString& FileName) { return std::make_unique<TFailingCloseStream>(FileName); };
  }

 protected:
  int CloseNewFile(int Handle) override {
    ::close(Handle);
    return EIO;
  }
};
