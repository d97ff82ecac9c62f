// Seed corpora of the fuzz targets. The JPEG, PNG and TIFF seeds live in a
// file of their own: their fixture header cannot share a file with the
// headers of the other codecs' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using SeedFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

SeedFiles JpegSeeds();
SeedFiles ExifSeeds();
SeedFiles PngSeeds();
SeedFiles TiffSeeds();
SeedFiles IccChunkSeeds();
SeedFiles DescriptionSeeds();
SeedFiles IndexSeeds();
