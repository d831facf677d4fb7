// Writing a picture with one of the installed encoders.
#pragma once

#include "platform/Imaging.h"

// Pushes the image through the encoder. Whatever fails on the way is the result.
HRESULT EncodeImage(IImageEncoder& encoder, IImage& image);

// These use the first encoder of a format, which is a picture's ImageInfo::RawDataFormat; E_ABORT when there is none.
// A file keeps the picture's Exif data and colour profile, and a failure leaves its name untouched.
HRESULT EncodeImageToFile(IImagingFactory& factory, IImage& image, const GUID& format, std::u16string_view path,
                          ExistingFile existing = ExistingFile::Fail);
// A stream gets the bare picture.
HRESULT EncodeToStream(IImagingFactory& factory, IImage& image, const GUID& format, IStream& stream);
