/*
 * Picks the codec factory by kind and turns the outcome into an error code. It keeps no state, and
 * the caller owns the decoder returned.
 */
#include "imagelib/codec_table.h"

#include "imagelib/codecs/codec_factories.h"

std::unique_ptr<ImageDecoder> CreateDecoder(ImageKind kind, const ImageSource& source, ImageError* error) {
    std::unique_ptr<ImageDecoder> decoder;
    switch (kind) {
    // The parameter does not hide the scope kind here, because a name before :: is looked up only
    // among namespaces, types and templates.
    case kind::kJpeg: decoder = CreateJpegDecoder(source); break;
    case kind::kGif: decoder = CreateGifDecoder(source); break;
    case kind::kBmp: decoder = CreateBmpDecoder(source); break;
    case kind::kTarga: decoder = CreateTargaDecoder(source); break;
    case kind::kPcx: decoder = CreatePcxDecoder(source); break;
    case kind::kTiff: decoder = CreateTiffDecoder(source); break;
    case kind::kPhotoCd: decoder = CreatePhotoCdDecoder(source); break;
    case kind::kPng: decoder = CreatePngDecoder(source); break;
    case kind::kMetafile:
        // Metafiles are played from a file only.
        if (source.type == SourceType::FileName) decoder = CreateMetafileDecoder(source);
        break;
    case kind::kIff: decoder = CreateIffDecoder(source); break;
    case kind::kPsd: decoder = CreatePsdDecoder(source); break;
    case kind::kPic: decoder = CreatePicDecoder(source); break;
    case kind::kWebp: decoder = CreateWebpDecoder(source); break;
    default: break;  // FIF and the pseudo kinds have no decoder
    }
    // A factory that returns null is reported just like a kind without a case, and success clears
    // the caller's error.
    if (error) *error = decoder ? imgerr::kNone : imgerr::kUnknownFormat;
    return decoder;
}
