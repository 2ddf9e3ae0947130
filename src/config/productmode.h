#pragma once

// The product modes: the numbers of the Settings > Mode items, the layouts of the boxes they
// configure.

namespace config {

enum ProductMode { ModeTavrin = 0, ModeBelmora = 1, ModeRq9 = 2, ModeMz40Standard = 3, ModeMz40Advanced = 4 };

inline bool isMz40(int mode)
{
    return mode == ModeMz40Standard || mode == ModeMz40Advanced;
}

} // namespace config
