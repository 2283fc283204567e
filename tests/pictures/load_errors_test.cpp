/*
 * Checks that files which cannot be loaded are refused with an error a user can act on. Most cases
 * sit in a table: each entry makes its bad file in a fresh fixture folder, and the parameterised
 * test hands the path to expectLoadError, which loads it and compares the message, the kind and
 * the path. Two further tests stand apart because they need more than a file made in place: one
 * changes the current folder, the other takes away the right to read.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <functional>

#include "fixture_files.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

using test::FixtureDir;
using test::utf8;

// Loads a file that must fail, and checks the message names the file and the reason, and
// that the error carries the reason's kind and the path for a front end to word itself.
void expectLoadError(const QString& file, const std::string& reason, PictureLoadReason kind) {
    // Only the last part of the path is looked for in the message, while error.path() below must
    // equal the whole path as it was passed in.
    const std::string name = QFileInfo(file).fileName().toStdString();
    try {
        const Picture picture = loadPictureFile(utf8(file));
        ADD_FAILURE() << name << " loaded as " << picture.width << " x " << picture.height
                      << " instead of failing with \"" << reason << "\"";
    } catch (const PictureLoadError& error) {
        // Only PictureLoadError is caught; an exception of another type leaves this function and
        // fails the test through gtest.
        const std::string message = error.what();
        EXPECT_NE(message.find(name), std::string::npos) << "file not named in: " << message;
        EXPECT_NE(message.find(reason), std::string::npos) << "reason not given in: " << message;
        EXPECT_EQ(error.reason(), kind) << message;
        EXPECT_EQ(error.path(), utf8(file));
    }
}

// A JPEG of 300 x 200 pixels whose data runs well past the top 128 rows, so a decoder
// that stops at the corner would never see the cut.
QByteArray photoJpeg() {
    return test::encode(test::patterned(300, 200), "jpeg", 90);
}

// The JPEG with an APP1 segment after its start marker holding a small embedded JPEG, as
// camera files carry a thumbnail: its end marker sits near the front of the file.
QByteArray photoJpegWithThumbnail() {
    const QByteArray thumbnail = test::encode(test::patterned(16, 16), "jpeg", 50);
    // The count of 6 keeps both zero bytes after "Exif", which a plain C string would lose.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + thumbnail;
    QByteArray segment("\xFF\xE1", 2);
    // A segment's length counts its own two bytes but not the marker, and goes high byte first: a
    // payload of 600 bytes gives 602, written 02 5A. It has to fit 16 bits, so the thumbnail must
    // stay small.
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment.append(payload);
    QByteArray jpeg = photoJpeg();
    // Offset 2 is just past the two-byte start marker, which has to remain first in the file.
    jpeg.insert(2, segment);
    return jpeg;
}

// One bad file and the error expected for it. `label` ends up in the test's name, so it must be
// unique and hold only letters and digits; `reason` need only be a part of the message.
struct ErrorCase {
    const char* label;
    const char* fileName;
    // Makes the bad file at the given path in the fixture folder.
    std::function<void(const FixtureDir&, const QString&)> make;
    const char* reason;
    PictureLoadReason kind;
};

// The cases hold a full path, but FixtureDir joins a name to its own folder, so only the last part
// is passed on.
void writeBytes(const FixtureDir& dir, const QString& name, const QByteArray& bytes) {
    dir.writeBytes(QFileInfo(name).fileName(), bytes);
}

const ErrorCase kErrorCases[] = {
    {"Missing", "absent.png", [](const FixtureDir&, const QString&) {}, "no such file",
     PictureLoadReason::Missing},
    {"ZeroBytes", "empty.png", [](const FixtureDir& d, const QString& f) { writeBytes(d, f, {}); },
     "the file is empty", PictureLoadReason::NotReadable},
    {"Folder", "folder.png", [](const FixtureDir&, const QString& f) { QDir().mkdir(f); },
     "it is a folder", PictureLoadReason::Folder},
    {"BrokenLink", "dangling.jpg",
     [](const FixtureDir& d, const QString& f) { QFile::link(d.path("nowhere.jpg"), f); },
     "the link points to a file that does not exist", PictureLoadReason::Missing},
    {"LinkLoop", "loop.jpg",
     [](const FixtureDir& d, const QString& f) {
         // The first link is made while its target does not exist yet, which a symbolic link
         // allows; the second closes the circle.
         QFile::link(d.path("other.jpg"), f);
         QFile::link(f, d.path("other.jpg"));
     },
     "the link leads round in a loop", PictureLoadReason::Missing},
    {"TextInAJpg", "notes.jpg",
     [](const FixtureDir& d, const QString& f) {
         // The ending claims a JPEG, so this case passes only if the content is looked at.
         writeBytes(d, f, "These are notes, not a picture.\n");
     },
     "not a picture", PictureLoadReason::NotAPicture},
    {"TruncatedPng", "cut.png",
     [](const FixtureDir& d, const QString& f) {
         const QByteArray png = test::encode(test::patterned(300, 200), "png");
         // The front half keeps the signature and the header, so the file is still recognisable as
         // a PNG and fails for its missing data.
         writeBytes(d, f, png.left(png.size() / 2));
     },
     "damaged or incomplete", PictureLoadReason::Damaged},
    {"PngCutBeforeItsEnd", "no-end.png",
     [](const FixtureDir& d, const QString& f) {
         const QByteArray png = test::encode(test::patterned(40, 40), "png");
         // An IEND chunk has no data: 4 bytes of length, 4 of type and 4 of CRC make the 12.
         writeBytes(d, f, png.left(png.size() - 12));  // without the IEND chunk
     },
     "damaged or incomplete", PictureLoadReason::Damaged},
    // Rows below the corner damaged: the corner reader never decodes them, the CRC tells.
    {"PngDamagedBelowTheCorner", "scratched.png",
     [](const FixtureDir& d, const QString& f) {
         QByteArray png = test::encode(test::patterned(160, 400), "png");
         const qsizetype iend = png.lastIndexOf("IEND");
         // The 8 bytes before the name IEND are its length and the previous chunk's CRC. The 20
         // bytes changed end well ahead of those, so lengths and stored CRCs stay as written and
         // only data changes. XOR with a nonzero value alters every byte it touches.
         for (qsizetype i = iend - 40; i < iend - 20; ++i) png[i] = char(png[i] ^ 0x5A);
         writeBytes(d, f, png);
     },
     "the PNG data is corrupt (a chunk fails its CRC)", PictureLoadReason::Damaged},
    {"TruncatedJpeg", "cut.jpg",
     [](const FixtureDir& d, const QString& f) {
         const QByteArray jpeg = photoJpeg();
         writeBytes(d, f, jpeg.left(jpeg.size() * 3 / 4));
     },
     "truncated", PictureLoadReason::Damaged},
    {"JpegCutJustBeforeItsEnd", "almost.jpg",
     [](const FixtureDir& d, const QString& f) {
         const QByteArray jpeg = photoJpeg();
         // The two bytes dropped are the end-of-image marker, so all the picture data is still
         // there.
         writeBytes(d, f, jpeg.left(jpeg.size() - 2));
     },
     "truncated", PictureLoadReason::Damaged},
    {"TruncatedJpegWithThumbnail", "camera.jpg",
     [](const FixtureDir& d, const QString& f) {
         const QByteArray jpeg = photoJpegWithThumbnail();
         // The thumbnail's end marker survives the cut, so a check that accepts any end marker in
         // the file would miss the damage.
         writeBytes(d, f, jpeg.left(jpeg.size() * 3 / 4));
     },
     "truncated", PictureLoadReason::Damaged},
    {"JpegHeaderOnly", "header.jpg",
     [](const FixtureDir& d, const QString& f) { writeBytes(d, f, photoJpeg().left(300)); },
     "truncated", PictureLoadReason::Damaged},
    // Interlaced rows cannot be read in part, so the whole must fit the decoding limit.
    {"InterlacedPngClaiming100000Squared", "vast.png",
     [](const FixtureDir& d, const QString& f) {
         writeBytes(d, f, test::pngHeaderOnly(100000, 100000, true));
     },
     "too large (100000 x 100000 pixels)", PictureLoadReason::TooLarge},
    {"PngClaiming100000SquaredWithoutRows", "vast-empty.png",
     [](const FixtureDir& d, const QString& f) {
         // The same size claim as above but not interlaced: here the missing rows must be the
         // reason given, not the size.
         writeBytes(d, f, test::pngHeaderOnly(100000, 100000));
     },
     "damaged or incomplete", PictureLoadReason::Damaged},
    {"Pipe", "pipe.png",
     [](const FixtureDir&, const QString& f) {
         // Opening a pipe for reading normally waits for a writer, and none comes here, so a
         // loader that simply opened it would hang. A failed ASSERT leaves only this lambda; the
         // test itself goes on.
         ASSERT_EQ(mkfifo(QFile::encodeName(f).constData(), 0600), 0);
     },
     "not a regular file", PictureLoadReason::NotReadable},
};

// gtest finds this by argument type and uses it to show the parameter; otherwise it would print
// the struct's raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.fileName;
}

class LoadError : public testing::TestWithParam<ErrorCase> {};

TEST_P(LoadError, NamesTheFileAndTheReason) {
    const ErrorCase& c = GetParam();
    FixtureDir dir;
    const QString file = dir.path(QString::fromUtf8(c.fileName));
    // The folder must exist before the file is made, and `dir` must outlive the load, since its
    // destructor removes both.
    c.make(dir, file);
    expectLoadError(file, c.reason, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadError, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(LoadError, BareNameInCurrentFolder) {
    FixtureDir dir;
    // The current folder belongs to the whole process, so it is kept here and put back at the end,
    // before `dir` deletes the folder it points to.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path(".")));
    try {
        // With no folder in the path, the message still has to name the file.
        loadPictureFile("kot.jpg");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const PictureLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("kot.jpg"), std::string::npos) << error.what();
    }
    QDir::setCurrent(before);
}

TEST(LoadError, FileWithoutReadPermission) {
    FixtureDir dir;
    // The file starts as a whole, valid picture, so the lost right to read is the only thing that
    // can make the load fail.
    const QString file = dir.writeImage("locked.png", test::patterned(8, 8), "png");
    const std::string problem = test::lockAgainstReading(QFile::encodeName(file).toStdString());
    // If the file could still be read, the load would succeed and blame the loader; stopping here
    // shows the real cause instead.
    ASSERT_TRUE(problem.empty()) << problem;
    expectLoadError(file, "cannot be read", PictureLoadReason::NotReadable);
}

}  // namespace
}  // namespace wavebench
