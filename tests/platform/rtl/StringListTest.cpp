/*
 * Checks TStringList through its public calls: index errors, sorting and searching, text and
 * delimited forms, name and value pairs, change events and copying. Many tests run a table of
 * cases, each on a new list, and compare the complete content through Lines. The expected orders
 * also fix how equal strings are placed and when an event counts as one change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/StringList.h"
#include "platform/rtl/StringStream.h"
#include "support/ScratchDir.h"

namespace {

std::vector<AnsiString> Lines(const TStrings& list) {
  std::vector<AnsiString> r;
  for (Integer i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i));
  return r;
}

using V = std::vector<AnsiString>;

TEST(StringList, BadIndexAndSortedEditsRaise) {
  struct TCase {
    const char* Name;
    bool Sorted;
    std::function<void(TStringList&)> Call;
    const char* Message;
  };
  // The list holds two entries, so 2 is the first bad index. Insert is tried at 3, one past the
  // place where it would append. The sorted cases use index 0, which is in range, so only the
  // sorting can be the reason for the error.
  const TCase cases[] = {
      {"Strings", false, [](TStringList& l) { l.Strings(2); }, "List index out of bounds (2)"},
      {"Objects", false, [](TStringList& l) { l.Objects(-1); }, "List index out of bounds (-1)"},
      {"SetObjects", false, [](TStringList& l) { l.SetObjects(5, nullptr); }, "List index out of bounds (5)"},
      {"Delete", false, [](TStringList& l) { l.Delete(2); }, "List index out of bounds (2)"},
      {"Insert", false, [](TStringList& l) { l.Insert(3, "x"); }, "List index out of bounds (3)"},
      {"Exchange", false, [](TStringList& l) { l.Exchange(0, 2); }, "List index out of bounds (2)"},
      {"Insert sorted", true, [](TStringList& l) { l.Insert(0, "x"); }, "Operation not allowed on sorted list"},
      {"Put sorted", true, [](TStringList& l) { l.SetStrings(0, "x"); }, "Operation not allowed on sorted list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList list;
    list.Add("b");
    list.Add("a");
    list.SetSorted(c.Sorted);
    try {
      // A call that returns normally must fail the test, otherwise a missing exception would pass
      // unnoticed.
      c.Call(list);
      ADD_FAILURE() << "no exception";
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(StringList, SortedAddFollowsDuplicatesAndCaseSensitivity) {
  struct TCase {
    TDuplicates Duplicates;
    bool CaseSensitive;
    V Expected;
    bool Raises;  // on adding the second "beta"
  };
  // Adds "beta", "Alpha", "gamma", "BETA", "beta", "alpha" in that order.
  const TCase cases[] = {
      {dupIgnore, false, {"Alpha", "beta", "gamma"}, false},
      {dupAccept, false, {"alpha", "Alpha", "beta", "BETA", "beta", "gamma"}, false},
      {dupIgnore, true, {"alpha", "Alpha", "beta", "BETA", "gamma"}, false},
      {dupAccept, true, {"alpha", "Alpha", "beta", "beta", "BETA", "gamma"}, false},
      {dupError, true, {"Alpha", "beta", "BETA", "gamma"}, true},
  };
  // Ignoring case, a new string goes in front of its equals: "BETA" lands before "beta", then the
  // second "beta" before both, giving beta, BETA, beta. With case, lower case sorts before upper,
  // so the two "beta" stand together ahead of "BETA". Under dupIgnore the first spelling stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Duplicates << " " << c.CaseSensitive);
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.Duplicates);
    list.SetCaseSensitive(c.CaseSensitive);
    bool raised = false;
    try {
      // With dupError the exception leaves the loop at the second "beta", so "alpha" is never
      // added and is absent from that expected list.
      for (const char* s : {"beta", "Alpha", "gamma", "BETA", "beta", "alpha"}) list.Add(s);
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), "String list does not allow duplicates");
      raised = true;
    }
    EXPECT_EQ(raised, c.Raises);
    EXPECT_EQ(Lines(list), c.Expected);
  }
}

TEST(StringList, FindAndIndexOfOnSortedAndUnsortedLists) {
  TStringList list;
  // Unsorted, the indexes are pear 0, Apple 1, fig 2, apple 3. A search that ignores case stops at
  // 1, while an exact one for "apple" goes on to 3.
  list.SetCommaText("pear,Apple,fig,apple");
  EXPECT_EQ(list.IndexOf("APPLE"), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("apple"), 3);
  EXPECT_EQ(list.IndexOf("APPLE"), -1);
  list.SetCaseSensitive(false);
  list.SetDuplicates(dupAccept);
  list.SetSorted(true);
  Integer index = -1;
  EXPECT_TRUE(list.Find("APPLE", index));
  EXPECT_EQ(index, 0);  // the first of the equal ones
  EXPECT_FALSE(list.Find("grape", index));
  // A failed Find still sets the index, to the place where the string would go: after Apple, apple
  // and fig, before pear.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.IndexOf("Pear"), 3);
  // Switching the comparison sorts again, so Find keeps working.
  list.Clear();
  // The list is still sorted, ignores case and has dupAccept. Under dupIgnore "B" and "A" would be
  // dropped here as duplicates, and the exact searches below would miss them.
  list.SetCommaText("b,B,a,A,c");
  list.SetCaseSensitive(true);
  for (const char* s : {"a", "A", "b", "B", "c"}) {
    SCOPED_TRACE(s);
    // Stops the test on a miss, since the index would then be only an insertion place and not an
    // entry to compare.
    ASSERT_TRUE(list.Find(s, index));
    EXPECT_EQ(list.Strings(index), s);
  }
}

TEST(StringList, SortAndCustomSort) {
  TStringList list;
  list.SetCommaText("delta,Alpha,charlie,bravo");
  list.AddObject("echo", &list);
  list.Sort();
  EXPECT_EQ(Lines(list), (V{"Alpha", "bravo", "charlie", "delta", "echo"}));
  EXPECT_EQ(list.Objects(4), &list);
  // Sorts by length. Alpha, bravo and delta tie at five letters, so only the ends are checked:
  // "echo" with four and "charlie" with seven.
  list.CustomSort([](TStringList* l, Integer a, Integer b) {
    return static_cast<int>(l->Strings(a).size()) - static_cast<int>(l->Strings(b).size());
  });
  EXPECT_EQ(list.Strings(0), "echo");
  EXPECT_EQ(list.Strings(4), "charlie");
}

TEST(StringList, TextRoundTripAndLineBreaks) {
  struct TCase {
    const char* Text;
    V Lines;
  };
  const TCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\rthree\r\n\r\nfive", {"one", "two", "three", "", "five"}},
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  // A line ends at \r\n, at a lone \n or at a lone \r. In "a\n\rb" the two characters are
  // therefore two breaks with an empty line between them, and "\n\n" gives two empty lines, not
  // three, as a final break opens no new line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TStringList list;
    list.SetText(c.Text);
    EXPECT_EQ(Lines(list), c.Lines);
    // Text puts \r\n after every line, the last one included, whatever breaks came in.
    AnsiString written;
    for (const auto& line : c.Lines) written += line + "\r\n";
    EXPECT_EQ(list.Text(), written);
    TStringList again;
    again.SetText(list.Text());
    EXPECT_EQ(Lines(again), c.Lines);
  }
}

TEST(StringList, StreamsAndFiles) {
  TScratchDir dir;
  TStringList list;
  list.SetText("x=1\ny=2");
  list.SaveToFile(dir / "list.txt");
  TStringList loaded;
  loaded.Add("old");
  // Loading replaces the content, so "old" must be gone.
  loaded.LoadFromFile(dir / "list.txt");
  EXPECT_EQ(Lines(loaded), (V{"x=1", "y=2"}));
  // A stream is read from its position on.
  TStringStream stream("skip\r\nkeep\r\n");
  // "skip" and its \r\n take six bytes, so reading starts at "keep".
  stream.SetPosition(6);
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(Lines(loaded), (V{"keep"}));
  TStringStream out;
  list.SaveToStream(&out);
  EXPECT_EQ(out.DataString(), "x=1\r\ny=2\r\n");
  EXPECT_THROW(loaded.LoadFromFile(dir / "missing.txt"), EFOpenError);
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  // The first separator splits a line, so "Height=20=x" has the value "20=x". A line without one
  // has neither name nor value, and names are found whatever their case.
  list.SetText("Width=10\nplain\nHeight=20=x\n=empty name");
  EXPECT_EQ(list.Names(0), "Width");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.Values("width"), "10");
  EXPECT_EQ(list.Values("HEIGHT"), "20=x");
  EXPECT_EQ(list.Values("plain"), "");
  EXPECT_EQ(list.IndexOfName("height"), 2);
  EXPECT_EQ(list.IndexOfName("plain"), -1);
  EXPECT_EQ(list.ValueFromIndex(1), "");
  EXPECT_EQ(list.ValueFromIndex(3), "empty name");
  list.SetValues("Width", "11");
  list.SetValues("Depth", "5");
  list.SetValues("Height", "");
  list.SetValueFromIndex(1, "text");
  // Width was overwritten in place, Depth had no line and was appended, and the empty value
  // removed the Height line. "plain" had no name, so setting its value by index left "=text".
  EXPECT_EQ(Lines(list), (V{"Width=11", "=text", "=empty name", "Depth=5"}));
  list.SetNameValueSeparator(':');
  list.Add("Key:Value");
  EXPECT_EQ(list.Values("key"), "Value");
  // A new name on a sorted list goes to its place (no empty entry to overwrite first).
  TStringList sorted;
  sorted.SetSorted(true);
  sorted.SetValues("b", "2");
  sorted.SetValues("a", "1");
  EXPECT_EQ(Lines(sorted), (V{"a=1", "b=2"}));
}

TEST(StringList, DelimitedAndCommaText) {
  struct TCase {
    const char* Comma;
    V Lines;
    const char* Written;
  };
  // Blanks separate as commas do, and a blank after a comma adds no entry. Empty places between
  // commas and after the last one count as entries. A single empty string is written as a pair of
  // quotes to keep it apart from an empty list.
  const TCase cases[] = {
      {"a,b,c", {"a", "b", "c"}, "a,b,c"},
      {"a b, c", {"a", "b", "c"}, "a,b,c"},
      {"\"a b\",\"say \"\"hi\"\"\",x", {"a b", "say \"hi\"", "x"}, "\"a b\",\"say \"\"hi\"\"\",x"},
      {"a,,b,", {"a", "", "b", ""}, "a,,b,"},
      {"\"\"", {""}, "\"\""},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Comma);
    TStringList list;
    list.SetCommaText(c.Comma);
    EXPECT_EQ(Lines(list), c.Lines);
    EXPECT_EQ(list.CommaText(), c.Written);
  }
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  list.SetDelimitedText("x;'y;z';w,v");
  EXPECT_EQ(Lines(list), (V{"x", "y;z", "w,v"}));
  EXPECT_EQ(list.DelimitedText(), "x;'y;z';w,v");
  // CommaText keeps to the comma and the double quote whatever delimiter and quote character are
  // set, so now "w,v" needs quotes and "y;z" does not.
  EXPECT_EQ(list.CommaText(), "x,y;z,\"w,v\"");
}

TEST(StringList, ChangeEventsFireOutsideUpdatesOnly) {
  TStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changing;
  };
  list.OnChange = [&](TObject*) { ++changed; };
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(changing, 2);
  list.BeginUpdate();
  list.BeginUpdate();
  // Only the outermost BeginUpdate announces a change, so two nested calls raise the count from 2
  // to 3.
  EXPECT_EQ(changing, 3);
  list.Add("c");
  list.Delete(0);
  list.Exchange(0, 1);
  list.EndUpdate();
  // The inner EndUpdate stays silent; the outer one reports the three edits as a single change.
  EXPECT_EQ(changed, 2);
  list.EndUpdate();
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(changing, 3);
  // Text, Assign and Sort are one change each.
  list.SetText("z\ny\nx");
  EXPECT_EQ(changed, 4);
  TStringList other;
  other.SetCommaText("1,2,3");
  list.Assign(&other);
  EXPECT_EQ(changed, 5);
  list.Sort();
  EXPECT_EQ(changed, 6);
  list.Clear();
  EXPECT_EQ(changed, 7);
  list.Clear();  // nothing to clear, nothing to tell
  EXPECT_EQ(changed, 7);
}

TEST(StringList, AssignCopiesStringsAndObjects) {
  TStringList source, dest;
  source.AddObject("one", &source);
  source.Add("two");
  dest.Add("old");
  dest.Assign(&source);
  EXPECT_EQ(Lines(dest), (V{"one", "two"}));
  EXPECT_EQ(dest.Objects(0), &source);
  dest.AddStrings(&source);
  EXPECT_EQ(dest.Count(), 4);
  // Moves the first "one" behind the other three entries, and its object goes with it to index 3.
  // The match at index 1 is the copy made by AddStrings, which shows that it copies objects too.
  dest.Move(0, 3);
  EXPECT_EQ(Lines(dest), (V{"two", "one", "two", "one"}));
  EXPECT_EQ(dest.Objects(3), &source);
  EXPECT_EQ(dest.IndexOfObject(&source), 1);
  try {
    dest.Assign(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TStringList");
  }
}

}  // namespace
