// The one place that asks which instruction sets the processor has: it builds each set's
// table once and hands out the one in use.
#include <array>
#include <cstring>

#include "draw/kernels.h"

namespace draw::raster {

namespace {

// Tables are indexed by the enum's value, with a slot for every set; the slots of sets not in
// `available` stay null throughout.
struct Choice {
    std::vector<KernelSet> available;
    std::array<Kernels, 5> tables{};
    KernelSet inUse = KernelSet::kPortable;
};

Kernels& TableOf(Choice& c, KernelSet set) {
    return c.tables[static_cast<size_t>(set)];
}

Choice MakeChoice() {
    Choice c;
    const Kernels portable = PortableKernels();
    c.available.push_back(KernelSet::kPortable);
    TableOf(c, KernelSet::kPortable) = portable;
#if defined(__x86_64__)
    Kernels& sse2 = TableOf(c, KernelSet::kSse2);
    // Copy first, then add: entries the set does not replace carry over from the table it builds
    // on, and a copy made afterwards would wipe its own.
    sse2 = portable;
    AddSse2Kernels(sse2);
    c.available.push_back(KernelSet::kSse2);
    // These check that the operating system saves the wider registers, too.
    if (__builtin_cpu_supports("avx2")) {
        Kernels& avx2 = TableOf(c, KernelSet::kAvx2);
        avx2 = sse2;
        AddAvx2Kernels(avx2);
        c.available.push_back(KernelSet::kAvx2);
        // Nested because this table starts as a copy of the AVX2 one, which is filled only here.
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")) {
            Kernels& avx512 = TableOf(c, KernelSet::kAvx512);
            avx512 = avx2;
            AddAvx512Kernels(avx512);
            c.available.push_back(KernelSet::kAvx512);
        }
    }
#elif defined(__aarch64__)
    Kernels& neon = TableOf(c, KernelSet::kNeon);
    neon = portable;
    AddNeonKernels(neon);
    c.available.push_back(KernelSet::kNeon);
#endif
    // Sets are pushed in the order they build on each other, so the last is the best;
    // BestKernelSet relies on this too.
    c.inUse = c.available.back();
    return c;
}

Choice& TheChoice() {
    static Choice choice = MakeChoice();
    return choice;
}

// Indexed by KernelSet's value, so the order must follow the enum: "neon" is at 4, as is kNeon.
constexpr const char* kNames[] = {"portable", "sse2", "avx2", "avx512", "neon"};

}  // namespace

// The reference is to the table in use at the call; a later UseKernelSet does not redirect it.
const Kernels& ActiveKernels() {
    Choice& c = TheChoice();
    return TableOf(c, c.inUse);
}

const std::vector<KernelSet>& KernelSetsAvailable() {
    return TheChoice().available;
}

KernelSet BestKernelSet() {
    return TheChoice().available.back();
}

KernelSet KernelSetInUse() {
    return TheChoice().inUse;
}

bool UseKernelSet(KernelSet set) {
    Choice& c = TheChoice();
    for (const KernelSet s : c.available)
        if (s == set) {
            c.inUse = set;
            return true;
        }
    return false;
}

const char* KernelSetName(KernelSet set) {
    return kNames[static_cast<size_t>(set)];
}

// Case matters, and `set` is untouched on failure. A name found here may still belong to a set the
// processor lacks, which UseKernelSet refuses.
bool KernelSetNamed(const char* name, KernelSet& set) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (std::strcmp(name, kNames[i]) == 0) {
            set = static_cast<KernelSet>(i);
            return true;
        }
    return false;
}

}  // namespace draw::raster
