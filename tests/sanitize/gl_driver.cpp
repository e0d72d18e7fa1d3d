// Linked into the game in the sanitizer build only. The GL driver that a display loads
// keeps about 2 KB that it never frees; those leaks are its own, so they are suppressed
// by the driver's name and nothing else is, and quietly: the window tests count the
// lines the game says. The driver must stay loaded for its name to show in a leak's
// stack at exit, so closing a shared library does nothing here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" int dlclose(void*)
{
    return 0;
}
