// The codec lab through the twin: encode --lab, decode of a lab file, sweep --codecs lab,
// run as a user runs them and checked against the lab's own library.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "codec/lab/lab_codec.h"
#include "codec/lab/lab_file.h"
#include "twin_test.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;
using test::slurp;
using test::TwinRun;

// It names neither a rate nor a step, so the tests can append one, as in kBest + ",rate=1bpp", and
// the sweep can combine it with its --lab-points.
constexpr const char* kBest = "quant=deadzone,weights=on,wavelet=97,colour=full";

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    // Iterators do not convert to bytes, so the braces pick the constructor that copies a range.
    // Characters that are negative as char become the byte values 128 to 255.
    return {text.begin(), text.end()};
}

// The CSV's rows as RFC 4180 has them: fields in double quotes may hold commas.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    // There is at least one row with one field from the start, so rows.back().back() is always the
    // field being filled. An empty text gives one row with one empty field.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, two quotes stand for one: "a""b" in quotes reads as a"b. This case
            // must come before the closing quote below, which would otherwise end the field at the
            // first of the two.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            // A new row is opened only if text follows, so the CR LF at the end of the file adds
            // no empty row. The 1 gives the new row its first, empty field.
            if (i + 1 < text.size()) rows.emplace_back(1);
        } else {
            // A CR without an LF after it also lands here and stays part of the field.
            rows.back().back() += c;
        }
    }
    return rows;
}

class LabTwinTest : public test::TwinTest {
  protected:
    TwinRun runInSource(const std::vector<std::string>& arguments) const {
        return test::runTwin(arguments, WAVEBENCH_SOURCE_DIR, path(""));
    }
};

// What decode writes is the lab's own decoder's picture of the bytes encode wrote, and the
// configuration the file holds.
TEST_F(LabTwinTest, EncodeThenDecode) {
    // The width and height are those expected after decoding, not the source picture's: 300x200
    // comes back as 128x128, while 48x40 keeps its size.
    struct Case {
        const char* picture;
        std::string config;
        int width, height;
    };
    const Case cases[] = {
        {"samples/colours.jpg", std::string(kBest) + ",rate=1bpp", 128, 128},
        {"samples/small-48x40.ppm", "wavelet=53,quant=deadzone,step=6,colour=full420", 48, 40},
        {"samples/large-300x200.jpg", "levels=5", 128, 128},  // the workbench's cycle, its corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string file = path("lab.wblb").string();
        const TwinRun encoded =
            runInSource({"encode", c.picture, "--lab", c.config, "--out", file});
        ASSERT_EQ(encoded.status, 0) << encoded.err;
        const std::string bytes = slurp(file);
        EXPECT_NE(encoded.out.find(std::to_string(bytes.size()) + " bytes"), std::string::npos)
            << encoded.out;
        // The library decodes the same bytes in this process, and its result is what the twin's
        // output is held against below.
        const lab::LabDecoded expected = lab::decodeLab(bytesOf(bytes));
        EXPECT_EQ(expected.picture.width, c.width);
        EXPECT_EQ(expected.picture.height, c.height);
        if (c.config.ends_with("rate=1bpp")) {
            // One bit for each of 128 * 128 pixels is 16384 bits, or 2048 bytes. The rate is an
            // upper limit, so a smaller file passes.
            EXPECT_LE(bytes.size(), std::size_t(128 * 128 / 8));
        }

        const std::string out = path("decoded").string();
        const TwinRun decoded = run({"decode", file, "--out", out});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        // The expected text comes from the configuration read out of the file, not from c.config,
        // which may name just a few of the keys, as "levels=5" does.
        const std::string config = lab::formatLabConfig(expected.config);
        EXPECT_NE(decoded.out.find("configuration " + config), std::string::npos) << decoded.out;
        EXPECT_EQ(slurp(fs::path(out) / "lab.txt"), config + "\n");

        const std::string npy = slurp(fs::path(out) / "PictureF.npy");
        const std::size_t header =
            10 + static_cast<unsigned char>(npy[8]) + 256 * static_cast<unsigned char>(npy[9]);
        // This must hold before the copy below, which takes four bytes per expected pixel without
        // looking at the size of the text.
        ASSERT_EQ(npy.size() - header, 4 * expected.picture.pixels.size());
        std::vector<std::int32_t> words(expected.picture.pixels.size());
        std::memcpy(words.data(), npy.data() + header, 4 * words.size());
        EXPECT_EQ(words, expected.picture.pixels);

        const QImage png(QString::fromStdString((fs::path(out) / "PictureF.png").string()));
        ASSERT_EQ(png.width(), c.width);
        ASSERT_EQ(png.height(), c.height);
        const ColourWord corner = expected.picture.at(c.width - 1, c.height - 1);
        // The lab's word has red in its low byte and QRgb has it in bits 16 to 23, so the outer
        // bytes are swapped: 0x3020E6 becomes 0xE62030. The mask drops QRgb's alpha. The last
        // pixel is taken because a wrong row length or size shows there.
        EXPECT_EQ(png.pixel(c.width - 1, c.height - 1) & 0xFFFFFF,
                  static_cast<QRgb>(((corner & 0xFF) << 16) | (corner & 0xFF00) |
                                    ((corner >> 16) & 0xFF)));
        // The next case decodes into the same folder, so it must not find this case's files there.
        fs::remove_all(out);
    }
}

