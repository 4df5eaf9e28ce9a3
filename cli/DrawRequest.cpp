// DrawRequest: render's pictures drawn and written here.
#include <iostream>
#include <string>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/RenderRunner.h"
#include "render/RenderJob.h"

int DrawRequest(const RenderRequest& request)
{
    std::string error;
    std::vector<std::string> warnings;
    const int result = RunRender(request, error, &warnings);
    for (const std::string& warning : warnings)
        std::cerr << "md2stage-cli: warning: " << warning << '\n';
    if (result != 0) {
        std::cerr << "md2stage-cli: " << error << '\n';
        return kExitRefused;
    }
    return kExitDone;
}
