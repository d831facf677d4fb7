#include "media/imaging/JpegInfo.h"

#include "platform/Debug.h"
#include "platform/Files.h"

namespace {

constexpr std::size_t kHeadBytes = 0x2D000;

} // namespace

std::optional<JpegImageInfo> ReadJpegInfo(std::u16string_view path)
{
    const UniqueHandle file(CreateFileW(path));
    if (!file) {
        NKDbgPrintfW(u"Input bitstream file open error\n");
        return std::nullopt;
    }
    const auto head = std::make_unique_for_overwrite<BYTE[]>(kHeadBytes);
    const std::size_t length = ReadFile(file.get(), {head.get(), kHeadBytes}).value_or(0);
    if (length == 0)
        NKDbgPrintfW(u"Stream file is empty \n");

    // The Exif block comes first, so its values hold even when the head ends before the picture's own header.
    JpegImageInfo info;
    if (JpegDecoderCreate(JpegHeaderScan({head.get(), length}), info) != 0)
        NKDbgPrintfW(u"(JpegKit)Decoder creation failure \n");
    return info;
}
