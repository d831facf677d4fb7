// What a user does with the phone and sees on it. Each action returns when the program is at rest again, which may
// be in a menu, box or dialog. Points are on the screen. The clock stands still but for Wait and the UI thread's Sleep.
#pragma once

#include "platform/Controls.h"

#include <QImage>

#include <vector>

using Texts = std::vector<std::u16string>;

// Lets time pass, timer by timer.
void Wait(DWORD milliseconds);
// Lets it pass at a stroke, as on a busy machine: no timer ticks more than once.
void Skip(DWORD milliseconds);
// Calls `watch` on the UI thread after each Sleep there, such as a transition's; an empty function ends that.
void AfterEachSleep(std::function<void()> watch);

// The pen
void PenDown(POINT point); // never makes a double tap with the tap before it
void PenMove(POINT point);
void PenUp();
void Tap(POINT point);
void DoubleTap(POINT point);
void Hold(POINT point);
void Drag(POINT from, POINT to); // in small steps, without letting time pass
POINT Centre(const RECT& rect);

// The keys
void Press(WPARAM key, int times = 1);
void Type(std::u16string_view text); // over the selection of the focused field; an empty text erases it

// The host
void TurnScreen();
void SwitchApplication(bool away);
void CloseHostWindow();

// The bars
Texts SoftKeys(); // left and right; none in full screen
bool IsSoftKeyEnabled(std::u16string_view text);
void TapSoftKey(std::u16string_view text);
bool HasOkButton();
void TapTitleButton();

// Menus. These use the open menu, or else open that of the right soft key. A path leads through submenus.
bool IsMenuOpen();
void Choose(const Texts& path); // fails the test when the entry is missing or greyed
// Each of these closes the menu afterwards.
Texts MenuEntries(const Texts& path = {});
Texts GreyedEntries(const Texts& path = {});
Texts CheckedEntries(const Texts& path = {});

// Boxes and dialogs
bool IsDialogOpen();         // or a message box
std::u16string BoxCaption(); // of the box or dialog in front; empty when there is none
std::u16string BoxText();
void Answer(int button); // taps the button with that id; fails the test when there is none

// Controls of the window in front, by id
HWND Control(int id);
bool IsControlShown(int id);
bool IsControlEnabled(int id);
void TapControl(int id);
std::u16string ControlText(int id); // a field's text, or a list's selected row
Texts ListRows(int id);
void PickRow(int id, int row);
void DragScrollThumb(int id, double fraction); // 0 is the top, 1 the bottom

// The screen
std::u16string FrontWindowClass(); // empty when no window is in front
RECT FrontWindowRect();
QImage Screenshot(); // at one host pixel for each phone pixel, open menus included
COLORREF Pixel(POINT point);
bool IsNear(COLORREF a, COLORREF b, int tolerance = 24);
bool IsWaitCursorShown();
int RunningTimers();
