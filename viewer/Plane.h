// Plane geometry of the floor: the mirror transform and the shadow matrix.
#pragma once
