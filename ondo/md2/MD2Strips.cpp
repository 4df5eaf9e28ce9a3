// The stripifier: from the most constrained triangle left, the longest of
// the strips and fans that grow from it in each of its three rotations.
#include "ondo/md2/MD2Strips.h"

#include <array>
#include <map>
#include <utility>

namespace ondo {
namespace {

using Corner = std::pair<int, int>; // vertex index, texture coordinate index
using Edge = std::pair<Corner, Corner>;

struct Adjacency {
    std::vector<std::array<Corner, 3>> corners;
    std::map<Edge, int> byDirectedEdge; // directed edge -> the triangle that has it
    std::vector<bool> used;

    explicit Adjacency(const std::vector<MD2StripTriangle>& triangles)
    {
        for (size_t i = 0; i < triangles.size(); ++i) {
            const MD2StripCorner* t = triangles[i].corners;
            std::array<Corner, 3> c{
                {{t[0].vertex, t[0].texCoord}, {t[1].vertex, t[1].texCoord}, {t[2].vertex, t[2].texCoord}}};
            corners.push_back(c);
            for (int k = 0; k < 3; ++k)
                byDirectedEdge.emplace(Edge{c[k], c[(k + 1) % 3]}, static_cast<int>(i));
        }
        used.assign(triangles.size(), false);
    }

    // The triangle holding the directed edge a -> b that is neither used nor
    // taken (when given), or -1.
    int Across(Corner a, Corner b, const std::vector<bool>* taken = nullptr) const
    {
        auto it = byDirectedEdge.find({a, b});
        if (it == byDirectedEdge.end() || used[it->second] || (taken && (*taken)[it->second]))
            return -1;
        return it->second;
    }

    // The corner of triangle t that is neither a nor b.
    Corner Third(int t, Corner a, Corner b) const
    {
        for (const Corner& c : corners[t])
            if (c != a && c != b)
                return c;
        return corners[t][0];
    }

    // The triangle across each edge of triangle t, used or not, or -1.
    std::array<int, 3> Neighbours(int t) const
    {
        std::array<int, 3> across;
        for (int k = 0; k < 3; ++k) {
            auto it = byDirectedEdge.find({corners[t][(k + 1) % 3], corners[t][k]});
            across[k] = it == byDirectedEdge.end() ? -1 : it->second;
        }
        return across;
    }
};

// How many of each triangle's neighbours are not used yet, kept as
// triangles are used, so that finding the next seed reads no map.
class FreeNeighbourCounts {
public:
    explicit FreeNeighbourCounts(const Adjacency& adj) : counts_(adj.corners.size(), 0), countedBy_(adj.corners.size())
    {
        for (size_t t = 0; t < adj.corners.size(); ++t) {
            for (int across : adj.Neighbours(static_cast<int>(t))) {
                if (across >= 0) {
                    ++counts_[t];
                    countedBy_[static_cast<size_t>(across)].push_back(static_cast<int>(t));
                }
            }
        }
    }

    int Of(size_t t) const { return counts_[t]; }

    void Use(int t)
    {
        for (int neighbour : countedBy_[static_cast<size_t>(t)])
            --counts_[static_cast<size_t>(neighbour)];
    }

private:
    std::vector<int> counts_;
    std::vector<std::vector<int>> countedBy_; // the triangles that count it, once for each edge
};

struct Run {
    bool fan = false;
    std::vector<Corner> corners;
    std::vector<int> triangles;
};

Run GrowStrip(const Adjacency& adj, int seed, int rotation)
{
    const auto& c = adj.corners[seed];
    Run run;
    run.corners = {c[rotation], c[(rotation + 1) % 3], c[(rotation + 2) % 3]};
    run.triangles = {seed};
    std::vector<bool> taken(adj.used.size(), false);
    taken[seed] = true;
    for (;;) {
        size_t n = run.corners.size();
        Corner a = run.corners[n - 2], b = run.corners[n - 1];
        // The last triangle has the edge a -> b when its index is even.
        bool even = (run.triangles.size() - 1) % 2 == 0;
        int next = even ? adj.Across(b, a, &taken) : adj.Across(a, b, &taken);
        if (next < 0)
            break;
        run.corners.push_back(adj.Third(next, a, b));
        run.triangles.push_back(next);
        taken[next] = true;
    }
    return run;
}

Run GrowFan(const Adjacency& adj, int seed, int rotation)
{
    const auto& c = adj.corners[seed];
    Corner centre = c[rotation];
    Corner first = c[(rotation + 1) % 3];
    std::vector<bool> taken(adj.used.size(), false);
    taken[seed] = true;
    // Walk back to where the chain of triangles round the centre begins.
    std::vector<int> before;
    std::vector<Corner> beforeCorners;
    for (;;) {
        int prev = adj.Across(first, centre, &taken);
        if (prev < 0)
            break;
        Corner earlier = adj.Third(prev, centre, first);
        before.push_back(prev);
        beforeCorners.push_back(earlier);
        taken[prev] = true;
        first = earlier;
    }
    Run run;
    run.fan = true;
    run.corners.push_back(centre);
    for (size_t i = beforeCorners.size(); i-- > 0;)
        run.corners.push_back(beforeCorners[i]);
    run.corners.push_back(c[(rotation + 1) % 3]);
    run.corners.push_back(c[(rotation + 2) % 3]);
    for (size_t i = before.size(); i-- > 0;)
        run.triangles.push_back(before[i]);
    run.triangles.push_back(seed);
    for (;;) {
        Corner last = run.corners.back();
        int next = adj.Across(centre, last, &taken);
        if (next < 0)
            break;
        run.corners.push_back(adj.Third(next, centre, last));
        run.triangles.push_back(next);
        taken[next] = true;
    }
    return run;
}

} // namespace

std::vector<MD2Strip> BuildMD2Strips(const std::vector<MD2StripTriangle>& triangles)
{
    const size_t count = triangles.size();
    Adjacency adj(triangles);
    FreeNeighbourCounts free(adj);
    std::vector<MD2Strip> strips;
    for (size_t remaining = count; remaining > 0;) {
        // Seed where the mesh is most constrained: the first of the fewest free neighbours.
        int seed = -1, fewest = 4;
        for (size_t t = 0; t < count && fewest > 0; ++t) {
            if (!adj.used[t] && free.Of(t) < fewest) {
                fewest = free.Of(t);
                seed = static_cast<int>(t);
            }
        }
        Run best;
        for (int rotation = 0; rotation < 3; ++rotation) {
            for (const Run& candidate : {GrowStrip(adj, seed, rotation), GrowFan(adj, seed, rotation)}) {
                if (candidate.triangles.size() > best.triangles.size())
                    best = candidate;
            }
        }
        for (int t : best.triangles) {
            adj.used[t] = true;
            free.Use(t);
        }
        remaining -= best.triangles.size();

        MD2Strip strip;
        strip.fan = best.fan;
        for (const Corner& c : best.corners)
            strip.corners.push_back({c.first, c.second});
        strips.push_back(std::move(strip));
    }
    return strips;
}

} // namespace ondo
