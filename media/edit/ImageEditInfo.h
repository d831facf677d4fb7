// Everything that the user has chosen for one picture in the editor.
#pragma once

#include "platform/Types.h"

enum EditTool {
    EDIT_TOOL_FLIP,
    EDIT_TOOL_ROTATE,
    EDIT_TOOL_RESIZE,
    EDIT_TOOL_BRIGHTNESS,
    EDIT_TOOL_CONTRAST,
    EDIT_TOOL_EFFECT,
};

enum ResizeMode { RESIZE_BY_PIXELS, RESIZE_BY_PERCENT };

// As seen on the screen.
enum FlipDirection { FLIP_HORIZONTAL, FLIP_VERTICAL };

// The first four are the rows of the editor's effect list. Any other number may be stored, too.
enum EffectChoice : int {
    EFFECT_CHOICE_NONE,
    EFFECT_CHOICE_NEGATIVE,
    EFFECT_CHOICE_GRAY_SCALE,
    EFFECT_CHOICE_SEPIA,
    EFFECT_CHOICE_GRAY_SKETCH,
    EFFECT_CHOICE_COLOR_SKETCH,
};

struct EditEffectFlags {
    bool nGrayScale = false;
    bool nSepia = false;
    bool nNegative = false;
    bool nGraySketch = false;
    bool nColorSketch = false;
    bool operator==(const EditEffectFlags&) const = default;
};

class CImageEditInfo {
public:
    // Forgets everything but the source path.
    void Reset();

    void SetSourcePath(std::u16string_view path) { m_szSourcePath = path; }
    const std::u16string& GetSourcePath() const { return m_szSourcePath; }

    void SetImageSize(SIZE size);
    int GetImageWidth() const { return m_nSourceWidth; }
    int GetImageHeight() const { return m_nSourceHeight; }
    bool IsPortrait() const { return m_nSourceWidth < m_nSourceHeight; }

    // The size to save, before any rotation; 0 stands for the source's side.
    void SetOutputWidth(int width) { m_nOutputWidth = width; }
    void SetOutputHeight(int height) { m_nOutputHeight = height; }
    int GetOutputWidth() const { return m_nOutputWidth; }
    int GetOutputHeight() const { return m_nOutputHeight; }
    // The same, with the source's sides in place of 0.
    SIZE GetOutputSize() const;

    void Flip(FlipDirection direction);
    bool GetFlipX() const { return m_bFlipX; }
    bool GetFlipY() const { return m_bFlipY; }

    // Clockwise: 0, 90, 180 or 270.
    void SetRotation(int angle) { m_nRotation = angle; }
    int GetRotation() const { return m_nRotation; }

    void SetResizeMode(ResizeMode mode) { m_nResizeMode = mode; }
    ResizeMode GetResizeMode() const { return m_nResizeMode; }
    void SetSizeIndex(int index) { m_nSizeIndex = index; }
    int GetSizeIndex() const { return m_nSizeIndex; }

    // Steps from -10 to 10.
    void SetBrightness(int step) { m_nBrightness = step; }
    int GetBrightness() const { return m_nBrightness; }
    void SetContrast(int step) { m_nContrast = step; }
    int GetContrast() const { return m_nContrast; }

    // Switches one effect on or off, so effects combine; EFFECT_CHOICE_NONE switches all off.
    void ToggleEffect(EffectChoice choice);
    EffectChoice GetEffectChoice() const { return m_nEffectChoice; }
    EditEffectFlags GetEffectFlags() const { return m_Effects; }

    void SetSelectedTool(EditTool tool) { m_nToolIndex = tool; }
    EditTool GetSelectedTool() const { return m_nToolIndex; }
    int GetControlIndex() const { return m_nControlIndex; }

private:
    int m_nOutputWidth = 0;
    int m_nOutputHeight = 0;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    int m_nSourceWidth = 0;
    int m_nSourceHeight = 0;
    EditTool m_nToolIndex = EDIT_TOOL_FLIP;
    int m_nControlIndex = -1;
    int m_nRotation = 0;
    ResizeMode m_nResizeMode = RESIZE_BY_PIXELS;
    int m_nSizeIndex = 0;
    int m_nBrightness = 0;
    int m_nContrast = 0;
    EffectChoice m_nEffectChoice = EFFECT_CHOICE_NONE;
    EditEffectFlags m_Effects;
    std::u16string m_szSourcePath;
};
