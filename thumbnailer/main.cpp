// md2stage-thumbnailer: the freedesktop thumbnailer of MD2 models.
//   md2stage-thumbnailer -s SIZE INPUT OUTPUT
// Writes a square PNG of SIZE by SIZE pixels (at most 1024) with a
// transparent background: the first frame of the first sequence, the camera
// fitted to the model, its own skin when the skin lookup finds one, the
// viewer's white lit material otherwise. It needs no display and reads
// nothing but INPUT (and a skin beside it), so it runs in a file manager's
// sandbox. A refused input exits with 1 and writes no file. A skin too large
// for the thumbnail's size, or one that does not load, leaves the model
// untextured, with the reason on stderr.
//
// This program links no OpenGL: it checks the command line and the model,
// so that a file it refuses is answered before OSMesa and LLVM are loaded,
// and hands the same command line to md2stage-draw-thumbnail, which draws
// (render/DrawingProgram.h).
#include <string>
#include <vector>

#include "render/DrawingProgram.h"
#include "render/MeshChecks.h"
#include "thumbnailer/ThumbnailCommandLine.h"

int main(int argc, char** argv)
{
    RenderRequest request;
    int exitCode = 0;
    if (!ReadThumbnailCommandLine(argc, argv, request, exitCode))
        return exitCode;
    std::string error;
    std::vector<std::string> warnings;
    if (!CheckMeshes(request, error, warnings))
        return AnswerThumbnail(false, error, warnings);
    StartDrawingProgram("md2stage-draw-thumbnail", "md2stage-thumbnailer", argv);
    return 1;
}
