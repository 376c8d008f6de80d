// What the program sends the X server never exceeds the largest request the server takes (as the
// server says, xdpyinfo reading it, big requests included), on a real desktop: the SDL2 host on a
// private Xvfb server, keys typed through XTest. A copied text goes in pieces, whole as another
// program (xclip) reads it; a window's title is cut to what a title bar shows.
#include <memory>
#include <regex>
#include <string>

#include "FormsOnXvfb.h"
#include "platform/forms/Memo.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/XInput.h"

namespace {

using LargeRequestsOnDesktop = FormsOnXvfbTest;

// The largest request the X server of ADisplay takes, in bytes, as xdpyinfo reads it; 0 when it
// does not say.
long LargestRequest(const std::string& ADisplay) {
  std::smatch m;
  const std::string info = XToolOutput("xdpyinfo -display " + ADisplay);
  EXPECT_TRUE(std::regex_search(info, m, std::regex("maximum request size:\\s+(\\d+) bytes"))) << info;
  return m.empty() ? 0 : std::stol(m[1]);
}

// A text larger than the X server takes in one request, selected and copied with Ctrl+A and Ctrl+C in
// a memo: another program reads it whole, byte for byte as Python's codecs write it, and the program
// goes on.
TEST_F(LargeRequestsOnDesktop, ATextLargerThanTheServerTakesInOneRequestCopiesWhole) {
  RequireTools({"xclip", "xdpyinfo", "python3", "cmp"});
  const long largest = LargestRequest(Display());
  ASSERT_GT(largest, 0);
  TScratchDir dir;
  const std::string utf8 = dir / "utf8.txt", cp1251 = dir / "cp1251.txt";
  // Cyrillic and Latin lines of differing lengths up to a megabyte over the largest request.
  ASSERT_TRUE(Sh("python3 -c \"import sys\n"
                 "lines, size, i = [], 0, 0\n"
                 "while size <= " + std::to_string(largest + (1 << 20)) + ":\n"
                 "    l = 'зерно %d проба %s партия %s\\r\\n' % (i, 'x' * (i % 37), 'ж' * (i % 11))\n"
                 "    lines.append(l); size += len(l.encode('utf-8')); i += 1\n"
                 "text = ''.join(lines)\n"
                 "open(sys.argv[1], 'wb').write(text.encode('utf-8'))\n"
                 "open(sys.argv[2], 'wb').write(text.encode('cp1251'))\" '" + utf8 + "' '" + cp1251 + "'"));
  const std::vector<Byte> text = ReadFile(cp1251);

  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Copy");
  form->SetBounds(100, 100, 400, 300);
  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  memo->SetBounds(10, 10, 370, 240);
  memo->SetWordWrap(false);
  memo->SetText(AnsiString(reinterpret_cast<const char*>(text.data()), text.size()));
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));
  memo->SetFocus();
  ASSERT_TRUE(PumpApplicationUntil([&] { return memo->Focused(); }));
  ASSERT_TRUE(Keys("ctrl+a ctrl+c"));

  ASSERT_TRUE(Sh("xclip -display " + Display() + " -selection clipboard -o > '" + dir / "read.txt" + "'"));
  EXPECT_EQ(ShStatus("cmp -s '" + utf8 + "' '" + dir / "read.txt" + "'"), 0) << "the copy read back differs";
  EXPECT_TRUE(PumpApplicationUntil(QueueIdle)) << "the program goes on";
}

// A window's text longer than the server takes in one request, set while the window shows: the
// program goes on, and the desktop shows as much of it as a title bar does.
TEST_F(LargeRequestsOnDesktop, AWindowsTitleLongerThanTheServerTakesIsCut) {
  RequireTools({"xdpyinfo"});
  const long largest = LargestRequest(Display());
  ASSERT_GT(largest, 0);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Title");
  form->SetBounds(100, 100, 400, 300);
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));
  AnsiString title = "\xC7\xE5\xF0\xED\xEE ";  // "Зерно " in code page 1251
  while (static_cast<long>(title.size()) <= largest) title += "0123456789";
  form->SetCaption(title);
  EXPECT_TRUE(PumpApplicationUntil(QueueIdle)) << "the program goes on";
  // "Зерно " in UTF-8, then digits to 255 bytes of the program's text.
  const std::string shown = "\xD0\x97\xD0\xB5\xD1\x80\xD0\xBD\xD0\xBE " + title.substr(6, 255 - 6);
  EXPECT_TRUE(PumpApplicationUntil([&] { return XFocusName() == shown; })) << XFocusName();
}

}  // namespace
