// PNG, through libpng.
#include "platform/imaging/Codec.h"

#include <png.h>

#include <algorithm>

namespace platform {
namespace {

// libpng does not allow this handler to return, so it jumps to the CatchJump that guards the
// current call.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads one PNG: ReadInfo comes first, and the other methods rely on its success. When libpng
// cannot create its structures, m_info is null, which ReadInfo reports as a failure.
class Reader {
public:
    explicit Reader(Input& input)
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
          m_info(png_create_info_struct(m_png))
    {
        png_set_read_fn(m_png, &input, [](png_structp png, png_bytep bytes, std::size_t count) {
            // libpng has no return value for a failed read, so a short one has to leave through
            // png_error.
            if (!static_cast<Input*>(png_get_io_ptr(png))->Read({bytes, count}))
                png_error(png, "cut");
        });
    }
    Reader(const Reader&) = delete;
    ~Reader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    // Of the optional chunks, which may be compressed bombs, only transparency and the `wanted` are looked at.
    bool ReadInfo(std::string_view wanted = {})
    {
        // Each name in `wanted` takes four letters and a null, so ten bytes name two chunks.
        constexpr int kNameSize = 5;
        return m_info && CatchJump(png_jmpbuf(m_png), [&] {
                   // The -1 covers the known optional chunks as well as the unknown ones. The
                   // wanted ones are switched back on afterwards, as the reverse order would drop
                   // them again.
                   png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
                   if (!wanted.empty())
                       png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_AS_DEFAULT,
                                                   reinterpret_cast<png_const_bytep>(wanted.data()),
                                                   static_cast<int>(wanted.size() / kNameSize));
                   png_read_info(m_png, m_info);
               });
    }

