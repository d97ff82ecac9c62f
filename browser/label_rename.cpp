/*
 * Turns the outcome of a name check into a refusal that carries either built-in texts or string
 * table ids, without showing anything. An accepted name returns the refusal as constructed.
 */
#include "browser/label_rename.h"

#include "filedata/transfer_rules.h"
#include "resources/resource.h"

LabelRefusal CheckTypedLabel(const std::string& text) {
    LabelRefusal refusal;
    switch (CheckNewFileName(text)) {
    case NameCheck::Ok:
        break;
    case NameCheck::Empty:
        refusal.refused = true;
        refusal.text = "You must enter a file name";
        refusal.caption = "Rename";
        break;
    case NameCheck::BadCharacter:
        refusal.refused = true;
        // text and caption stay null here, which is what makes the display code load the strings
        // by id.
        refusal.textId = IDS_NAME_CHARACTERS;
        refusal.captionId = IDS_RENAME;
        break;
    }
    return refusal;
}

LabelRefusal ReadOnlyRefusal() {
    LabelRefusal refusal;
    refusal.refused = true;
    refusal.textId = IDS_READ_ONLY_RENAME;
    refusal.captionId = IDS_RENAME;
    return refusal;
}
