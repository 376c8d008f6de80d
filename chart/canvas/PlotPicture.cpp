// The filtered picture and its stored filter list.
#include "chart/canvas/PlotFilters.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

DEFINE_METACLASS(TPlotPicture)

// The list is stored as "FilterItems" (each item names its class), never as a plain collection.
BEGIN_PUBLISHED_TABLE(TPlotPicture)
  Prop("Filters", &Self::Filters, &Self::SetFilters).Stored(false),
END_PUBLISHED_TABLE

// ---- the picture ----

TPlotPicture::TPlotPicture() = default;
TPlotPicture::~TPlotPicture() = default;

TFilterItems* TPlotPicture::Filters() const {
  if (!FFilters) FFilters = std::make_unique<TFilterItems>(const_cast<TPlotPicture*>(this));
  return FFilters.get();
}

void TPlotPicture::SetFilters(TFilterItems* Value) {
  if (!Value) FFilters.reset();
  else if (Value != FFilters.get()) Filters()->Assign(Value);
}

bool TPlotPicture::FiltersStored() const { return FFilters && FFilters->Count() > 0; }

void TPlotPicture::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPlotPicture*>(Source)) SetFilters(p->FFilters.get());
  TPicture::Assign(Source);
}

void TPlotPicture::DefineProperties(TFiler* Filer) {
  TPicture::DefineProperties(Filer);
  Filer->DefineProperty(
      "FilterItems", [this](TReader* Reader) { ReadFilters(Reader); },
      [this](TWriter* Writer) { WriteFilters(Writer); }, FiltersStored());
}

// The collection marker; per item a list of "ItemClass" with the class's name, then the item's
// published properties; a closing end of list.
void TPlotPicture::WriteFilters(TWriter* Writer) {
  Writer->WriteValue(TValueType::vaCollection);
  for (int i = 0; i < FFilters->Count(); ++i) {
    TPlotFilter* item = FFilters->Item(i);
    Writer->WriteListBegin();
    Writer->WriteStr("ItemClass");
    Writer->WriteString(item->ClassName());
    Writer->WriteItemProperties(item);
    Writer->WriteListEnd();
  }
  Writer->WriteListEnd();
}

namespace {
bool IsItemIndexTag(TValueType V) {
  return V == TValueType::vaInt8 || V == TValueType::vaInt16 || V == TValueType::vaInt32;
}
}  // namespace

// An item may carry its index before its list (other writers store it); the list is rebuilt in
// stream order, so the index is read and dropped. The class must be a registered filter class.
void TPlotPicture::ReadFilters(TReader* Reader) {
  TReader::TNesting nesting(*Reader);
  TFilterItems* list = Filters();
  list->BeginUpdate();
  try {
    if (!Reader->EndOfList()) list->Clear();
    Reader->CheckValue(TValueType::vaCollection);
    while (!Reader->EndOfList()) {
      if (IsItemIndexTag(Reader->NextValue())) Reader->ReadInteger();
      Reader->ReadListBegin();
      Reader->ReadStr();
      const AnsiString className = Reader->ReadString();
      TClass cls = FindClass(className);
      if (!cls->InheritsFrom(TPlotFilter::StaticClass())) throw EReadError("Class " + className + " is no bitmap filter");
      TPlotFilter* item = list->Add(cls);
      while (!Reader->EndOfList()) Reader->ReadProperty(item);
      Reader->ReadListEnd();
    }
    Reader->ReadListEnd();
  } catch (...) {
    try {
      list->EndUpdate();
    } catch (...) {
      // The read error on its way matters more.
    }
    throw;
  }
  list->EndUpdate();
}

TGraphic* TPlotPicture::Filtered() {
  if (!FFilters || FFilters->Count() == 0 || !Graphic()) return Graphic();
  if (!FFilteredBitmap) FFilteredBitmap = std::make_unique<TBitmap>();
  FFilteredBitmap->Assign(Graphic());
  FFilters->ApplyAll(FFilteredBitmap.get());
  return FFilteredBitmap.get();
}

