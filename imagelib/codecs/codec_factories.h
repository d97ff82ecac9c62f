// The factory of every format decoder; the codec table picks one by kind.
// A factory returns null when the format has no decoder for that source.
#pragma once

#include <memory>

#include "imagelib/image_decoder.h"

std::unique_ptr<ImageDecoder> CreateJpegDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateGifDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateBmpDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateTargaDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreatePcxDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateTiffDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreatePhotoCdDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreatePngDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateMetafileDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateIffDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreatePsdDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreatePicDecoder(const ImageSource& source);
std::unique_ptr<ImageDecoder> CreateWebpDecoder(const ImageSource& source);
