/*
 * Tests the start of the name before its characters, so ".a:b" gives Empty.
 */
#include "browser/window/typed_name.h"

TypedName CheckTypedName(const std::string& text) {
    if (text.empty() || text[0] == '.') return TypedName::Empty;
    if (text.find_first_of("\\/:*?\"<>|") != std::string::npos) return TypedName::BadCharacter;
    return TypedName::Ok;
}
