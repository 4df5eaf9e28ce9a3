// RenderJob: inputs, frames, fitting, and the three kinds of output.
#include "render/RenderJob.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "render/AnimationFile.h"
#include "render/ContextChoice.h"
#include "render/MeshChecks.h"
#include "output/OutputFile.h"
#include "render/PicturePng.h"
#include "render/RenderOutput.h"
#include "ondo/md2/MD2Animations.h"
#include "ondo/md2/MD2Outline.h"
#include "ondo/skins/SkinList.h"
#include "ondo/skins/SkinLookup.h"
#include "scene/StageFraming.h"

namespace {

uint64_t TriangleCount(const ondo::MD2Model& model)
{
    return model.header.numTriangles > 0 ? static_cast<uint64_t>(model.header.numTriangles) : 0;
}

// A model without a skin in a light grey, which the two lights shade into its
// form where white would be lit flat to white.
const float untexturedGrey = 0.75f;
// The labels' left margin and baseline in their strip, in pixels.
const int labelLeft = 3;
const int labelBaseline = 5;

// The cell must lie wholly inside the sheet, because At checks no bounds; DrawSheet sizes the
// sheet so that it does.
void CopyCell(const Picture& cell, Picture& sheet, int left, int top)
{
    const size_t row = static_cast<size_t>(cell.width) * 4;
    for (int y = 0; y < cell.height; ++y)
        std::memcpy(sheet.At(left, top + y), cell.At(0, y), row);
}

// The pictures an animation shows of each frame: the frame alone, or with
// interpolation the frame and its blends toward the next, the whole number
// nearest 50 / fps (halves round up) and at least one.
int PicturesPerFrame(const RenderRequest& request)
{
    assert(request.fps > 0.0f && "RenderRequest::fps must be more than 0");
    if (!request.interpolate)
        return 1;
    return std::max(1, static_cast<int>(std::lround(interpolatedPicturesPerSecond / static_cast<double>(request.fps))));
}

// " (its sequences: stand, run, ...)", or " (the model has no sequences)".
template <class Model>
std::string SequenceNames(const Model& model)
{
    if (model.GetSequenceCount() == 0)
        return " (the model has no sequences)";
    std::string names;
    for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        ondo::MD2Sequence sequence;
        model.GetSequence(i, sequence);
        names += (i > 0 ? ", " : "") + std::string(sequence.name);
    }
    return " (its sequences: " + names + ")";
}

// A mesh read although it does not say it is an MD2 file of version 8.
void WarnOfFormat(const std::string& path, const ondo::MD2Model& model, std::vector<std::string>& warnings)
{
    const std::string warning = FormatWarning(path, model.header);
    if (!warning.empty())
        warnings.push_back(warning);
}

} // namespace

// view is a working copy: Prepare and Frame change its floor switch and camera, while request
// keeps what was asked.
RenderJob::RenderJob(const RenderRequest& asked) : request(asked), view(asked.view) { }

bool RenderJob::Prepare(std::string& error)
{
    const bool sheet = request.kind == RenderKind::Sheet;
    pictureWidth = request.width > 0 ? request.width : (sheet ? defaultCellWidth : defaultPictureWidth);
    pictureHeight = request.height > 0 ? request.height : (sheet ? defaultCellHeight : defaultPictureHeight);
    if (pictureWidth > largestPictureSide || pictureHeight > largestPictureSide) {
        error = "pictures are at most " + std::to_string(largestPictureSide) + " pixels each way";
        return false;
    }
    inputs = GivenInputs(request);
    // The meshes first: a refused one costs no rendering context.
    if (LoadStillFrame()) {
        if (request.skin.empty() && request.skinIndex >= 0 && !ChooseSkin(error))
            return false;
    } else if (!LoadInputs(error) || !ChooseFrames(error)) {
        return false;
    }
    if (!OpenStage(pictureWidth, pictureHeight + (sheet ? sheetLabelHeight : 0), error) || !LoadSkins(error))
        return false;
    for (float& channel : stage.untexturedColour)
        channel = untexturedGrey;
    if (request.fit)
        Frame();
    if (request.transparent)
        view.floorOn = 0;
    if (sheet)
        labels = labelFont.Build("ARIAL", 14, 400, 0) && labelFont.listBase != 0;
    return true;
}

// The rasteriser follows the triangles the models hold as well as the
// picture's size; a thumbnail of more than it should draw is refused first.
bool RenderJob::OpenStage(int width, int height, std::string& error)
{
    const uint64_t triangles = TriangleCount(stage.model) + TriangleCount(stage.weapon);
    if (!WithinThumbnailTriangles(request, triangles, error))
        return false;
    if (!stage.Open(width, height, ContextForWork(request.contextUse, triangles))) {
        error = "no off-screen OpenGL context of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels could be made";
        return false;
    }
    return true;
}

