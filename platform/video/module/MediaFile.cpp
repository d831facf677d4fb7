/*
 * Lets FFmpeg read one descriptor through callbacks. The constructor hands Read and Seek to an I/O
 * context and opens the format on it; if a step fails, m_format stays null, and only IsOpen may
 * then be called. FindPictureSizes and ReadPacket draw on the same position and the same allowance
 * of bytes. The descriptor is not closed here.
 */
#include "platform/video/module/MediaFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kBufferSize = 32 << 10;

// Ample for the index and the first samples of any real file, and the end of searching through a damaged one.
constexpr std::int64_t kMostBytesRead = 128 << 20;

// Each has an index of its own in memory.
constexpr int kMostStreams = 32;

int RefuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

} // namespace

MediaFile::MediaFile(int descriptor, const char* formats) : m_descriptor(descriptor)
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    // FFmpeg keeps this pointer for the callbacks, so the object must not move while the context
    // lives.
    m_io.reset(buffer ? avio_alloc_context(buffer, kBufferSize, 0, this, Read, nullptr, Seek) : nullptr);
    AVFormatContext* format = m_io ? avformat_alloc_context() : nullptr;
    if (!format)
        return;
    format->pb = m_io.get();
    // Demuxers ask here for any further file that the content names. The file itself comes through
    // pb.
    format->io_open = RefuseToOpen;
    format->max_streams = kMostStreams;
    // The format context frees this string, so it needs a copy from FFmpeg's allocator.
    format->format_whitelist = av_strdup(formats);
    if (avformat_open_input(&format, "", nullptr, nullptr) >= 0) // which frees the context when it fails
        m_format.reset(format);
}

AVStream* MediaFile::FindStream(AVMediaType type) const
{
    for (AVStream* stream : Streams()) {
        if (stream->codecpar->codec_type == type && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

void MediaFile::FindPictureSizes()
{
    av_opt_set(m_format.get(), "codec_whitelist", "h263,mpeg4", 0);
    m_format->probesize = kBufferSize;
    avformat_find_stream_info(m_format.get(), nullptr);
}

AvPacket MediaFile::ReadPacket(const AVStream& stream)
{
    // Discarding lets the demuxer skip the other streams' data. Some of their packets may come all
    // the same, so the loop checks the index too.
    for (AVStream* other : Streams())
        other->discard = other == &stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    AvPacket packet(av_packet_alloc());
    while (packet && av_read_frame(m_format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream.index && packet->size > 0)
            return packet;
        // The packet is reused, and its data must be let go before the next read.
        av_packet_unref(packet.get());
    }
    return nullptr;
}

int MediaFile::Read(void* self, std::uint8_t* buffer, int size)
{
    MediaFile& file = *static_cast<MediaFile*>(self);
    // Bytes read again after a seek count again. Once the allowance is spent, the file seems to
    // end.
    const ssize_t count = file.m_bytesRead < kMostBytesRead ? read(file.m_descriptor, buffer, size) : 0;
    if (count <= 0)
        return AVERROR_EOF;
    file.m_bytesRead += count;
    return static_cast<int>(count);
}

std::int64_t MediaFile::Seek(void* self, std::int64_t offset, int whence)
{
    const int descriptor = static_cast<MediaFile*>(self)->m_descriptor;
    // AVSEEK_SIZE asks for the file's size and moves nothing. AVSEEK_FORCE is FFmpeg's own flag,
    // which lseek would not know.
    if (whence != AVSEEK_SIZE)
        return lseek(descriptor, offset, whence & ~AVSEEK_FORCE);
    struct stat status {};
    return fstat(descriptor, &status) == 0 ? status.st_size : -1;
}

// FFmpeg may have replaced the buffer given at the start, so the current one is freed, and
// avio_context_free does not do that. m_format is declared after m_io and so closes before this
// runs.
void MediaFile::FreeIo(AVIOContext* io)
{
    av_free(io->buffer);
    avio_context_free(&io);
}

} // namespace platform
