#include "cli/result_files.h"

#include <QImage>
#include <filesystem>
#include <fstream>

#include "frontend/npy_writer.h"
#include "pictures/image_bridge.h"

namespace wavebench {

namespace fs = std::filesystem;

void requireOutputFolder(const std::string& dir) {
    std::error_code error;
    const fs::file_status status = fs::status(dir, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw UsageError("\"" + dir + "\" exists and is not a folder");
    }
}

namespace {

std::string pathIn(const std::string& dir, std::string_view name) {
    return (fs::path(dir) / std::string(name)).string();
}

void require(bool written, const std::string& path) {
    if (!written) throw OutputError("cannot write \"" + path + "\"");
}

void writeSettings(const Settings& settings, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const FieldRef& ref : kSettingsFields) {
        out << fieldName(ref) << '=' << fieldText(settings, ref) << '\n';
    }
    out.close();
    require(static_cast<bool>(out), path);
}

}  // namespace

void writeResults(const Workbench& bench, const std::string& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) throw OutputError("cannot create the folder \"" + dir + "\": " + error.message());

    for (PaneId id : kAllPanes) {
        const Pane& pane = bench.panes[id];
        const std::string png = pathIn(dir, std::string(paneName(id)) + ".png");
        require(imageFromPane(pane).save(QString::fromStdString(png), "PNG"), png);
        const std::string npy = pathIn(dir, std::string(paneName(id)) + ".npy");
        require(writeNpyInt32(npy, pane.words(), pane.height(), pane.width()), npy);
    }
    for (Channel channel : kChannels) {
        const std::string npy = pathIn(dir, "Wave" + std::string(channelName(channel)) + ".npy");
        require(writeNpyFloat32(npy, bench.wave(channel).data(), Plane::kSide, Plane::kSide), npy);
    }
    writeSettings(bench.settings, pathIn(dir, "settings.txt"));
}

void writePanePicture(const Pane& pane, const std::string& dir, const std::string& name) {
    const std::string png = pathIn(dir, name + ".png");
    require(imageFromPane(pane).save(QString::fromStdString(png), "PNG"), png);
}

}  // namespace wavebench
