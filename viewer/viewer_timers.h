// Timer ids of the viewer frame (slide show, start-up) and of its view
// (edge auto-scroll while a band is made).
#pragma once

#include <windows.h>

namespace timer {
constexpr UINT_PTR kSlideTimer = 100;
constexpr UINT_PTR kStartupTimer = 101;
constexpr UINT_PTR kEdgeTimer = 102;
}  // namespace timer
