// JPEG, through libjpeg-turbo.
#include "platform/imaging/JpegSegments.h"

#include <algorithm>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace platform {
namespace {

// Real pictures have about ten; each costs a pass over the whole picture, however few bytes it has.
constexpr int kMostScans = 100;
// The limit is on scans times full picture size: 25 million pixels may use all 100 scans, while
// 100 million pixels may use 25.
constexpr std::int64_t kMostScannedPixels = 2'500'000'000;

// What every use of the library needs: errors jump out, and nothing is printed.
class Errors : public jpeg_error_mgr {
public:
    // jpeg_std_error fills in every handler, so it has to run before the ones replaced below.
    Errors()
    {
        jpeg_std_error(this);
        output_message = [](j_common_ptr) {};
        // The library expects this handler never to return, and its own one ends the process. The
        // cast back to Errors holds because info->err points at the base part of an Errors object.
        error_exit = [](j_common_ptr info) {
            auto& errors = *static_cast<Errors*>(info->err);
            const bool noMemory = errors.msg_code == JERR_OUT_OF_MEMORY || errors.msg_code == JERR_NO_BACKING_STORE;
            errors.Leave(noMemory ? E_OUTOFMEMORY : E_FAIL);
        };
    }

    // The jump target lives only as long as this call, so Leave may be reached only from inside
    // `calls`. A jump runs no destructors, so objects that own memory belong outside `calls`.
    HRESULT Run(const auto& calls) { return CatchJump(m_jump, calls) ? S_OK : m_result; }

    [[noreturn]] void Leave(HRESULT result)
    {
        m_result = result;
        std::longjmp(m_jump, 1);
    }

private:
    std::jmp_buf m_jump{};
    HRESULT m_result = S_OK;
};

// The inks are stored inverted by the programs that mark their files, and plainly by the others.
void InksToColors(std::span<Pixel> row, bool inverted)
{
    // The library leaves cyan, magenta, yellow and black in the bytes that a Pixel calls blue,
    // green, red and alpha. After the inversion 255 means no ink, so cyan's byte is the red light,
    // magenta's the green and yellow's the blue, each dimmed by black. With 200 and a black of
    // 128, (200 * 128 + 127) / 255 gives 100.
    for (Pixel& pixel : row) {
        const Pixel light = inverted ? pixel : ~pixel;
        const auto shade = [black = Alpha(light)](BYTE value) { return (value * black + 127) / 255; };
        pixel = MakePixel(shade(Blue(light)), shade(Green(light)), shade(Red(light)));
    }
}

// Decodes one picture from `input` into `rows`. The library calls back through client_data, so the
// object must stay where it is and cannot be copied. Since m_info starts zeroed, destroying it is
// harmless even when its creation failed.
class Reader {
public:
    Reader(Input& input, Resampler& rows) : m_input(input), m_rows(rows)
    {
        m_info.err = &m_errors;
        m_info.client_data = this;
        m_errors.emit_message = [](j_common_ptr info, int) { Of(info).OnMessage(); };
        m_progress.progress_monitor = [](j_common_ptr info) { Of(info).OnProgress(); };
        m_source.init_source = m_source.term_source = [](j_decompress_ptr) {};
        m_source.fill_input_buffer = [](j_decompress_ptr info) { return Of(info).Fill(); };
        m_source.skip_input_data = [](j_decompress_ptr info, long count) { Of(info).Skip(count); };
        m_source.resync_to_restart = jpeg_resync_to_restart;
    }
    Reader(const Reader&) = delete;
    ~Reader() { jpeg_destroy_decompress(&m_info); }

    // Two guarded steps: the header settles the output size, which Begin needs, and only then are
    // rows read. JPEG has no transparency, hence the false.
    HRESULT Decode()
    {
        HRESULT result = m_errors.Run([this] { ReadHeader(); });
        if (SUCCEEDED(result))
            result = m_rows.Begin({LONG(m_info.output_width), LONG(m_info.output_height)}, false);
        return FAILED(result) ? result : m_errors.Run([this] { ReadRows(); });
    }

private:
    static Reader& Of(auto* info) { return *static_cast<Reader*>(info->client_data); }

