// The HTML-subset text walk: tokens, tags, fonts saved as FONT tags on a library-wide stack, colours,
// images and the text runs, drawn or only measured.
#include "chart/canvas/PlotHtml.h"

#include <algorithm>
#include <vector>

#include "chart/canvas/Canvas3D.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"

TPlotHtmlGraphicProc PlotHtmlGraphicProc = nullptr;
TPlotHtmlLoadProc PlotHtmlLoadProc = nullptr;

namespace {

// Shared by every call and never cleared between calls: a text that leaves tags open leaves them
// for the next.
std::vector<AnsiString> TagStack;
// Each entry is the complete tag text made by FontTag, so restoring a font means running that text
// through PlotHtmlSetFont again.
std::vector<AnsiString> FontStack;

// DoTag, OutputText and Image cut this mark by the literal length 2, so a mark of another length
// needs changes there too.
const char CrLf[] = "\r\n";

bool StartsWith(const AnsiString& S, std::string_view Prefix) { return S.compare(0, Prefix.size(), Prefix) == 0; }

// The search resumes behind the inserted text, so a replacement is never scanned again in the same
// pass: "&amp;amp;" becomes "&amp;", not "&".
void ReplaceAll(AnsiString& S, std::string_view From, std::string_view To) {
  for (size_t at = S.find(From); at != AnsiString::npos; at = S.find(From, at + To.size()))
    S.replace(at, From.size(), To);
}

struct TAttribute {
  AnsiString Name, Value;
};

// Attributes as "name=value" pairs: as many as there are "=" signs, each value running to the last
// blank before the next "=".
std::vector<TAttribute> SplitAttributes(const AnsiString& Text) {
  std::vector<size_t> equals;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] == '=') equals.push_back(i);
  std::vector<TAttribute> out;
  size_t start = 0;
  for (size_t i = 0; i < equals.size(); ++i) {
    TAttribute a;
    a.Name = UpperCase(Trim(std::string_view(Text).substr(start, equals[i] - start)));
    const size_t from = equals[i] + 1;
    size_t to = Text.size();
    if (i + 1 < equals.size()) {
      to = equals[i + 1];
      // The last blank before the next "=" separates this value from the next name, so a value may
      // hold blanks: in "name=Courier New color=255" the first value is "Courier New". From the
      // second attribute on, a name must therefore touch its "=". Without a blank the value runs
      // up to the next "=" and the next name comes out empty.
      const size_t blank = Text.rfind(' ', to - 1);
      if (blank != AnsiString::npos && blank >= from) to = blank;
    }
    a.Value = Trim(std::string_view(Text).substr(from, to - from));
    start = to;
    out.push_back(std::move(a));
  }
  return out;
}

// Strips one surrounding pair of double quotes. The length test keeps a lone quote character from
// counting as both ends.
AnsiString Unquoted(const AnsiString& S) {
  if (S.size() >= 2 && S.front() == '"' && S.back() == '"') return S.substr(1, S.size() - 2);
  return S;
}

// Colour names of the tags, "#RRGGBB", or the form framework's names and numbers.
TColor PlotHtmlColor(const AnsiString& Value) {
  const AnsiString v = UpperCase(Trim(Value));
  static const struct {
    const char* Name;
    TColor Colour;
  } names[] = {{"BLACK", TColor(RGB(0, 0, 0))},       {"RED", TColor(RGB(255, 0, 0))},
               {"BLUE", TColor(RGB(0, 0, 255))},      {"YELLOW", TColor(RGB(255, 255, 0))},
               {"WHITE", TColor(RGB(255, 255, 255))}, {"GREEN", TColor(RGB(0, 128, 0))},
               {"LIME", TColor(RGB(0, 255, 0))}};
  for (const auto& n : names)
    if (v == n.Name) return n.Colour;
  if (!v.empty() && v[0] == '#') {
    // The "$" prefix makes StrToInt read hexadecimal. "#FF8000" gives 255 from position 1, 128
    // from 3 and 0 from 5.
    auto pair = [&](size_t At) { return int(StrToInt("$" + v.substr(At, 2))); };
    return TColor(RGB(pair(1), pair(3), pair(5)));
  }
  // Restoring fonts depends on this path, because FontTag writes colours as plain decimal numbers.
  return StringToColor(v);
}

