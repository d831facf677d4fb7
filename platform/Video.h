// The video components: sources that read a file's samples, and decoders. Any thread may use objects of its own.
// Creating one gives REGDB_E_CLASSNOTREG when the video module is not installed.
#pragma once

#include "platform/Com.h"

constexpr CLSID CLSID_AVISrc_Component{0xD6374752, 0xFB3F, 0x4FBE, {0xB2, 0x56, 0xE3, 0xF2, 0x29, 0x5F, 0xC7, 0xAF}};
constexpr CLSID CLSID_MP4SourceFilter{0x2711E1C7, 0x032C, 0x4386, {0xA5, 0x38, 0x9F, 0xD8, 0x3E, 0xEF, 0x9E, 0x44}};
constexpr CLSID CLSID_MP4H263Decoder{0x7157DAB0, 0xA50D, 0x4C2B, {0x8E, 0x77, 0x04, 0x5A, 0xFD, 0x15, 0xEC, 0x29}};
constexpr CLSID CLSID_MJPG_Decoder_DMO{0x8B9DCAFF, 0x59F4, 0x42DE, {0x9F, 0xF9, 0x77, 0x7B, 0xDC, 0x96, 0xDD, 0xED}};
constexpr CLSID CLSID_H264Decoder{0xB667A41E, 0xE41C, 0x402D, {0xA7, 0xB3, 0xC7, 0xC1, 0xD9, 0x62, 0xD2, 0x6F}};

enum VideoCodec {
    VIDEO_CODEC_UNKNOWN = 0,
    VIDEO_CODEC_MPEG4 = 1,
    VIDEO_CODEC_H263 = 2,
    VIDEO_CODEC_MJPEG = 3,
    VIDEO_CODEC_H264 = 13,
};

// A file of sound alone has only a duration.
struct VideoProperties {
    VideoCodec codec = VIDEO_CODEC_UNKNOWN;
    WORD width = 0;
    WORD height = 0;
    DWORD duration = 0; // milliseconds
};

// Reads one file at a time.
class IVideoSource : public virtual IUnknown {
public:
    // `header` is for the decoder; only motion JPEG's takes the first sample in its place.
    virtual HRESULT OpenFile(std::u16string_view path, std::vector<BYTE>& header) = 0;
    // Samples count from 1. The last one can be had again, but none before it.
    virtual HRESULT GetSample(int number, std::vector<BYTE>& sample) = 0;
    virtual HRESULT GetProperties(VideoProperties& properties) = 0;
    virtual void CloseFile() = 0;
};

// Every decoder delivers planar YUV 4:2:0 in full range, with the colours of BT.709.
constexpr int VIDEO_PIXELS_YUV420 = 2;

struct DecoderOutput {
    WORD width = 0;
    WORD height = 0;
    int ePixelFormat = 0;
};

// The caller's planes, with even sides and rows without padding. The picture fills them.
struct VideoPlanes {
    std::array<BYTE*, 3> planes;
    SIZE size;
};

enum DecodeStatus { DECODE_NEEDS_MORE = 1, DECODE_PICTURE_READY = 2 };

class IVideoDecoder : public virtual IUnknown {
public:
    virtual HRESULT CreateDecoder(VideoCodec codec, std::span<const BYTE> header, DecoderOutput& output) = 0;
    // Made for still pictures: a sample gives its picture at once when it needs no other sample, and else never.
    virtual HRESULT DecodeFrame(std::span<const BYTE> sample, const VideoPlanes& frame, DecodeStatus& status) = 0;
    virtual void DestroyDecoder() = 0;
};
