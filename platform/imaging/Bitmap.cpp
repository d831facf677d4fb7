// A bitmap, with its operations.
#include "platform/imaging/Drawable.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Transforms.h"

#include <cmath>
#include <mutex>

namespace platform {
namespace {

// By quarter turns clockwise.
constexpr Reflection kTurns[] = {
    {},
    {.flipY = true, .transpose = true},
    {.flipX = true, .flipY = true},
    {.flipX = true, .transpose = true},
};

// Keeps one set of pixels and its properties. Between LockBits and UnlockBits the caller holds a
// pointer to pixels, so drawing, pushing, rendering, deriving and adjusting answer
// IMGERR_OBJECTBUSY, while size, format and properties can still be read. Clone, Flip and Rotate
// leave these pixels alone and build a new bitmap through Derive; the adjustments and Take change
// them in place.
class Bitmap final : public Image, public IBitmapImage, public IBasicBitmapOps, public Sink {
public:
    Bitmap(Pixels pixels, Properties properties) : m_drawable(std::move(pixels)), m_properties(std::move(properties)) {}

    SIZE GetSize() const override { return Own().Size(); }
    PixelFormatID GetPixelFormatID() const override { return Own().Format(); }
    Header GetHeader() const override { return {Own().Size(), Own().Format(), Own().HasAlpha()}; }
    Properties GetProperties() const override { return m_properties; }

    HRESULT GetImageInfo(ImageInfo& info) override
    {
        info = InfoAs(ImageFormatMemoryBMP);
        return S_OK;
    }

    HRESULT Draw(HDC dc, const RECT& target) override
    {
        // Draws of the same bitmap take turns. The other methods do not take this lock.
        const std::scoped_lock lock(m_drawLock);
        return m_lockMode ? IMGERR_OBJECTBUSY : m_drawable.Draw(dc, target);
    }

    HRESULT PushIntoSink(IImageSink& sink) override
    {
        return m_lockMode ? IMGERR_OBJECTBUSY : Push(sink, Own(), m_properties);
    }

    HRESULT Render(Pixels& target) const override { return m_lockMode ? IMGERR_OBJECTBUSY : Resample(Own(), target); }

    HRESULT LockBits(UINT mode, PixelFormatID format, BitmapData& data) override
    {
        data = {};
        if (m_lockMode)
            return IMGERR_OBJECTBUSY;
        // A mode with neither bit is refused, which also keeps m_lockMode from being 0 during a
        // lock.
        if (!(mode & (ImageLockModeRead | ImageLockModeWrite)))
            return E_INVALIDARG;
        // Another format is served from a converted copy, the bitmap's own format from its own
        // pixels. The base is named because the Render above hides its overloads.
        if (format != PixelFormatDontCare && format != Own().Format())
            if (const HRESULT result = Image::Render({}, format, m_converted); FAILED(result))
                return result;
        Pixels& locked = m_converted ? m_converted : m_drawable.Change();
        data = {locked.Size().cx, locked.Size().cy, locked.Stride(), locked.Format(), locked.Row(0)};
        // Set last, so that a failed conversion leaves the bitmap unlocked.
        m_lockMode = mode;
        return S_OK;
    }

    HRESULT UnlockBits(const BitmapData&) override
    {
        if (!m_lockMode)
            return E_FAIL;
        // The lock ends before Take, which would otherwise refuse as busy. Emptying m_converted
        // matters as well: LockBits would hand out a leftover copy at the next lock in the
        // bitmap's own format.
        const bool written = std::exchange(m_lockMode, 0) & ImageLockModeWrite;
        const Pixels converted = std::exchange(m_converted, {});
        // Only a converted copy that was locked for writing has to be carried back; in the
        // bitmap's own format the caller wrote into the pixels themselves.
        return converted && written ? Take(converted, {}) : S_OK;
    }

    void CopyProperties(const IBitmapImage& source, bool turned) override
    {
        // From another implementation of IBitmapImage nothing is copied.
        if (const auto* own = dynamic_cast<const Bitmap*>(&source))
            m_properties = own->PropertiesAfter(turned);
    }

