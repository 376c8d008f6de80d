#pragma once
// A form described like the measuring tool's results page: the left panel (minimum width 195) with
// its report memo, uiSplitter1 beside it, and the charts panel holding the histogram (minimum height
// 100), uiSplitter2 under it and the distribution chart. Read from its text description and shown
// on the headless host.
#include <string>

#include "FrameworkFixture.h"
#include "controls/framework/splitter/Splitter.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Panel.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"

inline const char* const SplitterFormText =
    "object ResultsForm: TForm\n"
    "  Left = 100\n"
    "  Top = 50\n"
    "  Width = 669\n"
    "  Height = 536\n"
    "  BorderStyle = bsNone\n"
    "  Color = clBtnFace\n"
    "  object Panel2: TPanel\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 253\n"
    "    Height = 536\n"
    "    Align = alLeft\n"
    "    Constraints.MinWidth = 195\n"
    "    object Memo1: TMemo\n"
    "      Left = 1\n"
    "      Top = 1\n"
    "      Width = 251\n"
    "      Height = 534\n"
    "      Align = alClient\n"
    "    end\n"
    "  end\n"
    "  object uiSplitter1: TuiSplitter\n"
    "    Left = 253\n"
    "    Top = 0\n"
    "    Width = 8\n"
    "    Height = 536\n"
    "    Control = Panel2\n"
    "  end\n"
    "  object Panel1: TPanel\n"
    "    Left = 261\n"
    "    Top = 0\n"
    "    Width = 408\n"
    "    Height = 536\n"
    "    Align = alClient\n"
    "    BevelOuter = bvNone\n"
    "    Color = clWhite\n"
    "    object LevelChart: TPanel\n"
    "      Left = 0\n"
    "      Top = 0\n"
    "      Width = 408\n"
    "      Height = 137\n"
    "      Align = alTop\n"
    "      Constraints.MinHeight = 100\n"
    "    end\n"
    "    object uiSplitter2: TuiSplitter\n"
    "      Left = 0\n"
    "      Top = 137\n"
    "      Width = 408\n"
    "      Height = 8\n"
    "      AlignSplitter = salTop\n"
    "      Control = LevelChart\n"
    "    end\n"
    "    object KorvexChart: TPanel\n"
    "      Left = 0\n"
    "      Top = 145\n"
    "      Width = 408\n"
    "      Height = 391\n"
    "      Align = alClient\n"
    "      Constraints.MinHeight = 200\n"
    "    end\n"
    "  end\n"
    "end\n";

class SplitterFormTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    TMemoryStream text, binary;
    const std::string s = SplitterFormText;
    text.WriteBuffer(s.data(), static_cast<Integer>(s.size()));
    text.SetPosition(0);
    ObjectTextToBinary(&text, &binary);
    binary.SetPosition(0);
    ReadComponent(&binary, Form);
    Splitter1 = static_cast<TuiSplitter*>(Form->FindComponent("uiSplitter1"));
    Splitter2 = static_cast<TuiSplitter*>(Form->FindComponent("uiSplitter2"));
    Panel2 = static_cast<TPanel*>(Form->FindComponent("Panel2"));
    Panel1 = static_cast<TPanel*>(Form->FindComponent("Panel1"));
    LevelChart = static_cast<TPanel*>(Form->FindComponent("LevelChart"));
    Memo1 = static_cast<TMemo*>(Form->FindComponent("Memo1"));
    Form->Show();
    Host().ProcessMessages();
  }

  // Screen point of a client point of a control.
  static TPoint At(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint{X, Y}); }
  void Press(TControl* C, int X, int Y) {
    PressOrigin = At(C, 0, 0);
    const TPoint p = At(C, X, Y);
    Last = p;
    Host().MoveMouse(p.x, p.y);
    Host().MouseDown(p.x, p.y);
    Host().ProcessMessages();
  }
  void Hover(TControl* C, int X, int Y) {
    Last = At(C, X, Y);
    Host().MoveMouse(Last.x, Last.y);
    Host().ProcessMessages();
  }
  // Client points of C as it stood at the press, so that a live resize does not move the target.
  void MoveTo(TControl* C, int X, int Y) {
    Last = TPoint{PressOrigin.x + X, PressOrigin.y + Y};
    Host().MoveMouse(Last.x, Last.y);
    Host().ProcessMessages();
  }
  // Where the mouse is.
  void Release() {
    Host().MouseUp(Last.x, Last.y);
    Host().ProcessMessages();
  }
  // Pressed, moved and released, in client points of C as it stood at the press.
  void Drag(TControl* C, TPoint From, TPoint To) {
    Press(C, From.x, From.y);
    MoveTo(C, To.x, To.y);
    Release();
  }

  TPoint PressOrigin{}, Last{};
  TForm* Form = nullptr;
  TuiSplitter* Splitter1 = nullptr;
  TuiSplitter* Splitter2 = nullptr;
  TPanel* Panel1 = nullptr;
  TPanel* Panel2 = nullptr;
  TPanel* LevelChart = nullptr;
  TMemo* Memo1 = nullptr;
};
