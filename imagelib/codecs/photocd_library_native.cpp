// Without Windows there is no PCDLib32.dll: base resolutions only.
#include "imagelib/codecs/photocd_library.h"

// Stands in for the library where it cannot exist: Get() yields null and the bool calls return
// false, so a caller that checks Get() goes no further.
struct PhotoCdLibrary::Entries {};

PhotoCdLibrary::PhotoCdLibrary(std::unique_ptr<Entries> entries) : entries_(std::move(entries)) {}
// Defined where Entries is complete, which unique_ptr needs to delete it.
PhotoCdLibrary::~PhotoCdLibrary() = default;
std::shared_ptr<PhotoCdLibrary> PhotoCdLibrary::Get() { return nullptr; }
bool PhotoCdLibrary::Open(const char*, void**) const { return false; }
bool PhotoCdLibrary::ResolutionMask(void*, uint32_t*) const { return false; }
bool PhotoCdLibrary::SetResolution(void*, int) const { return false; }
bool PhotoCdLibrary::GetBlock(void*, const ImageRect&, uint8_t*, uint32_t) const { return false; }
void PhotoCdLibrary::Close(void*) const {}
void SetPhotoCdLibraryName(const char*) {}
void ReleasePhotoCdLibrary() {}
