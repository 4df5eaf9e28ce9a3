// What a conversion does for glTF input and MD2 output: the glTF read into
// the export model, the MD2 write options of the request, the engine's
// check of the bytes before they are written, and the skin beside them.
#pragma once

#include <string>

#include "export/Conversion.h"
#include "export/ExportModel.h"

// The path ends in .md2, in any case.
bool IsMD2Path(const std::string& path);

// The request's MD2 options, with its scale, the stored skin name for its
// output, and the skin size of an MD2 model (0 for one of another format).
MD2WriteOptions MD2OptionsFor(const ConversionRequest& request, int skinWidth, int skinHeight);

// The normal indices each frame of the MD2 file's bytes stores, which the loader
// does not keep (it computes normals of its own): an MD2 written of the
// model, or a glTF that carries them, keeps them. Nothing for a file that
// does not read as the loaded model did.
void AttachNormalIndices(const std::vector<uint8_t>& bytes, ExportMesh& mesh);

// The glTF of the request's model; false with the refusal.
bool LoadGltfExportModel(const ConversionRequest& request, ExportModel& model, ConversionResult& result);

// The MD2 the model becomes, held to the request's engine; false with every
// rule it breaks as the refusal. True when the request names no engine.
bool CheckMD2Output(const ConversionRequest& request, const ExportModel& model, ConversionResult& result);

// The model's skin in a file beside the output (none for a model without
// one); false with the refusal.
bool WriteMD2SkinBeside(const ConversionRequest& request, const ExportModel& model, ConversionResult& result);
