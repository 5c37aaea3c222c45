// Mesa's software GL driver leaks from a module it unloads at exit, out of our reach: the window
// tests run without leak checking (every other test program keeps it). Read only by AddressSanitizer.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
