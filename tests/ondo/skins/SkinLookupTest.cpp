// The skin lookup on game-like folder trees written to a temporary folder:
// stored names found beside the mesh or from the game's root, names that
// differ in case, the files beside the mesh, the order of the candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "ondo/md2/MD2Model.h"
#include "ondo/skins/SkinLookup.h"
#include "ondo/textures/ImageFiles.h"
#include "tests/ondo/skins/FolderTree.h"
#include "tools/formats/Formats.h"

namespace {

namespace fs = std::filesystem;
using skins_test::FolderTree;
using skins_test::SameFile;

const std::vector<std::string> kNoStoredNames;

TEST(SkinLookupTest, StoredNameIsFoundBesideTheMeshByItsFileName)
{
    FolderTree game;
    const std::string mesh = game.Add("baseq2/models/monsters/tank/tris.md2");
    const std::string skin = game.Add("baseq2/models/monsters/tank/skin.pcx");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"models/monsters/tank/skin.pcx"}), skin);
}

TEST(SkinLookupTest, StoredNameIsFoundFromTheGamesRoot)
{
    FolderTree game;
    const std::string mesh = game.Add("baseq2/models/monsters/tank/parts/tris.md2");
    const std::string skin = game.Add("baseq2/models/monsters/tank/skin.pcx");
    const std::string shared = game.Add("baseq2/models/monsters/shared/metal.pcx");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"models/monsters/tank/skin.pcx"}), skin);
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"models/monsters/shared/metal.pcx"}), shared);
    // Backslashes make no difference.
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"models\\monsters\\shared\\metal.pcx"}), shared);
    // An absolute name is not a path of the game's tree: it is looked up
    // beside the mesh only.
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"C:\\models\\monsters\\shared\\metal.pcx"}), "");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"/models/monsters/shared/metal.pcx"}), "");
}

// A stored name that is absolute or has a ".." part, each naming a file that
// is really there, outside the model's folder: only its file name beside
// the mesh is looked up.
TEST(SkinLookupTest, AbsoluteNamesAndNamesLeadingUpAreLookedUpBesideTheMeshOnly)
{
    FolderTree machine;
    const std::string mesh = machine.Add("shared/game/models/tank/tris.md2");
    const std::string secret = machine.Add("home/user/secret.pcx");
    std::string backslashed = secret;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string noDrive = backslashed.size() > 2 && backslashed[1] == ':' ? backslashed.substr(2) : backslashed;
    const std::string stored[] = {
        secret,                                    // as written on this machine
        backslashed,                               // with backslashes
        noDrive,                                   // "\\..." without a drive
        "C:" + noDrive,                            // with a drive
        "\\\\server" + noDrive,                    // a network share
        "../../../../home/user/secret.pcx",        // up from the mesh's folder
        "models/../../../../home/user/secret.pcx", // up from the game's tree
        "models/tank/../../../../../home/user/secret.pcx",
    };
    for (const std::string& name : stored) {
        EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {name}), "") << name;
        for (const ondo::SkinCandidate& candidate : ondo::ListSkinCandidates(mesh.c_str(), {name})) {
            EXPECT_FALSE(candidate.Found()) << name << ": " << candidate.foundPath;
            if (candidate.source == ondo::SkinSource::StoredName) {
                EXPECT_EQ(fs::path(candidate.path).parent_path(), fs::path(mesh).parent_path()) << name;
            }
        }
    }
    // The same names find a file of that name beside the mesh.
    const std::string beside = machine.Add("shared/game/models/tank/secret.pcx");
    for (const std::string& name : stored)
        EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {name}), beside) << name;
}

