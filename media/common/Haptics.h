// Touch feedback: a short vibration, when the user's settings ask for one. For the UI thread only.
#pragma once

enum TouchEffect { TOUCH_DOWN, TOUCH_UP };

void InitVibration();
void PlayTouchVibration(TouchEffect effect);
void CloseVibration();
