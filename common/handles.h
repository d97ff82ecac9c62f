// Move-only owners of Win32 handles that are not window-system objects:
// kernel objects, find handles, registry keys and COM pointers, built on
// imagelib/win32_handles.h. The window-system owners (GDI objects, device
// contexts) are in ui/handles.h.
#pragma once

#ifdef _WIN32
#include "imagelib/win32_handles.h"

using FindHandle = UniqueHandle<InvalidIsNone<FindClose>>;
using RegistryKey = UniqueHandle<NullIsNone<HKEY, RegCloseKey>>;
#endif
