/*
 * Tells when a show without wrap has reached the end its last move was heading for, and which
 * direction leads back.
 */
#include "viewer/slide_show_state.h"

bool SlideShowState::AtEnd(int current, int count, bool wrapOption) const {
    if (wrapOption) return false;
    switch (direction_) {
    case direction::kForward: return current == count - 1;
    case direction::kBackward: return current == 0;
    // Without a built order there is no last position, and RandomPosition would index an empty
    // array.
    case direction::kRandom: return order_.HasRandomOrder() && order_.RandomPosition(current) == count - 1;
    default: return false;
    }
}

int SlideShowState::Reverse(int mode) {
    switch (mode) {
    case direction::kForward: return direction::kBackward;
    case direction::kBackward: return direction::kForward;
    // Both random modes land here, so reversing twice does not lead back to kRandom.
    default: return direction::kRandomBackward;
    }
}
