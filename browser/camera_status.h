// The camera library's statuses and the messages the user sees for them.
#pragma once

#include <cstdint>

// The string id of status's message, 0 for a status that shows nothing.
unsigned CameraStatusString(int16_t status);
