// The text form of info's reports.
#include "cli/ReportText.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>

#include "cli/ReportJson.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/skins/SkinLookup.h"

namespace {

const int kFactWidth = 18;

void Fact(std::ostream& out, const char* name, const std::string& value)
{
    out << "  " << std::left << std::setw(kFactWidth) << name << value << '\n';
}

std::string Count(uint64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Decimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", ShortestDecimal(value));
    return text;
}

std::string Vector(const float v[3]) { return Decimal(v[0]) + " " + Decimal(v[1]) + " " + Decimal(v[2]); }

std::string BoundsText(const Bounds& bounds) { return "min " + Vector(bounds.min) + ", max " + Vector(bounds.max); }

void PrintHeader(const ondo::MD2Header& header, std::ostream& out)
{
    Fact(out, "ident", ondo::EscapedIdent(header.ident) + ", version " + std::to_string(header.version));
    Fact(out, "skin size", std::to_string(header.skinWidth) + " x " + std::to_string(header.skinHeight));
    Fact(out, "frame size", std::to_string(header.frameSize) + " bytes");
    Fact(out, "header counts",
         "skins " + std::to_string(header.numSkins) + ", vertices " + std::to_string(header.numVertices) +
             ", texture coordinates " + std::to_string(header.numTexCoords) + ", triangles " +
             std::to_string(header.numTriangles) + ", GL command words " + std::to_string(header.numGLCommands) +
             ", frames " + std::to_string(header.numFrames));
    Fact(out, "header offsets",
         "skins " + std::to_string(header.offsetSkins) + ", texture coordinates " +
             std::to_string(header.offsetTexCoords) + ", triangles " + std::to_string(header.offsetTriangles) +
             ", frames " + std::to_string(header.offsetFrames) + ", GL commands " +
             std::to_string(header.offsetGLCommands) + ", end " + std::to_string(header.offsetEnd));
}

void PrintSkins(const ModelReport& report, std::ostream& out)
{
    if (report.skins.empty())
        Fact(out, "skins stored", "none");
    for (size_t i = 0; i < report.skins.size(); ++i) {
        const SkinRow& row = report.skins[i];
        const std::string name = "skin " + std::to_string(i);
        const std::string found = row.found.empty() ? "not found" : "found " + PrintableText(row.found);
        Fact(out, name.c_str(), PrintableText(row.stored) + " -> " + found);
    }
    if (report.skinsNotLookedUp > 0) {
        const uint64_t first = report.skins.size();
        const std::string names =
            "skins " + std::to_string(first) + " to " + std::to_string(first + report.skinsNotLookedUp - 1);
        Fact(out, names.c_str(),
             "not looked up (the game holds at most " + std::to_string(ondo::kMostStoredSkins) + " skins)");
    }
    Fact(out, "skin used", report.skin.empty() ? "none found" : PrintableText(report.skin));
}

void PrintDrawing(const DrawingSummary& drawing, std::ostream& out)
{
    if (drawing.glCommands) {
        Fact(out, "drawn with",
             "GL commands: " + Count(drawing.strips, "strip", "strips") + ", " + Count(drawing.fans, "fan", "fans") +
                 ", " + Count(drawing.verticesSent, "vertex", "vertices") + " sent a frame");
    } else {
        Fact(out, "drawn with", "triangles: " + drawing.fallback);
    }
}

void PrintSequences(const std::vector<SequenceRow>& sequences, std::ostream& out)
{
    Fact(out, "sequences", std::to_string(sequences.size() - 1) + ", as the A key walks them:");
    size_t nameWidth = 5;
    for (const SequenceRow& row : sequences)
        nameWidth = std::max(nameWidth, PrintableText(row.name).size());
    for (const SequenceRow& row : sequences) {
        out << "    " << std::right << std::setw(4) << row.index << "  " << std::left
            << std::setw(static_cast<int>(nameWidth)) << PrintableText(row.name) << "  ";
        if (row.frames == 0)
            out << "no frames\n";
        else
            out << std::right << std::setw(5) << row.first << " - " << std::setw(5) << row.last << "  " << std::setw(5)
                << row.frames << (row.frames == 1 ? " frame\n" : " frames\n");
    }
}

void PrintAnimations(const ModelReport& report, std::ostream& out)
{
    if (!report.animationTableError.empty())
        Fact(out, "animation table", "refused: " + PrintableText(report.animationTableError));
    const std::string source =
        report.animationTable.empty() ? "from the frame names" : "from " + PrintableText(report.animationTable);
    Fact(out, "animations", std::to_string(report.animations.size()) + ", " + source + ":");
    size_t nameWidth = 5;
    for (const ondo::Animation& animation : report.animations)
        nameWidth = std::max(nameWidth, PrintableText(animation.name).size());
    for (const ondo::Animation& animation : report.animations) {
        const uint32_t frames = animation.last - animation.first + 1;
        out << "    " << std::left << std::setw(static_cast<int>(nameWidth)) << PrintableText(animation.name) << "  "
            << std::right << std::setw(5) << animation.first << " - " << std::setw(5) << animation.last << "  "
            << std::setw(5) << frames << (frames == 1 ? " frame" : " frames");
        if (animation.fps > 0)
            out << ", " << ShortestDecimal(animation.fps) << " fps";
        out << '\n';
    }
}

} // namespace

std::string PrintableText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 32 || c == 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void PrintModelText(const ModelReport& report, std::ostream& out)
{
    out << PrintableText(report.path) << '\n';
    Fact(out, "kind", "MD2 model");
    Fact(out, "loads", report.loads ? "yes" : "no: " + report.failure);
    if (!report.caveat.empty())
        Fact(out, "warning", report.caveat);
    if (report.headerComplete)
        PrintHeader(report.header, out);
    if (report.loads) {
        PrintSkins(report, out);
        Fact(out, "frames", std::to_string(report.frames));
        Fact(out, "vertices", std::to_string(report.vertices) + " a frame");
        Fact(out, "texture coords", std::to_string(report.texCoords));
        Fact(out, "triangles", std::to_string(report.triangles));
        PrintDrawing(report.drawing, out);
        PrintSequences(report.sequences, out);
        PrintAnimations(report, out);
        if (report.hasBounds) {
            Fact(out, "bounds, frame 0", BoundsText(report.firstFrame));
            Fact(out, "bounds, all", BoundsText(report.allFrames));
        } else {
            Fact(out, "bounds", "none: no vertices");
        }
    }
    if (report.opened)
        Fact(out, "bytes on disk", std::to_string(report.bytesOnDisk));
    if (report.loads)
        Fact(out, "bytes in memory", std::to_string(report.bytesInMemory));
}

void PrintImageText(const ImageReport& report, std::ostream& out)
{
    out << PrintableText(report.path) << '\n';
    Fact(out, "kind", report.format.empty() ? "image" : report.format + " image");
    Fact(out, "loads", report.loads ? "yes" : "no: " + report.failure);
    if (report.decodes) {
        Fact(out, "size", std::to_string(report.width) + " x " + std::to_string(report.height));
        Fact(out, "depth", std::to_string(report.bitsPerPixel) + " bits per pixel");
        Fact(out, "palette",
             report.paletteEntries ? std::to_string(report.paletteEntries) + " entries" : std::string("none"));
    }
    if (report.opened)
        Fact(out, "bytes on disk", std::to_string(report.bytesOnDisk));
}

void PrintUnknownText(const std::string& path, const std::string& failure, std::ostream& out)
{
    out << PrintableText(path) << '\n';
    Fact(out, "kind", "unknown");
    Fact(out, "loads", "no: " + failure);
}
