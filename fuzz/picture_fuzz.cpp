// Arbitrary bytes as a picture file: the loader either gives what the source pane can
// show or refuses with a message that names the file. Anything else (a crash, another
// exception, a picture out of bounds) is a fault.

#include <unistd.h>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "colour/pane.h"
#include "fuzz_check.h"
#include "pictures/picture_loader.h"

namespace {

// The image plugins are found through the application object, as in the twin. The
// decoders' complaints about broken data are expected here and would only drown the log.
void startQt() {
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// One file per process, rewritten for every input: parallel fuzzing jobs never share it.
// The name lives in a plain array, so removing the file at exit needs no destroyed object.
char scratchName[4096];

const char* scratchPath() {
    if (scratchName[0] == '\0') {
        const char* dir = std::getenv("TMPDIR");
        std::snprintf(scratchName, sizeof scratchName, "%s/picture_fuzz.XXXXXX",
                      dir && *dir ? dir : "/tmp");
        const int fd = mkstemp(scratchName);
        FUZZ_CHECK(fd >= 0, "a scratch file can be made");
        close(fd);
        std::atexit([] { std::remove(scratchName); });
    }
    return scratchName;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr, "the scratch file opens");
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size, "the bytes are written");
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startQt();
    const std::string path = scratchPath();
    writeFile(path, data, size);

    try {
        const wavebench::Picture picture = wavebench::loadPictureFile(path);
        constexpr int kSide = wavebench::Pane::kSide;
        FUZZ_CHECK(picture.width >= 1 && picture.width <= kSide, "width within 1..128");
        FUZZ_CHECK(picture.height >= 1 && picture.height <= kSide, "height within 1..128");
        FUZZ_CHECK(
            picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height,
            "one word per pixel");
        for (const wavebench::ColourWord word : picture.pixels) {
            FUZZ_CHECK(word >= 0 && word <= 0xFFFFFF, "an opaque 0x00BBGGRR word");
        }
    } catch (const wavebench::PictureLoadError& error) {
        FUZZ_CHECK(std::string(error.what()).find(path) != std::string::npos,
                   "the message names the file");
    }
    return 0;
}