// A still draws one frame: where the outlines of the model (and weapon)
// give the frame to draw, only that frame of each is loaded. False when they
// do not, with nothing chosen: the full loads then give their reasons.
bool RenderJob::LoadStillFrame()
{
    if (request.kind != RenderKind::Still)
        return false;
    ondo::MD2Outline model, weapon;
    std::string unused;
    if (!model.LoadFromFile(request.model.c_str(), sceneModelScale) || !ChooseFramesOf(model, unused))
        return false;
    const uint32_t frame = runs.front().frames.front();
    const bool withWeapon = !request.weapon.empty();
    if (withWeapon &&
        (!weapon.LoadFromFile(request.weapon.c_str(), sceneModelScale) || frame >= weapon.GetFrameCount()))
        return false;
    if (!stage.LoadModelFrame(request.model.c_str(), sceneModelScale, frame) ||
        (withWeapon && !stage.LoadWeaponFrame(request.weapon.c_str(), sceneModelScale, frame)))
        return false;
    firstFrameHeld = frame;
    float lowest[3] = {0, 0, 0}, highest[3] = {0, 0, 0};
    model.GetBounds(0, lowest, highest);
    firstFrameLowest = lowest[1];
    WarnOfFormat(request.model, stage.model, warnings);
    if (withWeapon)
        WarnOfFormat(request.weapon, stage.weapon, warnings);
    return true;
}

bool RenderJob::LoadInputs(std::string& error)
{
    firstFrameHeld = 0;
    if (!stage.LoadModel(request.model.c_str(), sceneModelScale)) {
        error = NotAModelThatLoads(request.model, stage.model.GetLoadFailure());
        return false;
    }
    WarnOfFormat(request.model, stage.model, warnings);
    if (!request.weapon.empty() && !stage.LoadWeapon(request.weapon.c_str(), sceneModelScale)) {
        error = NotAModelThatLoads(request.weapon, stage.weapon.GetLoadFailure());
        return false;
    }
    if (!request.weapon.empty())
        WarnOfFormat(request.weapon, stage.weapon, warnings);
    return request.skin.empty() && request.skinIndex >= 0 ? ChooseSkin(error) : true;
}

// A skin given, by path or by its index, must load; without one, the mesh's
// own skin is looked up as the viewer looks it up, and one found that does
// not load leaves the model untextured.
bool RenderJob::LoadSkins(std::string& error)
{
    stage.largestSkinSquare = request.largestSkinSquare;
    const struct {
        const std::string& path;
        bool (Stage::*load)(const char*);
    } given[] = {{request.skin, &Stage::LoadModelSkin},
                 {chosenSkin, &Stage::LoadModelSkin},
                 {request.weaponSkin, &Stage::LoadWeaponSkin}};
    for (const auto& skin : given) {
        if (!skin.path.empty() && !(stage.*skin.load)(skin.path.c_str())) {
            error = skin.path + ": not a skin that loads: " + stage.SkinFailure();
            return false;
        }
    }
    ondo::SkinLookup lookup;
    if (request.skin.empty() && chosenSkin.empty()) {
        const std::string foundSkin = lookup.Find(request.model.c_str(), stage.model);
        inputs.push_back({"the model's skin", foundSkin});
        if (!foundSkin.empty() && !stage.LoadModelSkin(foundSkin.c_str()))
            warnings.push_back(foundSkin + ": the model's skin was found but does not load: " + stage.SkinFailure());
    }
    if (!request.weapon.empty() && request.weaponSkin.empty()) {
        const std::string foundWeaponSkin = lookup.Find(request.weapon.c_str(), stage.weapon);
        inputs.push_back({"the weapon's skin", foundWeaponSkin});
        if (!foundWeaponSkin.empty() && !stage.LoadWeaponSkin(foundWeaponSkin.c_str()))
            warnings.push_back(foundWeaponSkin +
                               ": the weapon's skin was found but does not load: " + stage.SkinFailure());
    }
    return true;
}

// The skin at the index of the model's skin list, as the viewer's Next skin
// steps through it; an index past the list is refused.
bool RenderJob::ChooseSkin(std::string& error)
{
    const std::vector<std::string> skins = ondo::ListSkins(request.model.c_str(), stage.model);
    const size_t index = static_cast<size_t>(request.skinIndex);
    if (index >= skins.size()) {
        error =
            request.model + ": no skin " + std::to_string(index) +
            (skins.empty() ? " (the model has no skins)" : " (skins 0 to " + std::to_string(skins.size() - 1) + ")");
        return false;
    }
    chosenSkin = skins[index];
    inputs.push_back({"the model's skin", chosenSkin});
    return true;
}