// A damaged lab file is refused with the lab's own reason, and nothing is written.
TEST_F(LabTwinTest, DecodeRefusesDamagedFiles) {
    const std::string good = path("good.wblb").string();
    ASSERT_EQ(runInSource({"encode", "samples/texture.bmp", "--lab", kBest, "--out", good}).status,
              0);
    const std::string bytes = slurp(good);
    std::string flipped = bytes;
    // One bit changes in the middle and the length stays the same, so a check of sizes alone would
    // not notice it.
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
    std::string version = bytes;
    version[4] = 2;
    const std::map<std::string, std::string> files = {
        {"header", bytes.substr(0, 20)},
        {"cut", bytes.substr(0, bytes.size() - 3)},
        {"flipped", flipped},
        {"version", version},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        std::string reason;
        // The reason is asked of the library, so its wording is not repeated here; the twin has to
        // pass it on unchanged.
        try {
            lab::readLabFile(bytesOf(content));
        } catch (const lab::LabFileError& error) {
            reason = error.what();
        }
        // An empty reason would let the search below succeed on "is refused: " alone. It would
        // also mean that the library accepted the damaged bytes.
        ASSERT_FALSE(reason.empty());
        const std::string file = path(name + ".wblb").string();
        { std::ofstream(file, std::ios::binary) << content; }
        const std::string out = path("out-" + name).string();
        const TwinRun result = run({"decode", file, "--out", out});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("is refused: " + reason), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// Three refusals: a value the lab does not know, a setting of the cycle mixed with --lab, and a
// second --lab. The sweep, unlike encode, does take several configurations.
TEST_F(LabTwinTest, EncodeRefusesWhatItCannotCode) {
    const std::string file = path("f.wblb").string();
    test::expectRefusedWritingNothing(
        runInSource({"encode", "samples/gradient.png", "--lab", "wavelet=99", "--out", file}),
        "wavelet: '99' is not one of block, 53, 97", file);
    test::expectRefusedWritingNothing(runInSource({"encode", "samples/gradient.png", "--lab",
                                                   "rate=1bpp", "PogrY=3", "--out", file}),
                                      "\"PogrY=3\" is a setting of the cycle", file);
    test::expectRefusedWritingNothing(runInSource({"encode", "samples/gradient.png", "--lab",
                                                   "step=2", "--lab", "step=3", "--out", file}),
                                      "one --lab configuration at a time", file);
}

// Each lab row is the file encode --lab writes for its setting, decoded.
TEST_F(LabTwinTest, SweepRowsAreTheLabsFiles) {
    const std::string out = path("sweep").string();
    // This configuration brings its own step, so the --lab-points are not applied to it and it
    // gives one row per picture, where kBest gives three.
    const std::string own = "wavelet=53,quant=deadzone,step=12";
    const TwinRun result = runInSource({"sweep", "samples/colours.jpg", "samples/small-48x40.ppm",
                                        "--codecs", "lab,jpeg", "--lab", kBest, "--lab", own,
                                        "--lab-points", "0.5bpp,2048B,4", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = csvRows(slurp(fs::path(out) / "sweep.csv"));
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < rows.front().size(); ++i) at[rows.front()[i]] = i;
    // Per picture: the best configuration at 3 points, the own one once, 8 JPEG qualities.
    ASSERT_EQ(rows.size(), 1u + 2 * (3 + 1 + 8));
    // The order is that of the rows: kBest at each point as listed, then the own one. The bare "4"
    // among the points is a step, while "0.5bpp" and "2048B" are rates.
    const std::vector<std::string> settings = {std::string(kBest) + ",rate=0.5bpp",
                                               std::string(kBest) + ",rate=2048B",
                                               std::string(kBest) + ",step=4", own};
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        ASSERT_EQ(row.size(), rows.front().size()) << "row " << r;
        if (row[at["codec"]] != "lab") continue;
        const std::string& setting = row[at["setting"]];
        // Each picture has 12 rows, so row 13 is again the first setting. The four lab rows come
        // first and the eight JPEG rows are skipped above; this relies on lab standing before jpeg
        // in --codecs.
        EXPECT_EQ(setting, settings[(r - 1) % 12]);
        EXPECT_EQ(row[at["threshold_y"]], "");
        EXPECT_EQ(row[at["entropy_overall"]], "nan");
        EXPECT_EQ(row[at["file_psnr_overall"]], row[at["psnr_overall"]]);
        const std::string file = path("check-" + std::to_string(r) + ".wblb").string();
        // The setting column must be a complete configuration that encode accepts as it stands, or
        // a row could not be reproduced from the table.
        const TwinRun encoded =
            runInSource({"encode", row[at["picture"]], "--lab", setting, "--out", file});
        ASSERT_EQ(encoded.status, 0) << encoded.err;
        EXPECT_EQ(std::stod(row[at["file_bytes"]]), static_cast<double>(fs::file_size(file)));
        // Only the first four characters are looked for, such as "38.5" out of "38.5271", so the
        // report may print fewer digits than the CSV.
        EXPECT_NE(encoded.out.find(row[at["file_psnr_overall"]].substr(0, 4)), std::string::npos)
            << encoded.out;
    }
    const std::string json = slurp(fs::path(out) / "sweep.json");
    // The configurations appear as they were given, but the points in their full form: "4" is
    // listed as "step=4".
    EXPECT_NE(json.find("\"configurations\": [\"" + std::string(kBest) + "\", \"" + own + "\"]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"points\": [\"rate=0.5bpp\", \"rate=2048B\", \"step=4\"]"),
              std::string::npos);
}

TEST_F(LabTwinTest, SweepRefusesBadLabOptions) {
    const std::string out = path("bad").string();
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // The last case differs from the one before it: "0" does read as a number and so as a step,
    // and it is the step's range that refuses it.
    const Case cases[] = {
        {{"--lab", "quant=soft"}, "--lab: \"quant=soft\" is no lab configuration"},
        {{"--lab", "step=2", "--lab", "step=2"}, "--lab: \"step=2\" is given twice"},
        {{"--lab-points", "1bpp,fast"}, "--lab-points: \"fast\" is no rate"},
        {{"--lab-points", "0"}, "step: 0 is not in (0, 1e6]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The list is built anew for each case, with the case's options placed between the fixed
        // part and --out.
        std::vector<std::string> arguments = {"sweep", "samples/gradient.png", "--codecs", "lab"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"--out", out});
        test::expectRefusedWritingNothing(runInSource(arguments), c.message, out);
    }
}

}  // namespace
}  // namespace wavebench
