// The shared progress dialog of long operations (IDD_PROGRESS: a text,
// a progress bar, Cancel) and the program-wide cancel flag it sets.
#pragma once

#include <windows.h>

// Set by the dialog's Cancel button, cleared when a progress dialog opens;
// long operations test it between steps.
bool ProgressCancelled();
void SetProgressCancelled(bool cancelled);

// Creates the modeless dialog centred on owner and clears the cancel flag.
// With a delay it stays hidden until that many milliseconds have passed.
HWND OpenProgressDialog(HINSTANCE instance, HWND owner, const char* title, UINT delayMs);
// The latest progress dialog opened, or null.
HWND CurrentProgressDialog();
// Handles every message pending for the dialog and repaints it.
void PumpProgressMessages(HWND dialog);
