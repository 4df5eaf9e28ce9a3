#include "viewer/Plane.h"
