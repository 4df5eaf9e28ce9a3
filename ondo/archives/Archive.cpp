// The name lookup shared by every archive.
#include "ondo/archives/Archive.h"

namespace ondo {

// Folds ASCII letters alone and leaves other bytes as they are, whatever the locale:
// "Models\Tris.MD2" becomes "models/tris.md2".
std::string ArchiveLookupName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

int Archive::FindEntry(const std::string& name) const
{
    // Both sides are folded, while the stored names keep their spelling for GetEntries.
    const std::string wanted = ArchiveLookupName(name);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (ArchiveLookupName(entries[i].name) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace ondo
