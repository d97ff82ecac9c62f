#include "browser/worker_settings.h"

bool ReadHeadersOn(int readImgHdrs, char driveLetter, DriveClass drive) {
    switch (readImgHdrs) {
    case 0: return false;
    case 1: return true;
    case 2: return drive == DriveClass::Fixed;
    default: return drive != DriveClass::CdRom && driveLetter != 'A' && driveLetter != 'B';
    }
}
