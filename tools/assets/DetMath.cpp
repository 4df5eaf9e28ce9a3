#include "tools/assets/DetMath.h"

namespace assets {
namespace {

// Taylor series on [-pi/4, pi/4]; the terms kept reach double precision there.
double SinPoly(double x)
{
    double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 10; ++n) {
        term = -term * x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

double CosPoly(double x)
{
    double x2 = x * x;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 10; ++n) {
        term = -term * x2 / ((2.0 * n - 1.0) * (2.0 * n));
        sum += term;
    }
    return sum;
}

// Splits an angle into a quadrant 0..3 and a remainder within +-45 degrees.
void Reduce(double degrees, int& quadrant, double& radians)
{
    double turns = std::floor(degrees / 90.0 + 0.5);
    double rest = degrees - turns * 90.0;
    long q = static_cast<long>(turns) % 4;
    quadrant = static_cast<int>(q < 0 ? q + 4 : q);
    radians = rest * (kPi / 180.0);
}

} // namespace

double SinDeg(double degrees)
{
    int q;
    double r;
    Reduce(degrees, q, r);
    switch (q) {
    case 0:
        return SinPoly(r);
    case 1:
        return CosPoly(r);
    case 2:
        return -SinPoly(r);
    default:
        return -CosPoly(r);
    }
}

double CosDeg(double degrees) { return SinDeg(degrees + 90.0); }

Mat3 RotX(double degrees)
{
    double c = CosDeg(degrees), s = SinDeg(degrees);
    Mat3 r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

Mat3 RotY(double degrees)
{
    double c = CosDeg(degrees), s = SinDeg(degrees);
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

Mat3 RotZ(double degrees)
{
    double c = CosDeg(degrees), s = SinDeg(degrees);
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

} // namespace assets
