/*
 * Puts up a progress box with a Cancel button once an operation has run for 400 ms. Advance checks
 * whether the box is due, creates it at most once, moves the bar and runs pending messages, so
 * Cancel takes effect only while the caller keeps calling it.
 */
#include "platform/windows/ProgressBox.h"

#include "platform/Threads.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

namespace platform {
namespace {

constexpr DWORD kPatience = 400; // milliseconds before the box comes up
constexpr int kFullBar = 100;

// In pixels at 96 DPI.
constexpr RECT kClient{0, 0, 200, 64};
constexpr RECT kBar{10, 10, 190, 24};
constexpr RECT kCancel{70, 34, 130, 56};

RECT ForDpi(const RECT& rect)
{
    return {look::ForDpi(rect.left), look::ForDpi(rect.top), look::ForDpi(rect.right), look::ForDpi(rect.bottom)};
}

bool BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
        EndDialog(box, IDCANCEL);
    return message == WM_COMMAND;
}

} // namespace

class ProgressBox::Shown {
public:
    Shown(HWND owner, std::u16string_view title)
        : m_box(CreateDialogWindow(owner, title, ForDpi(kClient).Size(), BoxProcedure)),
          m_bar(AddControl(m_box.get(), u"progress", {}, ForDpi(kBar)))
    {
        AddControl(m_box.get(), u"button", u"Cancel", ForDpi(kCancel), IDCANCEL, WS_TABSTOP);
        OpenDialog(m_box.get(), nullptr);
    }

    bool Advance(double fraction)
    {
        // The conversion cuts off the fraction: 0.999 gives 99, and only 1.0 fills the bar.
        if (const WindowPtr bar = Lookup(m_bar))
            bar->widget->setProperty("value", static_cast<int>(fraction * kFullBar));
        RunPending();
        return !DialogResult(m_box.get()) && !ModalLoop::IsCancelled();
    }

private:
    // Declared first, so it is constructed before the box and destroyed after it.
    ModalLoop m_loop;
    UniqueWindow m_box;
    HWND m_bar;
};

ProgressBox::ProgressBox(HWND owner, std::u16string_view title)
    : m_owner(owner), m_title(title), m_started(GetTickCount())
{
}

ProgressBox::~ProgressBox() = default;

bool ProgressBox::Advance(double fraction)
{
    // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFF00 to 0x100 is 0x200,
    // or 512 ms.
    if (!m_shown && IsUiThread() && ScreenWidget() && GetTickCount() - m_started >= kPatience)
        m_shown = std::make_unique<Shown>(m_owner, m_title);
    return !m_shown || m_shown->Advance(fraction);
}

} // namespace platform
