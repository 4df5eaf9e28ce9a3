// ArchiveLimits: the bounds every archive reader holds a file to before it
// allocates or reads what the file's own fields size.
#pragma once

#include <cstdint>

namespace ondo {

struct ArchiveLimits {
    static constexpr uint32_t kMaxEntries = 65536;
    static constexpr uint32_t kPackNameSize = 56; // the name field of a pack directory entry
    static constexpr uint32_t kMaxZipName = 1024; // also the longest name a gzip header may carry
    static constexpr uint64_t kMaxEntrySize = 256u * 1024 * 1024;
    // Deflate's best ratio is about 1032 to 1; an entry claiming more is a bomb.
    static constexpr uint64_t kMaxDeflateRatio = 1032;
};

} // namespace ondo
