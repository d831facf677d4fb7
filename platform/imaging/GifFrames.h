// Goes through the frames of a GIF, through giflib, and composes each on what the earlier ones left.
#pragma once

#include "platform/imaging/Input.h"
#include "platform/imaging/Pixels.h"

#include <gif_lib.h>

namespace platform {

class GifFrames {
public:
    explicit GifFrames(Input& input);

    // 0 x 0 when the input is no GIF.
    SIZE Size() const;

    // E_FAIL after the last whole frame.
    HRESULT ComposeNext();
    const Pixels& Canvas() const { return m_canvas; }

    // Passes over a frame without decoding it; false after the last whole one.
    bool SkipNext();
    // Of the last frame, in hundredths of a second.
    DWORD Delay() const { return m_control.DelayTime; }

private:
    static void Close(GifFileType* gif) { DGifCloseFile(gif, nullptr); }

    bool ReadUpToPixels();
    bool ReadExtension();
    void DisposeOfFrame();
    bool ReadPixels();

    Owned<GifFileType*, Close> m_gif;
    GraphicsControlBlock m_control{};
    Pixels m_canvas;
    RECT m_area;      // the part of the last frame that lies on the canvas
    Pixels m_covered; // what lay there, when it is to come back
};

} // namespace platform
