// DrawRequest: render's pictures drawn and written here.
#include <string>
#include <vector>

#include "cli/RenderRunner.h"
#include "render/RenderJob.h"

int DrawRequest(const RenderRequest& request)
{
    std::string error;
    std::vector<std::string> warnings;
    const int result = RunRender(request, error, &warnings);
    return AnswerRender(result == 0, error, warnings);
}