    Header GetHeader() const
    {
        Header header{{LONG(png_get_image_width(m_png, m_info)), LONG(png_get_image_height(m_png, m_info))}};
        // A tRNS chunk gives transparency to pictures whose colour type has no alpha channel.
        header.hasAlpha =
            (png_get_color_type(m_png, m_info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(m_png, m_info, PNG_INFO_tRNS);
        header.format = header.FullColor();
        header.needsWholePicture = png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
        return header;
    }

    Properties GetProperties() const
    {
        Properties properties;
        png_bytep bytes = nullptr;
        png_uint_32 size = 0;
        png_charp name = nullptr;
        int compression = 0;
        // The getters give 0 for an absent chunk. The bytes belong to libpng and are freed with
        // the reader, so they are copied.
        if (png_get_eXIf_1(m_png, m_info, &size, &bytes))
            properties.exif.assign(bytes, bytes + size);
        if (png_get_iCCP(m_png, m_info, &name, &compression, &bytes, &size))
            properties.profile.assign(bytes, bytes + size);
        return properties;
    }

    HRESULT Decode(Resampler& rows)
    {
        const Header header = GetHeader();
        HRESULT result = rows.Begin(header.size, header.hasAlpha);
        // Kept outside the guarded calls, so that its memory is freed even after a jump. It stays
        // empty for pictures that are not interlaced.
        Pixels whole;
        if (SUCCEEDED(result) && header.needsWholePicture)
            result = whole.Allocate(header.size, PixelFormat32bppARGB);
        if (FAILED(result))
            return result;
        if (!CatchJump(png_jmpbuf(m_png), [&] { ReadRows(header.size.cy, whole, rows); }))
            return E_FAIL;
        // A stop only ends the loops in ReadRows without an error, so it has to be told apart from
        // success here.
        return rows.IsStopped() ? E_ABORT : S_OK;
    }

private:
    void ReadRows(int height, Pixels& whole, Resampler& rows)
    {
        // Whatever the file holds, these bring each row to 8-bit blue, green, red and alpha, the
        // layout of a Pixel. Palettes, low bit depths and tRNS are expanded, 16 bits are scaled
        // down, and alpha is 255 where there was none.
        png_set_expand(m_png);
        png_set_scale_16(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_bgr(m_png);
        png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
        // Gives 7 for an interlaced picture and 1 otherwise. It has to precede
        // png_read_update_info, which puts the chosen conversions into effect.
        const int passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        for (int pass = 1; pass <= passes; ++pass) {
            for (int y = 0; y < height && !rows.IsStopped(); ++y) {
                // Each pass fills in only some pixels and leaves the others as they are, so every
                // pass must get the same row back. That is why interlaced pictures go through
                // `whole`.
                png_read_row(m_png, whole ? whole.Row(y) : reinterpret_cast<BYTE*>(rows.Row().data()), nullptr);
                // Rows are complete only in the last pass, so none is pushed earlier.
                if (pass < passes)
                    continue;
                if (whole)
                    whole.ReadRow(y, rows.Row());
                rows.Push();
            }
        }
    }

    // Declared before m_info, which is created from it.
    png_structp m_png;
    png_infop m_info;
};

// Encodes one picture and appends it to `file`. As in the reader, a null m_info stands for a
// failed creation.
class Writer {
public:
    explicit Writer(std::vector<BYTE>& file)
        : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
          m_info(png_create_info_struct(m_png))
    {
        const auto append = [](png_structp png, png_bytep bytes, std::size_t count) {
            auto& written = *static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
            written.insert(written.end(), bytes, bytes + count);
        };
        png_set_write_fn(m_png, &file, append, [](png_structp) {});
    }
    Writer(const Writer&) = delete;
    ~Writer() { png_destroy_write_struct(&m_png, &m_info); }

    bool Encode(const Pixels& pixels, const Properties& properties)
    {
        // Lives outside the guarded calls, because a jump would skip its destructor.
        std::vector<Pixel> row(pixels.Size().cx);
        return m_info && CatchJump(png_jmpbuf(m_png), [&] {
                   WriteInfo(pixels, properties);
                   for (int y = 0; y < pixels.Size().cy; ++y) {
                       pixels.ReadRow(y, row);
                       png_write_row(m_png, reinterpret_cast<const BYTE*>(row.data()));
                   }
                   png_write_end(m_png, nullptr);
               });
    }

private:
    void WriteInfo(const Pixels& pixels, const Properties& properties)
    {
        png_set_benign_errors(m_png, 1); // a profile that it dislikes is left out
        png_set_IHDR(m_png, m_info, pixels.Size().cx, pixels.Size().cy, 8,
                     pixels.HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!properties.exif.empty())
            png_set_eXIf_1(m_png, m_info, properties.exif.size(), const_cast<BYTE*>(properties.exif.data()));
        if (!properties.profile.empty())
            png_set_iCCP(m_png, m_info, "ICC profile", PNG_COMPRESSION_TYPE_DEFAULT, properties.profile.data(),
                         properties.profile.size());
        // IHDR and the optional chunks must be set by now, as this writes them out. The two
        // conversions below concern only the rows handed in, not the format the header states.
        png_write_info(m_png, m_info);
        png_set_bgr(m_png);
        // For writing, a filler means that the fourth byte of each pixel is dropped; its value of
        // 0 is not used.
        if (!pixels.HasAlpha())
            png_set_filler(m_png, 0, PNG_FILLER_AFTER);
    }

    png_structp m_png;
    png_infop m_info;
};

std::optional<Header> ReadHeader(Input& input)
{
    Reader reader(input);
    // A wrong signature is an error in libpng as well, so other formats give nothing here and the
    // next codec can be tried.
    return reader.ReadInfo() ? std::optional(reader.GetHeader()) : std::nullopt;
}

HRESULT Decode(Input& input, const Header&, Resampler& rows)
{
    // A new reader has no state from ReadHeader, so it parses the chunks again from the start.
    Reader reader(input);
    return reader.ReadInfo() ? reader.Decode(rows) : E_FAIL;
}

HRESULT Encode(const Pixels& pixels, const EncodeOptions& options, std::vector<BYTE>& file)
{
    // After a failure `file` keeps whatever had been written.
    return Writer(file).Encode(pixels, options.properties) ? S_OK : E_FAIL;
}

Properties ReadProperties(Input& input)
{
    using namespace std::string_view_literals;
    Reader reader(input);
    // The sv literal keeps the nulls inside. A plain string would end at the first one, and its 4
    // bytes would count as no name at all.
    return reader.ReadInfo("eXIf\0iCCP\0"sv) ? reader.GetProperties() : Properties{};
}

} // namespace

const Codec kPngCodec{ImageFormatPNG, ReadHeader, Decode, Encode, ReadProperties};

} // namespace platform
