#include "tools/assets/Weapon.h"

namespace assets {
namespace {

// The grip's centre in the rest pose: inside the right fist, between the
// palm and the curled fingers. The blade points forward along +X, its edges
// up and down; the flat faces the palm.
const Vec3 kGripCentre{0.0, -5.75, -2.75};
const Vec3 kAlong{1, 0, 0}, kEdge{0, 0, 1}, kFlat{0, 1, 0};

constexpr SkinRect kBodyRect{0, 0, 96, 256};
constexpr SkinRect kGuardRect{128, 0, 80, 48};

struct Station {
    double along;      // along the sword from the grip's centre
    double edge, flat; // half sizes across
    bool blade;        // a blade section (hexagonal) instead of a round one
};

std::vector<Vec2> Section(const Station& s)
{
    if (!s.blade) return EllipseSection(6, s.edge, s.flat);
    // Back edge, then round through -flat: a diamond with flattened faces.
    double face = s.edge * 0.45;
    return {{-s.edge, 0}, {-face, -s.flat}, {face, -s.flat}, {s.edge, 0}, {face, s.flat}, {-face, s.flat}};
}

void AddBody(Sword& sword)
{
    const std::vector<Station> stations = {
        {-3.75, 0.7, 0.7, false},                                                    // pommel, lower
        {-3.2, 1.05, 1.05, false},                                                   // pommel, widest
        {-2.6, 0.55, 0.55, false},                                                   // pommel neck
        {-2.2, 0.62, 0.62, false},                                                   // grip
        {0.0, 0.7, 0.7, false},    {2.0, 0.6, 0.6, false},  {2.55, 1.3, 0.46, true}, // ricasso, inside the guard
        {3.6, 1.3, 0.42, true},    {9.0, 1.2, 0.36, true},  {17.0, 1.02, 0.3, true},
        {23.5, 0.8, 0.25, true},   {26.6, 0.5, 0.18, true},
    };
    const double pommelEnd = -4.3, tip = 28.6;
    Loft loft;
    loft.skin = kBodyRect;
    std::vector<double> rows{0};
    double previous = pommelEnd;
    for (const Station& s : stations) {
        Ring ring;
        ring.centre = kGripCentre + kAlong * s.along;
        ring.u = kEdge;
        ring.v = kFlat;
        ring.points = Section(s);
        ring.influence = {kHandR, kHandR, 0};
        rows.push_back(rows.back() + (s.along - previous));
        previous = s.along;
        loft.rings.push_back(ring);
    }
    rows.push_back(rows.back() + (tip - previous));
    for (double& r : rows) r /= rows.back();
    for (size_t i = 0; i < loft.rings.size(); ++i) loft.rings[i].t = rows[i + 1];
    loft.startCap = kGripCentre + kAlong * pommelEnd;
    loft.endCap = kGripCentre + kAlong * tip;
    sword.mesh.AddLoft(loft);
    sword.map.body = {kBodyRect, 6, rows};
    sword.map.gripFirstRing = 3;
    sword.map.bladeFirstRing = 6;
}

void AddGuard(Sword& sword)
{
    // A bar across the edges, its tips swept slightly towards the blade.
    const double at = 2.35;
    struct Quillon {
        double edge, sweep, thick, flat;
    };
    const Quillon rings[] = {{3.6, 0.55, 0.38, 0.42}, {0.0, 0.0, 0.55, 0.62}, {-3.6, 0.55, 0.38, 0.42}};
    Loft loft;
    loft.skin = kGuardRect;
    std::vector<double> rows{0};
    double previous = 4.9;
    for (const Quillon& q : rings) {
        Ring ring;
        ring.centre = kGripCentre + kAlong * (at + q.sweep) + kEdge * q.edge;
        ring.u = kAlong;
        ring.v = kFlat;
        ring.points = EllipseSection(5, q.thick, q.flat);
        ring.influence = {kHandR, kHandR, 0};
        rows.push_back(rows.back() + (previous - q.edge));
        previous = q.edge;
        loft.rings.push_back(ring);
    }
    rows.push_back(rows.back() + (previous + 4.9));
    for (double& r : rows) r /= rows.back();
    for (size_t i = 0; i < loft.rings.size(); ++i) loft.rings[i].t = rows[i + 1];
    loft.startCap = kGripCentre + kAlong * (at + 0.9) + kEdge * 4.9;
    loft.endCap = kGripCentre + kAlong * (at + 0.9) + kEdge * -4.9;
    sword.mesh.AddLoft(loft);
    sword.map.guard = {kGuardRect, 5, rows};
}

} // namespace

Sword BuildSword()
{
    Sword sword;
    AddBody(sword);
    AddGuard(sword);
    return sword;
}

} // namespace assets
