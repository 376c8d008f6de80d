#pragma once
// TFiler: what the component reader and writer share: the stream with a buffer of its own, the
// root being streamed, and the defined-property hooks a class's DefineProperties calls.
#include <functional>
#include <vector>

#include "platform/rtl/FilerTypes.h"
#include "platform/rtl/Object.h"

class TStream;
class TReader;
class TWriter;
class TPersistent;
class TComponent;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
  DECLARE_METACLASS(TFiler, TObject)

 public:
  TFiler(TStream* Stream, Integer BufSize);
  ~TFiler() override;

  // A property the class stores itself. HasData says whether there is anything to write; the
  // reader ignores it.
  virtual void DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc WriteData,
                              bool HasData) = 0;
  // A property whose value is raw bytes (vaBinary: 32-bit length, then the bytes).
  virtual void DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc WriteData,
                                    bool HasData) = 0;
  virtual void FlushBuffer() = 0;

  TStream* Stream() const { return FStream; }
  TComponent* Root() const { return FRoot; }
  void SetRoot(TComponent* Value) { FRoot = Value; }
  // The root whose names references are written relative to (and looked up in).
  TComponent* LookupRoot() const { return FLookupRoot; }
  // The object the one being written descends from; properties equal to the ancestor's are not
  // written. Null when writing without an ancestor.
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }
  bool IgnoreChildren = false;

 protected:
  TStream* FStream;
  std::vector<Byte> FBuffer;
  Integer FBufPos = 0;
  Integer FBufEnd = 0;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};
