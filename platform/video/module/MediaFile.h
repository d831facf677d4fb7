// One open file as FFmpeg reads it. It reaches no other file and no network, whatever the file refers to.
#pragma once

#include "platform/video/module/Ffmpeg.h"

#include <span>

namespace platform {

class MediaFile {
public:
    // `formats` names the demuxers that may read it, with commas between them. The content decides among them.
    MediaFile(int descriptor, const char* formats);
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    bool IsOpen() const { return m_format != nullptr; }
    std::span<AVStream*> Streams() const { return {m_format->streams, m_format->nb_streams}; }

    // The first stream of a kind, cover pictures aside; null when there is none.
    AVStream* FindStream(AVMediaType type) const;

    // The MP4 demuxer leaves the size of MPEG-4 and H.263 pictures to their decoders. This asks those two.
    void FindPictureSizes();

    // Null at the end, or after a failure.
    AvPacket ReadPacket(const AVStream& stream);

private:
    static int Read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* self, std::int64_t offset, int whence);
    static void FreeIo(AVIOContext* io);

    int m_descriptor;
    std::int64_t m_bytesRead = 0;
    Owned<AVIOContext*, FreeIo> m_io;
    AvOwned<AVFormatContext, avformat_close_input> m_format;
};

} // namespace platform
