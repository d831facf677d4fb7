/*
 * Plays a GIF from a stream by copying it into memory, finding its frames in a first pass and
 * composing them on demand in a second. The list of delays from the first pass doubles as the
 * frame count that limits the selection. Decode pushes the selected frame into the sink set by
 * BeginDecode, and EndDecode lets that sink go.
 */
#include "platform/imaging/GifDecoder.h"

#include "platform/imaging/GifFrames.h"
#include "platform/imaging/Image.h"

namespace platform {
namespace {

std::vector<BYTE> ReadRest(IStream& stream)
{
    constexpr std::size_t kStep = 64 << 10;
    std::vector<BYTE> bytes;
    // A step that comes back short ends the loop. For 100 KiB the reads give 65536 and 36864
    // bytes, and the last resize trims the vector to 102400.
    for (std::size_t count = kStep; count == kStep;) {
        bytes.resize(bytes.size() + kStep);
        count = stream.Read(std::span(bytes).last(kStep));
        bytes.resize(bytes.size() - kStep + count);
    }
    return bytes;
}

std::vector<DWORD> ReadDelays(std::span<const BYTE> file)
{
    Input input(file);
    GifFrames frames(input);
    std::vector<DWORD> delays;
    while (frames.SkipNext())
        delays.push_back(frames.Delay());
    return delays;
}

class GifDecoder final : public IImageDecoder {
public:
    GifDecoder(std::vector<BYTE> file, std::vector<DWORD> delays) : m_file(std::move(file)), m_delays(std::move(delays))
    {
    }

    std::vector<PropertyItem> GetAllPropertyItems() override
    {
        // A GIF with one frame reports no delays. Otherwise each frame takes one DWORD, so three
        // frames give 12 bytes.
        if (m_delays.size() < 2)
            return {};
        const auto* bytes = reinterpret_cast<const BYTE*>(m_delays.data());
        return {{PropertyTagFrameDelay, PropertyTagTypeLong, {bytes, bytes + std::span(m_delays).size_bytes()}}};
    }

    std::vector<GUID> GetFrameDimensionsList() override { return {FrameDimensionTime}; }

    HRESULT SelectActiveFrame(const GUID& dimension, UINT frame) override
    {
        if (dimension != FrameDimensionTime || frame >= m_delays.size())
            return E_INVALIDARG;
        m_active = frame;
        return S_OK;
    }

    HRESULT BeginDecode(IImageSink& sink) override
    {
        m_sink = &sink;
        return S_OK;
    }

    HRESULT Decode() override
    {
        if (!m_sink)
            return E_FAIL;
        // A frame builds on the earlier ones, so going back means starting over. With frames 0 to
        // 5 composed, m_composed is 6: frame 5 is pushed again as it is, frame 6 composes one
        // more, and frame 2 rewinds and composes three. A failed frame counts as well, so its
        // status stands until an earlier one is chosen.
        if (m_composed > m_active + 1) {
            // The seek has to come first, since making a GifFrames already reads the GIF's header.
            m_input.Seek(0);
            m_frames = GifFrames(m_input);
            m_composed = 0;
            m_status = S_OK;
        }
        for (; SUCCEEDED(m_status) && m_composed <= m_active; ++m_composed)
            m_status = m_frames.ComposeNext();
        return FAILED(m_status) ? m_status : Sink::Push(*m_sink, m_frames.Canvas(), {});
    }

    HRESULT EndDecode(HRESULT status) override
    {
        m_sink.Reset();
        return status;
    }

private:
    // The order of these members matters: m_input reads from m_file, and m_frames from m_input, so
    // each is initialised after the one it needs.
    std::vector<BYTE> m_file;
    std::vector<DWORD> m_delays;
    Input m_input{m_file};
    GifFrames m_frames{m_input};
    UINT m_active = 0;
    UINT m_composed = 0;     // how many frames were laid on the canvas
    HRESULT m_status = S_OK; // of the last of them
    ComPtr<IImageSink> m_sink;
};

} // namespace

HRESULT OpenGifDecoder(IStream& stream, ComPtr<IImageDecoder>& decoder)
{
    std::vector<BYTE> file = ReadRest(stream);
    std::vector<DWORD> delays = ReadDelays(file);
    decoder = delays.empty() ? nullptr : MakeComObject<GifDecoder>(std::move(file), std::move(delays));
    return decoder ? S_OK : IMGERR_CODECNOTFOUND;
}

} // namespace platform
