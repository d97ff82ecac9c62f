// Truevision Targa: the side record kept for the image properties.
#pragma once

#include <cstdint>

#include "imagelib/image_decoder.h"

// The file's header, identification field, footer and extension area; owned
// by the decoder and handed to the document like the GIF animation record.
class TargaRecord : public DecoderRecord {
public:
    uint8_t header[18] = {};
    uint8_t id[255] = {};
    int idLength = 0;
    uint8_t footer[26] = {};
    bool hasFooter = false;       // the footer carries the Targa 2.0 signature
    uint16_t extensionSize = 0;   // 0 when there is no extension area
    uint8_t extension[493] = {};  // the extension area after its size field
};
