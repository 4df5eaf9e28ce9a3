// md2stage-draw-thumbnail: the drawing of md2stage-thumbnailer, which starts
// it with its own command line once the model is checked (main.cpp). Run by
// hand it takes the same command line.
#include <string>

#include "render/RenderJob.h"
#include "thumbnailer/ThumbnailCommandLine.h"

int main(int argc, char** argv)
{
    RenderRequest request;
    int exitCode = 0;
    if (!ReadThumbnailCommandLine(argc, argv, request, exitCode))
        return exitCode;
    // The job is left for the system to take back at the exit: softpipe's
    // context maps some hundred megabytes for its texture caches, and
    // unmapping them one by one took a sixth of a thumbnail's time.
    static RenderJob* const job = new RenderJob(request);
    std::string error;
    const bool done = job->Run(error);
    return AnswerThumbnail(done, error, job->Warnings());
}
