#pragma once
// Message dialogs: the message with the icon of its type beside it and a row of buttons, in the
// user's language. Enter presses the default button (OK, else Yes), Escape the cancel button
// (Cancel, else No, else OK).
#include "platform/forms/Forms.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = Set<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};

// The dialog (a TMessageForm), owned by the application; the caller may change its caption,
// position and borders, then shows it (ShowModal) and frees it.
TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The same with another default button, one of Buttons: No for a question whose Yes loses data.
TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           TMsgDlgBtn DefaultButton);
// Shows the dialog modally (with the sound of its type) and gives the button's modal result. It
// opens centred on the active window, kept on that window's monitor.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx = 0);
// The same with the dialog's top-left corner at X, Y on the screen; a negative X or Y keeps that
// coordinate of the centred place.
int MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                  Integer Y);

// Draws the 32 by 32 icon of a message box kind (MB_ICONHAND, MB_ICONEXCLAMATION,
// MB_ICONASTERISK, MB_ICONQUESTION; anything else draws nothing) with its top-left at X, Y.
void DrawMessageIcon(HDC DC, int X, int Y, UINT Icon);
// The window layer's MessageBox, shown as a TMessageForm; the forms unit installs it.
int MessageBoxForWindow(HWND Owner, const char* Text, const char* Caption, UINT Type);
