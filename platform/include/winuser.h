// Resource scripts include this for the user-interface constants.
#pragma once

#include <windows.h>
