// Files that try to fool or stall the workbench, each made here in a temporary folder:
// empty, cut short, lying about their format or size, huge, not files at all, locked, and
// odd names. The twin must load each correctly or refuse it with a message naming the
// file and the reason, exit 1 and write nothing; a loaded one must show what the file
// holds and change nothing but the source pane.
//
// HOSTILE_FILES_DIR=folder keeps the made files there, for measuring the twin by hand.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "codec/commands.h"
#include "fixture_files.h"
#include "pictures/picture_loader.h"
#include "plane_bits.h"
#include "twin_process.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;
using test::listing;
using test::runTwin;
using test::TwinRun;
using test::writeBytes;

QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes;
}

// A 128 x 128 corner of four flat 64 x 64 quadrants (red, green, blue, white) on a grey
// ground: flat over whole JPEG blocks, so even a JPEG gives them back within a few levels.
constexpr std::array<QRgb, 4> kQuadrants = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(20, 40, 210),
                                            qRgb(250, 250, 250)};
constexpr QRgb kGround = qRgb(128, 128, 128);

QImage cornerPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(kGround);
    QPainter painter(&image);
    for (int q = 0; q < 4; ++q) painter.fillRect((q % 2) * 64, (q / 2) * 64, 64, 64, kQuadrants[q]);
    return image;
}

// Noise does not compress, so cutting its PNG in half cuts into the pixel data.
QImage noisePicture(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    }
    return image;
}

std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char(value >> shift & 0xFF));
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray body = QByteArray(type) + data;
    png += body;
    appendBigEndian(png, crc32(body));
}

// A well-formed interlaced PNG whose header claims 100000 x 100000 RGB pixels (30 GB
// decoded; interlaced rows cannot be read in part); its one IDAT holds a valid zlib stream
// of a single filter byte and one pixel.
QByteArray hugeHeaderPng() {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, 100000);
    appendBigEndian(header, 100000);
    header += QByteArray("\x08\x02\x00\x00\x01", 5);  // 8 bits, RGB, deflate, Adam7
    appendChunk(png, "IHDR", header);
    const QByteArray raw("\x00\x10\x20\x30", 4);
    QByteArray zlib("\x78\x01\x01", 3);  // a stored block, the last one
    zlib += char(raw.size()) + QByteArray(1, 0) + char(~raw.size()) + QByteArray(1, char(0xFF));
    zlib += raw;
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(zlib, b << 16 | a);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

enum class Outcome { Loads, Fails };

struct HostileCase {
    const char* label;
    const char* name;  // the file's name in its folder
    Outcome outcome;
    const char* reason;  // a words of the reason the twin must give, for a refusal
    // Makes the file; returns what kept it from being made, empty when it was.
    std::function<std::string(const fs::path&)> make;
};

// Makes a file in a child process, so that the 183 MiB of pixels behind the large JPEG never
// count in this process's peak memory, which every child it starts inherits in its own
// figure until it replaces itself with the twin.
std::string madeInChild(const std::function<void()>& make) {
    const pid_t pid = fork();
    if (pid == 0) {
        make();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return {};
}

std::string writes(const fs::path& path, const QByteArray& bytes) {
    writeBytes(path, bytes);
    return {};
}

const HostileCase kCases[] = {
    {"ZeroBytes", "empty.png", Outcome::Fails, "empty",
     [](const fs::path& p) { return writes(p, QByteArray()); }},
    {"TruncatedJpeg", "cut.jpg", Outcome::Fails, "truncated",
     [](const fs::path& p) {
         const QByteArray whole = encoded(cornerPicture(200, 200), "jpg", 90);
         return writes(p, whole.left(whole.size() * 6 / 10));
     }},
    {"TruncatedPng", "cut.png", Outcome::Fails, "damaged or incomplete",
     [](const fs::path& p) {
         const QByteArray whole = encoded(noisePicture(64), "png");
         return writes(p, whole.left(whole.size() / 2));
     }},
    {"TextNamedJpeg", "notes.jpg", Outcome::Fails, "not a picture",
     [](const fs::path& p) {
         return writes(p, "These are lecture notes, not a picture.\nLine two.\n");
     }},
    {"HugeHeaderPng", "huge-header.png", Outcome::Fails, "too large",
     [](const fs::path& p) { return writes(p, hugeHeaderPng()); }},
    {"VeryLargeJpeg", "large-8000x8000.jpg", Outcome::Loads, "",
     [](const fs::path& p) {
         return madeInChild([&] { writeBytes(p, encoded(cornerPicture(8000, 8000), "jpg", 90)); });
     }},
    // 61 MiB of pixels from a file of some 50 KiB; only the corner's rows are decoded.
    {"LargePngWithinDecodingLimit", "large-4000x4000.png", Outcome::Loads, "",
     [](const fs::path& p) {
         return madeInChild([&] { writeBytes(p, encoded(cornerPicture(4000, 4000), "png")); });
     }},
    {"FolderNamedLikeAPicture", "folder.png", Outcome::Fails, "folder",
     [](const fs::path& p) {
         fs::create_directory(p);
         return std::string();
     }},
    {"BrokenSymbolicLink", "gone.jpg", Outcome::Fails, "does not exist",
     [](const fs::path& p) {
         fs::create_symlink(p.parent_path() / "nowhere.jpg", p);
         return std::string();
     }},
    {"WithoutReadPermission", "locked.png", Outcome::Fails, "cannot be read",
     [](const fs::path& p) {
         writes(p, encoded(cornerPicture(128, 128), "png"));
         return test::lockAgainstReading(p);
     }},
    {"NameWithSpaces", "my holiday picture.png", Outcome::Loads, "",
     [](const fs::path& p) { return writes(p, encoded(cornerPicture(150, 140), "png")); }},
    {"CyrillicName", "кот на диване.jpg", Outcome::Loads, "",
     [](const fs::path& p) { return writes(p, encoded(cornerPicture(128, 128), "jpg", 95)); }},
    {"LeadingDash", "-dash.bmp", Outcome::Loads, "",
     [](const fs::path& p) { return writes(p, encoded(cornerPicture(130, 129), "bmp")); }},
};

// Test names and failures show the case by its label, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.label;
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        const char* keep = std::getenv("HOSTILE_FILES_DIR");
        const fs::path root = keep && *keep ? fs::path(keep) : fs::path(temp_.path().toStdString());
        dir_ = root / GetParam().label;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        scratch_ = fs::path(temp_.path().toStdString()) / "scratch";
        fs::create_directories(scratch_);
        const std::string problem = GetParam().make(dir_ / GetParam().name);
        ASSERT_TRUE(problem.empty()) << problem;
    }
    void TearDown() override {
        // A locked file must stay removable by the temporary folder.
        std::error_code ignored;
        const fs::path file = dir_ / GetParam().name;
        if (fs::symlink_status(file, ignored).permissions() == fs::perms::none) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ignored);
        }
    }

    QTemporaryDir temp_;
    fs::path dir_;
    fs::path scratch_;
};

