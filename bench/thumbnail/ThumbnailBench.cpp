// Pictures without a window, process start to exit: md2stage-thumbnailer
// -s 256 of the default model and of a 6 MB model against f3d (Debian's)
// rendering the same mesh, exported to OBJ by assimp, to a 256 x 256 PNG;
// and md2stage-cli render of one frame at 350 x 477; both programs refusing
// a truncated copy of the default model. Each run is spawned
// with the clock started right before posix_spawn and stopped when it has
// exited; a run that fails or writes no picture ends its benchmark with an
// error. Each comparison runs twice: with Mesa's shader cache turned off for
// both programs, as in a thumbnailer's sandbox, which has no home folder to
// keep it in, and with the cache as a desktop session has it, warmed by the
// runs before.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchModels.h"
#include "bench/support/GameModels.h"
#include "bench/support/ProcessTiming.h"
#include "bench/support/ScratchFiles.h"

namespace {

struct Conditions {
    bool display; // f3d draws through VTK's X11 window, hidden while it renders to the file
    bool shaderCache;
};

std::vector<std::string> Environment(const Conditions& conditions)
{
    std::vector<std::string> variables;
    if (!conditions.shaderCache)
        variables.push_back("MESA_SHADER_CACHE_DISABLE=true");
    for (const std::string& entry : bench::CurrentEnvironment()) {
        if (entry.rfind("MESA_SHADER_CACHE_DISABLE=", 0) == 0 ||
            (!conditions.display && entry.rfind("DISPLAY=", 0) == 0))
            continue;
        variables.push_back(entry);
    }
    return variables;
}

// Runs the command to its end with its output to /dev/null; the seconds it
// took, or a negative number when it failed or left no file at output.
double SecondsToPicture(const std::vector<std::string>& command, const std::string& output,
                        const Conditions& conditions)
{
    std::remove(output.c_str());
    const double seconds = bench::SecondsToExit(command, Environment(conditions));
    struct stat written;
    if (seconds < 0 || stat(output.c_str(), &written) != 0 || written.st_size == 0)
        return -1.0;
    return seconds;
}

void Run(benchmark::State& state, std::vector<std::string> command, std::string output, Conditions conditions)
{
    for (auto _ : state) {
        const double seconds = SecondsToPicture(command, output, conditions);
        if (seconds < 0) {
            state.SkipWithError(("the run failed: " + command[0]).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The mesh of the model's first frame as OBJ, by assimp's exporter.
std::string ExportObj(const std::string& model)
{
    const std::string obj = model.substr(0, model.size() - 4) + ".obj";
    const std::string command = "assimp export '" + model + "' '" + obj + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return obj;
}

// The benchmark without the shader cache, and with it as "-cached".
void Register(const std::string& name, const std::vector<std::string>& command, const std::string& output, bool display)
{
    for (bool cache : {false, true}) {
        benchmark::RegisterBenchmark((name + (cache ? "-cached" : "")).c_str(), Run, command, output,
                                     Conditions{display, cache})
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
}

// A run to exit, with no picture: info and cat over many files.
void RunToExit(benchmark::State& state, std::vector<std::string> command)
{
    for (auto _ : state) {
        const double seconds = bench::SecondsToExit(command, bench::CurrentEnvironment());
        if (seconds < 0) {
            state.SkipWithError(("the run failed: " + command[0]).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// A run that refuses its input: exit code 1, no picture.
void RunRefused(benchmark::State& state, std::vector<std::string> command)
{
    for (auto _ : state) {
        const double seconds = bench::SecondsToExit(command, Environment(Conditions{false, false}), 1);
        if (seconds < 0) {
            state.SkipWithError(("the run did not refuse its input: " + command[0]).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The thumbnail and the render of a model cut inside its triangles.
void RegisterRefusals(const bench::BenchModel& model, const std::string& output)
{
    const formats::Bytes cut(model.bytes.begin(), model.bytes.begin() + 2000);
    const std::string truncated = bench::WriteScratchFile("truncated.md2", cut);
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"thumbnail/refused/ours", {MD2BENCH_THUMBNAILER, "-s", "256", truncated, output}},
        {"render/refused/ours", {MD2BENCH_CLI, "render", truncated, "-o", output}},
    };
    for (const auto& row : rows) {
        benchmark::RegisterBenchmark(row.first, RunRefused, row.second)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
}

// ufoai-data's male soldier (1007 frames) beside the copy of it that holds
// its first frame alone, which a picture of that frame draws; and info over
// the game's 859 models beside cat of the same files, the page cache warm.
void RegisterGameModels(const std::string& output)
{
    const std::vector<bench::BenchModel>& models = bench::GameModels();
    if (models.empty())
        return;
    const bench::BenchModel& soldier = models.front();
    const std::string copy = bench::WriteScratchFile("ufo-soldier-frame0.md2", bench::FirstFrameCopy(soldier.bytes));
    Register("thumbnail/ufo-soldier/ours", {MD2BENCH_THUMBNAILER, "-s", "256", soldier.fileName, output}, output,
             false);
    Register("thumbnail/ufo-soldier-frame0/ours", {MD2BENCH_THUMBNAILER, "-s", "256", copy, output}, output, false);

    std::vector<std::string> info = {MD2BENCH_CLI, "info"}, cat = {"cat"};
    for (const std::string& file : bench::GameModelFiles()) {
        info.push_back(file);
        cat.push_back(file);
    }
    for (const auto& row : {std::make_pair("info/ufo-859/ours", info), std::make_pair("info/ufo-859/cat", cat)}) {
        benchmark::RegisterBenchmark(row.first, RunToExit, row.second)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const std::string resources = MD2BENCH_RESOURCES_DIR;
    const bench::BenchModel& model = bench::ModelNamed("model");
    struct Mesh {
        std::string label;
        std::string path;
    };
    const std::vector<Mesh> meshes = {
        {"model", bench::WriteScratchFile("model.md2", model.bytes)},
        // 750 frames of 2002 vertices: 6.0 MB.
        {"6mb", bench::WriteScratchFile("sphere-6mb.md2", formats::WriteMD2(bench::SphereModel(750, 50, 40)))},
        // One frame of about 32,000 vertices and 64,000 triangles, drawn by llvmpipe.
        {"64k-triangles",
         bench::WriteScratchFile("sphere-64k.md2", formats::WriteMD2(bench::SphereModel(1, 180, 180)))},
    };
    const std::string output = bench::WriteScratchFile("out.png", {}) + "-picture.png";
    for (const Mesh& mesh : meshes) {
        Register("thumbnail/" + mesh.label + "/ours", {MD2BENCH_THUMBNAILER, "-s", "256", mesh.path, output}, output,
                 false);
        const std::string obj = ExportObj(mesh.path);
        if (obj.empty()) {
            std::fprintf(stderr, "assimp could not export %s: no f3d row\n", mesh.path.c_str());
            continue;
        }
        Register("thumbnail/" + mesh.label + "/f3d",
                 {"f3d", "--output", output, "--resolution", "256,256", "--no-background", obj}, output, true);
    }
    const std::string skin = resources + "/model.pcx";
    Register("render/still-350x477/ours",
             {MD2BENCH_CLI, "render", meshes[0].path, "--skin", skin, "--weapon", resources + "/weapon.md2",
              "--weapon-skin", resources + "/weapon.pcx", "--size", "350x477", "-o", output},
             output, false);
    RegisterRefusals(model, output);
    RegisterGameModels(output);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
