// The models the benchmarks load: the synthetic ones are built in code with
// tools/formats, animated and with GL command strips and fans, so that every
// figure can be reproduced from the repository alone.
#pragma once

#include <string>
#include <vector>

#include "tools/formats/Formats.h"

namespace bench {

// A torus of rings x segments vertices (2 x rings x segments triangles, one
// strip per ring) whose frames ripple; frames run through named sequences.
formats::MD2File TorusModel(int frames, int rings, int segments);

// A sphere of segments x rings + 2 vertices and 2 x segments x rings
// triangles: one strip per band between rings and a fan at each pole.
formats::MD2File SphereModel(int frames, int segments, int rings);

// A model of the benchmarks: its label in the tables and its file bytes.
struct BenchModel {
    std::string label;
    std::string fileName;
    formats::Bytes bytes;
    int resourceId; // 0 unless the benchmark programs embed it
};

// The default model and weapon (from viewer/resources, ids 169 and 170) and
// the synthetic models of 200 x 500 and 1000 x 2000 x 3996.
const std::vector<BenchModel>& AllModels();

// One of AllModels by label; aborts when there is none.
const BenchModel& ModelNamed(const std::string& label);

} // namespace bench
