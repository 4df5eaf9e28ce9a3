// md2stage-cli info [--json] FILE...: what is in MD2 models and images, and
// why one does not load.
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/ImageReport.h"
#include "cli/Messages.h"
#include "cli/ModelFiles.h"
#include "cli/ModelReport.h"
#include "cli/ReportJson.h"
#include "cli/ReportText.h"
#include "cli/SkinImage.h"

namespace {

struct InfoOptions {
    std::vector<std::string> files;
    bool json = false;
};

enum class FileKind { Model, Image, Unknown };

bool StartsWithModelIdent(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char ident[4] = {};
    file.read(ident, sizeof ident);
    return file.gcount() == 4 && std::string(ident, 4) == "IDP2";
}

// By the ending; a file of another ending is a model if it says so.
FileKind KindOf(const std::string& path)
{
    if (IsModelPath(path))
        return FileKind::Model;
    if (IsImagePath(path))
        return FileKind::Image;
    return StartsWithModelIdent(path) ? FileKind::Model : FileKind::Unknown;
}

bool IsModelOrImage(const std::string& path) { return IsModelPath(path) || IsImagePath(path); }

const char* const kUnknownKind = "neither an MD2 model nor an image of an ending this program reads";

// Prints the report of one file; false when it does not load.
bool Describe(const std::string& path, bool json)
{
    switch (KindOf(path)) {
    case FileKind::Model: {
        const ModelReport report = DescribeModel(path);
        if (json)
            std::cout << JsonLine(ModelJson(report)) << '\n';
        else
            PrintModelText(report, std::cout);
        if (!report.loads)
            PrintRefusal(path, report.failure);
        return report.loads;
    }
    case FileKind::Image: {
        const ImageReport report = DescribeImage(path);
        if (json)
            std::cout << JsonLine(ImageJson(report)) << '\n';
        else
            PrintImageText(report, std::cout);
        if (!report.loads)
            PrintRefusal(path, report.failure);
        return report.loads;
    }
    case FileKind::Unknown:
        if (json)
            std::cout << JsonLine(UnknownJson(path, kUnknownKind)) << '\n';
        else
            PrintUnknownText(path, kUnknownKind, std::cout);
        PrintRefusal(path, kUnknownKind);
        return false;
    }
    return false;
}

int RunInfo(const InfoOptions& options)
{
    int code = kExitDone;
    bool first = true;
    for (const FoundFile& file : FindFiles(options.files, IsModelOrImage)) {
        if (!options.json && !first)
            std::cout << '\n';
        first = false;
        if (!Describe(file.path, options.json))
            code = kExitRefused;
        std::cout.flush();
    }
    return code;
}

} // namespace

void AddInfoCommand(CLI::App& app)
{
    auto options = std::make_shared<InfoOptions>();
    CLI::App* info = app.add_subcommand("info", "What is in MD2 models and images (PCX, BMP), and why one does not load");
    info->add_option("FILE", options->files, "MD2 models, images, or folders to search for them")->required();
    info->add_flag("--json", options->json, "One JSON object a line for each file (keys in docs/cli.md)");
    info->callback([options] { FinishCommand(RunInfo(*options)); });
}