// Turns a comma-separated list into a style set, starting from the empty set. "BOLD, ITALIC" is
// cut at 4 and at its end, 12, and gives both styles. An empty value or a trailing comma yields an
// empty word, which throws like any other unknown word.
TFontStyles FontWeight(const AnsiString& Value) {
  TFontStyles styles;
  size_t start = 0;
  while (start <= Value.size()) {
    size_t comma = Value.find(',', start);
    if (comma == AnsiString::npos) comma = Value.size();
    const AnsiString word = UpperCase(Trim(std::string_view(Value).substr(start, comma - start)));
    if (word == "BOLD") styles.Include(fsBold);
    else if (word == "ITALIC") styles.Include(fsItalic);
    else if (word == "UNDERLINE") styles.Include(fsUnderline);
    else if (word == "STRIKE") styles.Include(fsStrikeOut);
    else if (word != "NORMAL") throw Exception("Unknown field in FONT WEIGHT=" + Value);
    start = comma + 1;
  }
  return styles;
}

// Applies a FONT tag ("<FONT " attributes ">") to the canvas font.
void PlotHtmlSetFont(TPlotCanvas* Canvas, const AnsiString& Tag) {
  // 6 is the length of "<FONT ", so a caller must have checked that prefix, in either letter case.
  AnsiString body = Tag.substr(6);
  if (!body.empty() && body.back() == '>') body.pop_back();
  TFont* font = Canvas->Font;
  for (const TAttribute& a : SplitAttributes(body)) {
    if (a.Name == "NAME" || a.Name == "FAMILY") {
      font->SetName(Unquoted(a.Value));
    } else if (a.Name == "SIZE") {
      // A sign makes the size relative to the current one: "+2" on a size 10 font gives 12, while
      // "12" sets 12 directly.
      if (!a.Value.empty() && (a.Value[0] == '+' || a.Value[0] == '-'))
        font->SetSize(font->GetSize() + int(StrToInt(a.Value)));
      else font->SetSize(int(StrToInt(a.Value)));
    } else if (a.Name == "COLOR") {
      font->SetColor(PlotHtmlColor(a.Value));
    } else if (a.Name == "WEIGHT") {
      // The list replaces the whole style set instead of adding to it, which lets a saved tag also
      // switch styles off.
      font->SetStyle(FontWeight(a.Value));
    } else {
      // Attributes are applied as they are met, so those before the unknown one have already
      // changed the font when this throws.
      throw Exception("Unknown field in FONT: " + a.Name);
    }
  }
}

// Writes the font in the form PlotHtmlSetFont reads back, for example "<FONT size=10 name=Courier
// New color=255 weight=BOLD, ITALIC>". The name needs no quotes because SplitAttributes lets
// values contain blanks.
AnsiString FontTag(TFont* Font) {
  AnsiString weight;
  const TFontStyles s = Font->GetStyle();
  const std::pair<TFontStyle, const char*> words[] = {
      {fsBold, "BOLD"}, {fsItalic, "ITALIC"}, {fsUnderline, "UNDERLINE"}, {fsStrikeOut, "STRIKE"}};
  for (const auto& [style, word] : words)
    if (s.Contains(style)) weight += (weight.empty() ? "" : ", ") + AnsiString(word);
  // FontWeight rejects an empty word, so a plain font needs a word of its own.
  if (weight.empty()) weight = "NORMAL";
  return "<FONT size=" + IntToStr(Font->GetSize()) + " name=" + Font->GetName() +
         " color=" + IntToStr(Font->GetColor()) + " weight=" + weight + ">";
}

// One pass over one text. Tokens change the canvas font and the position, and text runs are placed
// from both. With Drawing false the output calls are skipped but font changes still happen,
// because the widths depend on them.
class THtmlWalk {
 public:
  // A LineHeight other than 0 means the first line is already open, so the first run is not pushed
  // a line down from Y.
  THtmlWalk(TPlotCanvas* Canvas, int X, int Y, bool Drawing)
      : C(Canvas), LeftX(X), PosX(X), PosY(Y), LineHeight(Canvas->TextLineHeight()), Drawing(Drawing) {}

