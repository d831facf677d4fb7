/*
 * Steps through the frames of a GIF, either composing them onto one canvas or passing over their
 * data. Both ways first read up to a frame's pixels, picking up its graphics control on the way,
 * and then take in the rest of its data so that giflib stands at the next record. The control and
 * the area of a composed frame are kept until the next call, which needs them to dispose of it.
 */
#include "platform/imaging/GifFrames.h"

#include "platform/imaging/Transforms.h"

#include <algorithm>

namespace platform {
namespace {

struct Pass {
    int first;
    int step;
};
constexpr Pass kPlainOrder[] = {{0, 1}};
// In a frame of 10 rows the passes bring rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
// 9.
constexpr Pass kInterlacedOrder[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

int ReadBytes(GifFileType* gif, GifByteType* bytes, int count)
{
    return static_cast<Input*>(gif->UserData)->Read(std::span(bytes, count)) ? count : 0;
}

// The transparent entry is 0.
std::array<Pixel, 256> Palette(const ColorMapObject* colors, int transparent)
{
    std::array<Pixel, 256> palette{};
    // An index beyond the colour table comes out opaque. With 256 entries, no index byte can fall
    // outside the palette.
    palette.fill(kOpaque);
    for (int index = 0; colors && index < colors->ColorCount; ++index)
        palette[index] = MakePixel(colors->Colors[index].Red, colors->Colors[index].Green, colors->Colors[index].Blue);
    if (transparent != NO_TRANSPARENT_COLOR)
        palette[transparent] = 0;
    return palette;
}

Pixel* At(Pixels& canvas, int x, int y)
{
    return reinterpret_cast<Pixel*>(canvas.Row(y)) + x;
}

} // namespace

GifFrames::GifFrames(Input& input) : m_gif(DGifOpen(&input, ReadBytes, nullptr)) {}

SIZE GifFrames::Size() const
{
    return m_gif ? SIZE{m_gif->SWidth, m_gif->SHeight} : SIZE{};
}

HRESULT GifFrames::ComposeNext()
{
    if (!m_canvas)
        if (const HRESULT result = m_canvas.Allocate(Size(), PixelFormat32bppARGB); FAILED(result))
            return result;
    // Must come before ReadUpToPixels, which resets m_control and with it the last frame's
    // disposal mode.
    DisposeOfFrame();
    if (!ReadUpToPixels())
        return E_FAIL;
    const GifImageDesc& frame = m_gif->Image;
    if (Area({frame.Width, frame.Height}) * std::int64_t{sizeof(Pixel)} > kMemoryLimit)
        return E_OUTOFMEMORY;
    // On a canvas 100 wide, a frame 20 wide at 90 keeps columns 90 to 99. A frame that lies wholly
    // outside gets an empty area, yet its pixels are still read.
    m_area = {frame.Left, frame.Top, std::min(frame.Left + frame.Width, Size().cx),
              std::min(frame.Top + frame.Height, Size().cy)};
    if (m_area.IsEmpty())
        m_area = {};
    else if (m_control.DisposalMode == DISPOSE_PREVIOUS && FAILED(Cut(m_canvas, m_area, m_covered)))
        return E_OUTOFMEMORY;
    return ReadPixels() ? S_OK : E_FAIL;
}

bool GifFrames::SkipNext()
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (!ReadUpToPixels() || !DGifGetCode(m_gif.get(), &codeSize, &block))
        return false;
    while (block)
        if (!DGifGetCodeNext(m_gif.get(), &block))
            return false;
    return true;
}

bool GifFrames::ReadUpToPixels()
{
    // Without this, a frame that has no control extension would inherit the delay, transparency
    // and disposal of the one before.
    m_control = {.TransparentColor = NO_TRANSPARENT_COLOR};
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (m_gif && DGifGetRecordType(m_gif.get(), &type)) {
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageHeader(m_gif.get()) && m_gif->Image.Width > 0 && m_gif->Image.Height > 0;
        if (type != EXTENSION_RECORD_TYPE || !ReadExtension())
            break;
    }
    return false;
}

bool GifFrames::ReadExtension()
{
    int code = 0;
    GifByteType* block = nullptr; // its first byte is its length
    if (!DGifGetExtension(m_gif.get(), &code, &block))
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block)
        DGifExtensionToGCB(block[0], block + 1, &m_control);
    // The blocks are read to the end, or the next record type would be taken from the middle of
    // this extension.
    while (block)
        if (!DGifGetExtensionNext(m_gif.get(), &block))
            return false;
    return true;
}

void GifFrames::DisposeOfFrame()
{
    for (int y = m_area.top; y < m_area.bottom; ++y) {
        const std::span row(At(m_canvas, m_area.left, y), m_area.Width());
        // m_covered holds pixels if the last frame asked for DISPOSE_PREVIOUS and touched the
        // canvas. Background disposal clears to transparent, not to the file's background colour.
        if (m_covered)
            m_covered.ReadRow(y - m_area.top, row);
        else if (m_control.DisposalMode == DISPOSE_BACKGROUND)
            std::ranges::fill(row, 0);
    }
    m_area = {};
    m_covered = {};
}

bool GifFrames::ReadPixels()
{
    const GifImageDesc& frame = m_gif->Image;
    const std::array palette = Palette(frame.ColorMap ? frame.ColorMap : m_gif->SColorMap, m_control.TransparentColor);
    std::vector<GifPixelType> indices(frame.Width);
    for (const Pass& pass : frame.Interlace ? std::span<const Pass>(kInterlacedOrder) : kPlainOrder) {
        for (int y = pass.first; y < frame.Height; y += pass.step) {
            if (!DGifGetLine(m_gif.get(), indices.data(), frame.Width))
                return false;
            // Rows below the canvas are decoded and dropped, to get to the rows and frames that
            // follow.
            if (y >= m_area.Height())
                continue;
            Pixel* const row = At(m_canvas, m_area.left, m_area.top + y);
            // A palette value of 0 leaves the canvas as it was, so earlier frames show through.
            for (int x = 0; x < m_area.Width(); ++x)
                if (const Pixel color = palette[indices[x]])
                    row[x] = color;
        }
    }
    return true;
}

} // namespace platform
