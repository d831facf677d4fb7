// The image of a picture file.
#include "platform/base/Waiting.h"
#include "platform/files/Mounts.h"
#include "platform/imaging/DecodeAhead.h"
#include "platform/imaging/Drawable.h"
#include "platform/imaging/Image.h"

#include <mutex>

namespace platform {
namespace {

// Keeps two decoded copies for drawing, one at the first size drawn and one at the full size.
// m_drawLock guards both, since a worker may fill the second while the first is drawn.
class FileImage final : public Image {
public:
    explicit FileImage(PictureFile file) : m_file(std::move(file)) {}
    ~FileImage() override
    {
        // The worker uses this object, so its decoding is told to stop and then awaited; without
        // the wait it could write into destroyed members.
        m_stop.request_stop();
        WaitUntil([this] { return !m_isSharpening; });
    }

    HRESULT GetImageInfo(ImageInfo& info) override
    {
        info = InfoAs(m_file.Format());
        return S_OK;
    }

    // The first size drawn is decoded as such, and a larger one from a single decode at the full size. Neither is
    // tried twice, and when the full size cannot be had the first is stretched.
    HRESULT Draw(HDC dc, const RECT& target) override
    {
        const SIZE full = GetHeader().size;
        const SIZE size{std::min(DrawnSize(target).cx, full.cx), std::min(DrawnSize(target).cy, full.cy)};
        if (Area(size) == 0)
            return S_OK;
        const std::scoped_lock lock(m_drawLock);
        if (const HRESULT result = DecodeOnce(size, m_first); FAILED(result))
            return result;
        // For a 4000 x 3000 picture first drawn at 400 x 300, a later 200 x 150 still uses
        // m_first, while 800 x 600 asks for the full size. As long as a worker is decoding that,
        // DecodeOnce returns E_PENDING and m_first is stretched.
        const bool needsMore = !Covers(m_first.drawable.Get().Size(), size);
        return (needsMore && SUCCEEDED(DecodeOnce(full, m_full)) ? m_full : m_first).drawable.Draw(dc, target);
    }

    void SharpenAhead(const std::function<void()>& whenSharper) override
    {
        const std::scoped_lock lock(m_drawLock);
        if (m_full.result || Covers(m_first.drawable.Get().Size(), GetHeader().size))
            return;
        // A set result keeps Draw from decoding the full size as well. It stays E_PENDING when the
        // worker fails, so m_first remains in use.
        m_full.result = E_PENDING;
        m_isSharpening = true;
        const auto work = [this, whenSharper] {
            if (DecodeFullSize())
                whenSharper();
        };
        StartWorker(work, [this] { m_isSharpening = false; });
    }

    HRESULT PushIntoSink(IImageSink& sink) override
    {
        Pixels pixels;
        // The class is named because the Render below hides this overload. The empty size and
        // PixelFormatDontCare ask for the picture's own size and format.
        const HRESULT result = Image::Render({}, PixelFormatDontCare, pixels);
        return FAILED(result) ? result : Sink::Push(sink, pixels, GetProperties());
    }

    Header GetHeader() const override { return m_file.GetHeader(); }
    Properties GetProperties() const override { return m_file.ReadProperties(); }

    HRESULT Render(Pixels& target) const override
    {
        const Pixels ahead = TakeDecodedAhead(m_file, target.Size());
        return ahead ? Resample(ahead, target) : m_file.Decode(target);
    }

private:
    struct Decoded {
        std::optional<HRESULT> result;
        Drawable drawable;
    };

    HRESULT RenderThumbnail(Pixels& target) const override
    {
        const std::vector<BYTE> embedded = m_file.ReadThumbnail(target.Size());
        return !embedded.empty() && SUCCEEDED(DecodeJpeg(embedded, target)) ? S_OK : Render(target);
    }

    PixelFormatID FormatToDraw() const { return GetHeader().hasAlpha ? PixelFormat32bppARGB : PixelFormat16bppRGB565; }

    HRESULT DecodeOnce(SIZE size, Decoded& decoded) const
    {
        if (!decoded.result)
            decoded.result = Image::Render(size, FormatToDraw(), decoded.drawable.Change());
        return *decoded.result;
    }

    // Decodes without the lock so that Draw can go on with the first copy. The lock is held just
    // for the swap and is free again before whenSharper is called, which may then lead to a Draw.
    bool DecodeFullSize()
    {
        Pixels pixels;
        if (FAILED(pixels.Allocate(GetHeader().size, FormatToDraw())) ||
            FAILED(m_file.Decode(pixels, m_stop.get_token())))
            return false;
        const std::scoped_lock lock(m_drawLock);
        m_full.drawable.Change() = std::move(pixels);
        m_full.result = S_OK;
        return true;
    }

    PictureFile m_file;
    std::mutex m_drawLock;
    Decoded m_first;
    Decoded m_full;
    std::stop_source m_stop;
    bool m_isSharpening = false;
};

} // namespace

HRESULT OpenImage(std::u16string_view path, ComPtr<IImage>& image)
{
    PictureFile file;
    const std::optional<std::string> hostPath = ToHostPath(path);
    // A path without a host path is reported by the last error, so nothing may come between the
    // two calls that could change it.
    const HRESULT result = hostPath ? file.Open(*hostPath) : HResultFromError(GetLastError());
    image = FAILED(result) ? nullptr : MakeComObject<FileImage>(std::move(file));
    return result;
}

} // namespace platform