  TSize Run(AnsiString Text) {
    while (!Text.empty()) DoTag(NextToken(Text));
    return Size;
  }

 private:
  // Cuts the next token off the front of Text, which must not be empty: a whole tag with its ">",
  // or the text up to the next "<". "a<B>b" yields "a", "<B>" and "b". Each token has at least one
  // character, so the loop in Run ends.
  static AnsiString NextToken(AnsiString& Text) {
    size_t end;
    if (Text[0] == '<') {
      const size_t close = Text.find('>');
      // Thrown in mid-walk: what came before is already drawn, and the two stacks keep their
      // entries.
      if (close == AnsiString::npos) throw HtmlParserException("Missing > at " + Text);
      end = close + 1;
    } else {
      // When no "<" follows, find returns npos, the largest value, and the minimum is the text's
      // end.
      end = std::min(Text.find('<'), Text.size());
    }
    AnsiString token = Text.substr(0, end);
    Text.erase(0, end);
    return token;
  }

  void SaveFont() {
    FontStack.push_back(FontTag(C->Font));
    SavedFont = true;
  }
  void RestoreFont() {
    // A closing tag with no saved font is ignored.
    if (FontStack.empty()) return;
    const AnsiString tag = FontStack.back();
    FontStack.pop_back();
    PlotHtmlSetFont(C, tag);
  }
  void AddStyle(TFontStyle Style, const AnsiString& Tag) {
    C->Font->SetStyle(C->Font->GetStyle() + TFontStyles{Style});
    TagStack.push_back(Tag);
  }
  void RemoveStyle(TFontStyle Style) { C->Font->SetStyle(C->Font->GetStyle() - TFontStyles{Style}); }
  void NewLine() {
    PosX = LeftX;
    // Zero marks a line not yet opened; the step down is left to the next OutputText, which knows
    // the font in use by then.
    LineHeight = 0;
  }

