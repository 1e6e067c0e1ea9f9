#pragma once
// Builds the functions between LODRA_TARGET_BEGIN("...") and LODRA_TARGET_END for the given
// instruction sets, and nothing else: the headers a kernel file includes before it keep the
// code every other file has, so that the linker can never pick a copy of a shared inline
// function that the processor lacks the instructions for. Kernel files only.
#define LODRA_PRAGMA(x) _Pragma(#x)
#if defined(__clang__)
#define LODRA_TARGET_BEGIN(sets) \
    LODRA_PRAGMA(clang attribute push(__attribute__((target(sets))), apply_to = function))
#define LODRA_TARGET_END LODRA_PRAGMA(clang attribute pop)
#else
#define LODRA_TARGET_BEGIN(sets) LODRA_PRAGMA(GCC push_options) LODRA_PRAGMA(GCC target(sets))
#define LODRA_TARGET_END LODRA_PRAGMA(GCC pop_options)
#endif
