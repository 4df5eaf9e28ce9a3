// Whether stderr is a terminal, where progress is worth showing. One source
// per host, chosen by the build.
#pragma once

bool StderrIsTerminal();
