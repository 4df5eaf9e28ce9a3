// The start of a drawing program. On Linux, drawing off-screen links OSMesa,
// and with it LLVM, which are loaded at the process's start whether it draws
// or not, and cost more than a refusal or an info takes. So md2stage-cli and
// the thumbnailer link no OpenGL: they check their command line and inputs,
// then hand the same command line to a program of their own that draws
// (md2stage-render, md2stage-draw-thumbnail), which takes the process's place:
// the same process, standard streams and exit code. A drawing program stands
// beside its caller in the build tree, and in libexec/md2stage when installed.
#pragma once

// Runs the drawing program named program in this process's place, with argv
// as it is. Returns only when it could not start, having said why on stderr
// ("caller: cannot start PATH: REASON").
void StartDrawingProgram(const char* program, const char* caller, char** argv);
