/*
 * Keeps the choices for one picture as plain values and touches no pixels. Flips are stored as
 * applied before the rotation, so the flag that a flip changes depends on the rotation set at that
 * moment.
 */
#include "media/edit/ImageEditInfo.h"

#include "media/imaging/Geometry.h"

#include <utility>

namespace {

void Toggle(bool& flag)
{
    flag = !flag;
}

} // namespace

void CImageEditInfo::Reset()
{
    // Moved out first, since the assignment below clears every field.
    std::u16string path = std::move(m_szSourcePath);
    *this = {};
    m_szSourcePath = std::move(path);
}

void CImageEditInfo::SetImageSize(SIZE size)
{
    m_nSourceWidth = size.cx;
    m_nSourceHeight = size.cy;
}

SIZE CImageEditInfo::GetOutputSize() const
{
    return {m_nOutputWidth != 0 ? m_nOutputWidth : m_nSourceWidth,
            m_nOutputHeight != 0 ? m_nOutputHeight : m_nSourceHeight};
}

void CImageEditInfo::Flip(FlipDirection direction)
{
    // The picture is flipped before it is turned, so a quarter turn exchanges the axes.
    const bool alongX = (direction == FLIP_HORIZONTAL) != IsQuarterTurn(m_nRotation);
    // At 90 degrees a horizontal flip on the screen toggles m_bFlipY.
    Toggle(alongX ? m_bFlipX : m_bFlipY);
}

void CImageEditInfo::ToggleEffect(EffectChoice choice)
{
    switch (choice) {
    case EFFECT_CHOICE_NONE: m_Effects = {}; break;
    case EFFECT_CHOICE_NEGATIVE: Toggle(m_Effects.nNegative); break;
    case EFFECT_CHOICE_GRAY_SCALE: Toggle(m_Effects.nGrayScale); break;
    case EFFECT_CHOICE_SEPIA: Toggle(m_Effects.nSepia); break;
    case EFFECT_CHOICE_GRAY_SKETCH: Toggle(m_Effects.nGraySketch); break;
    case EFFECT_CHOICE_COLOR_SKETCH: Toggle(m_Effects.nColorSketch); break;
    }
    // Stored even if the effect was just switched off or the number has no case above.
    m_nEffectChoice = choice;
}
