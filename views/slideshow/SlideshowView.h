// The slide show: the folder's pictures one after another on the whole screen.
#pragma once

#include "media/common/Drawing.h"
#include "media/common/TvOut.h"
#include "platform/Devices.h"
#include "platform/Shell.h"

#include <vector>

class CDecodedImage;
class CMediaContainer;
class CMediaItem;
class CSlideShowSettings;

class CSlideshowView {
public:
    CSlideshowView();
    ~CSlideshowView();
    static void RegisterWindowClasses(HINSTANCE instance);

    // Starts a show at the container's current item, or stops the one that runs.
    void Show(bool on, HWND owner);
    // Ends a running show and destroys its window.
    void OnClose();

    // For the main window to call, before the container frees an item (every item when it is null)...
    void OnFreeingItem(const CMediaItem* item);
    // ...and after each batch of changes to the folder.
    void OnFolderChanged();

private:
    static constexpr std::u16string_view kButtonsClass = u"SlideshowButtons";
    enum Timer : UINT { TIMER_PICTURE = 1, TIMER_KEEP_AWAKE = 2 };
    // From left to right on the panel.
    enum Button { BUTTON_CLOSE, BUTTON_PREVIOUS, BUTTON_PLAY, BUTTON_NEXT };

    // The window
    static LRESULT ViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateViewWindow(HWND owner);
    void Start(HWND owner);
    void Stop();
    void Release();
    void Play(bool play);
    void RestartInterval() const;
    void OnDestroy();
    void OnActivate(WPARAM wParam, LPARAM lParam);
    void OnSettingChange(WPARAM wParam, LPARAM lParam);
    void OnOrientationChange();
    void OnKeyDown(WPARAM key);
    void OnKeyUp(WPARAM key);
    void OnTimer(WPARAM timer);
    void OnPaint() const;
    void Invalidate() const { InvalidateRect(m_hWnd, nullptr, false); }

    // The pictures. Each step draws the new one on the canvas only.
    int Count() const { return static_cast<int>(m_pictures.size()); }
    void ListPictures();
    void SeekFirstPicture();
    bool CanGoPrevious() const;
    bool CanGoNext() const;
    bool GoNext();
    bool GoPrevious();
    bool GoRandom();
    bool GoTo(int position);
    bool StepByDirection();
    int PickFollowing() const;
    bool CreateCanvas();
    void PutOnCanvas();
    std::unique_ptr<CDecodedImage> DecodeCurrent();

    // The panel of buttons
    static LRESULT ButtonsWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateButtons();
    void LayoutButtons() const;
    void ShowButtons(bool show);
    bool IsAvailable(Button button) const;
    void OnButtonDown(POINT point);
    void OnButtonUp(POINT point);
    void PressButton(Button button);
    void OnPaintButtons() const;
    void DrawButtons(HDC dc) const;

    HWND m_hWnd = nullptr;
    HWND m_hButtonWnd = nullptr;
    SHACTIVATEINFO m_activateInfo;
    CMediaContainer* m_ptMediaContainer;
    CSlideShowSettings* m_ptSettings;
    bool m_bShow = false;
    bool m_bPlaying = false;
    UINT m_nInterval = 0;
    std::vector<CMediaItem*> m_pictures; // those that can be shown, in the order of the list
    int m_nPosition = 0;                 // among them, from 1
    int m_nFollowing = 0;                // the position that the timer goes to, which is being decoded ahead
    std::u16string m_szPath;             // of the picture on the canvas
    std::optional<Canvas> m_canvas;
    std::optional<int> m_nPressedButton; // a Button
    PowerRequirement m_hPowerReq;
    TvOutSwitch m_tvOut;
};
