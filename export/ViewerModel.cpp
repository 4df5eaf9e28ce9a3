// Loading a model and listing its sequences as the viewer does.
#include "export/ViewerModel.h"

#include <cstring>

namespace {

// The label the viewer's overlay shows for a sequence: at most 16 characters.
std::string SequenceLabel(const char* name) { return std::string(name, strnlen(name, 16)); }

} // namespace

bool LoadModelFile(const std::string& path, float scale, ondo::MD2Model& model, std::string& failure)
{
    if (model.LoadFromFile(path.c_str(), scale))
        return true;
    failure = model.GetLoadFailure();
    return false;
}

std::vector<SequenceRow> ViewerSequences(const ondo::MD2Model& model)
{
    std::vector<SequenceRow> rows;
    const uint32_t frameCount = model.GetFrameCount();
    rows.push_back({-1, "[All]", 0, frameCount > 0 ? frameCount - 1 : 0, frameCount});
    for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        ondo::MD2Sequence sequence;
        model.GetSequence(i, sequence);
        rows.push_back({static_cast<int32_t>(i), SequenceLabel(sequence.name), sequence.firstFrame, sequence.lastFrame,
                        sequence.lastFrame - sequence.firstFrame + 1});
    }
    return rows;
}
