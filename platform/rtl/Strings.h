#pragma once
// The abstract list of 8-bit strings, each with an optional object: everything that can be said in
// terms of Get/Put/Insert/Delete (name=value pairs, text, delimited text, streams, files). Strings
// compare case-insensitively unless a descendant says otherwise.
#include "platform/rtl/Persistent.h"

class TStream;

class TStrings : public TPersistent {
  DECLARE_METACLASS(TStrings, TPersistent)
 public:
  virtual Integer Add(const AnsiString& S);
  virtual Integer AddObject(const AnsiString& S, TObject* AObject);
  void Append(const AnsiString& S) { Add(S); }
  virtual void AddStrings(TStrings* Strings);
  // Copies strings and objects from another TStrings.
  void Assign(TPersistent* Source) override;
  // Changes between BeginUpdate and the matching EndUpdate are announced once, at the end.
  void BeginUpdate();
  void EndUpdate();
  virtual void Clear() = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual Integer IndexOf(const AnsiString& S) const;
  // Index of the first "Name=..." entry whose name matches, or -1.
  virtual Integer IndexOfName(const AnsiString& Name) const;
  virtual Integer IndexOfObject(TObject* AObject) const;
  virtual void Insert(Integer Index, const AnsiString& S) = 0;
  virtual void InsertObject(Integer Index, const AnsiString& S, TObject* AObject);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  // The rest of the stream from its position is read as text.
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream);
  virtual void LoadFromFile(const AnsiString& FileName);
  virtual void SaveToFile(const AnsiString& FileName);

  Integer Count() const { return GetCount(); }
  AnsiString Strings(Integer Index) const { return Get(Index); }
  void SetStrings(Integer Index, const AnsiString& S) { Put(Index, S); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

  // Name=value entries: Names and ValueFromIndex are "" for an entry without the separator.
  // Setting an empty value
  // deletes the entry; setting a value of a missing name adds it.
  AnsiString Names(Integer Index) const;
  AnsiString Values(const AnsiString& Name) const;
  void SetValues(const AnsiString& Name, const AnsiString& Value);
  AnsiString ValueFromIndex(Integer Index) const;
  void SetValueFromIndex(Integer Index, const AnsiString& Value);

  // Every string followed by CR LF. Setting splits at CR, LF or CR LF; a last line without a
  // break counts, an empty text gives no lines.
  virtual AnsiString Text() const;
  virtual void SetText(const AnsiString& Value);
  // Strings separated by Delimiter; those holding spaces, control characters, the quote or the
  // delimiter are quoted. Reading also splits at spaces outside quotes.
  AnsiString DelimitedText() const;
  void SetDelimitedText(const AnsiString& Value);
  // DelimitedText with ',' and '"'.
  AnsiString CommaText() const;
  void SetCommaText(const AnsiString& Value);

  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

 protected:
  // Stores the strings in forms as the list property "Strings" (StringsStreaming.cpp).
  void DefineProperties(TFiler* Filer) override;
  virtual AnsiString Get(Integer Index) const = 0;
  virtual Integer GetCount() const = 0;
  virtual TObject* GetObject(Integer Index) const { return nullptr; }
  virtual void Put(Integer Index, const AnsiString& S);
  virtual void PutObject(Integer Index, TObject* AObject) {}
  // Called when the first BeginUpdate starts (true) and the last EndUpdate ends (false).
  virtual void SetUpdateState(bool Updating) {}
  virtual Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const;
  Integer UpdateCount() const { return FUpdateCount; }
  // Raises EStringListError; "%d" in the message becomes Data.
  [[noreturn]] static void Error(const char* Message, Integer Data);

 private:
  AnsiString ExtractName(const AnsiString& S) const;
  AnsiString JoinDelimited(char delimiter, char quoteChar) const;
  void SplitDelimited(const AnsiString& Value, char delimiter, char quoteChar);

  Integer FUpdateCount = 0;
  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
};
