// What ThreadSanitizer is not to report, in every program of a build that it checks. Each line names a library that
// is not built for it, so that the locks by which that library hands its data from thread to thread are unseen.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer asks for the list by this name.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return
        // Qt's own threads, such as the painting pool and D-Bus, with its mutexes and wait conditions.
        "race:libQt6Core.so\n"
        "race:libQt6Gui.so\n"
        // The thread that reads the X connection hands each event to the UI thread through a queue of Qt's.
        "race:libQt6XcbQpa.so\n"
        // The event loop of Qt's D-Bus thread is woken through glib, under glib's own locks.
        "race:libglib-2.0.so\n"
        // The font thread and the UI thread reach fontconfig through Qt's font database, under its lock.
        "race:libfontconfig.so\n";
}
