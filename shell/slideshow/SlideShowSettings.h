// The user's choices for the slide show, kept in the registry.
#pragma once

// Both are in the order of their lists in the options dialog.
enum SlideShowRepeat { REPEAT_ON, REPEAT_OFF };
enum SlideShowDirection { DIRECTION_FORWARD, DIRECTION_BACKWARD, DIRECTION_RANDOM };

class CSlideShowSettings {
public:
    // It has the defaults until Load.
    static CSlideShowSettings* getInstance();
    static void releaseInstance();

    // A value that is missing or that a show cannot use gives way to its default.
    void Load();
    void Save() const;

    SlideShowRepeat GetRepeat() const { return m_nRepeat; }
    void SetRepeat(SlideShowRepeat repeat) { m_nRepeat = repeat; }
    int GetDuration() const { return m_nDuration; }
    void SetDuration(int seconds) { m_nDuration = seconds; }
    int GetTransitionEffect() const { return m_nTransitionEffect; }
    void SetTransitionEffect(int effect) { m_nTransitionEffect = effect; }
    SlideShowDirection GetDirection() const { return m_nDirection; }
    void SetDirection(SlideShowDirection direction) { m_nDirection = direction; }

private:
    SlideShowRepeat m_nRepeat = REPEAT_ON;
    int m_nDuration = 3; // seconds
    int m_nTransitionEffect = 0;
    SlideShowDirection m_nDirection = DIRECTION_FORWARD;
};
