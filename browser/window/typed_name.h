// The check of a name typed into a label editor before anything is renamed.
#pragma once

#include <string>

enum class TypedName {
    Ok,
    Empty,         // empty or starting with "."
    BadCharacter,  // holds one of \ / : * ? " < > |
};

TypedName CheckTypedName(const std::string& text);
