// AnswerRender: what md2stage-cli says of a render, drawn or refused.
#include <iostream>

#include "cli/ExitCodes.h"
#include "cli/RenderRunner.h"

int AnswerRender(bool done, const std::string& error, const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings)
        std::cerr << "md2stage-cli: warning: " << warning << '\n';
    if (!done) {
        std::cerr << "md2stage-cli: " << error << '\n';
        return kExitRefused;
    }
    return kExitDone;
}