// Names past the 32 a game holds are not looked up: a model storing
// thousands costs what 32 cost, counted in the candidates tried.
TEST(SkinLookupTest, OnlyTheFirstStoredNamesTheGameHoldsAreLookedUp)
{
    FolderTree game;
    const std::string mesh = game.Add("baseq2/models/tank/tris.md2");
    std::vector<std::string> names;
    for (int i = 0; i < 8000; ++i)
        names.push_back("models/tank/skins/skin" + std::to_string(i) + ".pcx");
    const std::vector<std::string> first(names.begin(), names.begin() + ondo::kMostStoredSkins);

    const std::vector<ondo::SkinCandidate> all = ondo::ListSkinCandidates(mesh.c_str(), names);
    EXPECT_EQ(all.size(), ondo::ListSkinCandidates(mesh.c_str(), first).size());
    for (const ondo::SkinCandidate& candidate : all) {
        if (candidate.source == ondo::SkinSource::StoredName) {
            EXPECT_NE(std::find(first.begin(), first.end(), candidate.storedName), first.end()) << candidate.storedName;
        }
    }
    // The 32nd name is found; the 33rd is never looked for.
    game.Add("baseq2/models/tank/skins/skin32.pcx");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), names), "");
    const std::string last = game.Add("baseq2/models/tank/skins/skin31.pcx");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), names), last);
}

TEST(SkinLookupTest, NamesThatDifferInCaseAreFound)
{
    FolderTree game;
    const std::string mesh = game.Add("baseq2/Models/Tank/parts/Tris.MD2");
    const std::string stored = game.Add("baseq2/models/tank/Skin.PCX");
    const std::string beside = game.Add("baseq2/Models/Tank/parts/TRIS.Png");
    EXPECT_TRUE(SameFile(ondo::FindSkin(mesh.c_str(), {"MODELS/TANK/skin.pcx"}), stored));
    EXPECT_TRUE(SameFile(ondo::FindSkin(mesh.c_str(), {"models/tank/other.pcx"}), beside));
}

TEST(SkinLookupTest, FilesBesideTheMeshComeByBaseNameThenSkinInTheOrderOfEndings)
{
    FolderTree game;
    const std::string mesh = game.Add("w/weapon.md2");
    const std::string skinTga = game.Add("w/skin.tga");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), kNoStoredNames), skinTga);
    const std::string skinBmp = game.Add("w/skin.bmp");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), kNoStoredNames), skinBmp);
    const std::string baseJpeg = game.Add("w/weapon.jpeg");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), kNoStoredNames), baseJpeg);
    const std::string basePng = game.Add("w/weapon.png");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), kNoStoredNames), basePng);
    // A stored name that is found comes before them all.
    const std::string stored = game.Add("w/painted.jpg");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"missing.pcx", "models/w/painted.jpg"}), stored);
}

TEST(SkinLookupTest, NothingFoundGivesAnEmptyPath)
{
    FolderTree game;
    const std::string mesh = game.Add("models/tank/tris.md2");
    game.Add("models/tank/tris.txt");
    game.Add("models/tank/skin.pcx.bak");
    fs::create_directories(game.Path("models/tank/skin.pcx")); // a folder, not a file
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"models/tank/skin.pcx", ""}), "");
    EXPECT_EQ(ondo::FindSkin("", {"skin.pcx"}), "");
    EXPECT_EQ(ondo::FindSkin(nullptr, {"skin.pcx"}), "");
}

