#include "imagelib/color_profile.h"

#include <cmath>
#include <initializer_list>

#include <lcms2.h>

namespace {

// Colorant and tone-curve differences below these are rounding in the
// writer's encoding (s15Fixed16 colorants, 16-bit curve tables).
constexpr double kColorantTolerance = 0.003;
constexpr double kCurveTolerance = 0.004;
constexpr double kCurvePoints[] = {0.02, 0.1, 0.25, 0.5, 0.75, 0.95};

struct ProfileCloser {
    void operator()(void* p) const {
        if (p) cmsCloseProfile(p);
    }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;

double SrgbCurve(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

bool SameColorants(cmsHPROFILE profile, cmsHPROFILE srgb) {
    for (cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
        const auto* a = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
        const auto* b = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag));
        if (!a || !b || std::fabs(a->X - b->X) > kColorantTolerance || std::fabs(a->Y - b->Y) > kColorantTolerance ||
            std::fabs(a->Z - b->Z) > kColorantTolerance)
            return false;
    }
    return true;
}

bool SrgbCurves(cmsHPROFILE profile) {
    for (cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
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

}  // namespace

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
    const cmsUInt32Number input = rgb ? TYPE_BGR_8 : pixels == ProfilePixels::Cmyk ? TYPE_CMYK_8 : TYPE_CMYK_8_REV;
    // The one-pixel cache stays on (runs of equal pixels are common); the
    // default precalculation is precise enough for 8-bit output.
    cmsHTRANSFORM transform =
        cmsCreateTransform(profile.get(), input, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    if (!transform) return nullptr;
    return std::unique_ptr<ProfileTransform>(new ProfileTransform(transform, rgb ? 3 : 4));
}

ProfileTransform::~ProfileTransform() { cmsDeleteTransform(transform_); }

void ProfileTransform::Apply(const uint8_t* in, uint8_t* out, int count) const {
    if (count > 0) cmsDoTransform(transform_, in, out, static_cast<cmsUInt32Number>(count));
}

bool IsSrgbProfile(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > UINT32_MAX) return false;
    ProfilePtr profile(cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size)));
    return profile && IsSrgb(profile.get());
}
