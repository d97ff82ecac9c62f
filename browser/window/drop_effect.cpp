/*
 * Decides, without calling the system, which single effect a drop would have. ChooseDropEffect
 * first asks DropValid whether a drop may happen, then narrows the source's effects with
 * AllowedDropEffects, and last applies the target's kind, the keys and the drive. SameRoot
 * supplies the drive comparison from the paths' roots.
 */
#include "browser/window/drop_effect.h"

#include <cctype>

namespace {

// The values equal OLE's DROPEFFECT_COPY, DROPEFFECT_MOVE and DROPEFFECT_LINK, and callers pass
// them through without conversion, so they must stay the same.
constexpr uint32_t kCopy = 1, kMove = 2, kLink = 4;

// The root of path: "C:\" for a drive path, "\\server\share\" for a share.
std::string RootOf(const std::string& path) {
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        path[2] == '\\')
        return path.substr(0, 3);
    // "\\srv\pics\a.jpg" gives "\\srv\pics\", and "\\srv\pics" gets its final backslash added so
    // that both compare equal. "\\srv" alone names no share and has no root.
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        const size_t server = path.find('\\', 2);
        if (server == std::string::npos || server == 2) return std::string();
        const size_t share = path.find('\\', server + 1);
        if (share == server + 1) return std::string();
        return share == std::string::npos ? path + "\\" : path.substr(0, share + 1);
    }
    return std::string();
}

}  // namespace

bool SameRoot(const std::string& a, const std::string& b) {
    const std::string ra = RootOf(a), rb = RootOf(b);
    // Two paths without a root are not taken to share one.
    if (ra.empty() || ra.size() != rb.size()) return false;
    for (size_t i = 0; i < ra.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(ra[i])) != std::tolower(static_cast<unsigned char>(rb[i])))
            return false;
    return true;
}

uint32_t AllowedDropEffects(const DropSituation& s) {
    uint32_t allowed = s.sourceEffects & (kCopy | kMove | kLink);
    if (s.noCopy) allowed &= ~kCopy;
    if (s.noMove) allowed &= ~kMove;
    return allowed;
}

bool DropValid(const DropSituation& s) {
    if (s.target == DropTargetKind::None) return false;
    if (s.cameraSource) return true;
    return !(s.target == DropTargetKind::View && s.sourceHasFolders);
}

uint32_t ChooseDropEffect(const DropSituation& s) {
    if (!DropValid(s) || (s.intoSourceFolder && !s.cameraSource)) return 0;
    const uint32_t allowed = AllowedDropEffects(s);
    switch (s.target) {
    case DropTargetKind::ShortcutsArea:
        return allowed & kLink;
    case DropTargetKind::Program:
    case DropTargetKind::View:
        return allowed & kCopy;
    default:
        break;
    }
    if (s.control && s.shift) {
        if (allowed & kLink) return kLink;
    } else if (s.control) {
        if (allowed & kCopy) return kCopy;
    } else {
        if (s.shift && (allowed & kMove)) return kMove;
        if (allowed & kMove) {
            if (s.sameDrive) return kMove;
            if (allowed & kCopy) return kCopy;
        }
    }
    // Reached when the wish of the keys or the drive is not allowed. With Shift held and noMove
    // set, copy and link remain (1 | 4 = 5), and copy is returned. A source allowing only a move
    // to another drive still gets the move.
    for (const uint32_t effect : {kCopy, kMove, kLink})
        if (allowed & effect) return effect;
    return 0;
}
