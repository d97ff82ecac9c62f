/*
 * Starts OLE drags of files and folders out of the browser and reports the effect the drop had.
 * DragSelectedFiles and DragTreeFolder both turn full paths into a shell data object with
 * ShellDataObject, hand it to RunDrag, and release it once the drag has ended. Around the drag
 * they stop the folder watcher and start it again, and after a move they let the context update
 * its rows or its tree.
 */
#include "browser/window/drag_source.h"

#include <ole2.h>
#include <shlobj.h>

#include "browser/folder_model.h"
#include "browser/window/shell_text.h"
#include "ui/com_object.h"
#include "ui/handles.h"

namespace {

// The platform's two questions during a drag: Esc cancels, the release of
// both buttons drops; the cursors are the system's.
class DropSource : public ui::ComObject<IDropSource, IID_IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// An absolute identifier list owned until destruction.
struct IdList {
    PIDLIST_ABSOLUTE pidl = nullptr;
    // CoTaskMemFree accepts null, so an element whose path was never parsed goes through here like
    // the others.
    ~IdList() { CoTaskMemFree(pidl); }
};

// A name that starts with a drive or with two backslashes is returned unchanged. Otherwise one
// backslash is put between the parts if the folder lacks it: "C:\Pics" and "a.jpg" give
// "C:\Pics\a.jpg", "C:\" and "a.jpg" give "C:\a.jpg". An empty folder leaves the name as it is.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (name.size() > 1 && (name[1] == ':' || (name[0] == '\\' && name[1] == '\\'))) return name;
    if (!folder.empty() && folder.back() != '\\') return folder + "\\" + name;
    return folder + name;
}

}  // namespace

DWORD RunDrag(IDataObject* data, DWORD allowed) {
    if (!data) return DROPEFFECT_NONE;
    DropSource* source = new DropSource;
    DWORD effect = DROPEFFECT_NONE;
    // DoDragDrop runs its own message loop and returns only after the drop or the cancel, so
    // callers can clean up straight after RunDrag.
    const HRESULT result = DoDragDrop(data, source, allowed, &effect);
    source->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// Returns a data object the caller must release, or null when there are no names or one step
// fails. One name that cannot be parsed gives up the whole drag.
IDataObject* ShellDataObject(HWND owner, const std::string& folder, const std::vector<std::string>& names) {
    if (names.empty()) return nullptr;
    // Sized once and never grown: a copied IdList would free the same identifier list twice.
    std::vector<IdList> lists(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring path = shelltext::Wide(JoinPath(folder, names[i]));
        if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &lists[i].pidl, 0, nullptr)) || !lists[i].pidl)
            return nullptr;
    }
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD first = nullptr;
    if (FAILED(SHBindToParent(lists[0].pidl, IID_IShellFolder, reinterpret_cast<void**>(parent.put()), &first)))
        return nullptr;
    std::vector<PCUITEMID_CHILD> children;
    // Only the last identifier of each list is passed on, relative to the first item's parent, so
    // the names must all lie in one folder. The pointers lead into lists, which has to outlive the
    // call below.
    for (const IdList& list : lists) children.push_back(ILFindLastID(list.pidl));
    IDataObject* data = nullptr;
    if (FAILED(parent->GetUIObjectOf(owner, static_cast<UINT>(children.size()), children.data(), IID_IDataObject,
                                     nullptr, reinterpret_cast<void**>(&data))))
        return nullptr;
    return data;
}

DWORD DragSelectedFiles(BrowserContext& context, HWND list) {
    const std::vector<std::string> paths = context.SelectedPaths();
    if (paths.empty()) return DROPEFFECT_NONE;
    IDataObject* data = ShellDataObject(list, std::string(), paths);
    if (!data) {
        MessageBeep(0);
        return DROPEFFECT_NONE;
    }
    context.StopFolderWatcher();
    context.PausePreviewForDrag();
    // DoDragDrop can let the files leave the folder, so pending descriptions are written before it
    // starts.
    context.WriteChangedDescriptions();
    const DWORD effect = RunDrag(data, DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK);
    data->Release();
    if (effect == DROPEFFECT_MOVE) {
        // The shell may still be moving the last files.
        Sleep(100);
        context.RemoveVanishedRows();
    }
    context.ResumePreviewAfterDrag();
    context.StartFolderWatcher();
    return effect;
}

DWORD DragTreeFolder(BrowserContext& context, const std::string& path) {
    IDataObject* data = ShellDataObject(context.Frame(), std::string(), {path});
    if (!data) {
        MessageBeep(0);
        return DROPEFFECT_NONE;
    }
    context.StopFolderWatcher();
    const DWORD effect = RunDrag(data, DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK);
    data->Release();
    if (effect == DROPEFFECT_MOVE) context.TreeFolderMoved();
    context.StartFolderWatcher();
    return effect;
}