    void ReadHeader()
    {
        // This clears m_info except for err and client_data, so the source, the progress monitor
        // and the memory limit can only be set after it.
        jpeg_create_decompress(&m_info);
        m_info.src = &m_source;
        m_info.progress = &m_progress;
        // Progressive pictures keep their coefficients for the whole picture in memory. Going
        // beyond this limit calls for a backing store, whose lack Errors reports as E_OUTOFMEMORY.
        m_info.mem->max_memory_to_use = kMemoryLimit;
        jpeg_read_header(&m_info, TRUE);
        const bool inks = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        // The library turns YCCK into CMYK but neither into RGB, so InksToColors does the rest.
        // BGRA is the order of a Pixel's bytes in memory, with alpha set to 255.
        m_info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
        // The smallest scale that still covers the wanted size.
        for (m_info.scale_num = 1, m_info.scale_denom = DCTSIZE;; m_info.scale_denom /= 2) {
            // The scales tried are 1/8, 1/4, 1/2 and 1. For a 4000x3000 picture wanted at 900x600,
            // 1/8 gives 500x375, which is too small, and 1/4 gives 1000x750, which is taken. Full
            // size is accepted even when it does not cover the wanted size.
            jpeg_calc_output_dimensions(&m_info);
            const SIZE scaled{LONG(m_info.output_width), LONG(m_info.output_height)};
            if (m_info.scale_denom == 1 || Covers(scaled, m_rows.WantedSize()))
                return;
        }
    }

    void ReadRows()
    {
        jpeg_start_decompress(&m_info);
        // The pointer is taken once, so Row() has to give the same memory after each Push.
        auto* row = reinterpret_cast<JSAMPROW>(m_rows.Row().data());
        while (m_info.output_scanline < m_info.output_height) {
            jpeg_read_scanlines(&m_info, &row, 1);
            if (m_info.out_color_space == JCS_CMYK)
                InksToColors(m_rows.Row(), m_info.saw_Adobe_marker);
            m_rows.Push();
        }
    }

    // A file that lacks only its end marker is whole, so one is supplied.
    boolean Fill()
    {
        // Static, because the library goes on reading these bytes after Fill has returned.
        static constexpr BYTE kEndMarker[] = {0xFF, JPEG_EOI};
        std::span<const BYTE> bytes = m_input.Next();
        if (bytes.empty())
            bytes = kEndMarker;
        m_source.next_input_byte = bytes.data();
        m_source.bytes_in_buffer = bytes.size();
        return TRUE;
    }

    void Skip(long count)
    {
        // The input already stands behind everything handed out, so the unread bytes are taken off
        // first: at position 1000 with 100 unread, skipping 300 leads to 1200. The emptied buffer
        // makes the library call Fill there.
        m_input.Seek(m_input.Position() - m_source.bytes_in_buffer + std::max(count, 0L));
        m_source.bytes_in_buffer = 0;
    }

    // The library would fill the rest of a cut picture with grey, and a saved edit would make that final.
    void OnMessage()
    {
        // These warnings alone may mean mere damage, which is tolerated. Together with an end
        // marker, real or supplied by Fill, they mean that the data stopped too early.
        const bool lacksData = m_errors.msg_code == JWRN_HIT_MARKER || m_errors.msg_code == JWRN_MUST_RESYNC;
        if (lacksData && m_info.unread_marker == JPEG_EOI)
            m_errors.Leave(E_FAIL);
    }

    void OnProgress()
    {
        // The library calls this again and again while it works, also while it absorbs a
        // progressive file before the first row comes out. That makes it the place to stop long
        // work. The scan count is tested first, which also keeps the product small.
        const int scans = m_info.input_scan_number;
        if (scans > kMostScans ||
            scans * Area({LONG(m_info.image_width), LONG(m_info.image_height)}) > kMostScannedPixels)
            m_errors.Leave(E_FAIL);
        if (m_rows.IsStopped())
            m_errors.Leave(E_ABORT);
    }

    Input& m_input;
    Resampler& m_rows;
    Errors m_errors;
    jpeg_source_mgr m_source{};
    jpeg_progress_mgr m_progress{};
    jpeg_decompress_struct m_info{};
};

// Compresses into the end of `file`, which grows in steps while the library writes straight into
// it.
class Writer {
public:
    explicit Writer(std::vector<BYTE>& file) : m_file(file)
    {
        m_info.err = &m_errors;
        m_info.client_data = this;
        m_destination.init_destination = [](j_compress_ptr info) { Of(info).Grow(); };
        m_destination.empty_output_buffer = [](j_compress_ptr info) { return Of(info).Grow(); };
        m_destination.term_destination = [](j_compress_ptr) {};
    }
    Writer(const Writer&) = delete;
    ~Writer() { jpeg_destroy_compress(&m_info); }

