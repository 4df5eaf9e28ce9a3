// The skin list on folders written in the test: the stored names that
// resolve, in order, then the images beside the mesh named after it, without
// regard to case, each file once, other files left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "ondo/skins/SkinList.h"
#include "ondo/skins/SkinLookup.h"
#include "tests/ondo/skins/FolderTree.h"
#include "tools/formats/Formats.h"

namespace {

using skins_test::FolderTree;
using skins_test::SameFile;

const std::vector<std::string> kNoStoredNames;

TEST(SkinListTest, StoredNamesThatResolveThenImagesNamedAfterTheMesh)
{
    FolderTree game;
    const std::string mesh = game.Add("baseq2/models/tank/tris.md2");
    game.Add("baseq2/models/tank/tris_blue.bmp");
    game.Add("baseq2/models/tank/tris_Red.png");
    game.Add("baseq2/models/tank/tris_green.jpeg");
    game.Add("baseq2/models/tank/painted.pcx");
    game.Add("baseq2/models/shared/metal.tga");
    // Neither images nor named after the mesh: left out.
    game.Add("baseq2/models/tank/tris.txt");
    game.Add("baseq2/models/tank/tris.wal");
    game.Add("baseq2/models/tank/tris_old.pcx.bak");
    game.Add("baseq2/models/tank/other.pcx");
    game.Add("baseq2/models/tank/skin.pcx");
    game.Add("baseq2/models/tank/tris_folder.pcx/inside.pcx");

    const std::vector<std::string> skins = ondo::ListSkins(
        mesh.c_str(), {"models/tank/painted.pcx", "models/tank/missing.pcx", "models/shared/metal.tga"});
    EXPECT_EQ(skins, (std::vector<std::string>{
                         game.Path("baseq2/models/tank/painted.pcx"), game.Path("baseq2/models/shared/metal.tga"),
                         game.Path("baseq2/models/tank/tris_blue.bmp"), game.Path("baseq2/models/tank/tris_green.jpeg"),
                         game.Path("baseq2/models/tank/tris_Red.png")}));
}

// The mesh's base name and the names beside it match in any case, and the
// images are ordered as their names read without regard to case.
TEST(SkinListTest, NamesMatchAndSortWithoutRegardToCase)
{
    FolderTree game;
    const std::string mesh = game.Add("w/Tris.MD2");
    game.Add("w/TRIS_b.PCX");
    game.Add("w/tris_A.png");
    game.Add("w/tRiS_c.Tga");
    game.Add("w/trisk.jpg");
    const std::vector<std::string> skins = ondo::ListSkins(mesh.c_str(), kNoStoredNames);
    EXPECT_EQ(skins, (std::vector<std::string>{game.Path("w/tris_A.png"), game.Path("w/TRIS_b.PCX"),
                                               game.Path("w/tRiS_c.Tga"), game.Path("w/trisk.jpg")}));
}

// A file reached by two stored names, by a name in another case, or both as
// a stored name and as an image named after the mesh is listed once, where
// it first comes.
TEST(SkinListTest, EachFileComesOnce)
{
    FolderTree game;
    const std::string mesh = game.Add("m/tris.md2");
    const std::string red = game.Add("m/tris_red.pcx");
    const std::string blue = game.Add("m/blue.pcx");
    const std::vector<std::string> skins = ondo::ListSkins(
        mesh.c_str(), {"blue.pcx", "models/m/tris_red.pcx", "BLUE.PCX", "models/x/blue.pcx", "tris_red"});
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_TRUE(SameFile(skins[0], blue)) << skins[0];
    EXPECT_TRUE(SameFile(skins[1], red)) << skins[1];
}

// Without a stored name that resolves, the first is the file the lookup
// falls back to beside the mesh, named "skin" included: the skin the mesh
// opens with.
TEST(SkinListTest, TheFirstIsTheSkinTheLookupFinds)
{
    const struct {
        const char* what;
        std::vector<std::string> beside;
        std::vector<std::string> stored;
        std::vector<std::string> expected;
    } cases[] = {
        {"named skin", {"skin.tga", "tris_b.pcx"}, {"missing.pcx"}, {"skin.tga", "tris_b.pcx"}},
        {"base name", {"tris.png", "tris_b.pcx", "skin.pcx"}, {}, {"tris.png", "tris_b.pcx"}},
        {"a stored name first", {"a.bmp", "tris.png", "skin.pcx"}, {"a.bmp"}, {"a.bmp", "tris.png"}},
    };
    for (const auto& c : cases) {
        FolderTree game;
        const std::string mesh = game.Add("m/tris.md2");
        for (const std::string& name : c.beside)
            game.Add("m/" + name);
        std::vector<std::string> expected;
        for (const std::string& name : c.expected)
            expected.push_back(game.Path("m/" + name));
        const std::vector<std::string> skins = ondo::ListSkins(mesh.c_str(), c.stored);
        EXPECT_EQ(skins, expected) << c.what;
        EXPECT_EQ(skins.front(), ondo::FindSkin(mesh.c_str(), c.stored)) << c.what;
    }
}

TEST(SkinListTest, NoSkinsGiveAnEmptyList)
{
    FolderTree game;
    const std::string mesh = game.Add("m/tris.md2");
    game.Add("m/tris.txt");
    game.Add("m/other.pcx");
    EXPECT_TRUE(ondo::ListSkins(mesh.c_str(), {"missing.pcx", "models/m/gone.bmp"}).empty());
    EXPECT_TRUE(ondo::ListSkins(game.Path("none/tris.md2").c_str(), kNoStoredNames).empty());
    EXPECT_TRUE(ondo::ListSkins("", kNoStoredNames).empty());
    EXPECT_TRUE(ondo::ListSkins(nullptr, kNoStoredNames).empty());
}

// Of many stored names only the first 32 are looked up.
TEST(SkinListTest, AtMost32StoredNamesAreLookedUp)
{
    FolderTree game;
    const std::string mesh = game.Add("m/tris.md2");
    std::vector<std::string> stored;
    for (int i = 0; i < 40; ++i)
        stored.push_back("missing" + std::to_string(i) + ".pcx");
    stored[31] = "last.pcx";
    stored[32] = "beyond.pcx";
    const std::string last = game.Add("m/last.pcx");
    game.Add("m/beyond.pcx");
    EXPECT_EQ(ondo::ListSkins(mesh.c_str(), stored), std::vector<std::string>{last});
}

// The model's own stored names, as the file holds them.
TEST(SkinListTest, TheModelsStoredNamesAreListed)
{
    formats::MD2File written;
    written.numVertices = 3;
    written.texCoords = {{{0, 0}}};
    written.triangles = {{{0, 1, 2}, {0, 0, 0}}};
    written.frames = {{{1, 1, 1}, {0, 0, 0}, "stand1", {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{0, 1, 0, 0}}}}};
    written.skins = {"models/m/b.pcx", "models/m/a.pcx"};
    const formats::Bytes bytes = formats::WriteMD2(written);
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1.0f), 1);
    FolderTree game;
    const std::string mesh = game.Add("m/tris.md2", bytes);
    const std::string a = game.Add("m/a.pcx");
    const std::string b = game.Add("m/b.pcx");
    EXPECT_EQ(ondo::ListSkins(mesh.c_str(), model), (std::vector<std::string>{b, a}));
}

TEST(SkinListTest, IndexOfSkinFindsTheFileByAnySpelling)
{
    FolderTree game;
    const std::string a = game.Add("m/a.pcx");
    const std::string b = game.Add("m/b.pcx");
    const std::vector<std::string> skins = {a, b};
    EXPECT_EQ(ondo::IndexOfSkin(skins, b), 1);
    EXPECT_EQ(ondo::IndexOfSkin(skins, (game.Root() / "m" / ".." / "m" / "." / "b.pcx").string()), 1);
    EXPECT_EQ(ondo::IndexOfSkin(skins, game.Path("m/c.pcx")), -1);
    EXPECT_EQ(ondo::IndexOfSkin(skins, ""), -1);
}

} // namespace
