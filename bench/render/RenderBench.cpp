// Frames per second of the default scene at the viewer's 350 x 500 window,
// swap interval 0: one pass of the frame's idle loop (Update, then Render and
// the swap with the context made current and released) against the same
// loop whose Render only clears, which is what any frame costs.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "viewer/MD2App.h"

// Allocations through operator new while the viewer's Update and Render run:
// the frame itself allocates nothing.
namespace {
bool countingAllocations = false;
uint64_t allocationsCounted = 0;
} // namespace

void* operator new(size_t size)
{
    if (countingAllocations)
        ++allocationsCounted;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

// The viewer with a switch that turns its Render into a clear of the buffers.
class BenchViewer : public MD2App {
public:
    void Render() override
    {
        if (!clearOnly) {
            MD2App::Render();
            return;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFlush();
    }

    bool clearOnly = false;
};

BenchViewer* viewer = nullptr;

void DispatchPending()
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        if (!TranslateAcceleratorA(message.hwnd, viewer->accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

void DrawFrame()
{
    wglMakeCurrent(viewer->deviceContext, viewer->renderContext);
    countingAllocations = true;
    viewer->Render();
    countingAllocations = false;
    SwapBuffers(viewer->deviceContext);
    wglMakeCurrent(NULL, NULL);
    ++viewer->frameCount;
}

// What the frame's loop does when the queue is empty; messages that arrive
// meanwhile (the frame-rate timer) are handled as the loop handles them.
void SceneFrame(benchmark::State& state)
{
    viewer->clearOnly = false;
    allocationsCounted = 0;
    for (auto _ : state) {
        DispatchPending();
        countingAllocations = true;
        const int draw = viewer->Update();
        countingAllocations = false;
        if (draw)
            DrawFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocationsCounted), benchmark::Counter::kAvgIterations);
}

// The scene with one of its passes switched off, to show what each costs.
void SceneWithout(benchmark::State& state, int MD2App::*pass)
{
    viewer->*pass = 0;
    SceneFrame(state);
    viewer->*pass = 1;
}

void ClearAndSwap(benchmark::State& state)
{
    viewer->clearOnly = true;
    for (auto _ : state) {
        DispatchPending();
        DrawFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    viewer = new BenchViewer;
    if (!viewer->Create(GetModuleHandleA(NULL), SW_SHOWNORMAL, const_cast<LPSTR>(""))) {
        std::fprintf(stderr, "the viewer did not start\n");
        return 1;
    }
    viewer->SetSwapInterval(0);
    DispatchPending();

    benchmark::RegisterBenchmark("render/scene/ours", SceneFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
    const struct {
        const char* name;
        int MD2App::*pass;
    } passes[] = {{"overlay", &MD2App::animInfo}, {"reflection", &MD2App::reflection}, {"shadow", &MD2App::shadow},
                  {"floor", &MD2App::floorOn},    {"lighting", &MD2App::lighting},     {"textures", &MD2App::textures}};
    for (const auto& pass : passes) {
        benchmark::RegisterBenchmark((std::string("render/scene-without-") + pass.name + "/ours").c_str(), SceneWithout,
                                     pass.pass)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("render/scene/clear-and-swap", ClearAndSwap)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SendMessageA(viewer->window, WM_CLOSE, 0, 0);
    DispatchPending();
    return 0;
}
