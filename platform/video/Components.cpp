/*
 * Wraps the video module's demuxers and decoders as COM components. A source opens a file, hands
 * out its codec header and then its samples by number. A decoder is set up from a codec and such a
 * header, and turns samples into pictures. Both borrow the one loaded module, and without it no
 * component is made.
 */
#include "platform/video/Components.h"

#include "platform/files/Descriptor.h"
#include "platform/video/Module.h"

namespace platform {
namespace {

class VideoSource : public IVideoSource {
public:
    VideoSource(const VideoModule& video, Container container) : m_module(video), m_container(container) {}

    HRESULT OpenFile(std::u16string_view path, std::vector<BYTE>& header) override
    {
        CloseFile();
        m_file = OpenForReading(path);
        if (!m_file)
            return HResultFromError(GetLastError());
        m_demuxer = m_module.openDemuxer(m_file.Get(), m_container);
        if (!m_demuxer)
            return E_FAIL;
        header = m_demuxer->CodecHeader();
        return S_OK;
    }

    HRESULT GetSample(int number, std::vector<BYTE>& sample) override
    {
        // Samples are numbered from 1 and can't be asked for backwards; only the latest can be
        // asked for again. Going back takes a new OpenFile.
        if (!m_demuxer || number < 1 || number < m_sampleNumber)
            return E_INVALIDARG;
        // Samples on the way are read and dropped: after sample 3, a request for 5 reads 4 and 5
        // and keeps 5. If reading fails, the count stays at the last sample read, so a later call
        // goes on from there.
        for (; m_sampleNumber < number; ++m_sampleNumber) {
            auto next = m_demuxer->NextSample();
            if (!next)
                return E_FAIL;
            m_sample = std::move(*next);
        }
        sample = m_sample;
        return S_OK;
    }

    HRESULT GetProperties(VideoProperties& properties) override
    {
        if (!m_demuxer)
            return E_FAIL;
        properties = m_demuxer->Properties();
        return S_OK;
    }

    void CloseFile() override
    {
        // The demuxer was opened on this file's descriptor, so it goes first.
        m_demuxer.reset();
        m_file = Descriptor();
        // Also keeps the old m_sample from being handed out, as number 0 is refused.
        m_sampleNumber = 0;
    }

private:
    const VideoModule& m_module;
    Container m_container;
    Descriptor m_file;
    std::unique_ptr<Demuxer> m_demuxer;
    std::vector<BYTE> m_sample;
    int m_sampleNumber = 0;
};

class VideoDecoder : public IVideoDecoder {
public:
    explicit VideoDecoder(const VideoModule& video) : m_module(video) {}

    HRESULT CreateDecoder(VideoCodec codec, std::span<const BYTE> header, DecoderOutput& output) override
    {
        m_decoder = m_module.openDecoder(codec, header);
        if (!m_decoder)
            return E_FAIL;
        const SIZE size = m_decoder->PictureSize();
        output = {static_cast<WORD>(size.cx), static_cast<WORD>(size.cy), VIDEO_PIXELS_YUV420};
        return S_OK;
    }

    HRESULT DecodeFrame(std::span<const BYTE> sample, const VideoPlanes& frame, DecodeStatus& status) override
    {
        // Without a decoder, before CreateDecoder or after DestroyDecoder, this fails like a
        // sample that can't be decoded.
        const auto result = m_decoder ? m_decoder->Decode(sample, frame) : std::nullopt;
        if (!result)
            return E_FAIL;
        status = *result;
        return S_OK;
    }

    void DestroyDecoder() override { m_decoder.reset(); }

private:
    const VideoModule& m_module;
    std::unique_ptr<Decoder> m_decoder;
};

template <typename Component, typename... Arguments>
ComPtr<IUnknown> CreateWithModule(Arguments... arguments)
{
    const VideoModule* video = LoadVideoModule();
    return video ? MakeComObject<Component>(*video, arguments...) : nullptr;
}

} // namespace

ComPtr<IUnknown> CreateAviSource()
{
    return CreateWithModule<VideoSource>(Container::Avi);
}

ComPtr<IUnknown> CreateMp4Source()
{
    return CreateWithModule<VideoSource>(Container::Mp4);
}

ComPtr<IUnknown> CreateVideoDecoder()
{
    return CreateWithModule<VideoDecoder>();
}

} // namespace platform
