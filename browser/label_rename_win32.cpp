/*
 * Shows a refused label's message in a box and reports whether the name may be used.
 * AcceptTypedLabel runs the check, and each text is taken built in or loaded by id.
 */
#include "browser/label_rename.h"

namespace {

std::string TextOrString(HINSTANCE instance, const char* text, unsigned id) {
    if (text) return text;
    char buffer[512] = {};
    LoadStringA(instance, id, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

void ShowLabelRefusal(HINSTANCE instance, HWND owner, const LabelRefusal& refusal) {
    if (!refusal.refused) return;
    const std::string text = TextOrString(instance, refusal.text, refusal.textId);
    const std::string caption = TextOrString(instance, refusal.caption, refusal.captionId);
    MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool AcceptTypedLabel(HINSTANCE instance, HWND owner, const std::string& text) {
    const LabelRefusal refusal = CheckTypedLabel(text);
    // Called for accepted names too, since ShowLabelRefusal returns at once when nothing was
    // refused.
    ShowLabelRefusal(instance, owner, refusal);
    return !refusal.refused;
}
