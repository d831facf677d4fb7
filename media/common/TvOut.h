// Tells the TV-out driver whether a picture fills the screen.
#pragma once

// Remembers what its owner last asked for, also where there is no driver, and passes on changes only.
class TvOutSwitch {
public:
    void Set(bool on);

private:
    bool m_bOn = false;
};
