// Cutting a rectangle, in the file's pixels, out of a picture file.
#pragma once

#include "platform/Imaging.h"

struct PicturePart {
    ComPtr<IImage> image;
    GUID fileFormat;
};

HRESULT LoadPicturePart(std::u16string_view path, const RECT& rect, PicturePart& part);

// Writes the part to a new file, in the format of its source.
HRESULT CropImage(std::u16string_view source, std::u16string_view target, const RECT& rect);
