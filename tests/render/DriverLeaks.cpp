// Mesa's software GL and SDL's video drivers keep allocations until the process ends, from libraries
// they load and unload themselves, so the leak checker cannot tell them from ours. These programs talk
// to those drivers; the rest of the suite keeps leak checking on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