bool RenderJob::ChooseFrames(std::string& error) { return ChooseFramesOf(stage.model, error); }

template <class Model>
bool RenderJob::ChooseFramesOf(const Model& model, std::string& error)
{
    if (model.GetFrameCount() == 0) {
        error = NoFrames(request.model);
        return false;
    }
    FrameRun chosen;
    if (!request.sequence.empty() && !FindSequence(model, request.sequence, chosen) &&
        !FindAnimation(ondo::FindAnimations(request.model, model.GetFrames(), model.GetFrameCount()).animations,
                       request.sequence, chosen)) {
        error = request.model + ": no sequence named \"" + request.sequence + "\"" + SequenceNames(model);
        return false;
    }
    if (request.frame >= 0 && static_cast<uint32_t>(request.frame) >= model.GetFrameCount()) {
        error = request.model + ": no frame " + std::to_string(request.frame) + " (frames 0 to " +
                std::to_string(model.GetFrameCount() - 1) + ")";
        return false;
    }
    runs.clear();
    switch (request.kind) {
    case RenderKind::Still: {
        // By default the first frame of the first sequence, which some models start past frame 0.
        if (request.sequence.empty())
            chosen = SequenceRuns(model).front();
        FrameRun still;
        still.frames.push_back(request.frame >= 0 ? static_cast<uint32_t>(request.frame) : chosen.frames.front());
        runs.push_back(still);
        break;
    }
    case RenderKind::Sheet:
        runs = request.sequence.empty() ? SequenceRuns(model) : std::vector<FrameRun>{chosen};
        break;
    case RenderKind::Animation:
        runs.push_back(request.sequence.empty() ? AllFrames(model) : chosen);
        break;
    }
    return true;
}

// The stage framed on the bounds of every frame shown, as the viewer frames
// an opened model.
void RenderJob::Frame()
{
    std::vector<uint32_t> shown;
    for (const FrameRun& run : runs) {
        for (uint32_t frame : run.frames)
            shown.push_back(frame - firstFrameHeld);
    }
    const StageFraming framing = FrameStage(stage, shown, view.cameraYaw, view.cameraPitch,
                                            static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight));
    const CameraPlacement& camera = framing.camera;
    // The floor goes to the feet of the file's frame 0, scaled as the loaded
    // frames were (each coordinate times the scale, which keeps their order).
    if (firstFrameHeld > 0 && stage.model.header.numVertices > 0) {
        const float lowest = static_cast<float>(firstFrameLowest * static_cast<double>(framing.scale));
        if (std::isfinite(lowest))
            stage.SetFloorHeight(lowest);
    }
    if (camera.distance > 0.0f) {
        view.cameraDistance = camera.distance;
        for (int axis = 0; axis < 3; ++axis)
            view.cameraTarget[axis] = camera.target[axis];
    }
}

bool RenderJob::DrawStill(Picture& picture, std::string&)
{
    const uint32_t frame = runs.front().frames.front() - firstFrameHeld;
    stage.Pose(frame, frame, 0.0f);
    DrawPicture(nullptr, picture);
    return true;
}

void RenderJob::DrawLabel(const char* text, int width)
{
    // Saves the switches and the viewport that the label changes, so the next cell's scene does
    // not start with lighting, texturing and depth testing off.
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, width, sheetLabelHeight);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    labelFont.Print(text, labelLeft, labelBaseline, width, sheetLabelHeight);
    glPopAttrib();
}

// A label that is not null reserves the strip even when there is no font to fill it, so cells have
// the same size either way. A null label gives the scene the whole context.
void RenderJob::DrawOnce(const char* label, Picture& picture)
{
    stage.DrawScene(view, label ? sheetLabelHeight : 0);
    if (label && labels)
        DrawLabel(label, pictureWidth);
    glFlush();
    stage.ReadBack(picture);
}

// A context without alpha draws a transparent picture twice, over black and
// over white: the models are drawn without blending, so a pixel they cover is
// the same in both, and one that differs is background. With alpha, a pixel
// a model covers is opaque, though a skin's alpha (at least half where it is
// drawn) reached the buffer.
void RenderJob::DrawPicture(const char* label, Picture& picture)
{
    DrawOnce(label, picture);
    if (!request.transparent)
        return;
    if (stage.HasAlpha()) {
        for (size_t i = 3; i < picture.rgba.size(); i += 4)
            picture.rgba[i] = picture.rgba[i] != 0 ? 255 : 0;
        return;
    }
    Picture overWhite;
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    DrawOnce(label, overWhite);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        const bool covered = std::memcmp(&picture.rgba[i], &overWhite.rgba[i], 3) == 0;
        picture.rgba[i + 3] = covered ? 255 : 0;
    }
}

