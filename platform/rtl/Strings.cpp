/*
 * Builds the list operations on a few primitives that a descendant supplies, chiefly Get,
 * GetCount, Insert, Delete and Clear. Operations made of several changes run between BeginUpdate
 * and EndUpdate, and their catch blocks close the update before rethrowing, since a count left
 * above zero would silence later announcements. Loading goes from file to stream to SetText, and
 * saving takes the reverse path through Text.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/FileStream.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TStrings)

void TStrings::Error(const char* Message, Integer Data) { throw EStringListError(Message, {Data}); }

Integer TStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const {
  return AnsiCompareText(S1, S2);
}

Integer TStrings::Add(const AnsiString& S) {
  Integer result = GetCount();
  Insert(result, S);
  return result;
}

Integer TStrings::AddObject(const AnsiString& S, TObject* AObject) {
  Integer result = Add(S);
  // The index comes from Add because a descendant may place the string elsewhere than at the end,
  // as a sorted list does.
  PutObject(result, AObject);
  return result;
}

void TStrings::AddStrings(TStrings* Strings) {
  BeginUpdate();
  try {
    for (Integer i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* strings = dynamic_cast<TStrings*>(Source)) {
    // Without this test Clear would empty the source before it is copied.
    if (strings == this) return;
    BeginUpdate();
    try {
      Clear();
      // AddStrings opens a nested update, so the count goes to 2 and back to 1, and only the
      // EndUpdate below announces the change.
      AddStrings(strings);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  BeginUpdate();
  try {
    // The first entry is saved before it is overwritten; its string and object are then put in the
    // second place.
    AnsiString s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

Integer TStrings::IndexOf(const AnsiString& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfName(const AnsiString& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    AnsiString s = Get(i);
    std::size_t p = s.find(FNameValueSeparator);
    // An entry without the separator is passed over, even if its whole text equals Name.
    if (p != AnsiString::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TStrings::InsertObject(Integer Index, const AnsiString& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  try {
    AnsiString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    // NewIndex counts positions after the removal: in a, b, c, d, Move(0, 2) leaves b, c, d and
    // then inserts a at 2, giving b, c, a, d.
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Put(Integer Index, const AnsiString& S) {
  // The object is fetched first because Delete removes it along with the string.
  TObject* o = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, o);
}

void TStrings::LoadFromStream(TStream* Stream) {
  Int64 size = Stream->Size() - Stream->Position();
  AnsiString text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  // The text is cut to the bytes actually read, so a short read leaves no zero bytes at its end.
  text.resize(static_cast<std::size_t>(Stream->Read(text.data(), static_cast<Integer>(text.size()))));
  SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) {
  AnsiString text = Text();
  Stream->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

void TStrings::LoadFromFile(const AnsiString& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TStrings::SaveToFile(const AnsiString& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

AnsiString TStrings::ExtractName(const AnsiString& S) const {
  std::size_t p = S.find(FNameValueSeparator);
  return p == AnsiString::npos ? AnsiString() : S.substr(0, p);
}

AnsiString TStrings::Names(Integer Index) const { return ExtractName(Get(Index)); }

AnsiString TStrings::Values(const AnsiString& Name) const {
  Integer i = IndexOfName(Name);
  // The value starts after the name and one separator: for Width=10 and the name width, substr(6)
  // gives 10. A missing name and an empty value look the same to the caller.
  return i >= 0 ? Get(i).substr(Name.size() + 1) : AnsiString();
}

void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value) {
  Integer i = IndexOfName(Name);
  if (!Value.empty()) {
    // The entry is rebuilt with Name as passed, so setting width to 20 turns Width=10 into
    // width=20.
    AnsiString entry = Name + FNameValueSeparator + Value;
    if (i < 0) Add(entry);
    else Put(i, entry);
  } else if (i >= 0) {
    Delete(i);
  }
}

AnsiString TStrings::ValueFromIndex(Integer Index) const {
  if (Index < 0) return AnsiString();
  AnsiString s = Get(Index);
  std::size_t p = s.find(FNameValueSeparator);
  // An entry without the separator has no value (rather than its text less the first character).
  return p == AnsiString::npos ? AnsiString() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const AnsiString& Value) {
  if (!Value.empty()) {
    // A negative index appends an empty entry first; it has no name, so the value 5 is stored as
    // =5.
    if (Index < 0) Index = Add(AnsiString());
    Put(Index, Names(Index) + FNameValueSeparator + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

AnsiString TStrings::Text() const {
  AnsiString result;
  for (Integer i = 0; i < GetCount(); ++i) {
    result += Get(i);
    result += "\r\n";
  }
  return result;
}

void TStrings::SetText(const AnsiString& Value) {
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0;
    const std::size_t n = Value.size();
    while (p < n) {
      std::size_t start = p;
      while (p < n && Value[p] != '\r' && Value[p] != '\n') ++p;
      // Each break ends one line, even an empty one: a, CR LF, LF, b gives "a", "" and "b". A
      // break at the very end adds no further line.
      Add(Value.substr(start, p - start));
      // Testing CR and then LF takes a CR LF pair as one break.
      if (p < n && Value[p] == '\r') ++p;
      if (p < n && Value[p] == '\n') ++p;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

namespace {
// The cast keeps bytes from 128 up from counting as blanks where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

AnsiString TStrings::JoinDelimited(char delimiter, char quoteChar) const {
  Integer count = GetCount();
  // A lone empty string is written as two quotes, since plain empty text would read back as no
  // strings at all.
  if (count == 1 && Get(0).empty()) return AnsiString(2, quoteChar);
  AnsiString result;
  for (Integer i = 0; i < count; ++i) {
    AnsiString s = Get(i);
    bool quote = false;
    for (char c : s)
      if (IsBlank(c) || c == quoteChar || c == delimiter) quote = true;
    if (i > 0) result += delimiter;
    // With ',' and '"', the strings a b and c become "a b",c.
    result += quote ? AnsiQuotedStr(s, quoteChar) : s;
  }
  return result;
}

// Each pass reads one string, then skips blanks and at most one delimiter. A blank alone also
// separates, so a b gives two strings, while a, "b c", gives a, b c and an empty string.
void TStrings::SplitDelimited(const AnsiString& Value, char delimiter, char quoteChar) {
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0;
    const std::size_t n = Value.size();
    auto skipBlanks = [&] {
      while (p < n && IsBlank(Value[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
      AnsiString s;
      if (Value[p] == quoteChar) {
        // A doubled quote inside stands for one; the text ends at the closing quote.
        ++p;
        while (p < n) {
          if (Value[p] == quoteChar) {
            // A quote that is never closed takes the rest of the text as its string.
            if (p + 1 < n && Value[p + 1] == quoteChar) {
              s += quoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += Value[p++];
        }
      } else {
        std::size_t start = p;
        while (p < n && !IsBlank(Value[p]) && Value[p] != delimiter) ++p;
        s = Value.substr(start, p - start);
      }
      Add(s);
      skipBlanks();
      if (p < n && Value[p] == delimiter) {
        // A delimiter at the very end stands for one more empty string, which the loop would not
        // reach.
        if (p + 1 == n) Add(AnsiString());
        ++p;
        skipBlanks();
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

AnsiString TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar); }

void TStrings::SetDelimitedText(const AnsiString& Value) { SplitDelimited(Value, FDelimiter, FQuoteChar); }

AnsiString TStrings::CommaText() const { return JoinDelimited(',', '"'); }

void TStrings::SetCommaText(const AnsiString& Value) { SplitDelimited(Value, ',', '"'); }
