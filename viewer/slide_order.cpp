/*
 * Works out which list index follows the current one in each direction. The random directions walk
 * a permutation kept as two inverse arrays, built on first need and again when the count no longer
 * matches their size. A list that changed but kept its count goes unnoticed, so it needs a Reset
 * first.
 */
#include "viewer/slide_order.h"

// With count above 0, current must be a valid index; it takes slot 0. A -1 in order_ marks a slot
// still free.
void SlideOrder::BuildRandom(int count, int current, Random15 random) {
    order_.assign(static_cast<size_t>(count), -1);
    position_.assign(static_cast<size_t>(count), 0);
    if (count <= 0) return;
    order_[0] = current;
    position_[static_cast<size_t>(current)] = 0;
    for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        const int r1 = random() & 0x7FFF;
        const int r2 = random() & 0x7FFF;
        // The mask leaves only the lowest bit of r2, as bit 15. With r1 = 5, r2 = 3 and count = 10
        // the sum is 5 + 32768 = 32773, so slot 3 is tried first, then 4, 5 and so on.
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
    // Getting current back means an end without wrap, so the neighbour behind is taken: at index 4
    // of 5 going forward, that is 3.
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
