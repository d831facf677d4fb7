/*
 * Turns the pixels that reach a sink into a file of one format and hands that file to a callback.
 * The encoder is its own sink: GetEncodeSink() returns the same object, and the pixels arrive in
 * Take(). Quality and the dropping of properties have to be set before then, since Take() reads
 * both.
 */
#include "platform/imaging/Encoder.h"

#include "platform/imaging/Exif.h"
#include "platform/imaging/Image.h"

namespace platform {
namespace {

// Pictures are always written as RGB, which the profile of a grey or CMYK source does not describe.
bool IsRgbProfile(std::span<const BYTE> profile)
{
    constexpr int kColorSpaceField = 16;
    Input input(profile);
    input.Seek(kColorSpaceField);
    return input.Accept("RGB ");
}

class Encoder final : public IImageEncoder, public Sink {
public:
    Encoder(const Codec& codec, Delivery deliver) : m_codec(codec), m_deliver(std::move(deliver)) {}

    HRESULT SetEncoderParameters(const EncoderParameter& parameter) override
    {
        constexpr DWORD kBestQuality = 100;
        if (parameter.Guid != EncoderQuality || parameter.Value > kBestQuality)
            return E_INVALIDARG;
        m_quality = static_cast<int>(parameter.Value);
        return S_OK;
    }

    void DropProperties() override { m_keepsProperties = false; }

    HRESULT GetEncodeSink(ComPtr<IImageSink>& sink) override
    {
        sink = this;
        return S_OK;
    }

private:
    HRESULT Take(const Pixels& pixels, const Properties& properties) override
    {
        // Moved out first, so one encoder delivers at most once. A second call gets E_FAIL, even
        // when the first one failed to encode.
        const Delivery deliver = std::exchange(m_deliver, {});
        if (!deliver)
            return E_FAIL;
        EncodeOptions options{.quality = m_quality};
        if (m_keepsProperties) {
            // The block is adapted to the pixels being written, whose size and orientation may
            // differ from the source's.
            options.properties.exif = UpdatedExif(properties.exif, pixels.Size(), properties.upright);
            if (IsRgbProfile(properties.profile))
                options.properties.profile = properties.profile;
        }
        std::vector<BYTE> file;
        const HRESULT result = m_codec.encode(pixels, options, file);
        return FAILED(result) ? result : deliver(file);
    }

    // Held by reference, so the codec must outlive the encoder.
    const Codec& m_codec;
    Delivery m_deliver;
    int m_quality = kDefaultJpegQuality;
    bool m_keepsProperties = true;
};

} // namespace

ComPtr<IImageEncoder> MakeEncoder(const Codec& codec, Delivery deliver)
{
    return MakeComObject<Encoder>(codec, std::move(deliver));
}

} // namespace platform
