#include "tools/assets/DetMath.h"

namespace assets {
namespace {

// The Taylor series of sin (first power 1) or cos (first power 0) on
// [-pi/4, pi/4]; the terms kept reach double precision there.
double TaylorSeries(double x, int firstPower)
{
    double x2 = x * x;
    double term = firstPower == 1 ? x : 1.0, sum = term;
    for (int n = 1; n <= 10; ++n) {
        double power = 2.0 * n + firstPower;
        term = -term * x2 / ((power - 1.0) * power);
        sum += term;
    }
    return sum;
}

double SinPoly(double x) { return TaylorSeries(x, 1); }

double CosPoly(double x) { return TaylorSeries(x, 0); }

// Splits an angle into a quadrant 0..3 and a remainder within +-45 degrees.
void Reduce(double degrees, int& quadrant, double& radians)
{
    double turns = std::floor(degrees / 90.0 + 0.5);
    double rest = degrees - turns * 90.0;
    long q = static_cast<long>(turns) % 4;
    quadrant = static_cast<int>(q < 0 ? q + 4 : q);
    radians = rest * (kPi / 180.0);
}

// A rotation that turns axis `from` towards axis `to`.
Mat3 PlaneRotation(int from, int to, double degrees)
{
    double c = CosDeg(degrees), s = SinDeg(degrees);
    Mat3 r;
    r.m[from][from] = c;
    r.m[from][to] = -s;
    r.m[to][from] = s;
    r.m[to][to] = c;
    return r;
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

Mat3 RotX(double degrees) { return PlaneRotation(1, 2, degrees); }

Mat3 RotY(double degrees) { return PlaneRotation(2, 0, degrees); }

Mat3 RotZ(double degrees) { return PlaneRotation(0, 1, degrees); }

} // namespace assets