// Far above the twin's resting 20-odd MiB and far below what decoding any of these files
// whole would take (the 8000 x 8000 JPEG alone is 244 MiB of pixels).
constexpr long kPeakLimitKiB = 160 * 1024;

TEST_P(HostileFile, TwinLoadsOrRefuses) {
    const HostileCase& c = GetParam();
    const fs::path out = dir_ / "out";
    fs::create_directory(out);
    const std::vector<std::string> before = listing(dir_);

    // The picture is named relative to its folder, as typed there: "-dash.bmp" must be
    // taken as a file name, not an option.
    const TwinRun run = runTwin({c.name, "--out", "out"}, dir_, scratch_);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(run.peakKiB, kPeakLimitKiB) << "peak resident memory of the twin";
#endif
    if (c.outcome == Outcome::Fails) {
        EXPECT_EQ(run.status, 1) << run.err;
        // The decoders may complain first; the twin's own word is the last line.
        const std::size_t start = run.err.rfind('\n', run.err.size() - 2) + 1;
        const std::string last = run.err.substr(start);
        EXPECT_EQ(last.rfind(std::string("wavebench-cli: Cannot load \"") + c.name + "\": ", 0), 0u)
            << run.err;
        EXPECT_NE(last.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(listing(dir_), before) << "nothing may be written after a refusal";
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fs::exists(out / "Picture1.npy"));
        EXPECT_TRUE(fs::exists(out / "PictureF.png"));
        EXPECT_TRUE(fs::exists(out / "settings.txt"));
    }
}

// A workbench in mid-use: a full cycle on a colour picture, then settings changed.
std::unique_ptr<Workbench> benchInUse() {
    auto bench = std::make_unique<Workbench>();
    Picture picture{128, 128, std::vector<ColourWord>(128 * 128)};
    for (int i = 0; i < 128 * 128; ++i) picture.pixels[i] = colourWord(i % 200, i / 128, 77);
    showPicture(*bench, picture);
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(*bench, command);
    }
    bench->settings[Channel::Y].levelCount = "3abc";
    return bench;
}

// Loads as the window does: decode, then show only a picture that decoded.
TEST_P(HostileFile, LoadChangesOnlyTheSource) {
    const HostileCase& c = GetParam();
    auto bench = benchInUse();
    const auto before = std::make_unique<Workbench>(*bench);
    const std::string path = (dir_ / c.name).string();

    std::optional<Picture> picture;
    try {
        picture = loadPictureFile(path);
        showPicture(*bench, *picture);
    } catch (const PictureLoadError& error) {
        EXPECT_EQ(c.outcome, Outcome::Fails) << error.what();
    }
    for (PaneId id : kAllPanes) {
        if (id != PaneId::Picture1) {
            EXPECT_EQ(bench->panes[id], before->panes[id]) << paneName(id);
        }
    }
    for (Channel channel : kChannels)
        EXPECT_TRUE(test::sameBits(bench->wave(channel), before->wave(channel)));
    EXPECT_EQ(bench->settings[Channel::Y].levelCount, "3abc");
    if (c.outcome == Outcome::Fails) {
        EXPECT_FALSE(picture.has_value());
        EXPECT_EQ(bench->panes[PaneId::Picture1], before->panes[PaneId::Picture1]);
        return;
    }
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 128);
    EXPECT_EQ(picture->height, 128);
    // The middle of each quadrant, within what JPEG loses on flat blocks.
    const Pane& shown = bench->panes[PaneId::Picture1];
    for (int q = 0; q < 4; ++q) {
        const ColourWord word = shown.point((q % 2) * 64 + 32, (q / 2) * 64 + 32);
        const QRgb expected = kQuadrants[q];
        EXPECT_NEAR(word & 0xFF, qRed(expected), 6) << "quadrant " << q;
        EXPECT_NEAR(word >> 8 & 0xFF, qGreen(expected), 6) << "quadrant " << q;
        EXPECT_NEAR(word >> 16 & 0xFF, qBlue(expected), 6) << "quadrant " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wavebench
