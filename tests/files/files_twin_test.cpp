// The twin's encode, decode and sweep with --codecs, run as a user runs them.
#include <gtest/gtest.h>

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "frontend/real_files/coded_files.h"
#include "twin_test.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;
using test::slurp;
using test::TwinRun;

// The CSV lines, each without its CR LF, split on every comma (empty fields kept); enough
// for names without commas.
std::vector<std::vector<std::string>> csvLines(const std::string& text) {
    // The text is cut at each CR LF. If the last line has no CR LF, end becomes the text's size
    // and start then passes it, which ends the loop. If the text does end in CR LF, no empty last
    // line is added.
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // A line starts with one empty field and each comma opens another, so "a,,b" gives "a", ""
        // and "b". Quotes have no meaning here.
        std::vector<std::string> fields(1);
        for (std::size_t i = start; i < end; ++i) {
            if (text[i] == ',') {
                fields.emplace_back();
            } else {
                fields.back() += text[i];
            }
        }
        lines.push_back(fields);
        start = end + 2;
    }
    return lines;
}

// The inherited run serves the tests that name their inputs by full path or through path().
// runInSource serves those that name pictures as "samples/...". Outputs go through path() in both
// cases.
class FilesTwinTest : public test::TwinTest {
  protected:
    // Runs the twin in the project's folder, so that "samples/..." names the samples.
    TwinRun runInSource(const std::vector<std::string>& arguments) const {
        return test::runTwin(arguments, WAVEBENCH_SOURCE_DIR, path(""));
    }
};

