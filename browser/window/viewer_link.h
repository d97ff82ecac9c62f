// The viewer as the browser reaches it. The program implements it over its
// viewer window; the browser never includes the viewer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Options;

class ViewerLink {
public:
    virtual ~ViewerLink() = default;
    // Replaces the viewer's list with paths, showing startIndex first, and
    // shows the viewer (starting its slide show when asked); false when it
    // refused the list.
    virtual bool ShowFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) = 0;
    // The viewer's window, for the focus while the browser is hidden.
    virtual HWND ViewerHandle() const = 0;
    // The browser's options sheet changed the settings: the viewer applies
    // the differences from before.
    virtual void OptionsChanged(const Options& /*before*/) {}
    // The file associations dialog over owner; true when it ended with OK.
    // Without one the options sheet disables its associations button.
    virtual bool AssociationsDialog(HWND /*owner*/, Options& /*options*/) { return false; }
    virtual bool HasAssociationsDialog() const { return false; }
    // Hands full paths to a viewer in another process of the program; the
    // one-picture form sends a single quoted path (the camera's); false when
    // that failed.
    virtual bool SendToNewInstance(const std::vector<std::string>& /*paths*/) { return false; }
    virtual bool SendPictureToNewInstance(const std::string& /*path*/) { return false; }
};
