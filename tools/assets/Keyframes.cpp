#include "tools/assets/Keyframes.h"

#include <algorithm>

namespace assets {
namespace {

// Cubic Hermite between keys 1 and 2 with Catmull-Rom tangents that respect
// uneven key spacing; s runs from 0 to 1 between the two keys.
double Spline(const double p[4], const double time[4], double s)
{
    auto tangent = [&](int i) {
        double span = time[i + 1] - time[i - 1];
        return span > 0 ? (p[i + 1] - p[i - 1]) / span : 0.0;
    };
    double h = time[2] - time[1];
    double m1 = tangent(1) * h, m2 = tangent(2) * h;
    double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p[1] + (s3 - 2 * s2 + s) * m1 + (-2 * s3 + 3 * s2) * p[2] + (s3 - s2) * m2;
}

} // namespace

Pose SampleKeys(const std::vector<Key>& keys, double time, double loopLength)
{
    const int n = static_cast<int>(keys.size());
    if (n == 1) return keys[0].pose;
    // Key times, extended by one loop either side when looping.
    auto keyTime = [&](int i) {
        if (loopLength <= 0) return keys[std::max(0, std::min(n - 1, i))].time;
        int wraps = (i >= 0 ? i / n : -((-i + n - 1) / n));
        return keys[i - wraps * n].time + wraps * loopLength;
    };
    auto keyPose = [&](int i) -> const Pose& {
        if (loopLength <= 0) return keys[std::max(0, std::min(n - 1, i))].pose;
        int m = i % n;
        return keys[m < 0 ? m + n : m].pose;
    };
    if (loopLength > 0) {
        while (time < keys[0].time) time += loopLength;
        while (time >= keys[0].time + loopLength) time -= loopLength;
    } else {
        if (time <= keys[0].time) return keys[0].pose;
        if (time >= keys[n - 1].time) return keys[n - 1].pose;
    }
    int i = 0;
    while (keyTime(i + 1) <= time) ++i;
    double t0 = keyTime(i), t1 = keyTime(i + 1);
    double t = (time - t0) / (t1 - t0);
    const Pose* poses[4] = {&keyPose(i - 1), &keyPose(i), &keyPose(i + 1), &keyPose(i + 2)};
    double times[4] = {keyTime(i - 1), t0, t1, keyTime(i + 2)};
    Pose out;
    for (int c = 0; c < kChannelCount; ++c) {
        double p[4] = {(*poses[0])[c], (*poses[1])[c], (*poses[2])[c], (*poses[3])[c]};
        out[c] = Spline(p, times, t);
    }
    // Switches are not blended.
    for (Side side : {kRight, kLeft}) out.Leg(side, kLegIK) = poses[1]->Leg(side, kLegIK);
    return out;
}

} // namespace assets
