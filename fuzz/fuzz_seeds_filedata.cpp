// Seeds of the file-data targets: small descript.ion files and indexes.
#include <string>

#include "filedata/thumbnail_index.h"
#include "fuzz/fuzz_seeds.h"

namespace {

// Copies exactly the characters of the string, with no terminator added.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

SeedFiles DescriptionSeeds() {
    // The literals are split after \x04 because a hex escape takes in every hex digit that follows
    // it, and the A and digits of the next part would become part of the escape.
    return {
        {"plain", Bytes("a.jpg Sunset\r\nb.jpg Sunrise\r\n")},
        {"quoted", Bytes("\"My Photo.jpg\"   on the beach\r\n\"open quote\r\n")},
        {"sections", Bytes("c.jpg text\x04" "A1028001e01882\x04" "Zraw\r\nd.jpg \x04" "A0000000000001\r\n")},
        {"long", Bytes("e.jpg " + std::string(4200, 'x') + "\r\nf.jpg after\n")},
    };
}

// Encodes one entry with image data and one of kind -1; the "empty" seed is four zero bytes
// written by hand.
SeedFiles IndexSeeds() {
    ThumbnailTable table;
    ThumbnailEntry image;
    image.name = "beach.jpg";
    image.description = "sand";
    image.kind = 0;
    image.hasImageData = true;
    image.width = 640;
    image.height = 480;
    table.Store(image);
    ThumbnailEntry other;
    other.name = "notes.txt";
    other.kind = -1;
    table.Store(other);
    return {{"two", EncodeIndex(table)}, {"empty", std::vector<uint8_t>(4, 0)}};
}
