// The browser's OLE drop target: one object registered on the file list,
// the tree, the shortcuts list and the frame. It collects the dragged paths
// ("Shell IDList Array", the file list, the camera's list), resolves the
// target under the pointer, chooses the effect, scrolls the pane near its
// edges, offers the right-drag menu and carries the drop out through the
// file operations, the viewer or a program.
//
// What the frame does to wire drag and drop and the clipboard in:
// - OleInitialize on the GUI thread before the windows are made (the
//   program does so at start-up); keep one BrowserDropTargetOwner for the
//   frame's life and call Register on the file list, the tree, the
//   shortcuts list and the frame at creation; Revoke on each in WM_DESTROY,
//   before the windows go.
// - LVN_BEGINDRAG and LVN_BEGINRDRAG of the file list: DragSelectedFiles
//   (camera mode: the camera's own drag instead). TVN_BEGINDRAG and
//   TVN_BEGINRDRAG of the tree: DragTreeFolder with the item's path.
// - Commands: 20287 BrowserClipboard::Cut, 20103 Copy, 20286 Paste (enabled
//   by CanPaste), 20297 CopyPicture with the focused file's full path.
// - BrowserContext's "drag and drop, clipboard" block: DropPaneOf for the
//   four windows (the tool bar and status bar are found through their
//   parent, the frame), DropSpotAt, SetDropHighlight, ShortcutsFolder,
//   SelectedPaths, SetCutRows, the worker, refresh, preview, tree and
//   camera hooks.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/window/browser_context.h"
#include "browser/window/drop_effect.h"
#include "ui/com_object.h"

// The frame keeps the object for the window's life; the reference count
// only keeps OLE's calls safe.
class BrowserDropTarget : public ui::ComObject<IDropTarget, IID_IDropTarget> {
public:
    explicit BrowserDropTarget(BrowserContext& context);
    BrowserDropTarget(const BrowserDropTarget&) = delete;
    BrowserDropTarget& operator=(const BrowserDropTarget&) = delete;

    // RegisterDragDrop on each window (OLE initialised on this thread);
    // false when one refused. Revoke before the windows go.
    bool Register(HWND window);
    void Revoke(HWND window);

    // IDropTarget.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

    // The paths of the drag under way (for tests and the status bar).
    const std::vector<std::string>& SourcePaths() const { return sources_; }

private:
    ~BrowserDropTarget() override;
    friend class BrowserDropTargetOwner;

    void Collect(IDataObject* data);
    void Resolve(POINTL point);
    DWORD Effect(DWORD keys);
    void Leave();
    // The right-drag menu at point; the effect picked (none for Cancel).
    DWORD AskEffect(POINTL point, DWORD keyEffect, DWORD allowed);
    // Carries the drop out; the effect to report to the source.
    DWORD Carry(DWORD effect);
    void StartTimer(UINT period);
    void StopTimer();
    void AutoScroll();
    static void CALLBACK ScrollTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    BrowserContext& context_;
    HWND window_ = nullptr;  // the registered window under the pointer
    BrowserContext::DropPane pane_ = BrowserContext::DropPane::None;
    BrowserContext::DropSpot spot_;
    bool rightButton_ = false;
    DWORD sourceEffects_ = 0;
    std::vector<std::string> sources_;
    std::vector<std::string> cameraNames_;
    std::vector<int> cameraNumbers_;
    std::string sourceFolder_;  // from the identifier list, "" when none
    std::vector<uint8_t> sourceFolderList_;  // its identifier list, empty when none
    std::string target_;
    DropSituation situation_;
    UINT_PTR timer_ = 0;
    UINT timerPeriod_ = 30;
    bool expandGesture_ = false;  // the tree's space / both-buttons press seen
};

// Owns one drop target for the browser window's life.
class BrowserDropTargetOwner {
public:
    explicit BrowserDropTargetOwner(BrowserContext& context) : target_(new BrowserDropTarget(context)) {}
    ~BrowserDropTargetOwner() { target_->Release(); }
    BrowserDropTargetOwner(const BrowserDropTargetOwner&) = delete;
    BrowserDropTargetOwner& operator=(const BrowserDropTargetOwner&) = delete;
    BrowserDropTarget& get() { return *target_; }

private:
    BrowserDropTarget* target_;
};
