// The peers of the load benchmarks, used only through their public API and
// kept in translation units of their own (their headers and ours do not mix).
// Each is present only when its Debian package was found at configure time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace peers {

// Irrlicht: a device with the null driver; getMesh on a file path, the mesh
// cache cleared after each load so that the next one reads the file again.
class IrrlichtLoader {
public:
    IrrlichtLoader();
    ~IrrlichtLoader();
    bool Available() const;
    // Loads the file; returns the number of frames the mesh holds, 0 on failure.
    uint32_t Load(const char* path);
    void ClearCache();

private:
    struct Device;
    std::unique_ptr<Device> device_;
};

// assimp: Importer::ReadFile(path, 0), which decodes one frame of an MD2.
class AssimpLoader {
public:
    AssimpLoader();
    ~AssimpLoader();
    bool Available() const;
    // Loads the file; returns the number of vertices of the first mesh, 0 on failure.
    uint32_t Load(const char* path);
    void FreeScene();

private:
    struct Importer;
    std::unique_ptr<Importer> importer_;
};

} // namespace peers
