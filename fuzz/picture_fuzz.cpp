// Arbitrary bytes as a picture file: the loader either gives what the source pane can
// show or refuses with a message that names the file. Anything else (a crash, another
// exception, a picture out of bounds) is a fault, and so is a second decoding of the same
// bytes that gives other words: the picture would then show memory, not the file.

#include <unistd.h>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "colour/pane.h"
#include "fuzz_check.h"
#include "pictures/picture_loader.h"

#if defined(WAVEBENCH_LIBFUZZER)
// AddressSanitizer holds freed blocks back and fills fresh ones with its own byte, which
// would hide from the double decoding whatever a decoder leaves unwritten: hand freed
// blocks out again at once, as they come.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:max_malloc_fill_size=0";
}
#endif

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

// Fills blocks of many sizes with one byte and frees them, so the next decoder's fresh
// memory holds that byte wherever the allocator hands the blocks out again.
void leaveInFreedMemory(unsigned char byte) {
    std::vector<void*> blocks;
    // Larger blocks are mapped fresh from the system, zeroed, every time.
    for (std::size_t size = 16; size <= (std::size_t(256) << 10); size *= 2) {
        for (std::size_t extra : {std::size_t(0), size / 2}) {
            for (int copy = 0; copy < 2; ++copy) {
                void* block = std::malloc(size + extra);
                if (block == nullptr) continue;
                std::memset(block, byte, size + extra);
                blocks.push_back(block);
            }
        }
    }
    for (void* block : blocks) std::free(block);
}

// What a load gives, as words: the picture's size and words, or the error's message.
std::vector<std::int64_t> loadWords(const std::string& path, std::string& message) {
    try {
        const wavebench::Picture picture = wavebench::loadPictureFile(path);
        constexpr int kSide = wavebench::Pane::kSide;
        FUZZ_CHECK(picture.width >= 1 && picture.width <= kSide, "width within 1..128");
        FUZZ_CHECK(picture.height >= 1 && picture.height <= kSide, "height within 1..128");
        FUZZ_CHECK(
            picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height,
            "one word per pixel");
        std::vector<std::int64_t> words{picture.width, picture.height};
        for (const wavebench::ColourWord word : picture.pixels) {
            FUZZ_CHECK(word >= 0 && word <= 0xFFFFFF, "an opaque 0x00BBGGRR word");
            words.push_back(word);
        }
        return words;
    } catch (const wavebench::PictureLoadError& error) {
        message = error.what();
        FUZZ_CHECK(message.find(path) != std::string::npos, "the message names the file");
        return {};
    }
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

    std::string firstMessage, secondMessage;
    leaveInFreedMemory(0x00);
    const std::vector<std::int64_t> first = loadWords(path, firstMessage);
    leaveInFreedMemory(0xA5);
    const std::vector<std::int64_t> second = loadWords(path, secondMessage);
    FUZZ_CHECK(first == second && firstMessage == secondMessage,
               "a second decoding gives the same words");
    return 0;
}
