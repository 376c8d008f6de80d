#pragma once
// The scanner acquisition settings an I/O component owns; going, they shut the TWAIN link down.
#include <array>
#include <memory>
#include <vector>

#include "image/io/IETWain.h"
#include "image/model/core/TIEList.h"
#include "platform/rtl/Object.h"

class TIEImageIO;

class TIETWainParams : public TObject {
  DECLARE_METACLASS(TIETWainParams, TObject)
 public:
  explicit TIETWainParams(TIEImageIO* AOwner);
  ~TIETWainParams() override;
  // Back to the settings after creation; Owner and the link keep their values.
  void Reset();

  TIEImageIO* Owner = nullptr;
  // Sources found, as raw records.
  std::vector<std::vector<Byte>> Sources;
  bool SourceListValid = false;
  Integer SelectedSource = 0;
  std::array<std::unique_ptr<TIEDoubleList>, 8> DoubleCapabilities;
  std::array<std::unique_ptr<TIEIntegerList>, 4> IntegerCapabilities;
  bool CapabilitiesValid = false;
  double Gamma = 2.2;
  std::array<double, 2> ZeroValues{};
  std::array<double, 2> UnsetValues{-1.0, -1.0};
  std::array<Byte, 16> Frame{};
  bool FrameEnabled = false;
  // The first four are on by default.
  std::array<bool, 15> Flags{};
  std::array<AnsiString, 4> Texts;
  Integer LastError = 0;
  AnsiString LastErrorText;
  TIETWainLink Link;
};
