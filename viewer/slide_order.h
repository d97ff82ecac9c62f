// The order in which the viewer steps through its list: forward, backward
// and a random order that visits every file once, with or without wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace direction {
constexpr int kForward = 0;
constexpr int kBackward = 1;
constexpr int kRandom = 2;
constexpr int kRandomBackward = 3;
}  // namespace direction

// A source of 15-bit random values (0..32767).
using Random15 = int (*)();

class SlideOrder {
public:
    // Forgets the random order (the list changed).
    void Reset() {
        order_.clear();
        position_.clear();
    }
    bool HasRandomOrder() const { return !order_.empty(); }
    // Builds the random order of count files starting at current; random
    // is called twice per placed file.
    void BuildRandom(int count, int current, Random15 random);
    int RandomPosition(int index) const { return position_[static_cast<size_t>(index)]; }
    int RandomEntry(int position) const { return order_[static_cast<size_t>(position)]; }

    // The index after current (count files) for a direction; the random
    // directions build the order first when it is missing.
    int NextIndex(int direction, bool wrap, int count, int current, Random15 random);
    // The read-ahead candidate: the next index, or the neighbour on the
    // other side at an end without wrap; -1 when there is none.
    int ReadAheadIndex(int direction, bool wrap, int count, int current, Random15 random);

private:
    std::vector<int> order_;     // position → list index
    std::vector<int> position_;  // list index → position
};