bool RenderJob::DrawSheet(Picture& sheet, std::string& error)
{
    size_t columns = 0;
    for (const FrameRun& run : runs)
        columns = std::max(columns, run.frames.size());
    const int cellHeight = pictureHeight + sheetLabelHeight;
    // Worked out in double, so that a large product is compared with the limit before it is
    // narrowed to int. With default cells of 96 by 150 pixels, 85 columns and 54 rows still fit in
    // 8192.
    const double sheetWidth = static_cast<double>(columns) * pictureWidth;
    const double sheetHeight = static_cast<double>(runs.size()) * cellHeight;
    if (sheetWidth > largestPictureSide || sheetHeight > largestPictureSide) {
        error = "a sheet of " + std::to_string(columns) + " by " + std::to_string(runs.size()) + " cells would pass " +
                std::to_string(largestPictureSide) + " pixels: choose a smaller --size";
        return false;
    }
    sheet.width = static_cast<int>(sheetWidth);
    sheet.height = static_cast<int>(sheetHeight);
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    // Rows shorter than the longest leave cells that nothing is copied into. They stay black,
    // opaque here and fully transparent in a transparent sheet.
    if (!request.transparent) {
        for (size_t i = 3; i < sheet.rgba.size(); i += 4)
            sheet.rgba[i] = 255;
    }
    Picture cell;
    for (size_t row = 0; row < runs.size(); ++row) {
        for (size_t column = 0; column < runs[row].frames.size(); ++column) {
            const uint32_t frame = runs[row].frames[column];
            stage.Pose(frame, frame, 0.0f);
            // An MD2 frame name takes up to 16 characters; the seventeenth is for the terminating
            // zero.
            char name[17];
            stage.model.GetFrameName(frame, name);
            DrawPicture(name, cell);
            CopyCell(cell, sheet, static_cast<int>(column) * pictureWidth, static_cast<int>(row) * cellHeight);
        }
    }
    return true;
}

int RenderJob::AnimationMilliseconds() const
{
    const int steps = PicturesPerFrame(request);
    return std::max(1, static_cast<int>(std::lround(1000.0 / (static_cast<double>(request.fps) * steps))));
}

bool RenderJob::DrawAnimation(const std::function<bool(const Picture&)>& take, std::string&)
{
    const int steps = PicturesPerFrame(request);
    const std::vector<uint32_t>& frames = runs.front().frames;
    Picture picture;
    for (size_t i = 0; i < frames.size(); ++i) {
        const uint32_t a = frames[i];
        // The blend runs toward the next frame of the run, the last toward the first, as the viewer wraps.
        const uint32_t b = request.interpolate ? frames[(i + 1) % frames.size()] : a;
        for (int step = 0; step < steps; ++step) {
            stage.Pose(a, b, static_cast<float>(step) / static_cast<float>(steps));
            DrawPicture(nullptr, picture);
            if (!take(picture))
                return false;
        }
    }
    return true;
}

// A skin the lookup found is no less an input than one given: a picture
// written over it would take the model's skin away.
bool RenderJob::OutputIsNoInput(std::string& error) const
{
    const InputFile* input = InputNamedBy(inputs, request.output);
    if (!input)
        return true;
    error = request.output + ": is " + input->role + " (" + input->path + "); the picture is not written over it";
    return false;
}

bool RenderJob::Run(std::string& error)
{
    if (!Prepare(error) || !OutputIsNoInput(error))
        return false;
    Picture picture;
    switch (request.kind) {
    case RenderKind::Still:
        if (!DrawStill(picture, error))
            return false;
        break;
    case RenderKind::Sheet:
        if (!DrawSheet(picture, error))
            return false;
        break;
    case RenderKind::Animation: {
        AnimationFile animation(request.output, pictureWidth, pictureHeight, AnimationMilliseconds(),
                                request.transparent);
        std::string failure;
        const bool drawn = DrawAnimation([&](const Picture& shown) { return animation.Add(shown, failure); }, error);
        if (!drawn || !animation.Finish(failure)) {
            error = request.output + ": " + failure;
            return false;
        }
        return true;
    }
    }
    std::string failure;
    if (!WriteWholeFile(request.output, EncodePng(picture, request.transparent), failure)) {
        error = request.output + ": " + failure;
        return false;
    }
    return true;
}

int RunRender(const RenderRequest& request, std::string& error, std::vector<std::string>* warnings)
{
    RenderJob job(request);
    const bool done = job.Run(error);
    // Replaces whatever the caller's list held, and does so after a failed run too.
    if (warnings)
        *warnings = job.Warnings();
    return done ? 0 : 1;
}
