// Preloaded into a program that draws with llvmpipe (LD_PRELOAD) to list what
// the driver compiles: one line per LLVM module as llvmpipe names it
// (fsN_variantM: variant M of fragment shader N, draw_llvm_vs_variantM:
// variant M of a vertex shader, setup_variant_M: triangle set-up), then the
// milliseconds of its optimisation passes and of its machine code. A module
// whose code comes from Mesa's shader cache shows no passes. Lines go to the
// file named by MD2BENCH_COMPILE_LOG, else to stderr; times are from the
// shim's loading. Nothing of the program changes. Used with
// MESA_SHADER_CACHE_DIR pointed at an empty folder, it shows every state the
// first frame compiles (docs/performance.md).
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

namespace {

using Ref = void*;

double Milliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

const double loaded = Milliseconds();

FILE* Log()
{
    static FILE* log = [] {
        const char* path = getenv("MD2BENCH_COMPILE_LOG");
        FILE* file = path ? fopen(path, "a") : nullptr;
        return file ? file : stderr;
    }();
    return log;
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" Ref LLVMModuleCreateWithNameInContext(const char* name, Ref context)
{
    static auto next = Next<Ref (*)(const char*, Ref)>("LLVMModuleCreateWithNameInContext");
    fprintf(Log(), "%9.3f module %s\n", Milliseconds() - loaded, name);
    fflush(Log());
    return next(name, context);
}

// llvmpipe runs its passes twice a module (per function, then the module).
extern "C" Ref LLVMRunPasses(Ref module, const char* passes, Ref machine, Ref options)
{
    static auto next = Next<Ref (*)(Ref, const char*, Ref, Ref)>("LLVMRunPasses");
    const double start = Milliseconds();
    Ref result = next(module, passes, machine, options);
    fprintf(Log(), "%9.3f   passes %.3f ms\n", Milliseconds() - loaded, Milliseconds() - start);
    fflush(Log());
    return result;
}

// The first look-up of a module's function makes its machine code (or loads
// it from the shader cache); later look-ups cost nothing and are not listed.
extern "C" void* LLVMGetPointerToGlobal(Ref engine, Ref global)
{
    static auto next = Next<void* (*)(Ref, Ref)>("LLVMGetPointerToGlobal");
    const double start = Milliseconds();
    void* result = next(engine, global);
    const double spent = Milliseconds() - start;
    if (spent > 0.02) {
        fprintf(Log(), "%9.3f   code %.3f ms\n", Milliseconds() - loaded, spent);
        fflush(Log());
    }
    return result;
}
