// ProfileTransform: one picture's rows from its embedded ICC profile to
// sRGB. The only user of the colour management library; the transform is
// made once per picture and keeps no state between rows, so each decoder
// owns its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// How the rows handed to the transform are laid out.
enum class ProfilePixels {
    Bgr,           // blue, green, red
    Cmyk,          // c, m, y, k; 255 is full ink
    CmykInverted,  // 255 − ink, as Adobe-marked JPEG files store it
};

class ProfileTransform {
public:
    // Null when no conversion is wanted or possible: a profile that does not
    // parse or makes no transform, one of another colour space than `pixels`
    // (gray profiles included), or one that is sRGB already.
    static std::unique_ptr<ProfileTransform> Create(const uint8_t* profile, size_t size, ProfilePixels pixels);
    ~ProfileTransform();

    ProfileTransform(const ProfileTransform&) = delete;
    ProfileTransform& operator=(const ProfileTransform&) = delete;

    // `count` pixels of the input layout to blue, green, red. For Bgr input
    // `in` may be `out`.
    void Apply(const uint8_t* in, uint8_t* out, int count) const;
    int InputBytes() const { return inputBytes_; }
    // True for an RGB profile of three curves and a matrix only (those of
    // cameras and editors): converted through tables made from the profile,
    // several times faster than the library's general transform.
    bool Tabulated() const { return shaper_ != nullptr; }

    struct Shaper;  // the tables, private to the implementation

private:
    ProfileTransform(void* transform, std::unique_ptr<Shaper> shaper, int inputBytes);
    void* transform_ = nullptr;  // the library's transform, when not tabulated
    std::unique_ptr<Shaper> shaper_;
    int inputBytes_;
};

// True when the profile's primaries and tone curves are sRGB's (a tagged
// sRGB picture needs no conversion). Exposed for tests.
bool IsSrgbProfile(const uint8_t* profile, size_t size);
