// What the end-to-end runs need of a real X server beyond xdotool: a private Xvfb, the window
// manager's close request, the message box that stands over a window, and a window's titles.
#pragma once
#include <cstdint>
#include <string>

// Starts Xvfb on a free display (a 1280 x 1024 screen of 24-bit colour) and sets DISPLAY to it.
// False with a message when it does not come up within a few seconds.
bool StartXvfb(int *pid, std::string *why);
// Ends that server.
void StopXvfb(int pid);
// Sends the window the close request a window manager sends for its close button (WM_DELETE_WINDOW).
bool SendCloseRequest(unsigned long window);
// The viewable window that is transient for owner (a message box over it), 0 when there is none.
unsigned long TransientFor(unsigned long owner);
// The window's two titles in UTF-8: the legacy one (WM_NAME), converted from the encoding it was
// written in, and _NET_WM_NAME. False when either is missing or cannot be converted.
bool WindowTitles(unsigned long window, std::string *legacy, std::string *net);
