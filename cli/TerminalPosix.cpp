// StderrIsTerminal on POSIX hosts.
#include "cli/Terminal.h"

#include <unistd.h>

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
