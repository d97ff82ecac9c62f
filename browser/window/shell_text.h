// Paths between the program's code page and the shell's UTF-16 strings.
// Windows only.
#pragma once

#include <string>

namespace shelltext {

std::wstring Wide(const std::string& text);
// "" for a text the code page cannot hold.
std::string Narrow(const wchar_t* text);

}  // namespace shelltext
