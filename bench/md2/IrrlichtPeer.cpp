// Irrlicht as a peer: a null-driver device without logging, getMesh, and the
// mesh cache cleared between loads. Without the package every load fails.
#include "bench/md2/Peers.h"

#ifdef MD2BENCH_HAVE_IRRLICHT
#include <irrlicht.h>
#endif

namespace peers {

#ifdef MD2BENCH_HAVE_IRRLICHT
// Loads mesh files through an Irrlicht device that lives as long as the loader. The constructor
// creates the device and keeps its scene manager; Load and ClearCache go through that pointer,
// which stays null when no device could be created, and then Load returns 0 and ClearCache does
// nothing.
struct IrrlichtLoader::Device {
    irr::IrrlichtDevice* device = nullptr;
    irr::scene::ISceneManager* scene = nullptr;
};

IrrlichtLoader::IrrlichtLoader() : device_(new Device)
{
    irr::SIrrlichtCreationParameters parameters;
    parameters.DeviceType = irr::EIDT_X11;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    device_->device = irr::createDeviceEx(parameters);
    if (device_->device)
        device_->scene = device_->device->getSceneManager();
}

IrrlichtLoader::~IrrlichtLoader()
{
    // The scene manager belongs to the device, so dropping the device is enough.
    if (device_->device)
        device_->device->drop();
}

bool IrrlichtLoader::Available() const { return device_->scene != nullptr; }

uint32_t IrrlichtLoader::Load(const char* path)
{
    if (!device_->scene)
        return 0;
    irr::scene::IAnimatedMesh* mesh = device_->scene->getMesh(path);
    return mesh ? mesh->getFrameCount() : 0;
}

void IrrlichtLoader::ClearCache()
{
    // getMesh returns the cached mesh for a path it has already loaded, so without this a repeated
    // load would not read the file.
    if (device_->scene)
        device_->scene->getMeshCache()->clear();
}
#else
struct IrrlichtLoader::Device { };
IrrlichtLoader::IrrlichtLoader() { }
IrrlichtLoader::~IrrlichtLoader() { }
bool IrrlichtLoader::Available() const { return false; }
uint32_t IrrlichtLoader::Load(const char*) { return 0; }
void IrrlichtLoader::ClearCache() { }
#endif

} // namespace peers
