// Time per frame of the default scene drawn by the stage the viewer and the
// pictures share, off-screen at the viewer's picture size (346 x 477): one
// step of the animation as the viewer's Update takes it, then the scene's
// passes to the finished picture, against a frame that only clears, which is
// what any frame costs.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ondo/textures/PcxLoader.h"
#include "render/RenderJob.h"
#include "render/Stage.h"
#include "scene/StageLoading.h"
#include "tools/allocations/AllocationCounter.h"
#include "viewer/resources/resource.h"

namespace {

// The viewer's animation step per frame.
const float animationStep = 0.1f;

Stage* stage = nullptr;

// The embedded defaults, as the viewer shows them at start-up.
void LoadDefaults()
{
    HMODULE module = GetModuleHandleA(NULL);
    LoadStageMeshResource(IDR_MODEL, module, sceneModelScale, stage->model, stage->modelAnim);
    stage->modelSkin = ondo::PcxLoader().LoadFromResource(IDR_MODELSKIN, "PCX", module);
    LoadStageMeshResource(IDR_WEAPON, module, sceneModelScale, stage->weapon, stage->weaponAnim);
    stage->weaponSkin = ondo::PcxLoader().LoadFromResource(IDR_WEAPONSKIN, "PCX", module);
}

// One frame: the model steps on, the weapon blends the same frame pair, and
// the scene is drawn to the end.
// Returns the allocations the frame made.
uint64_t DrawFrame(const StageView& view)
{
    allocations::Start();
    stage->modelAnim.Advance(animationStep);
    stage->weaponAnim.Follow(stage->modelAnim);
    stage->DrawScene(view, 0);
    const uint64_t made = allocations::Stop().calls;
    glFinish();
    return made;
}

void SceneFrame(benchmark::State& state, int StageView::*pass)
{
    StageView view;
    if (pass)
        view.*pass = 0;
    uint64_t allocationsCounted = 0;
    for (auto _ : state)
        allocationsCounted += DrawFrame(view);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocationsCounted), benchmark::Counter::kAvgIterations);
}

void ClearOnly(benchmark::State& state)
{
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    stage = new Stage;
    if (!stage->Open(defaultPictureWidth, defaultPictureHeight)) {
        std::fprintf(stderr, "no off-screen OpenGL context\n");
        return 1;
    }
    LoadDefaults();

    benchmark::RegisterBenchmark("render/scene/ours", SceneFrame, nullptr)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    const struct {
        const char* name;
        int StageView::*pass;
    } passes[] = {{"reflection", &StageView::reflection},
                  {"shadow", &StageView::shadow},
                  {"floor", &StageView::floorOn},
                  {"lighting", &StageView::lighting},
                  {"textures", &StageView::textures}};
    for (const auto& pass : passes) {
        benchmark::RegisterBenchmark((std::string("render/scene-without-") + pass.name + "/ours").c_str(), SceneFrame,
                                     pass.pass)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("render/scene/clear", ClearOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete stage;
    return 0;
}
