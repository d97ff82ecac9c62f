#include "imagelib/color_profile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <lcms2.h>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#include <emmintrin.h>
#endif

// Matrix and curves as integer tables. Each input level of each channel
// gives its share of the three output sums at once (linear light of
// kLinearBits times a matrix coefficient of kMatrixBits fraction, laid out
// blue, green, red, 0 like the output pixel); the sum is linear sRGB, and
// a table takes it back to sRGB levels. Sums stay within 32 bits for
// coefficients up to kMaxCoefficient (wider than any real working space).
struct ProfileTransform::Shaper {
    static constexpr int kLinearBits = 14;
    static constexpr int kLinearMax = (1 << kLinearBits) - 1;
    static constexpr int kMatrixBits = 12;
    static constexpr double kMaxCoefficient = 8.0;

    alignas(16) int32_t share[3][256][4];  // input blue, green, red level → output sums
    const uint8_t* encode;                  // linear light to sRGB levels, shared by every picture

    uint8_t Encode(int32_t sum) const {
        const int32_t v = sum >> kMatrixBits;
        return encode[v < 0 ? 0 : v > kLinearMax ? kLinearMax : v];
    }
    void ApplyOne(const uint8_t* in, uint8_t* out) const {
        const int32_t *b = share[0][in[0]], *g = share[1][in[1]], *r = share[2][in[2]];
        const int32_t s0 = b[0] + g[0] + r[0], s1 = b[1] + g[1] + r[1], s2 = b[2] + g[2] + r[2];
        out[0] = Encode(s0);
        out[1] = Encode(s1);
        out[2] = Encode(s2);
    }
    void Apply(const uint8_t* in, uint8_t* out, int count) const {
        int i = 0;
#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
        // Four pixels at a time, all read before any is written (in may be
        // out). Locals: byte stores could otherwise alias the table pointer.
        const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(kLinearMax);
        const uint8_t* const enc = encode;
        auto sum = [this](const uint8_t* p) {
            const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(share[0][p[0]]));
            const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(share[1][p[1]]));
            const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(share[2][p[2]]));
            return _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(b, g), r), kMatrixBits);
        };
        auto put = [enc](uint64_t indices, uint8_t* o) {
            o[0] = enc[indices & 0xFFFF];
            o[1] = enc[(indices >> 16) & 0xFFFF];
            o[2] = enc[(indices >> 32) & 0xFFFF];
        };
        for (; i + 4 <= count; i += 4, in += 12, out += 12) {
            __m128i a = _mm_packs_epi32(sum(in), sum(in + 3));
            __m128i b = _mm_packs_epi32(sum(in + 6), sum(in + 9));
            a = _mm_min_epi16(_mm_max_epi16(a, zero), top);
            b = _mm_min_epi16(_mm_max_epi16(b, zero), top);
            // Each pixel's three indices in one 64-bit word.
            const uint64_t p0 = static_cast<uint64_t>(_mm_cvtsi128_si64(a));
            const uint64_t p1 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a, a)));
            const uint64_t p2 = static_cast<uint64_t>(_mm_cvtsi128_si64(b));
            const uint64_t p3 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(b, b)));
            put(p0, out);
            put(p1, out + 3);
            put(p2, out + 6);
            put(p3, out + 9);
        }
#endif
        for (; i < count; ++i, in += 3, out += 3) ApplyOne(in, out);
    }
};

namespace {

// Colorant and tone-curve differences below these are rounding in the
// writer's encoding (s15Fixed16 colorants, 16-bit curve tables).
constexpr double kColorantTolerance = 0.003;
constexpr double kCurveTolerance = 0.004;
constexpr double kCurvePoints[] = {0.02, 0.1, 0.25, 0.5, 0.75, 0.95};

const cmsTagSignature kColorantTags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
const cmsTagSignature kCurveTags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};

struct ProfileCloser {
    void operator()(void* p) const {
        if (p) cmsCloseProfile(p);
    }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;

double SrgbCurve(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// Columns of the profile's colorants (XYZ of each primary).
bool ColorantMatrix(cmsHPROFILE profile, double m[3][3]) {
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, kColorantTags[c]));
        if (!xyz) return false;
        m[0][c] = xyz->X;
        m[1][c] = xyz->Y;
        m[2][c] = xyz->Z;
    }
    return true;
}

bool SameColorants(cmsHPROFILE profile, cmsHPROFILE srgb) {
    double a[3][3], b[3][3];
    if (!ColorantMatrix(profile, a) || !ColorantMatrix(srgb, b)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(a[i][j] - b[i][j]) > kColorantTolerance) return false;
    return true;
}

bool SrgbCurves(cmsHPROFILE profile) {
    for (cmsTagSignature tag : kCurveTags) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        if (!curve) return false;
        for (double v : kCurvePoints) {
            const double got = cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(v));
            if (std::fabs(got - SrgbCurve(v)) > kCurveTolerance) return false;
        }
    }
    return true;
}

bool IsSrgb(cmsHPROFILE profile) {
    if (static_cast<uint32_t>(cmsGetColorSpace(profile)) != static_cast<uint32_t>(cmsSigRgbData) ||
        !cmsIsMatrixShaper(profile))
        return false;
    ProfilePtr srgb(cmsCreate_sRGBProfile());
    return srgb && SameColorants(profile, srgb.get()) && SrgbCurves(profile);
}

