// What ThreadSanitizer is not to report, in every program of a build that it checks. The libraries named here are not
// built for it, so it cannot see the locks by which they hand their own data from thread to thread. Each is named for
// what it does itself, and no more:
//   race_top:         a race whose first frame, the access itself, lies in the library;
//   called_from_lib:  the allocations, copies and locks that the library makes through the sanitizer's interceptors.
// A race: line would match any frame of any stack in a report, a thread's start included, and so hide every race of
// ours that runs under an event handler of Qt's. Such a line may name a function of ours, with its reason, but never
// a library; tests/races holds a race of ours under Qt's frames that must still be reported.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer asks for the list by this name.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return
        // Qt's own threads, such as the painting pool and D-Bus, and its queue of posted events, with mutexes and
        // wait conditions of its own: an event made on one thread is freed on another.
        "race_top:libQt6Core.so\n"
        "called_from_lib:libQt6Core.so\n"
        "race_top:libQt6Gui.so\n"
        "called_from_lib:libQt6Gui.so\n"
        // The thread that reads the X connection hands each event to the UI thread through a queue of Qt's, and the
        // UI thread frees it.
        "race_top:libQt6XcbQpa.so\n"
        "called_from_lib:libQt6XcbQpa.so\n"
        // The event loop of Qt's D-Bus thread is woken through glib, under glib's own locks.
        "race_top:libglib-2.0.so\n"
        "called_from_lib:libglib-2.0.so\n"
        // The font thread and the UI thread reach fontconfig through Qt's font database, under its lock.
        "race_top:libfontconfig.so\n"
        "called_from_lib:libfontconfig.so\n"
        // libxcb ends some of its functions by jumping to pthread_mutex_unlock, so that the unlock seems to come from
        // the caller, Qt's X plugin, whose calls are not to be seen (above). The sanitizer then takes xcb's own lock to
        // be held for ever: at xcb's next lock it finds the order of the two inverted, and at the end a locked mutex
        // destroyed. Neither is so, and only xcb takes its locks.
        "deadlock:libxcb.so\n"
        "mutex:libxcb.so\n";
}
