/*
 * Files each profile chunk in a slot by its sequence number, then appends the slots in order, so
 * the chunks may arrive in any order. The joined bytes go through the header check, which trims or
 * empties the vector in place.
 */
#include "imagelib/icc_chunks.h"

#include <cstring>

#include "imagelib/byte_order.h"

namespace {

constexpr char kMarkerName[] = "ICC_PROFILE";  // with its terminator: 12 bytes
constexpr size_t kMarkerHead = sizeof(kMarkerName) + 2;  // name, sequence number, count
// The fixed header and the tag count.
constexpr size_t kMinProfile = 132;
constexpr size_t kSignatureAt = 36;

bool IsProfileChunk(const IccChunk& c) {
    return c.data && c.size >= kMarkerHead && std::memcmp(c.data, kMarkerName, sizeof(kMarkerName)) == 0;
}

}  // namespace

std::vector<uint8_t> JoinIccChunks(const std::vector<IccChunk>& chunks) {
    const IccChunk* bySequence[256] = {};
    int count = 0;
    for (const IccChunk& c : chunks) {
        if (!IsProfileChunk(c)) continue;
        const int seq = c.data[sizeof(kMarkerName)];
        const int n = c.data[sizeof(kMarkerName) + 1];
        if (count == 0) count = n;
        // The slot is tested last, once seq is known to lie in 1..n; n comes from one byte, so 256
        // slots suffice.
        if (n == 0 || n != count || seq < 1 || seq > n || bySequence[seq]) return {};
        bySequence[seq] = &c;
    }
    std::vector<uint8_t> profile;
    for (int seq = 1; seq <= count; ++seq) {
        if (!bySequence[seq]) return {};
        const IccChunk& c = *bySequence[seq];
        profile.insert(profile.end(), c.data + kMarkerHead, c.data + c.size);
    }
    // Without profile chunks the vector is empty here and fails the check, staying empty.
    CheckIccProfile(&profile);
    return profile;
}

bool CheckIccProfile(std::vector<uint8_t>* profile) {
    const size_t have = profile->size();
    const bool ok = have >= kMinProfile && std::memcmp(profile->data() + kSignatureAt, "acsp", 4) == 0 &&
                    Be32(profile->data()) >= kMinProfile && Be32(profile->data()) <= have;
    if (!ok) {
        profile->clear();
        return false;
    }
    // This can only shrink: 3000 declared bytes out of 3004 drop the last 4.
    profile->resize(Be32(profile->data()));
    return true;
}