TEST(SkinLookupTest, CandidatesAreListedInTheOrderTried)
{
    FolderTree game;
    const std::string mesh = game.Add("g/models/tank/tris.md2");
    const std::string found = game.Add("g/models/tank/skin.png");
    const std::vector<ondo::SkinCandidate> candidates = ondo::ListSkinCandidates(mesh.c_str(), {"models/tank/a.pcx"});

    // The file name beside the mesh, then the stored path from each folder
    // up to the root; from g/ it names the first candidate again, which is
    // not tried twice.
    std::vector<std::string> expected = {game.Path("g/models/tank/a.pcx")};
    fs::path folder = game.Path("g/models/tank");
    for (;; folder = folder.parent_path()) {
        if (folder != game.Path("g"))
            expected.push_back((folder / "models/tank/a.pcx").lexically_normal().string());
        if (!folder.has_relative_path())
            break;
    }
    const size_t storedCount = expected.size();
    for (const char* name : {"tris", "skin"}) {
        for (const char* ending : {".pcx", ".bmp", ".png", ".tga", ".jpg", ".jpeg"})
            expected.push_back(game.Path(std::string("g/models/tank/") + name + ending));
    }

    ASSERT_EQ(candidates.size(), expected.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const ondo::SkinCandidate& candidate = candidates[i];
        EXPECT_EQ(candidate.path, expected[i]) << "candidate " << i;
        const bool stored = i < storedCount;
        EXPECT_EQ(candidate.source, stored ? ondo::SkinSource::StoredName : ondo::SkinSource::BesideMesh) << i;
        EXPECT_EQ(candidate.storedName, stored ? "models/tank/a.pcx" : "") << i;
        EXPECT_TRUE(candidate.readable) << i;
        EXPECT_EQ(candidate.Found(), candidate.path == found) << candidate.path;
    }
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"models/tank/a.pcx"}), found);
}

// Stored names of the form ".<base>" (a dot, no ending) and names without an
// ending: each stored name, the file tree around the mesh, the skin expected.
TEST(SkinLookupTest, DotFormsAndNamesWithoutEndingFindImageFiles)
{
    struct Case {
        std::vector<std::string> stored;
        std::vector<std::string> files; // besides the mesh, g/models/tank/tris.md2
        std::string expected;           // "" for no skin
    };
    const Case cases[] = {
        {{".plating"}, {"g/models/tank/plating.png"}, "g/models/tank/plating.png"},
        {{".Head01A"}, {"g/models/tank/head01a.TGA"}, "g/models/tank/head01a.TGA"},
        {{".plating"}, {"g/models/plating.png"}, ""}, // beside the mesh only
        {{"models/tank/skin"}, {"g/models/tank/skin.pcx"}, "g/models/tank/skin.pcx"},
        {{"models/tank/skin"}, {"g/models/tank/skin.jpeg", "g/models/tank/skin.bmp"}, "g/models/tank/skin.bmp"},
        {{"models/tank/paint"}, {"g/models/tank/paint", "g/models/tank/paint.pcx"}, "g/models/tank/paint.pcx"},
        {{"..x"}, {"g/models/tank/.x.pcx"}, ""},                   // not the dot form
        {{"./x"}, {"g/models/tank/x.pcx"}, "g/models/tank/x.pcx"}, // the path "x", not the dot form
        {{"./x"}, {"g/models/tank/.x.pcx"}, ""},
        {{".\\x"}, {"g/models/tank/x.pcx"}, "g/models/tank/x.pcx"},
        {{".plating", "other.pcx"},
         {"g/models/tank/plating.pcx", "g/models/tank/other.pcx"},
         "g/models/tank/plating.pcx"},
    };
    for (const Case& c : cases) {
        FolderTree game;
        const std::string mesh = game.Add("g/models/tank/tris.md2");
        for (const std::string& file : c.files)
            game.Add(file);
        const std::string found = ondo::FindSkin(mesh.c_str(), c.stored);
        if (c.expected.empty())
            EXPECT_EQ(found, "") << c.stored.front();
        else
            EXPECT_TRUE(SameFile(found, game.Path(c.expected))) << c.stored.front() << " found " << found;
    }
}