  // Handles one token. Tags are compared in upper case, while Token keeps its letters for font
  // names, image addresses and text.
  void DoTag(AnsiString Token) {
    SavedFont = false;
    if (StartsWith(Token, CrLf)) {
      PosY += C->TextLineHeight();
      NewLine();
      Token.erase(0, 2);
      // Returning here leaves PreviousSavedFont as it was, so a bare line break between "<FONT
      // ...>" and "</>" does not stop the font from being restored.
      if (Token.empty()) return;
    }
    const AnsiString tag = UpperCase(Token);
    static const int heading[] = {48, 36, 24, 18, 12, 8};
    if (tag == "<BR>" || tag == "<P>") {
      NewLine();
    } else if (tag == "<BIG>" || tag == "<SMALL>") {
      SaveFont();
      C->Font->SetSize(C->Font->GetSize() + (tag == "<BIG>" ? 2 : -2));
    } else if (tag.size() == 4 && StartsWith(tag, "<H") && tag[2] >= '1' && tag[2] <= '6' && tag[3] == '>') {
      SaveFont();
      // The test above admits only the digits 1 to 6, so the index stays within 0 to 5: "<H1>"
      // gives 48, "<H6>" gives 8. "<HR>" has the same length and start but fails the digit test
      // and reaches its own branch.
      C->Font->SetSize(heading[tag[2] - '1']);
    } else if (tag == "<SUB>") {
      SaveFont();
      C->Font->SetSize(C->Font->GetSize() / 2);
      PosY += C->TextLineHeight();
    } else if (tag == "</SUB>") {
      RestoreFont();
      PosY -= C->TextLineHeight();
    } else if (tag == "<SUPER>") {
      SaveFont();
      C->Font->SetSize(C->Font->GetSize() / 2);
      PosY -= C->TextLineHeight() / 2;
    } else if (tag == "</SUPER>") {
      RestoreFont();
      PosY += C->TextLineHeight() / 2;
    } else if (tag == "<PRE>") {
      SaveFont();
      PlotHtmlSetFont(C, "<FONT NAME=\"COURIER NEW\">");
    } else if (tag == "</PRE>") {
      RestoreFont();
    } else if (tag == "<CENTER>" || tag == "</CENTER>") {
      Centring = tag == "<CENTER>";
    } else if (tag == "<B>" || tag == "<BOLD>" || tag == "<STRONG>") {
      AddStyle(fsBold, tag);
    } else if (tag == "<I>") {
      AddStyle(fsItalic, tag);
    } else if (tag == "<U>") {
      AddStyle(fsUnderline, tag);
    } else if (tag == "<STRIKE>") {
      AddStyle(fsStrikeOut, tag);
    } else if (tag == "</B>" || tag == "</BOLD>" || tag == "</STRONG>") {
      RemoveStyle(fsBold);
    } else if (tag == "</I>") {
      RemoveStyle(fsItalic);
    } else if (tag == "</U>") {
      RemoveStyle(fsUnderline);
    } else if (tag == "</STRIKE>") {
      RemoveStyle(fsStrikeOut);
    } else if (StartsWith(tag, "<IMG ")) {
      Image(Token);
    } else if (StartsWith(tag, "<FONT ")) {
      SaveFont();
      PlotHtmlSetFont(C, Token);
    } else if (StartsWith(tag, "</FONT")) {
      RestoreFont();
    } else if (tag == "</>") {
      if (PreviousSavedFont) {
        RestoreFont();
      } else if (!TagStack.empty()) {  // "</>" with nothing open closes nothing
        const AnsiString open = TagStack.back();
        TagStack.pop_back();
        // Builds the named closing tag and handles it like a written one: "<B>" becomes "</B>".
        DoTag("</" + open.substr(1));
      }
    } else if (tag == "<HR>") {
      PosX = LeftX;
      C->Pen->SetStyle(psSolid);
      C->Pen->SetWidth(1);
      C->Pen->SetColor(TColor(RGB(128, 128, 128)));
      if (Drawing) C->HorizLine(PosX, PosX + 100, PosY);
      PosY += C->TextLineHeight();
    } else {
      // Whatever matched no branch is text, so an unlisted tag is written out literally.
      OutputText(Token);
    }
    PreviousSavedFont = SavedFont;
  }

  void OutputText(AnsiString Text) {
    // Entities are decoded after the text was cut into tokens, so "&lt;B&gt;" shows as "<B>" and
    // is not obeyed as a tag.
    ReplaceAll(Text, "&lt;", "<");
    ReplaceAll(Text, "&gt;", ">");
    ReplaceAll(Text, "&amp;", "&");
    ReplaceAll(Text, "&quot;", "\"");
    const bool endsLine = Text.size() >= 2 && Text.compare(Text.size() - 2, 2, CrLf) == 0;
    // The line break is removed before measuring, so it adds nothing to the width or the drawn
    // text.
    if (endsLine) Text.resize(Text.size() - 2);
    const int w = C->TextWidth(Text), h = C->TextHeight(Text);
    if (Centring) {
      const TRect b = BoundsOf(C);
      // Each run is centred by itself, whatever PosX was: bounds from 0 to 400 and a width of 100
      // give 150.
      PosX = (b.left + b.right) / 2 - w / 2;
    }
    if (LineHeight == 0) {
      LineHeight = C->TextLineHeight();
      PosY += LineHeight;
    } else if (h < LineHeight) {
      // Lowers a smaller run towards the foot of a taller line: with LineHeight 20 and h 14 it
      // moves down 5.
      PosY += LineHeight - h - 1;
    }
    if (Drawing) C->TextOut(PosX, PosY, Text);
    PosX += w;
    Size.cx = std::max<LONG>(Size.cx, PosX);
    LineHeight = std::max(LineHeight, h);
    Size.cy = std::max<LONG>(Size.cy, LineHeight);
    if (endsLine) NewLine();
  }

