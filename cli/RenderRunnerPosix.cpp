// MakeRenderRunner on Linux: render's command line, already checked, is
// handed unchanged to md2stage-render, which takes this process's place
// (same process, standard streams and exit code); a model or weapon that
// md2stage-render would refuse is refused here, in the same words, before
// OSMesa is loaded.
#include "cli/RenderRunner.h"

#include <string>
#include <vector>

#include "cli/ExitCodes.h"
#include "render/DrawingProgram.h"
#include "render/MeshChecks.h"

namespace {

int StartRenderer(const RenderRequest& request, char** argv)
{
    std::string error;
    std::vector<std::string> warnings;
    if (!CheckMeshes(request, error, warnings))
        return AnswerRender(false, error, warnings);
    StartDrawingProgram("md2stage-render", "md2stage-cli", argv);
    return kExitRefused;
}

} // namespace

RenderRunner MakeRenderRunner(char** argv)
{
    return [argv](const RenderRequest& request) { return StartRenderer(request, argv); };
}