    HRESULT Encode(const Pixels& pixels, const EncodeOptions& options)
    {
        // Made outside the guarded calls, because a jump out of them would skip its destructor.
        std::vector<Pixel> row(pixels.Size().cx);
        const HRESULT result = m_errors.Run([&] {
            Start(pixels.Size(), options);
            WriteProperties(options.properties);
            WriteRows(pixels, row);
        });
        // Cuts off the unused end of the last step: 131072 bytes with 1000 free become 130072.
        // After a failure the part written so far stays in `file`.
        m_file.resize(m_file.size() - m_destination.free_in_buffer);
        return result;
    }

private:
    static Writer& Of(j_compress_ptr info) { return *static_cast<Writer*>(info->client_data); }

    void Start(SIZE size, const EncodeOptions& options)
    {
        jpeg_create_compress(&m_info);
        m_info.dest = &m_destination;
        m_info.image_width = size.cx;
        m_info.image_height = size.cy;
        m_info.input_components = sizeof(Pixel);
        m_info.in_color_space = JCS_EXT_BGRX;
        // The defaults depend on in_color_space, so that is set before, and quality and the JFIF
        // choice after, or they would be overwritten.
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, options.quality, TRUE);
        m_info.write_JFIF_header = options.properties.exif.empty(); // Exif must be the first segment
        jpeg_start_compress(&m_info, TRUE);
    }

    void WriteProperties(const Properties& properties)
    {
        // A segment's 16-bit length counts its own two bytes, which leaves 65535 - 2. Longer Exif
        // data is left out, whereas the library splits a long profile over several segments. Both
        // must be written after jpeg_start_compress and before the first row.
        constexpr std::size_t kLongestSegment = 65533;
        const std::size_t length = kExifSignature.size() + properties.exif.size();
        if (!properties.exif.empty() && length <= kLongestSegment) {
            jpeg_write_m_header(&m_info, kExifMarker, length);
            for (const char letter : kExifSignature)
                jpeg_write_m_byte(&m_info, letter);
            for (const BYTE byte : properties.exif)
                jpeg_write_m_byte(&m_info, byte);
        }
        if (!properties.profile.empty())
            jpeg_write_icc_profile(&m_info, properties.profile.data(), properties.profile.size());
    }

    void WriteRows(const Pixels& pixels, std::span<Pixel> row)
    {
        auto* samples = reinterpret_cast<JSAMPROW>(row.data());
        for (int y = 0; y < pixels.Size().cy; ++y) {
            pixels.ReadRow(y, row);
            // The fourth byte of a row is ignored by the library, so transparency has to be
            // blended away first.
            if (pixels.HasAlpha())
                std::ranges::transform(row, row.begin(), OnWhite);
            jpeg_write_scanlines(&m_info, &samples, 1);
        }
        jpeg_finish_compress(&m_info);
    }

    // Serves both as the start and whenever the buffer is full. Resizing may move the bytes, so
    // the write pointer is set anew each time.
    boolean Grow()
    {
        constexpr std::size_t kStep = 64 << 10;
        m_file.resize(m_file.size() + kStep);
        m_destination.next_output_byte = &m_file[m_file.size() - kStep];
        m_destination.free_in_buffer = kStep;
        return TRUE;
    }

    std::vector<BYTE>& m_file;
    Errors m_errors;
    jpeg_destination_mgr m_destination{};
    jpeg_compress_struct m_info{};
};

// Works from the segments alone, without the library. A missing signature or frame leaves the area
// 0, which means that this is no JPEG.
std::optional<Header> ReadHeader(Input& input)
{
    const JpegSegments found = ScanJpegSegments(input);
    if (Area(found.size) == 0)
        return std::nullopt;
    return Header{.size = found.size, .needsWholePicture = found.progressive};
}

HRESULT Decode(Input& input, const Header&, Resampler& rows)
{
    return Reader(input, rows).Decode();
}

HRESULT Encode(const Pixels& pixels, const EncodeOptions& options, std::vector<BYTE>& file)
{
    return Writer(file).Encode(pixels, options);
}

Properties ReadProperties(Input& input)
{
    const auto read = [&input](Extent extent) {
        input.Seek(extent.offset);
        return input.ReadBlock(extent.size);
    };
    const JpegSegments found = ScanJpegSegments(input);
    Properties properties{read(found.exif)};
    // A piece that never turned up still has size 0. If pieces 1 and 3 of 3 were found, the whole
    // profile is dropped, since a profile with a gap is useless.
    if (std::ranges::count(found.profile, 0U, &Extent::size) > 0)
        return properties;
    for (const Extent& extent : found.profile)
        std::ranges::copy(read(extent), std::back_inserter(properties.profile));
    return properties;
}

} // namespace

const Codec kJpegCodec{ImageFormatJPEG, ReadHeader, Decode, Encode, ReadProperties};

} // namespace platform
