/*
 * Looks a library status up in a fixed table of string ids by linear search; -1000 gives 531, and
 * a status without a row gives 0.
 */
#include "browser/camera_status.h"

namespace {

struct StatusText {
    int16_t status;
    unsigned string;
};

constexpr StatusText kStatusTexts[] = {
    {0, 530},      {-1000, 531}, {-1002, 532}, {-1003, 533}, {-1004, 534}, {-1027, 535}, {-1006, 536},
    {-1011, 537},  {-1022, 538}, {-1013, 539}, {-1016, 540}, {-1019, 541}, {-1020, 542},
};

}  // namespace

unsigned CameraStatusString(int16_t status) {
    for (const StatusText& t : kStatusTexts)
        if (t.status == status) return t.string;
    return 0;
}
