// Writing a decoded picture to a file in a conversion format: the writer
// chosen by kind, the rows written in steps, and the file replaced only
// when the whole picture was written (see StagedFile).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "imagelib/codecs/jpeg_writer.h"
#include "imagelib/gfx.h"
#include "imagelib/image_kind.h"
#include "imagelib/image_writer.h"

// The writer for BMP, JPEG (with options), PCX or GIF; null for other kinds.
std::unique_ptr<ImageWriter> MakePictureWriter(ImageKind kind, const JpegOptions& jpeg);

enum class WriteOutcome { Written, Failed, Cancelled };

// Called after each row with the rows written so far and the height; true stops.
using WriteStep = std::function<bool(int row, int height)>;

// Writes picture (a DIB section) through writer (null fails) to target: one row per step
// when a step is given, else all at once. Written only when header, rows,
// trailer and the final move over target all succeeded; otherwise target
// is left as it was.
WriteOutcome WritePicture(std::unique_ptr<ImageWriter> writer, gfx::BitmapHandle picture, const std::string& target,
                          const WriteStep* step);

// A new DIB section of the same depth and colours holding that rectangle of
// bitmap (cut to the picture); null when nothing of it is inside.
gfx::BitmapHandle CopyDibRect(gfx::BitmapHandle bitmap, int x, int y, int width, int height);
