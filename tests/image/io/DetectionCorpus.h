#pragma once
// A scratch folder of image files made by the Debian tools (ImageMagick, OpenJPEG) for the detection
// tests, and byte-level helpers for hand-made streams.
#include <string>
#include <vector>

#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Types.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

class TDetectionCorpus {
 public:
  TDetectionCorpus();
  const std::string& Dir() const { return FDir.Path(); }
  std::string Path(const std::string& Name) const { return FDir / Name; }
  // Runs a shell command in the folder; False when it fails.
  bool Run(const std::string& Command) const;
  // "convert src <Args> <Prefix:Name>" from a small test picture; the file's path.
  std::string Convert(const std::string& Args, const std::string& Name, const std::string& Prefix = "") const;
  std::vector<Byte> ReadFile(const std::string& Name) const;
  void WriteFile(const std::string& Name, const std::vector<Byte>& Data) const;
  // Copies a file under another name; the new path.
  std::string CopyAs(const std::string& From, const std::string& To) const;

 private:
  TScratchDir FDir;
};

// A memory stream holding the bytes, positioned at 0.
void FillStream(TMemoryStream& Stream, const std::vector<Byte>& Data);
std::vector<Byte> Bytes(const std::string& Text);
void PutLE32(std::vector<Byte>& Data, Cardinal Value);
