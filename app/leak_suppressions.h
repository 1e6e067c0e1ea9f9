#pragma once
// Include once per executable. In sanitizer builds, leak reports skip what system
// libraries keep allocated for the life of the process.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