TEST(SkinLookupTest, TheDotFormComesRightAfterItsStoredNamesOwnCandidates)
{
    FolderTree game;
    const std::string mesh = game.Add("models/tank/tris.md2");
    const std::vector<ondo::SkinCandidate> candidates =
        ondo::ListSkinCandidates(mesh.c_str(), {".plating", "next.pcx"});

    // ".plating" as written and with each ending, beside the mesh and from
    // each folder up to the root (beside the mesh only once), then "plating"
    // beside the mesh, then the next stored name.
    std::vector<std::pair<std::string, bool>> expected; // each path and whether a decoder reads it
    const auto addWithEndings = [&expected](const fs::path& folder, const std::string& name) {
        expected.push_back({(folder / name).string(), false});
        for (const ondo::ImageFileFormat& format : ondo::kImageFileFormats)
            expected.push_back({(folder / (name + format.ending)).string(), true});
    };
    for (fs::path folder = game.Path("models/tank");; folder = folder.parent_path()) {
        addWithEndings(folder, ".plating");
        if (!folder.has_relative_path())
            break;
    }
    addWithEndings(game.Path("models/tank"), "plating");
    const size_t dotFormEnd = expected.size();
    expected.push_back({game.Path("models/tank/next.pcx"), true});

    ASSERT_GT(candidates.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(candidates[i].path, expected[i].first) << "candidate " << i;
        EXPECT_EQ(candidates[i].readable, expected[i].second) << i;
        EXPECT_EQ(candidates[i].storedName, i < dotFormEnd ? ".plating" : "next.pcx") << i;
    }
}

TEST(SkinLookupTest, AStoredNameNoDecoderReadsGivesWayToLaterCandidates)
{
    FolderTree game;
    const std::string mesh = game.Add("models/tank/tris.md2");
    const std::string wal = game.Add("models/tank/skin.wal");
    const std::string pcx = game.Add("models/tank/tris.pcx");
    const std::vector<ondo::SkinCandidate> candidates = ondo::ListSkinCandidates(mesh.c_str(), {"skin.wal"});
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0].foundPath, wal);
    EXPECT_FALSE(candidates[0].readable);
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"skin.wal"}), pcx);
}

TEST(SkinLookupTest, ALinkThatLoopsIsNotFoundAndTheWalkEnds)
{
    FolderTree game;
    const std::string mesh = game.Add("models/tank/tris.md2");
    std::error_code error;
    fs::create_symlink("skin.pcx", game.Path("models/tank/skin.pcx"), error);
    fs::create_directory_symlink("..", game.Path("models/tank/up"), error);
    if (error)
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), {"skin.pcx", "up/tank/up/tank/up/tank/missing.pcx"}), "");
    // A stored path through the link reaches what the link leads to.
    const std::string skin = game.Add("models/other/real.bmp");
    EXPECT_TRUE(SameFile(ondo::FindSkin(mesh.c_str(), {"up/other/real.bmp"}), skin));
}

TEST(SkinLookupTest, TheModelsStoredNamesAreLookedUpInOrder)
{
    formats::MD2File written;
    written.numVertices = 3;
    written.texCoords = {{{0, 0}}};
    written.triangles = {{{0, 1, 2}, {0, 0, 0}}};
    written.frames = {{{1, 1, 1}, {0, 0, 0}, "stand1", {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{0, 1, 0, 0}}}}};
    written.skins = {"models/monsters/tank/missing.pcx", "", "models/monsters/tank/skin.pcx", std::string(64, 'a')};
    const formats::Bytes bytes = formats::WriteMD2(written);
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1.0f), 1);

    EXPECT_EQ(ondo::StoredSkinNames(model),
              (std::vector<std::string>{"models/monsters/tank/missing.pcx", "models/monsters/tank/skin.pcx",
                                        std::string(64, 'a')}));
    FolderTree game;
    const std::string mesh = game.Add("baseq2/models/monsters/tank/tris.md2", bytes);
    const std::string skin = game.Add("baseq2/models/monsters/tank/skin.pcx");
    EXPECT_EQ(ondo::FindSkin(mesh.c_str(), model), skin);
    const std::vector<ondo::SkinCandidate> candidates = ondo::ListSkinCandidates(mesh.c_str(), model);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front().storedName, "models/monsters/tank/missing.pcx");

    ondo::MD2Model empty;
    EXPECT_TRUE(ondo::StoredSkinNames(empty).empty());
}

} // namespace
