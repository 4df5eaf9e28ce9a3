// ListSkins: the stored names resolved one by one through the skin lookup,
// then the mesh's folder listed for the images named after the mesh.
#include "ondo/skins/SkinList.h"

#include <algorithm>
#include <filesystem>

#include "ondo/skins/SkinLookup.h"
#include "ondo/textures/ImageFiles.h"

namespace ondo {
namespace {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// The skins in their order, each file once. The lookup gives every path made
// absolute and normal, so one file can come twice only spelled in another
// case (where names are not case sensitive): only those are compared on disk.
class SkinSet {
public:
    void Add(const std::string& path)
    {
        if (path.empty())
            return;
        const std::string key = LowerCase(path);
        for (size_t i = 0; i < paths_.size(); ++i) {
            if (keys_[i] == key && SameFile(paths_[i], path))
                return;
        }
        paths_.push_back(path);
        keys_.push_back(key);
    }
    std::vector<std::string> Take() { return std::move(paths_); }

private:
    std::vector<std::string> paths_;
    std::vector<std::string> keys_;
};

// The file the one stored name resolves to, "" when none: the first
// candidate of that name found whose ending a decoder reads.
std::string ResolveStoredName(SkinLookup& lookup, const char* meshPath, const std::string& stored)
{
    for (const SkinCandidate& candidate : lookup.ListCandidates(meshPath, {stored})) {
        if (candidate.source == SkinSource::StoredName && candidate.Found() && candidate.readable)
            return candidate.foundPath;
    }
    return "";
}

// The images beside the mesh whose names start with its base name, ordered
// by name without regard to case, then byte by byte.
std::vector<std::string> ImagesNamedAfterMesh(const char* meshPath)
{
    std::error_code error;
    const fs::path mesh = fs::absolute(fs::path(meshPath), error).lexically_normal();
    const std::string base = LowerCase(mesh.stem().string());
    std::vector<std::string> names;
    if (error || base.empty())
        return names;
    const fs::path folder = mesh.parent_path();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(kindError) && LowerCase(name).compare(0, base.size(), base) == 0 &&
            FindImageFileFormat(name.c_str()))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = LowerCase(a), lowerB = LowerCase(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back((folder / name).lexically_normal().string());
    return paths;
}

} // namespace

std::vector<std::string> ListSkins(const char* meshPath, const std::vector<std::string>& storedNames)
{
    if (!meshPath || !*meshPath)
        return {};
    SkinSet skins;
    try {
        SkinLookup lookup;
        const std::vector<std::string> looked(storedNames.begin(),
                                              storedNames.begin() + std::min(storedNames.size(), kMostStoredSkins));
        for (const std::string& stored : looked)
            skins.Add(ResolveStoredName(lookup, meshPath, stored));
        skins.Add(lookup.Find(meshPath, looked));
        for (const std::string& path : ImagesNamedAfterMesh(meshPath))
            skins.Add(path);
    } catch (const std::exception&) {
        // A path the system cannot represent ends the list there.
    }
    return skins.Take();
}

std::vector<std::string> ListSkins(const char* meshPath, const MD2Model& model)
{
    return ListSkins(meshPath, StoredSkinNames(model));
}

int IndexOfSkin(const std::vector<std::string>& skins, const std::string& path)
{
    for (size_t i = 0; i < skins.size(); ++i) {
        if (SameFile(skins[i], path))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace ondo
