// Pictures: decoding, bitmaps and their operations, encoding. Any thread may call, but only one may change a bitmap.
// Every ComPtr that a call fills is null after a failure.
#pragma once

#include "platform/Com.h"

#include <functional>
#include <optional>

constexpr GUID ImagingGuid(DWORD first, WORD second)
{
    return {first, second, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

constexpr CLSID CLSID_ImagingFactory = ImagingGuid(0x327ABDA8, 0x072B);

constexpr GUID ImageFormatMemoryBMP = ImagingGuid(0xB96B3CAA, 0x0728);
constexpr GUID ImageFormatBMP = ImagingGuid(0xB96B3CAB, 0x0728);
constexpr GUID ImageFormatJPEG = ImagingGuid(0xB96B3CAE, 0x0728);
constexpr GUID ImageFormatPNG = ImagingGuid(0xB96B3CAF, 0x0728);
constexpr GUID ImageFormatGIF = ImagingGuid(0xB96B3CB0, 0x0728);
constexpr GUID ImageFormatWBMP = ImagingGuid(0xB96B3CBF, 0x0728);

constexpr HRESULT IMGERR_OBJECTBUSY = static_cast<HRESULT>(0x887B0001);    // the bitmap is locked
constexpr HRESULT IMGERR_CODECNOTFOUND = static_cast<HRESULT>(0x887B0006); // no picture, or no such encoder

// In memory the channels of 24 and 32 bits stand in the order blue, green, red, alpha.
enum PixelFormatID {
    PixelFormatDontCare = 0, // the source's own
    PixelFormat8bppIndexed = 0x30803,
    PixelFormat16bppRGB555 = 0x21005,
    PixelFormat16bppRGB565 = 0x21006,
    PixelFormat24bppRGB = 0x21808,
    PixelFormat32bppARGB = 0x26200A,
};

constexpr int GetPixelFormatSize(PixelFormatID format)
{
    return format >> 8 & 0xFF;
}

// Only a hint: every resizing is bicubic.
enum InterpolationHint { InterpolationHintDefault = 0, InterpolationHintBicubic = 4 };

struct ImageInfo {
    GUID RawDataFormat;
    PixelFormatID PixelFormat = PixelFormatDontCare;
    LONG Width = 0;
    LONG Height = 0;
};

// Takes a picture: an encoder's sink from PushIntoSink, a bitmap from a decoder.
class IImageSink : public virtual IUnknown {};

// A picture file or a bitmap. A file stays readable after it was replaced or removed.
class IImage : public virtual IUnknown {
public:
    virtual HRESULT GetImageInfo(ImageInfo& info) = 0;

    // Stretches the picture over `target` and blends its transparent parts; exchanged edges mirror it. This costs by
    // the pixels shown, and a file is not decoded again.
    virtual HRESULT Draw(HDC dc, const RECT& target) = 0;

    // Says that a picture that has been drawn is about to be drawn larger. Draw then stretches the pixels that it has,
    // rather than wait for more, until another thread has decoded those and calls `whenSharper`.
    virtual void SharpenAhead(const std::function<void()>& /*whenSharper*/) {}

    // From the embedded thumbnail when that is large enough and has the picture's shape.
    virtual HRESULT GetThumbnail(SIZE size, ComPtr<IImage>& thumbnail) = 0;

    // For an encoder's sink this is the whole saving: S_OK means that the file is complete and on the disk.
    virtual HRESULT PushIntoSink(IImageSink& sink) = 0;
};

constexpr UINT ImageLockModeRead = 1;
constexpr UINT ImageLockModeWrite = 2;

// Rows run top-down, each a multiple of four bytes long.
struct BitmapData {
    LONG Width = 0;
    LONG Height = 0;
    int Stride = 0;
    PixelFormatID PixelFormat = PixelFormatDontCare;
    BYTE* Scan0 = nullptr;

    BYTE* Row(int y) const { return Scan0 + std::ptrdiff_t{y} * Stride; }
};

// Pixels in memory. Every bitmap is also an IImage, an IBasicBitmapOps and an IImageSink.
//
// A bitmap's properties are its picture's Exif data and colour profile. They pass to what is made from it and on to
// the encoder, which writes them with the new size and without the embedded thumbnail. Flip and Rotate set the
// orientation upright.
class IBitmapImage : public virtual IUnknown {
public:
    virtual SIZE GetSize() const = 0;
    virtual PixelFormatID GetPixelFormatID() const = 0;

    // Locks the whole bitmap; in another format than its own, the pixels are converted there and back.
    virtual HRESULT LockBits(UINT mode, PixelFormatID format, BitmapData& data) = 0;
    virtual HRESULT UnlockBits(const BitmapData& data) = 0;

    // For a new bitmap that the caller filled from `source`; `turned` when it flipped or turned the pixels.
    virtual void CopyProperties(const IBitmapImage& source, bool turned) = 0;
};

class IBasicBitmapOps : public virtual IUnknown {
public:
    // Of the whole bitmap, or of a rectangle inside it.
    virtual HRESULT Clone(std::optional<RECT> part, ComPtr<IBitmapImage>& copy) = 0;
    // flipX exchanges left and right.
    virtual HRESULT Flip(bool flipX, bool flipY, ComPtr<IBitmapImage>& flipped) = 0;
    // Clockwise, by a multiple of 90 degrees.
    virtual HRESULT Rotate(float angle, InterpolationHint hint, ComPtr<IBitmapImage>& turned) = 0;
    virtual HRESULT Resize(SIZE size, PixelFormatID format, InterpolationHint hint, ComPtr<IBitmapImage>& resized) = 0;

    // These work in place on channel values v from 0 to 1.
    virtual HRESULT AdjustBrightness(float amount) = 0;                // v + amount
    virtual HRESULT AdjustContrast(float shadow, float highlight) = 0; // 0 goes to shadow, 1 to highlight
    virtual HRESULT AdjustGamma(float gamma) = 0;                      // v to the power of gamma; 0 gives white
};

constexpr DWORD PropertyTagFrameDelay = 0x5100; // a DWORD for each frame, in hundredths of a second
constexpr WORD PropertyTagTypeLong = 4;
constexpr GUID FrameDimensionTime{0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};

struct PropertyItem {
    DWORD id = 0;
    WORD type = 0;
    std::vector<BYTE> value;
};

// Plays a GIF. Its frames come composed, and going on to the next one decodes only that one.
class IImageDecoder : public virtual IUnknown {
public:
    // A GIF of one frame has no delays.
    virtual std::vector<PropertyItem> GetAllPropertyItems() = 0;
    virtual std::vector<GUID> GetFrameDimensionsList() = 0;
    virtual HRESULT SelectActiveFrame(const GUID& dimension, UINT frame) = 0;

    // The sink is a bitmap of the picture's size. EndDecode lets go of it and returns `status`.
    virtual HRESULT BeginDecode(IImageSink& sink) = 0;
    virtual HRESULT Decode() = 0;
    virtual HRESULT EndDecode(HRESULT status) = 0;
};

constexpr GUID EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

struct EncoderParameter {
    GUID Guid;
    DWORD Value = 0;
};

// Writes one picture.
class IImageEncoder : public virtual IUnknown {
public:
    // The JPEG quality, from 1 to 100; it is 80 unless set.
    virtual HRESULT SetEncoderParameters(const EncoderParameter& parameter) = 0;
    // Leaves out the Exif data and the colour profile.
    virtual void DropProperties() = 0;
    virtual HRESULT GetEncodeSink(ComPtr<IImageSink>& sink) = 0;
};

struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    std::u16string_view MimeType;
};

// What an encoder does when its file's name is taken. A link is never written through.
enum class ExistingFile { Fail, Replace };

// No bitmap or decode may need over 512 MiB: that gives E_OUTOFMEMORY.
class IImagingFactory : public virtual IUnknown {
public:
    // Reads only the header. JPEG, PNG, BMP, GIF and WBMP are told apart by their content.
    virtual HRESULT CreateImageFromFile(std::u16string_view path, ComPtr<IImage>& image) = 0;

    // All its bytes are zero.
    virtual HRESULT CreateNewBitmap(SIZE size, PixelFormatID format, ComPtr<IBitmapImage>& bitmap) = 0;

    // A size of 0 x 0 is the image's own. A format without alpha puts the picture on white. Colours are never reduced
    // to a palette: asking for the indexed format gives 24 bits, or 32 for a picture with transparency.
    virtual HRESULT CreateBitmapFromImage(IImage& image, SIZE size, PixelFormatID format, InterpolationHint hint,
                                          ComPtr<IBitmapImage>& bitmap) = 0;

    virtual HRESULT CreateImageDecoder(IStream& stream, ComPtr<IImageDecoder>& decoder) = 0;

    // BMP, JPEG, GIF and PNG.
    virtual std::vector<ImageCodecInfo> GetInstalledEncoders() = 0;

    // The file appears, whole, when PushIntoSink succeeds; until then and after a failure the name is untouched.
    virtual HRESULT CreateImageEncoderToFile(const CLSID& clsid, std::u16string_view path,
                                             ComPtr<IImageEncoder>& encoder,
                                             ExistingFile existing = ExistingFile::Fail) = 0;
    virtual HRESULT CreateImageEncoderToStream(const CLSID& clsid, IStream& stream, ComPtr<IImageEncoder>& encoder) = 0;
};

enum class DecodeFor { Thumbnails, Viewing };

// Names, in order, the files that are about to be asked for, each fitted into `box`: by GetThumbnail, or for viewing
// also by CreateBitmapFromImage and Draw. They are decoded on all cores, and those calls take or wait for the result.
// A result is handed out once, so name only what is missing. A hint replaces the last one of its kind, but keeps the
// work on files that it names again with no larger box. It returns at once and needs no window and no factory.
void DecodeAhead(DecodeFor purpose, std::span<const std::u16string> paths, SIZE box);

// Drops all hints and waits for their threads. The end of the process does this too.
void StopDecodingAhead();