bool Invert(const double a[3][3], double out[3][3]) {
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cofactor of a[j][i] over the determinant.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out[i][j] = (a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / det;
        }
    return true;
}

double SrgbEncode(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

const uint8_t* SrgbEncodeTable() {
    using Shaper = ProfileTransform::Shaper;
    static const auto* table = [] {
        static uint8_t t[Shaper::kLinearMax + 1];
        for (int i = 0; i <= Shaper::kLinearMax; ++i)
            t[i] = static_cast<uint8_t>(std::lround(255 * SrgbEncode(static_cast<double>(i) / Shaper::kLinearMax)));
        return t;
    }();
    return table;
}

// The tables for a profile of curves and a matrix with nothing else to say
// (no lookup tables, which the library would prefer); null otherwise.
std::unique_ptr<ProfileTransform::Shaper> MakeShaper(cmsHPROFILE profile, cmsHPROFILE srgb) {
    using Shaper = ProfileTransform::Shaper;
    if (!cmsIsMatrixShaper(profile) || cmsIsTag(profile, cmsSigAToB0Tag) || cmsIsTag(profile, cmsSigAToB1Tag) ||
        cmsIsTag(profile, cmsSigDToB0Tag))
        return nullptr;
    double source[3][3], target[3][3], inverse[3][3];
    if (!ColorantMatrix(profile, source) || !ColorantMatrix(srgb, target) || !Invert(target, inverse))
        return nullptr;
    int32_t matrix[3][3];  // output red, green, blue rows over input red, green, blue
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double m = 0;
            for (int k = 0; k < 3; ++k) m += inverse[i][k] * source[k][j];
            if (!std::isfinite(m) || std::fabs(m) > Shaper::kMaxCoefficient) return nullptr;
            matrix[i][j] = static_cast<int32_t>(std::lround(m * (1 << Shaper::kMatrixBits)));
        }
    auto shaper = std::make_unique<Shaper>();
    for (int c = 0; c < 3; ++c) {  // input red, green, blue
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, kCurveTags[c]));
        if (!curve) return nullptr;
        for (int v = 0; v < 256; ++v) {
            const double l = cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(v / 255.0));
            const double clamped = std::isfinite(l) ? std::clamp(l, 0.0, 1.0) : 0.0;
            const int32_t linear = static_cast<int32_t>(std::lround(clamped * Shaper::kLinearMax));
            int32_t* share = shaper->share[2 - c][v];
            // The blue input's share carries the rounding of the sum.
            const int32_t half = c == 2 ? 1 << (Shaper::kMatrixBits - 1) : 0;
            for (int out = 0; out < 3; ++out) share[out] = matrix[2 - out][c] * linear + half;
            share[3] = 0;
        }
    }
    shaper->encode = SrgbEncodeTable();
    return shaper;
}

}  // namespace

ProfileTransform::ProfileTransform(void* transform, std::unique_ptr<Shaper> shaper, int inputBytes)
    : transform_(transform), shaper_(std::move(shaper)), inputBytes_(inputBytes) {}

std::unique_ptr<ProfileTransform> ProfileTransform::Create(const uint8_t* data, size_t size, ProfilePixels pixels) {
    if (!data || size == 0 || size > UINT32_MAX) return nullptr;
    ProfilePtr profile(cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size)));
    if (!profile) return nullptr;
    // Held as a number: a file's signature need not be one the enumeration names.
    const uint32_t space = static_cast<uint32_t>(cmsGetColorSpace(profile.get()));
    const bool rgb = pixels == ProfilePixels::Bgr;
    if (space != static_cast<uint32_t>(rgb ? cmsSigRgbData : cmsSigCmykData)) return nullptr;
    if (rgb && IsSrgb(profile.get())) return nullptr;
    ProfilePtr srgb(cmsCreate_sRGBProfile());
    if (!srgb) return nullptr;
    if (rgb) {
        if (auto shaper = MakeShaper(profile.get(), srgb.get()))
            return std::unique_ptr<ProfileTransform>(new ProfileTransform(nullptr, std::move(shaper), 3));
    }
    const cmsUInt32Number input = rgb ? TYPE_BGR_8 : pixels == ProfilePixels::Cmyk ? TYPE_CMYK_8 : TYPE_CMYK_8_REV;
    // The one-pixel cache stays on (runs of equal pixels are common); the
    // default precalculation is precise enough for 8-bit output.
    cmsHTRANSFORM transform =
        cmsCreateTransform(profile.get(), input, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    if (!transform) return nullptr;
    return std::unique_ptr<ProfileTransform>(new ProfileTransform(transform, nullptr, rgb ? 3 : 4));
}

ProfileTransform::~ProfileTransform() {
    if (transform_) cmsDeleteTransform(transform_);
}

void ProfileTransform::Apply(const uint8_t* in, uint8_t* out, int count) const {
    if (count <= 0) return;
    if (shaper_) shaper_->Apply(in, out, count);
    else cmsDoTransform(transform_, in, out, static_cast<cmsUInt32Number>(count));
}

bool IsSrgbProfile(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > UINT32_MAX) return false;
    ProfilePtr profile(cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size)));
    return profile && IsSrgb(profile.get());
}
