// Race reports the thread-sanitizer build must not raise for a program that starts the GUI
// toolkit. GLib, GIO, fontconfig and pango are not built with the sanitizer: it sees only what
// they do through the functions it intercepts (allocation, copies, locks), not their atomics,
// so their own threads ("pool-*", "[pango] Fc*") look racy against the main thread, and GLib's
// type locks look taken in both orders. A library's name matches only a frame that calls from
// that library into an intercepted function or into code built with the sanitizer (no other
// frame of theirs is kept). Our code registers no callback with GLib or GTK directly (all goes
// through wxWidgets), so a race or lock cycle between our own accesses and locks is still
// reported.
// ThreadSanitizer reads this function when it starts; other builds ignore it.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libfontconfig.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "deadlock:libglib-2.0.so\n"
           "deadlock:libgobject-2.0.so\n";
}
