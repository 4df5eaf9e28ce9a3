// The refusals of a request's meshes that need no OpenGL.
#include "render/MeshChecks.h"

#include "render/ContextChoice.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/md2/MD2Outline.h"
#include "scene/SceneSetup.h"

namespace {

uint64_t TriangleCount(const ondo::MD2Header& header)
{
    // The header's count is signed; a negative one cast straight to uint64_t would become
    // enormous, so it counts as no triangles.
    return header.numTriangles > 0 ? static_cast<uint64_t>(header.numTriangles) : 0;
}

// Outlines the mesh at path; false with its refusal. A caveat of its format
// joins warnings.
bool OutlineMesh(const std::string& path, ondo::MD2Outline& outline, std::string& error,
                 std::vector<std::string>& warnings)
{
    if (!outline.LoadFromFile(path.c_str(), sceneModelScale)) {
        error = NotAModelThatLoads(path, outline.GetLoadFailure());
        return false;
    }
    const std::string warning = FormatWarning(path, outline.GetHeader());
    if (!warning.empty())
        warnings.push_back(warning);
    return true;
}

} // namespace

std::string NotAModelThatLoads(const std::string& path, const char* reason)
{
    return path + ": not an MD2 model that loads: " + reason;
}

std::string FormatWarning(const std::string& path, const ondo::MD2Header& header)
{
    const std::string caveat = ondo::FormatCaveat(header);
    // The path is put in front only when there is a caveat, since callers take a non-empty string
    // as a warning to report.
    return caveat.empty() ? caveat : path + ": " + caveat;
}

std::string NoFrames(const std::string& model) { return model + ": the model has no frames"; }

bool WithinThumbnailTriangles(const RenderRequest& request, uint64_t triangles, std::string& error)
{
    // Other uses have no limit here, and a thumbnail of exactly 2,000,000 triangles still passes.
    if (request.contextUse != ContextUse::OneSmallPicture || triangles <= kMostThumbnailTriangles)
        return true;
    error = request.model + ": " + std::to_string(triangles) + " triangles: more than the " +
            std::to_string(kMostThumbnailTriangles) + " a thumbnail draws";
    return false;
}

bool CheckMeshes(const RenderRequest& request, std::string& error, std::vector<std::string>& warnings)
{
    ondo::MD2Outline model, weapon;
    // The order decides which refusal is reported: a weapon that does not load comes before a
    // model without frames, as in RenderJob::LoadInputs and ChooseFrames. A warning about the
    // model stays in warnings even if the weapon is then refused.
    if (!OutlineMesh(request.model, model, error, warnings))
        return false;
    const bool withWeapon = !request.weapon.empty();
    if (withWeapon && !OutlineMesh(request.weapon, weapon, error, warnings))
        return false;
    if (model.GetFrameCount() == 0) {
        error = NoFrames(request.model);
        return false;
    }
    // Without a weapon its outline was never loaded, so its header is not consulted. The limit
    // applies to the sum: 1,500,000 and 600,000 triangles are refused together though each would
    // pass alone.
    const uint64_t weaponTriangles = withWeapon ? TriangleCount(weapon.GetHeader()) : 0;
    return WithinThumbnailTriangles(request, TriangleCount(model.GetHeader()) + weaponTriangles, error);
}
