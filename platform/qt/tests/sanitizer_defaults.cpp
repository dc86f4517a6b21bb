// Sanitizer settings of the browser engine's test programs, built into them
// so that no option text has to carry a path (the sanitizers' option syntax
// splits at blanks). The engine's own library frees with a mismatched delete,
// and it and the system libraries it loads keep allocations until exit: that
// one check is off, and a leak whose stack passes through one of those
// libraries is not reported; every other leak still is. The engine answers
// scripts through callbacks that may come after their caller returned: a
// callback that writes to the caller's stack is reported.
extern "C" {

const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_stack_use_after_return=1";
}

const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libudev.so\n";
}

} // extern "C"
