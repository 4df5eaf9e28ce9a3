// assimp as a peer: one Importer, ReadFile with no post-processing. It keeps
// the scene until the next read or FreeScene. Without the package every load
// fails.
#include "bench/md2/Peers.h"

#ifdef MD2BENCH_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

namespace peers {

#ifdef MD2BENCH_HAVE_ASSIMP
struct AssimpLoader::Importer {
    Assimp::Importer importer;
};

AssimpLoader::AssimpLoader() : importer_(new Importer) { }
AssimpLoader::~AssimpLoader() { }
bool AssimpLoader::Available() const { return true; }

uint32_t AssimpLoader::Load(const char* path)
{
    const aiScene* scene = importer_->importer.ReadFile(path, 0);
    if (!scene || scene->mNumMeshes == 0)
        return 0;
    return scene->mMeshes[0]->mNumVertices;
}

void AssimpLoader::FreeScene() { importer_->importer.FreeScene(); }
#else
struct AssimpLoader::Importer { };
AssimpLoader::AssimpLoader() { }
AssimpLoader::~AssimpLoader() { }
bool AssimpLoader::Available() const { return false; }
uint32_t AssimpLoader::Load(const char*) { return 0; }
void AssimpLoader::FreeScene() { }
#endif

} // namespace peers
