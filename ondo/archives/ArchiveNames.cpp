/*
 * Tests an entry's name from its start to its end and reports the first rule it breaks, quoting
 * the name in the reason.
 */
#include "ondo/archives/ArchiveNames.h"

namespace ondo {

bool CheckArchiveEntryName(const std::string& name, std::string& reason)
{
    if (name.empty()) {
        reason = "an entry has an empty name";
        return false;
    }
    if (name[0] == '/' || name[0] == '\\') {
        reason = "entry \"" + name + "\" has an absolute name";
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        reason = "entry \"" + name + "\" has a drive letter";
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Matches a whole part between separators, so "a/../b" is refused and "a..b/c" passes.
        if (name.compare(start, end - start, "..") == 0) {
            reason = "entry \"" + name + "\" has a \"..\" part";
            return false;
        }
        start = end + 1;
    }
    // Control characters are refused too; the cast keeps bytes from 0x80 up from counting as
    // negative where char is signed.
    for (char c : name) {
        if (c == '\0' || static_cast<unsigned char>(c) < 0x20) {
            reason = "entry \"" + name + "\" has a control character in its name";
            return false;
        }
    }
    return true;
}

} // namespace ondo
