/*
 * Picks the next file of the list and the one to decode ahead, and formats and matches slide
 * delays. order_ and position_ are inverse tables: NextIndex looks up the current file's place in
 * one and steps to the neighbour in the other, and ReadAheadIndex builds on NextIndex. NextIndex
 * rebuilds the tables only when their size differs from count, so a list changed without changing
 * its length needs Reset first.
 */
#include "viewer/slide_order.h"

#include <cstdio>

void SlideOrder::BuildRandom(int count, int current, Random15 random) {
    order_.assign(static_cast<size_t>(count), -1);
    position_.assign(static_cast<size_t>(count), 0);
    if (count <= 0) return;
    // current takes position 0 and the loop skips it. It must lie in 0..count-1 because it indexes
    // position_.
    order_[0] = current;
    position_[static_cast<size_t>(current)] = 0;
    for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        const int r1 = random() & 0x7FFF;
        const int r2 = random() & 0x7FFF;
        // Only the lowest bit of r2 survives the mask, so the start value lies in 0..65535: r1 = 5
        // and r2 = 3 give 5 + 32768 = 32773, which for 10 files is slot 3. If that is taken, the
        // probe tries 4, 5 and so on, going round from 9 to 0.
        int j = (r1 + ((r2 << 15) & 0xFFFF)) % count;
        // count − 1 files go into count slots, so a free slot is always
        // found within one round.
        for (int probe = 0; probe < count && order_[static_cast<size_t>(j)] != -1; ++probe) j = (j + 1) % count;
        order_[static_cast<size_t>(j)] = i;
        position_[static_cast<size_t>(i)] = j;
    }
}

int SlideOrder::NextIndex(int dir, bool wrap, int count, int current, Random15 random) {
    if (count <= 0) return current;
    switch (dir) {
    case direction::kForward:
        if (current + 1 <= count - 1) return current + 1;
        return wrap ? 0 : count - 1;
    case direction::kBackward:
        if (current - 1 >= 0) return current - 1;
        return wrap ? count - 1 : 0;
    case direction::kRandom:
    case direction::kRandomBackward: {
        if (order_.size() != static_cast<size_t>(count)) BuildRandom(count, current, random);
        if (count == 1) return current;
        const int p = RandomPosition(current);
        if (dir == direction::kRandom) {
            if (p != count - 1) return RandomEntry(p + 1);
            return wrap ? RandomEntry(0) : current;
        }
        if (p != 0) return RandomEntry(p - 1);
        return wrap ? RandomEntry(count - 1) : current;
    }
    default:
        return current;
    }
}

int SlideOrder::ReadAheadIndex(int dir, bool wrap, int count, int current, Random15 random) {
    if (count < 2) return -1;
    int candidate = NextIndex(dir, wrap, count, current, random);
    // NextIndex stays on current at an end without wrap: forward in 5 files, index 4 gives 4
    // again, so 3 is read ahead. In the random cases that call has already filled order_.
    if (candidate == current) {
        switch (dir) {
        case direction::kForward: candidate = count - 2; break;
        case direction::kBackward: candidate = 1; break;
        case direction::kRandom: candidate = RandomEntry(count - 2); break;
        case direction::kRandomBackward: candidate = RandomEntry(1); break;
        default: break;
        }
    }
    return candidate == current ? -1 : candidate;
}

void DelayText(uint32_t ms, char* out, size_t outSize) {
    if (outSize == 0) return;
    if (ms == 0) {
        std::snprintf(out, outSize, "(No delay)");
        return;
    }
    if (ms < 1000) {
        out[0] = 0;
        return;
    }
    uint64_t n;
    const char* unit;
    // 64 bits keep the rounding sum from overflowing near the top of the 32-bit range. The unit is
    // chosen before rounding: 90000 ms gives (90000 + 30000) / 60000 = 2 minutes.
    const uint64_t v = ms;
    if (v <= 59999) {
        n = (v + 500) / 1000;
        unit = "second";
    } else if (v <= 3599999) {
        n = (v + 30000) / 60000;
        unit = "minute";
    } else if (v <= 86399999) {
        n = (v + 1800000) / 3600000;
        unit = "hour";
    } else {
        n = (v + 43200000) / 86400000;
        unit = "day";
    }
    std::snprintf(out, outSize, "(%d %s%s)", static_cast<int>(n), unit, n == 1 ? "" : "s");
}

const uint32_t kSlideDelayChoices[27] = {0,      1000,   2000,   3000,   4000,   5000,    6000,    7000,    8000,
                                         9000,   10000,  15000,  20000,  30000,  45000,   60000,   120000,  180000,
                                         240000, 300000, 360000, 420000, 480000, 540000,  600000,  3600000, 86400000};

int NearestDelayPosition(uint32_t ms) {
    int best = 0;
    uint64_t bestDiff = UINT64_MAX;
    for (int i = 0; i < 27; ++i) {
        const uint64_t a = ms, b = kSlideDelayChoices[i];
        const uint64_t diff = a > b ? a - b : b - a;
        // Equality lets the later choice win: 12500 is 2500 away from both 10000 and 15000 and
        // gives position 11.
        if (diff <= bestDiff) {
            bestDiff = diff;
            best = i;
        }
    }
    return best;
}
