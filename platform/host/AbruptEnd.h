// When the display goes, Qt ends the process through exit(), and the static destructors would then tear down windows
// and objects that are still in use. So would any library that calls exit() while the program runs.
#pragma once

#include <memory>

class QAbstractNativeEventFilter;

namespace platform {

// While one exists, such an end comes at once, as a kill would, with exit status 1 and one line on standard error.
// What was not finished stays aside, as after any kill. So does the end of the host window by another program, which
// would leave a gallery that nobody sees taking every later start. It needs a QApplication, and outlives none.
class AbruptEnd {
public:
    AbruptEnd();
    ~AbruptEnd();
    AbruptEnd(const AbruptEnd&) = delete;
    AbruptEnd& operator=(const AbruptEnd&) = delete;

    // For each of Qt's remarks, from any thread. Qt makes one before it gives up on a display that has gone, so the
    // program ends before exit() has destroyed anything, even what was made after the first of these.
    static void OnRemark();

private:
    std::unique_ptr<QAbstractNativeEventFilter> m_windowWatch;
};

// Qt's X plugin reads replies that a display which goes in the middle of its set-up never gives, and faults. While one
// of these exists, a fault ends the program as a missing display does: status 2 and one line, which does not wait.
class DisplaySetUp {
public:
    DisplaySetUp();
    ~DisplaySetUp();
    DisplaySetUp(const DisplaySetUp&) = delete;
    DisplaySetUp& operator=(const DisplaySetUp&) = delete;
};

} // namespace platform
