/*
 * Runs shell commands inside one scratch folder to make image files, and reads, writes and copies
 * files there by bare name. The constructor leaves src.ppm in the folder and Convert starts from
 * it, so a command that overwrites src.ppm changes every later conversion.
 */
#include "DetectionCorpus.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/FileBytes.h"
#include "support/Tools.h"

TDetectionCorpus::TDetectionCorpus() {
  // The test picture: a gradient with colours, so every writer has something to encode.
  if (!Run("/usr/bin/convert -size 40x30 gradient:red-blue -fill yellow -draw 'rectangle 5,5 15,12' -depth 8 src.ppm"))
    throw std::runtime_error("ImageMagick's convert failed");
}

bool TDetectionCorpus::Run(const std::string& Command) const {
  // The redirection binds to the last command of an && chain; earlier ones still print.
  return ShStatus("cd '" + FDir.Path() + "' && " + Command + " >/dev/null 2>&1") == 0;
}

std::string TDetectionCorpus::Convert(const std::string& Args, const std::string& Name,
                                      const std::string& Prefix) const {
  const std::string target = Prefix.empty() ? Name : Prefix + ":" + Name;
  // A failed conversion is recorded but does not stop the test, and the path comes back even so.
  EXPECT_TRUE(Run("/usr/bin/convert src.ppm " + Args + " '" + target + "'")) << Args << " " << Name;
  return Path(Name);
}

// Without the :: this would call itself.
std::vector<Byte> TDetectionCorpus::ReadFile(const std::string& Name) const { return ::ReadFile(Path(Name)); }

void TDetectionCorpus::WriteFile(const std::string& Name, const std::vector<Byte>& Data) const {
  ::WriteFile(Path(Name), Data);
}

std::string TDetectionCorpus::CopyAs(const std::string& From, const std::string& To) const {
  WriteFile(To, ReadFile(From));
  return Path(To);
}

void FillStream(TMemoryStream& Stream, const std::vector<Byte>& Data) {
  Stream.Clear();
  if (!Data.empty()) Stream.WriteBuffer(Data.data(), Integer(Data.size()));
  // Writing leaves the position at the end, so readers would find nothing.
  Stream.SetPosition(0);
}

std::vector<Byte> Bytes(const std::string& Text) { return std::vector<Byte>(Text.begin(), Text.end()); }

void PutLE32(std::vector<Byte>& Data, Cardinal Value) {
  // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
  for (int i = 0; i < 4; ++i) Data.push_back(Byte(Value >> (8 * i)));
}