    HRESULT Clone(std::optional<RECT> part, ComPtr<IBitmapImage>& copy) override
    {
        const RECT area = part.value_or(RECT::Of(GetSize()));
        const bool inside =
            !area.IsEmpty() && area.left >= 0 && area.top >= 0 && Covers(GetSize(), {area.right, area.bottom});
        // A bad area is refused inside the call, so that Derive still clears the result and a lock
        // is reported first. In a bitmap of 100x50, an area that reaches to 110 is refused.
        return Derive(copy, false, [&](Pixels& result) { return inside ? Cut(Own(), area, result) : E_INVALIDARG; });
    }

    HRESULT Flip(bool flipX, bool flipY, ComPtr<IBitmapImage>& flipped) override
    {
        return Derive(flipped, flipX || flipY, [&](Pixels& result) { return Reflect(Own(), {flipX, flipY}, result); });
    }

    HRESULT Rotate(float angle, InterpolationHint, ComPtr<IBitmapImage>& turned) override
    {
        // 450 degrees are 5 quarters, and so 1. For -90 the remainder is -1, which the 4 added
        // below turns into 3. 45 degrees leave a half and are refused, as is an angle that is not
        // finite, whose remainder is NaN.
        const float quarters = std::fmod(angle / 90, 4.0F);
        if (quarters != std::trunc(quarters)) {
            turned.Reset();
            return E_NOTIMPL;
        }
        const Reflection turn = kTurns[static_cast<int>(quarters + 4) % 4];
        return Derive(turned, quarters != 0, [&](Pixels& result) { return Reflect(Own(), turn, result); });
    }

    HRESULT Resize(SIZE size, PixelFormatID format, InterpolationHint, ComPtr<IBitmapImage>& resized) override
    {
        return ToBitmap(size, format, resized);
    }

    HRESULT AdjustBrightness(float amount) override
    {
        return Adjust(std::isfinite(amount), [=](float value) { return value + amount; });
    }

    HRESULT AdjustContrast(float shadow, float highlight) override
    {
        // The sum is not finite if either of the two is not, so one test covers both. The curve
        // takes 0 to shadow and 1 to highlight.
        return Adjust(std::isfinite(shadow + highlight),
                      [=](float value) { return std::lerp(shadow, highlight, value); });
    }

    HRESULT AdjustGamma(float gamma) override
    {
        constexpr float kRounding = 1e-6F; // ten tenths taken from 1 may come out just under 0
        // Within the rounding on either side of 0 the exponent is exactly 0 and every value
        // becomes 1. A tiny negative one would send 0 to infinity. NaN fails the comparison and is
        // refused.
        return Adjust(gamma >= -kRounding, [=](float value) { return std::pow(value, gamma < kRounding ? 0 : gamma); });
    }

private:
    const Pixels& Own() const { return m_drawable.Get(); }

    HRESULT Take(const Pixels& pixels, const Properties&) override
    {
        // The properties that come with the pixels are ignored; the bitmap keeps its own.
        return m_lockMode ? IMGERR_OBJECTBUSY : Resample(pixels, m_drawable.Change());
    }

    Properties PropertiesAfter(bool turned) const
    {
        Properties properties = m_properties;
        // Once set, the mark stays through later copies.
        properties.upright |= turned;
        return properties;
    }

    HRESULT Derive(ComPtr<IBitmapImage>& derived, bool turned, const std::function<HRESULT(Pixels&)>& make) const
    {
        Pixels pixels;
        const HRESULT result = m_lockMode ? IMGERR_OBJECTBUSY : make(pixels);
        // The result is null after a failure, so the caller is not left with an earlier bitmap.
        derived = FAILED(result) ? nullptr : MakeBitmap(std::move(pixels), PropertiesAfter(turned));
        return result;
    }

    HRESULT Adjust(bool isValid, const std::function<float(float)>& curve)
    {
        if (m_lockMode)
            return IMGERR_OBJECTBUSY;
        if (!isValid)
            return E_INVALIDARG;
        // This works in place, so a second adjustment starts from the outcome of the first.
        MapChannels(m_drawable.Change(), curve);
        return S_OK;
    }

    Drawable m_drawable;
    Properties m_properties;
    std::mutex m_drawLock;
    UINT m_lockMode = 0;
    Pixels m_converted; // while locked in another format
};

} // namespace

ComPtr<IBitmapImage> MakeBitmap(Pixels pixels, Properties properties)
{
    return MakeComObject<Bitmap>(std::move(pixels), std::move(properties));
}

} // namespace platform
