/*
 * Turns a finished workbench, or a picture decoded from a lab file, into files in one output
 * folder. Both writers create the folder, stage the complete bytes of each file in a WholeFiles
 * and commit once as the last step, so an encoder or disk failure on the way throws before
 * anything is put in place. Such failures become OutputError, while the folder check meant to run
 * before the work throws UsageError, which lets a caller tell a bad argument from a failed write.
 */
#include "cli/result_files.h"

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <optional>

#include "frontend/files/npy_writer.h"
#include "frontend/files/whole_file.h"
#include "pictures/image_bridge.h"

namespace wavebench {

namespace fs = std::filesystem;

// A path that does not exist yet passes, as createFolder makes it later. The error_code overload
// keeps a failed lookup from throwing a filesystem_error.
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

void stage(WholeFiles& files, const std::string& path, std::string_view bytes) {
    if (std::optional<std::string> error = files.add(path, bytes)) throw OutputError(*error);
}

void stagePicture(WholeFiles& files, const Pane& pane, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imageFromPane(pane).save(&buffer, "PNG")) {
        throw OutputError("cannot write \"" + path + "\": the PNG encoder failed");
    }
    // The length is passed explicitly because PNG data contains zero bytes, which would end a C
    // string early.
    stage(files, path, std::string_view(png.constData(), std::size_t(png.size())));
}

std::string settingsText(const Settings& settings) {
    std::string text;
    for (const FieldRef& ref : kSettingsFields) {
        text += std::string(fieldName(ref)) + '=' + fieldText(settings, ref) + '\n';
    }
    return text;
}

// Makes missing parents too. An existing folder sets no error, so the error code is tested and not
// the returned bool, which is false in that case.
void createFolder(const std::string& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) throw OutputError("cannot create the folder \"" + dir + "\": " + error.message());
}

}  // namespace

void writeResults(const Workbench& bench, const std::string& dir, const Pane* diff) {
    createFolder(dir);

    // Every file first in full beside its place, then all renamed at once: a full disk
    // leaves the earlier results whole, not a mix of old and cut-short new ones.
    WholeFiles files;
    for (PaneId id : kAllPanes) {
        const Pane& pane = bench.panes[id];
        stagePicture(files, pane, pathIn(dir, std::string(paneName(id)) + ".png"));
        stage(files, pathIn(dir, std::string(paneName(id)) + ".npy"),
              npyInt32(pane.words(), pane.height(), pane.width()));
    }
    for (Channel channel : kChannels) {
        stage(files, pathIn(dir, "Wave" + std::string(channelName(channel)) + ".npy"),
              npyFloat32(bench.wave(channel).data(), Plane::kSide, Plane::kSide));
    }
    if (diff != nullptr) stagePicture(files, *diff, pathIn(dir, "diff.png"));
    stage(files, pathIn(dir, "settings.txt"), settingsText(bench.settings));
    if (std::optional<std::string> failed = files.commit()) throw OutputError(*failed);
}

void writeLabResults(const Picture& picture, const std::string& config, const std::string& dir) {
    createFolder(dir);
    // The picture goes through a Pane so that its PNG and int32 words are made by the same calls
    // as in writeResults.
    Pane pane(picture.width, picture.height);
    pane.setPicture(picture);
    const std::string name(paneName(PaneId::PictureF));
    WholeFiles files;
    stagePicture(files, pane, pathIn(dir, name + ".png"));
    stage(files, pathIn(dir, name + ".npy"), npyInt32(pane.words(), pane.height(), pane.width()));
    stage(files, pathIn(dir, "lab.txt"), config + "\n");
    if (std::optional<std::string> failed = files.commit()) throw OutputError(*failed);
}

}  // namespace wavebench
