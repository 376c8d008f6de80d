// A bitmap property inside a stored form: "Data" holds the BMP file behind its 32-bit size.
#include "platform/forms/Bitmap.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/MemoryStream.h"

void TBitmap::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, !Empty());
}

void TBitmap::ReadData(TStream* Stream) {
  Byte sizeBytes[4];
  Stream->ReadBuffer(sizeBytes, 4);
  const Cardinal size = sizeBytes[0] | sizeBytes[1] << 8 | sizeBytes[2] << 16 | Cardinal(sizeBytes[3]) << 24;
  if (size > Stream->Size() - Stream->Position()) throw EInvalidGraphic("Bitmap image is not valid");
  TMemoryStream data;
  data.CopyFrom(Stream, size);
  data.SetPosition(0);
  LoadFromStream(&data);
}

void TBitmap::WriteData(TStream* Stream) {
  TMemoryStream data;
  SaveToStream(&data);
  const auto size = static_cast<Cardinal>(data.Size());
  const Byte sizeBytes[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
  Stream->WriteBuffer(sizeBytes, 4);
  Stream->WriteBuffer(data.Memory(), static_cast<Integer>(size));
}
