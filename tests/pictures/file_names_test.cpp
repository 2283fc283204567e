// File names as the file system holds them: bytes that need not be UTF-8. The loader opens
// them as given, and folderFileNames lists them, for every front end.

#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fixture_files.h"
#include "frontend/files/folder_files.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;

// Latin-1 bytes of "ÿþ", which are no UTF-8: Qt would read them as U+FFFD and lose them.
const std::string kNoUtf8 = "\xFF\xFE";

// A scratch folder removed by its bytes: QTemporaryDir cannot remove a name it cannot
// spell as text.
class RawFolder {
  public:
    RawFolder() {
        std::string pattern = (fs::temp_directory_path() / "wavebench-names-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~RawFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    RawFolder(const RawFolder&) = delete;
    RawFolder& operator=(const RawFolder&) = delete;

    bool made() const { return !path_.empty(); }
    std::string path(const std::string& name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }

  private:
    fs::path path_;
};

void expectSamePicture(const Picture& got, const Picture& expected) {
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_TRUE(got.pixels == expected.pixels);
}

// Each sample goes another way through the loader: JPEG cut at the corner, the PNG corner
// read by libpng, the BMP decoded twice, a PPM whole.
class NameThatIsNoUtf8 : public testing::TestWithParam<const char*> {};

TEST_P(NameThatIsNoUtf8, LoadsAsTheSameFileUnderAPlainName) {
    RawFolder dir;
    ASSERT_TRUE(dir.made());
    const std::string sample = std::string(WAVEBENCH_SAMPLES_DIR "/") + GetParam();
    const std::string raw = dir.path(kNoUtf8 + GetParam());
    fs::copy_file(sample, raw);
    expectSamePicture(loadPictureFile(raw), loadPictureFile(sample));
}

INSTANTIATE_TEST_SUITE_P(Samples, NameThatIsNoUtf8,
                         testing::Values("colours.jpg", "logo-alpha.png", "texture.bmp",
                                         "small-48x40.ppm"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string label = info.param;
                             for (char& c : label)
                                 if (c == '.' || c == '-') c = '_';
                             return label;
                         });

struct RawErrorCase {
    const char* label;
    std::function<void(const std::string& file)> make;
    const char* reason;
    PictureLoadReason kind;
};

const RawErrorCase kRawErrors[] = {
    {"Missing", [](const std::string&) {}, "no such file", PictureLoadReason::Missing},
    {"Folder", [](const std::string& f) { fs::create_directory(f); }, "it is a folder",
     PictureLoadReason::Folder},
    {"Empty", [](const std::string& f) { test::writeBytes(f, {}); }, "the file is empty",
     PictureLoadReason::NotReadable},
    {"DanglingLink", [](const std::string& f) { fs::create_symlink(f + ".gone", f); },
     "the link points to a file that does not exist", PictureLoadReason::Missing},
    {"Pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     "not a regular file", PictureLoadReason::NotReadable},
    {"NotAPicture", [](const std::string& f) { test::writeBytes(f, "just text\n"); },
     "not a picture", PictureLoadReason::NotAPicture},
};

// The system reads a name only up to a zero byte, so the name before it must not be
// opened in its place.
TEST(ZeroByteInName, OpensNothing) {
    RawFolder dir;
    ASSERT_TRUE(dir.made());
    const std::string sample = std::string(WAVEBENCH_SAMPLES_DIR "/") + "gradient.png";
    fs::copy_file(sample, dir.path("a.png"));
    const std::string file = dir.path("a.png") + std::string(1, '\0') + ".png";
    try {
        loadPictureFile(file);
        ADD_FAILURE() << "the name before the zero byte was opened";
    } catch (const PictureLoadError& error) {
        EXPECT_EQ(error.reason(), PictureLoadReason::Missing);
        EXPECT_EQ(error.path(), file);
    }
}

class RawNameError : public testing::TestWithParam<RawErrorCase> {};

// The message and the path keep the name's bytes, for each front end to show in its way.
TEST_P(RawNameError, NamesTheFileByItsBytes) {
    RawFolder dir;
    ASSERT_TRUE(dir.made());
    const std::string file = dir.path(kNoUtf8 + ".png");
    GetParam().make(file);
    try {
        loadPictureFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const PictureLoadError& error) {
        EXPECT_EQ(error.path(), file);
        EXPECT_EQ(std::string(error.what()).rfind("Cannot load \"" + file + "\": ", 0), 0u)
            << "the name's bytes are not in: " << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
        EXPECT_EQ(error.reason(), GetParam().kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RawNameError, testing::ValuesIn(kRawErrors),
                         [](const testing::TestParamInfo<RawErrorCase>& info) {
                             return std::string(info.param.label);
                         });

// What the window's list and the sweep's folders offer, in their order.
TEST(FolderFileNames, RegularVisibleFilesByTheirBytes) {
    RawFolder dir;
    ASSERT_TRUE(dir.made());
    const std::vector<std::string> files = {
        "b.png",       "B.png",     "a.txt", "\xD1\x8F.png", /* я */ kNoUtf8 + ".png",
        ".hidden.png", "target.png"};
    for (const std::string& name : files) {
        test::writeBytes(dir.path(name), "x");
    }
    fs::create_directory(dir.path("folder.png"));
    fs::create_directory_symlink(dir.path("folder.png"), dir.path("link-to-folder"));
    fs::create_symlink(dir.path("target.png"), dir.path("link.png"));
    fs::create_symlink(dir.path("gone.png"), dir.path("dangling.png"));
    ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0600), 0);

    std::error_code error;
    const std::vector<std::string> names = folderFileNames(dir.path(), error);
    EXPECT_FALSE(error) << error.message();
    // Bytes compared unsigned: capitals before small letters, Cyrillic (0xD1) after Latin,
    // 0xFF last of all.
    const std::vector<std::string> expected = {
        "B.png", "a.txt", "b.png", "link.png", "target.png", "\xD1\x8F.png", kNoUtf8 + ".png"};
    EXPECT_EQ(names, expected);
}

TEST(FolderFileNames, UnreadableFolderIsAnError) {
    RawFolder dir;
    ASSERT_TRUE(dir.made());
    test::writeBytes(dir.path("file.png"), "x");
    for (const std::string& folder : {dir.path("missing"), dir.path("file.png")}) {
        std::error_code error;
        EXPECT_TRUE(folderFileNames(folder, error).empty()) << folder;
        EXPECT_TRUE(error) << folder;
    }
}

// What reached the test's own message handler.
std::mutex heardMutex;
std::vector<std::string> heard;

void listen(QtMsgType, const QMessageLogContext&, const QString& message) {
    const std::lock_guard lock(heardMutex);
    heard.push_back(message.toStdString());
}

std::vector<std::string> takeHeard() {
    const std::lock_guard lock(heardMutex);
    return std::exchange(heard, {});
}

// The decoders' warnings stay inside the load, also when loads overlap on threads, and the
// process's own handler is back afterwards, hearing everything else.
TEST(QuietDecoders, WarningsStayInsideTheLoad) {
    RawFolder dir;
    ASSERT_TRUE(dir.made());
    // A colour profile chunk libpng finds broken, which Qt's reader passes on as a warning
    // when it reads the header (libpng's errors, by contrast, it leaves to libpng, which
    // writes them to stderr itself).
    QByteArray png = test::encode(test::patterned(8, 8), "png");
    QByteArray profile;
    test::appendPngChunk(profile, "iCCP", QByteArray("broken\0\0not zlib data", 22));
    png.insert(8 + 25, profile);  // after the signature and IHDR
    const std::string file = dir.path("profile.png");
    test::writeBytes(file, png);

    const QtMessageHandler before = qInstallMessageHandler(listen);
    // The file makes Qt's reader talk when nobody quiets it.
    QImageReader(QString::fromStdString(file)).read();
    ASSERT_FALSE(takeHeard().empty()) << "the fixture provokes no warning";

    std::vector<std::thread> loads;
    for (int i = 0; i < 4; ++i) {
        loads.emplace_back([&file] {
            for (int round = 0; round < 5; ++round) EXPECT_EQ(loadPictureFile(file).width, 8);
        });
    }
    for (std::thread& load : loads) load.join();
    EXPECT_EQ(takeHeard(), std::vector<std::string>());

    qWarning("after the loads");
    EXPECT_EQ(takeHeard(), std::vector<std::string>{"after the loads"});
    EXPECT_EQ(qInstallMessageHandler(before), listen);
}

}  // namespace
}  // namespace wavebench
