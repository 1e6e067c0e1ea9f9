#pragma once
// Which set of kernels draws: by default the best the processor has. Every set gives the
// same pixels, which the tests check by drawing with each.
#include <vector>

namespace draw::raster {

enum class KernelSet { kPortable, kSse2, kAvx2, kAvx512, kNeon };

// Those the processor has, the portable one first and the best last.
const std::vector<KernelSet>& KernelSetsAvailable();
KernelSet BestKernelSet();
KernelSet KernelSetInUse();
// False, changing nothing, for a set the processor lacks.
bool UseKernelSet(KernelSet set);
const char* KernelSetName(KernelSet set);
// The set of a name as KernelSetName gives it; false for another name.
bool KernelSetNamed(const char* name, KernelSet& set);

}  // namespace draw::raster