  static TRect BoundsOf(TPlotCanvas* Canvas) {
    if (auto* c3 = dynamic_cast<TPlotCanvas3D*>(Canvas)) return c3->Bounds;
    // Other canvases supply no bounds here, so centred text is placed around x = 0.
    return TRect{};
  }

  void MissingImage(int W, int H) {
    if (!Drawing) return;
    if (W == 0) W = 40;
    if (H == 0) H = 40;
    C->Pen->SetStyle(psSolid);
    C->Pen->SetColor(clRed);
    C->Pen->SetWidth(1);
    C->Brush->SetStyle(bsSolid);
    C->Brush->SetColor(clWhite);
    C->Rectangle(PosX, PosY, PosX + W, PosY + H);
    C->Line(PosX, PosY, PosX + W - 1, PosY + H - 1);
    C->Line(PosX, PosY + H - 1, PosX + W - 1, PosY);
  }

  void Image(const AnsiString& Token) {
    AnsiString body = Token.substr(5);
    if (StartsWith(body, CrLf)) body.erase(0, 2);
    if (!body.empty() && body.back() == '>') body.pop_back();
    int width = 0, height = 0;
    AnsiString source;
    for (const TAttribute& a : SplitAttributes(body)) {
      if (a.Name == "WIDTH") width = int(StrToInt(a.Value));
      else if (a.Name == "HEIGHT") height = int(StrToInt(a.Value));
      else if (a.Name == "SRC") source = Unquoted(Trim(a.Value));
    }
    // Without a source not even the missing-image box is drawn.
    if (source.empty()) return;
    const size_t dot = source.rfind('.');
    const AnsiString extension = dot == AnsiString::npos ? AnsiString() : UpperCase(source.substr(dot + 1));
    std::unique_ptr<TGraphic> graphic = PlotHtmlGraphicProc ? PlotHtmlGraphicProc(extension) : nullptr;
    TMemoryStream stream;
    // The order matters: the loader is called only once a graphic for the extension exists, and an
    // empty stream counts as a failure.
    if (!graphic || !PlotHtmlLoadProc || PlotHtmlLoadProc(source, &stream) != 0 || stream.Size() == 0) {
      MissingImage(width, height);
      return;
    }
    try {
      // Loading leaves the position behind the data, so it is rewound before reading.
      stream.SetPosition(0);
      graphic->LoadFromStream(&stream);
      if (width == 0) width = graphic->Width();
      if (height == 0) height = graphic->Height();
      if (Drawing) {
        if (width == graphic->Width() && height == graphic->Height()) C->Draw(PosX, PosY, graphic.get());
        else C->StretchDraw(TRect{PosX, PosY, PosX + width, PosY + height}, graphic.get());
      }
    } catch (const Exception&) {
      // Data the graphic cannot read ends in the box too, and the position does not advance.
      MissingImage(width, height);
      return;
    }
    PosX += width;
    PosY += height;
  }

  TPlotCanvas* C;
  int LeftX, PosX, PosY, LineHeight;
  bool Drawing;
  bool Centring = false;
  bool SavedFont = false, PreviousSavedFont = false;
  TSize Size{0, 0};
};

}  // namespace

void PlotHtmlDrawText(TPlotCanvas* Canvas, int X, int Y, const AnsiString& Text) {
  THtmlWalk(Canvas, X, Y, true).Run(Text);
}

// Measuring changes the font just as drawing does. After "<BIG>a" the size stays 2 larger and one
// font stays saved, so a caller that draws next must first set its font again.
TSize PlotHtmlTextSize(TPlotCanvas* Canvas, const AnsiString& Text) { return THtmlWalk(Canvas, 0, 0, false).Run(Text); }

void PlotHtmlInitialization() {
  TagStack.clear();
  FontStack.clear();
  PlotHtmlDrawProc = &PlotHtmlDrawText;
}

void PlotHtmlFinalization() {
  PlotHtmlDrawProc = nullptr;
  TagStack.clear();
  FontStack.clear();
}

int PlotHtmlTagStackDepth() { return int(TagStack.size()); }
int PlotHtmlFontStackDepth() { return int(FontStack.size()); }
