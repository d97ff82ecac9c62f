// Embedded ICC profiles as files carry them: JPEG splits one over APP2
// "ICC_PROFILE" markers, numbered 1..n; every format's profile gets the
// same header check. Platform-neutral, no colour management here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IccChunk {
    const uint8_t* data = nullptr;  // the marker's payload, after its length
    size_t size = 0;
};

// The profile joined from the markers in sequence order. APP2 markers of
// other kinds are passed over; empty when no profile is there or its chunks
// disagree (a count that changes, a number out of range, repeated or
// missing) or the joined profile fails CheckIccProfile.
std::vector<uint8_t> JoinIccChunks(const std::vector<IccChunk>& chunks);

// True when `profile` starts with a plausible ICC header (its signature, and
// a declared size from 132 bytes up to what is there); trailing bytes past
// the declared size are cut off. A false answer leaves the profile empty.
bool CheckIccProfile(std::vector<uint8_t>* profile);