// Today's sweep, without --codecs, writes the very bytes it wrote before codecs came.
TEST_F(FilesTwinTest, DefaultSweepUnchanged) {
    const std::string out = path("default").string();
    const TwinRun result = runInSource({"sweep", "samples", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    // The files are compared inside EXPECT_TRUE, so a mismatch prints the message below and not
    // both whole files.
    EXPECT_TRUE(slurp(fs::path(out) / "sweep.csv") == slurp(WAVEBENCH_DEFAULT_SWEEP_CSV))
        << "sweep.csv differs from tests/files/default-sweep-samples.csv";
}

// The plain run's files and report, on a picture that fills the pane and one smaller than
// it, are the very bytes the twin wrote before the codec lab came: the same SHA-256 each.
TEST_F(FilesTwinTest, DefaultRunUnchanged) {
    std::map<std::string, std::string> expected;
    std::istringstream digests(slurp(WAVEBENCH_DEFAULT_RUN_DIGESTS));
    for (std::string line; std::getline(digests, line);) {
        if (line.empty() || line.front() == '#') continue;
        // A digest line is 64 hex digits, two separating characters and then the name from column
        // 66 on. A line shorter than 66 characters makes substr throw, so anything else in that
        // file has to be blank or start with '#'.
        expected[line.substr(66)] = line.substr(0, 64);
    }
    // What was written is gathered under the same names the digest file uses, then the two maps
    // are compared whole. A changed, a missing and an extra file all fail the test.
    std::map<std::string, std::string> written;
    // toHex gives lower-case digits, so the expected digests must be lower-case too. The view does
    // not copy the bytes; it is used up within this one expression.
    auto digest = [](const std::string& bytes) {
        return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                        QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    };
    const std::pair<std::string, std::string> runs[] = {{"colours", "colours.jpg"},
                                                        {"small-48x40", "small-48x40.ppm"}};
    // The output folder is passed as a bare name and read back from path(name), so the run has to
    // start in the folder that path() names. The standard output has no file of its own and is
    // entered as "colours.report.txt" and the like.
    for (const auto& [name, picture] : runs) {
        const TwinRun result =
            run({(fs::path(WAVEBENCH_SAMPLES_DIR) / picture).string(), "--out", name});
        ASSERT_EQ(result.status, 0) << result.err;
        written[name + ".report.txt"] = digest(result.out);
        for (const auto& entry : fs::directory_iterator(path(name))) {
            written[name + "/" + entry.path().filename().string()] = digest(slurp(entry.path()));
        }
    }
    EXPECT_EQ(written, expected);
}

// The pane words of a .npy file the twin wrote (int32, little-endian, after the header).
std::vector<std::int32_t> npyWords(const fs::path& file) {
    const std::string bytes = slurp(file);
    // In a version 1 .npy file, bytes 8 and 9 hold the header's length, low byte first, and the
    // data follows the header. Lengths 118 and 0 put the first word at 10 + 118 = 128. The casts
    // keep a byte above 127 from turning negative where char is signed.
    const std::size_t header =
        10 + static_cast<unsigned char>(bytes[8]) + 256 * static_cast<unsigned char>(bytes[9]);
    std::vector<std::int32_t> words((bytes.size() - header) / 4);
    // The words are copied as they lie in the file, which gives the right numbers on a
    // little-endian machine. memcpy also avoids reading integers from an address that may not be
    // aligned for them.
    std::memcpy(words.data(), bytes.data() + header, 4 * words.size());
    return words;
}

// Two settings are changed on the command line and followed through the file: into the report of
// decode, into settings.txt and into the rebuilt panes.
TEST_F(FilesTwinTest, EncodeThenDecode) {
    const std::string file = path("texture.wbc").string();
    const TwinRun encoded =
        runInSource({"encode", "samples/texture.bmp", "PogrY=3", "CountCb=2", "--out", file});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    const std::string bytes = slurp(file);
    // The size the report names must be the size of the file on disk, not an estimate.
    EXPECT_NE(encoded.out.find("the coefficient file: " + std::to_string(bytes.size()) + " bytes"),
              std::string::npos)
        << encoded.out;
    EXPECT_NE(encoded.out.find("entropy estimate"), std::string::npos);
    EXPECT_NE(encoded.out.find("from the unrounded planes"), std::string::npos);

    const std::string out = path("decoded").string();
    const TwinRun decoded = run({"decode", file, "--out", out});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    // Y 3 and Cb 2 come from the encode command above. The other four values were not given there,
    // so they are the ones encode fills in by itself, and a changed default breaks this line and
    // the next check.
    EXPECT_NE(decoded.out.find("thresholds Cr 10, Y 3, Cb 10; level counts Cr 4, Y 5, Cb 2"),
              std::string::npos)
        << decoded.out;
    EXPECT_EQ(slurp(fs::path(out) / "settings.txt"),
              "PogrCr=10\nCountCr=4\nPogrY=3\nCountY=5\nPogrCb=10\nCountCb=2\n");
    // What the twin wrote is the layer's rebuild from the same bytes (checked against the
    // reference pipeline in CoefficientFile.DecodeIsTheRestoreOfTheRoundedPlanes).
    auto bench = std::make_unique<Workbench>();
    // The panes are rebuilt in this process from the bytes already read, so both sides of the
    // comparison below start from the same file.
    decodeCoefficientFile(*bench, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    for (PaneId pane : {PaneId::PictureF, PaneId::PictureWY, PaneId::PictureCb}) {
        SCOPED_TRACE(std::string(paneName(pane)));
        EXPECT_EQ(npyWords(fs::path(out) / (std::string(paneName(pane)) + ".npy")),
                  bench->panes[pane].words());
    }
}

TEST_F(FilesTwinTest, DecodeRefusesDamagedFiles) {
    const std::string good = path("good.wbc").string();
    ASSERT_EQ(runInSource({"encode", "samples/gradient.png", "--out", good}).status, 0);
    const std::string bytes = slurp(good);
    // Each content breaks a different check: too few bytes, another format's start, and a complete
    // file with one byte too many. The last shows that decode does not ignore what follows the
    // planes.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"cut", bytes.substr(0, bytes.size() / 2)},
        {"foreign", slurp(fs::path(WAVEBENCH_SAMPLES_DIR) / "gradient.png")},
        {"longer", bytes + "x"},
    };
    // The keys must match the names in the list above, because messages.at throws for a name it
    // does not hold.
    const std::map<std::string, std::string> messages = {
        {"cut", "cut short"},
        {"foreign", "not a wavebench coefficient file"},
        {"longer", "1 bytes after the planes"},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        // The stream below is a temporary, so it is flushed and closed at the end of its
        // statement, before the twin opens the file.
        const std::string file = path(name + ".wbc").string();
        { std::ofstream(file, std::ios::binary) << content; }
        const std::string out = path("out-" + name).string();
        const TwinRun result = run({"decode", file, "--out", out});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(messages.at(name)), std::string::npos) << result.err;
        // The output folder must not exist after a refusal, so decode has to check the file before
        // it creates anything.
        EXPECT_FALSE(fs::exists(out));
    }
    const TwinRun missing = run({"decode", path("none.wbc").string(), "--out", path("x").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

// A word without "=" is refused by encode even when it names a command such as "transform", and so
// is a run without --out. The second run never mentions f.wbc; the path is passed because the
// helper asks for one.
TEST_F(FilesTwinTest, EncodeTakesOnlySettings) {
    const std::string file = path("f.wbc").string();
    test::expectRefusedWritingNothing(
        runInSource({"encode", "samples/gradient.png", "transform", "--out", file}),
        "is not FIELD=TEXT", file);
    test::expectRefusedWritingNothing(runInSource({"encode", "samples/gradient.png"}),
                                      "no file to write given", file);
}

// encode writes its file whole, beside its name, and renames it into place: a link there
// is replaced, not written through; a folder is refused before any work, with the reason;
// a temporary a killed run left of the same file is gone after the next run.
TEST_F(FilesTwinTest, EncodeWritesOnlyItsOwnFile) {
    const fs::path target = path("target.wbc");
    { std::ofstream(target, std::ios::binary) << "keep me"; }
    const fs::path link = path("link.wbc");
    fs::create_symlink(target, link);
    ASSERT_EQ(runInSource({"encode", "samples/gradient.png", "--out", link.string()}).status, 0);
    // The old content shows that the link's target was not written through. The next two checks
    // show that the link's own name now holds a regular coefficient file.
    EXPECT_EQ(slurp(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(link));
    // The three letters start at offset 1, so the first byte of the file is left out of this
    // check.
    EXPECT_EQ(slurp(link).substr(1, 3), "WBC");

    const fs::path folder = path("folder");
    fs::create_directory(folder);
    const TwinRun toFolder =
        runInSource({"encode", "samples/gradient.png", "--out", folder.string()});
    EXPECT_EQ(toFolder.status, 1);
    EXPECT_NE(toFolder.err.find("\"" + folder.string() +
                                "\" is a folder; --out names the coefficient file to write"),
              std::string::npos)
        << toFolder.err;
    // An empty standard output shows that the refusal came before any report was printed, and the
    // empty folder that no temporary was left in it.
    EXPECT_EQ(toFolder.out, "");
    EXPECT_TRUE(fs::is_empty(folder));

    // A process id no process has: the kernel gives out none above its pid_max.
    const fs::path stale = path(".out.wbc.2147483646.0.part");
    // This temporary carries the same dead process id but belongs to target.wbc. Its survival
    // shows that the clean-up goes by the name of the file being written, not by the process id
    // alone.
    const fs::path other = path(".target.wbc.2147483646.0.part");
    for (const fs::path& file : {stale, other}) std::ofstream(file) << "cut";
    ASSERT_EQ(
        runInSource({"encode", "samples/gradient.png", "--out", path("out.wbc").string()}).status,
        0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other)) << "another file's temporary is not this run's to remove";
}

TEST_F(FilesTwinTest, SweepWithEveryCodec) {
    const std::string out = path("codecs").string();
    // The two thresholds apply to the wavebench rows. The other three codecs run through their own
    // lists of settings.
    const TwinRun result =
        runInSource({"sweep", "samples/colours.jpg", "samples/gradient.png", "--thresholds", "0,8",
                     "--codecs", "wavebench,jpeg,jpeg2000,webp", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = csvLines(slurp(fs::path(out) / "sweep.csv"));
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string>& header = lines.front();
    // Columns are found by their header names, so new ones can be added without renumbering. A
    // name used below must be spelt as in the header: operator[] gives 0 for an unknown one, which
    // is the first column.
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < header.size(); ++i) at[header[i]] = i;
    ASSERT_EQ(header.back(), "setting");
    ASSERT_EQ(header[header.size() - 2], "codec");
    // 2 pictures x (2 thresholds + 8 JPEG qualities + 7 JPEG 2000 ratios + 8 WebP qualities).
    ASSERT_EQ(lines.size(), 1u + 2 * (2 + 8 + 7 + 8));

    std::map<std::string, int> rowsPerCodec;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const auto& row = lines[r];
        // The rows are indexed without a bounds check below, so a short row has to stop the test
        // here.
        ASSERT_EQ(row.size(), header.size()) << "row " << r;
        const std::string& codec = row[at["codec"]];
        ++rowsPerCodec[codec];
        const double bytes = std::stod(row[at["file_bytes"]]);
        // The doubles are compared exactly, so the CSV must print enough digits to read back the
        // same value. For example, 2048 bytes over 128 x 128 pixels are 8 * 2048 / 16384 = 1 bit
        // per pixel.
        EXPECT_EQ(std::stod(row[at["file_bits_per_pixel"]]),
                  8 * bytes / std::stod(row[at["compared_pixels"]]));
        if (codec == "wavebench") {
            EXPECT_EQ(row[at["setting"]], "");
            // The row's size is that of the file encode writes for the same setting.
            const std::string t = row[at["threshold_y"]];
            const std::string file = path("check-" + std::to_string(r) + ".wbc").string();
            // The picture column is handed straight back to encode, so it must hold a name that
            // can be opened from the project's folder. One threshold serves all three planes, as
            // threshold_y stands for the row's whole setting.
            ASSERT_EQ(runInSource({"encode", row[at["picture"]], "PogrCr=" + t, "PogrY=" + t,
                                   "PogrCb=" + t, "--out", file})
                          .status,
                      0);
            EXPECT_EQ(bytes, static_cast<double>(fs::file_size(file)))
                << row[at["picture"]] << " " << t;
        } else {
            EXPECT_EQ(row[at["threshold_y"]], "");
            EXPECT_EQ(row[at["entropy_overall"]], "nan");
            // The texts are compared, not the numbers: for these codecs the measured picture is
            // the one decoded from the file, so both columns must print alike.
            EXPECT_EQ(row[at["file_psnr_overall"]], row[at["psnr_overall"]]);
            EXPECT_EQ(row[at["file_ssim"]], row[at["ssim"]]);
            EXPECT_FALSE(row[at["setting"]].empty());
        }
    }
    // Two pictures times 2, 8, 7 and 8 settings. Comparing the whole map also catches a row with
    // an unexpected codec name.
    EXPECT_EQ(rowsPerCodec, (std::map<std::string, int>{
                                {"wavebench", 4}, {"jpeg", 16}, {"jpeg2000", 14}, {"webp", 16}}));

    // One curve per codec, in the plot's first four colours.
    const QImage plot(QString::fromStdString((fs::path(out) / "sweep.png").string()));
    ASSERT_FALSE(plot.isNull());
    const QColor curves[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),
                             QColor(214, 39, 40)};
    for (const QColor& colour : curves) {
        int pixels = 0;
        for (int y = 0; y < plot.height(); ++y) {
            // Only exact matches in columns 0 to 699 are counted, so pixels blended with the
            // background at a curve's edge do not help to reach the 50.
            for (int x = 0; x < 700; ++x) pixels += plot.pixelColor(x, y) == colour ? 1 : 0;
        }
        EXPECT_GT(pixels, 50) << colour.name().toStdString();
    }
    const std::string json = slurp(fs::path(out) / "sweep.json");
    // The search is for literal text, so the spacing and the falling order of the ratios are part
    // of what is tested. The seven values are the seven JPEG 2000 rows per picture.
    EXPECT_NE(json.find("{\"codec\": \"jpeg2000\", \"settings\": [192, 96, 48, 24, 12, 6, 3]}"),
              std::string::npos);
    EXPECT_NE(json.find("\"name\": \"file_bits_per_pixel\""), std::string::npos);
    // No --reference was given, so this is the codec the sweep picks by itself from this list.
    EXPECT_NE(json.find("\"reference\": \"jpeg2000\""), std::string::npos);
    EXPECT_NE(json.find("\"bd_rate_percent\""), std::string::npos);
}

// Each run breaks one rule, and all of them share one output path, so a run that wrote there would
// also spoil the check of those after it.
TEST_F(FilesTwinTest, SweepRefusesBadCodecs) {
    const std::string out = path("bad").string();
    test::expectRefusedWritingNothing(
        runInSource({"sweep", "samples/gradient.png", "--codecs", "jpeg,png", "--out", out}),
        "\"png\" is not wavebench, jpeg, jpeg2000, webp or lab", out);
    test::expectRefusedWritingNothing(
        runInSource({"sweep", "samples/gradient.png", "--codecs", "webp,webp", "--out", out}),
        "webp is given twice", out);
    test::expectRefusedWritingNothing(
        runInSource({"sweep", "samples/gradient.png", "--codecs", "wavebench,jpeg", "--reference",
                     "jpeg2000", "--out", out}),
        "--reference: jpeg2000 is not among --codecs", out);
    // Both names are among the codecs here, so the refusal can only come from the comma.
    test::expectRefusedWritingNothing(
        runInSource({"sweep", "samples/gradient.png", "--codecs", "wavebench,jpeg", "--reference",
                     "jpeg,wavebench", "--out", out}),
        "--reference: name one codec, not a list", out);
    // Without --codecs there is no jpeg to refer to, so the option is refused with the same words
    // as for a codec left off the list.
    test::expectRefusedWritingNothing(
        runInSource({"sweep", "samples/gradient.png", "--reference", "jpeg", "--out", out}),
        "--reference: jpeg is not among --codecs", out);
}

}  // namespace
}  // namespace wavebench
