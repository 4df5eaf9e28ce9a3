// Unique and portable names of an export.
#include "export/ExportNames.h"

#include <unordered_map>
#include <unordered_set>

namespace {

bool IsPortable(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

std::vector<std::string> UniqueNames(const std::vector<std::string>& names, const std::string& emptyStem)
{
    std::vector<std::string> unique(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        unique[i] = names[i].empty() ? emptyStem + std::to_string(i) : names[i];
    // Every name as given is taken first, so that a number never takes a
    // name a later entry has.
    std::unordered_set<std::string> given(unique.begin(), unique.end());
    std::unordered_set<std::string> used;
    // The number each name that came again tries next: those below it were
    // taken, and stay taken, so a name given many times costs no more than
    // its own repeats.
    std::unordered_map<std::string, int> nextRepeat;
    for (std::string& name : unique) {
        if (used.insert(name).second)
            continue;
        const std::string base = name;
        int& repeat = nextRepeat.try_emplace(base, 2).first->second;
        for (;; ++repeat) {
            name = base + "-" + std::to_string(repeat);
            if (given.count(name) == 0 && used.insert(name).second)
                break;
        }
        ++repeat;
    }
    return unique;
}

std::string PortableName(const std::string& name)
{
    std::string portable;
    bool skipped = false;
    for (char c : name) {
        if (!IsPortable(c)) {
            skipped = true;
            continue;
        }
        if (skipped && !portable.empty())
            portable += '_';
        skipped = false;
        portable += c;
    }
    return portable;
}
