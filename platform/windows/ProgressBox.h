// Progress of a long operation.
#pragma once

#include "platform/Types.h"

namespace platform {

// The box of a long operation on the UI thread: a title, a bar and "Cancel". It comes up only once the operation has
// taken a while. On any other thread it shows nothing.
class ProgressBox {
public:
    ProgressBox(HWND owner, std::u16string_view title);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Shows how far the operation has come, from 0 to 1. False once the user has cancelled it.
    [[nodiscard]] bool Advance(double fraction);

private:
    class Shown;

    HWND m_owner;
    std::u16string m_title;
    DWORD m_started;
    std::unique_ptr<Shown> m_shown;
};

} // namespace platform
