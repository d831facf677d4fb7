// What ThreadSanitizer is not to report, in every program of a build that it checks. The libraries named here are not
// built for it: it sees nothing that they do but what they do through its interceptors (allocations, copies, locks),
// and not the locks of their own by which they hand that data from thread to thread. A called_from_lib: line has it
// ignore all that the library does through its interceptors, to memory of ours too: a buffer that a worker writes
// while the UI thread has Qt copy it into a QByteArray, or free it, is not reported. So the first frame of a race in
// such a library is always an interceptor, and a race_top: line for it would never match.
// A race: line would match any frame of either access's stack, which holds our own frames and what called each, and
// so hide every race of ours in a handler that the library calls: Qt's widgets call every event and paint handler.
// Such a line may name a function of ours, with its reason, but never a library; tests/races holds a race of ours
// under Qt's frames that must still be reported.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer asks for the list by this name.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return
        // Qt's queue of posted events, under a mutex of Qt's own: an event made on one thread, such as that of D-Bus,
        // is freed on another.
        "called_from_lib:libQt6Core.so\n"
        // The painting pool: a drawing on the UI thread allocates the work that one of Qt's threads frees.
        "called_from_lib:libQt6Gui.so\n"
        // The thread that reads the X connection hands each event to the UI thread through a queue of Qt's, and the
        // UI thread frees it.
        "called_from_lib:libQt6XcbQpa.so\n"
        // The event loop of Qt's D-Bus thread is woken through glib, under glib's own locks.
        "called_from_lib:libglib-2.0.so\n"
        // The font thread and the UI thread reach fontconfig through Qt's font database, under its lock.
        "called_from_lib:libfontconfig.so\n"
        // The X events that the reading thread hands over through that queue, as the host window's watch reads them
        // (AbruptEnd.cpp); it calls nothing that another thread uses.
        "race:nativeEventFilter\n"
        // libxcb ends some of its functions by jumping to pthread_mutex_unlock, so that the unlock seems to come from
        // the caller, Qt's X plugin, whose calls are ignored (above). The sanitizer then takes xcb's lock to be held
        // for ever: at xcb's next lock it finds the order of the two inverted, and at the end a locked mutex
        // destroyed. Neither is so; only xcb takes its locks, and it calls nothing of ours while it holds one.
        "deadlock:libxcb.so\n"
        "mutex:libxcb.so\n";
}
