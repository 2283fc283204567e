// Runs `wavebench-cli sweep` and `--diff` as a user would and checks what they write.

#include <gtest/gtest.h>

#include "frontend/figures/figures_table.h"

#include "twin_test.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using wavebench::test::expectRefusedWritingNothing;
using wavebench::test::slurp;
using wavebench::test::TwinRun;

// The CSV lines, each without its CR LF; fields are split on commas, which is enough for
// names without commas.
std::vector<std::vector<std::string>> csvLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
        lines.push_back(fields);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

class SweepCliTest : public wavebench::test::TwinTest {
  protected:
    std::string writeGrey(const std::string& name, int level) {
        QImage image(128, 128, QImage::Format_RGB32);
        image.fill(QColor(level, level, level));
        EXPECT_TRUE(image.save(QString::fromStdString(path(name).string())));
        return path(name).string();
    }

    std::string writeTextured(const std::string& name) {
        QImage image(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                image.setPixel(x, y, qRgb(20 + x, 220 - y, 30 + ((x / 4 + y / 4) % 2) * 150));
            }
        }
        EXPECT_TRUE(image.save(QString::fromStdString(path(name).string())));
        return path(name).string();
    }

    // The plot of a sweep of grey.png and then textured.png at these thresholds.
    QImage plotOfGreyAndTextured(const std::string& thresholds) const {
        const std::string out = path("plot-" + thresholds).string();
        const TwinRun result =
            run({"sweep", path("grey.png").string(), path("textured.png").string(), "--thresholds",
                 thresholds, "--out", out});
        EXPECT_EQ(result.status, 0) << result.err;
        return QImage(QString::fromStdString((fs::path(out) / "sweep.png").string()));
    }
};

TEST_F(SweepCliTest, FolderSkipsUnreadable) {
    fs::create_directory(path("pictures"));
    writeGrey("pictures/grey.png", 100);
    writeTextured("pictures/textured.bmp");
    std::ofstream(path("pictures/broken.png")) << "no picture here\n";
    writeGrey("pictures/.hidden.png", 50);
    const std::string out = path("out").string();

    // Not run on a terminal, so there is no progress line.
    const TwinRun result =
        run({"sweep", path("pictures").string(), "--out", out, "--thresholds", "0,256"});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("broken.png"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(".hidden.png"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\r'), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("elapsed"), std::string::npos) << result.err;

    const auto lines = csvLines(slurp(fs::path(out) / "sweep.csv"));
    ASSERT_EQ(lines.size(), 5u);  // header, two pictures by name, two settings each
    // The picture, three thresholds, three counts, then every figure of the table.
    for (const auto& line : lines) EXPECT_EQ(line.size(), 7 + wavebench::figureColumns().size());
    EXPECT_EQ(lines[0][0], "picture");
    EXPECT_EQ(lines[0][18], "psnr_overall");
    EXPECT_EQ(lines[0][22], "psnr_limited_overall");
    EXPECT_EQ(lines[0][23], "ssim");
    EXPECT_EQ(fs::path(lines[1][0]).filename(), "grey.png");
    EXPECT_EQ(fs::path(lines[3][0]).filename(), "textured.bmp");
    // Grey at threshold 0: exact. Threshold 256: every detail gone, still exact for grey.
    EXPECT_EQ(lines[1][1], "0");
    EXPECT_EQ(lines[1][18], "inf");
    EXPECT_EQ(lines[2][1], "256");
    EXPECT_EQ(lines[2][10], "1");
    EXPECT_EQ(lines[2][18], "inf");
    EXPECT_EQ(lines[2][22], "inf");
    EXPECT_EQ(lines[2][23], "1");
    // The textured picture loses detail at 256.
    EXPECT_EQ(lines[4][10], "1");
    EXPECT_NE(lines[4][18], "inf");
    EXPECT_LT(std::stod(lines[4][23]), 1.0);

    const QImage plot(QString::fromStdString((fs::path(out) / "sweep.png").string()));
    EXPECT_FALSE(plot.isNull());

    // The record names every picture tried, in the table's order, the broken one unread.
    QJsonParseError error;
    const QJsonObject record =
        QJsonDocument::fromJson(QByteArray::fromStdString(slurp(fs::path(out) / "sweep.json")),
                                &error)
            .object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray commandLine = record["command_line"].toArray();
    ASSERT_EQ(commandLine.size(), 7);
    EXPECT_TRUE(commandLine[0].toString().endsWith("wavebench-cli"));
    EXPECT_EQ(commandLine[2].toString().toStdString(), path("pictures").string());
    EXPECT_TRUE(QDateTime::fromString(record["date"].toString(), Qt::ISODate).isValid());
    const QJsonArray pictures = record["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 3);
    const char* names[] = {"broken.png", "grey.png", "textured.bmp"};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject picture = pictures[i].toObject();
        EXPECT_EQ(fs::path(picture["file"].toString().toStdString()).filename(), names[i]);
        EXPECT_EQ(picture["read"].toBool(), i > 0) << names[i];
        EXPECT_EQ(picture["sha256"].toString().size(), i > 0 ? 64 : 0) << names[i];
    }
    EXPECT_EQ(record["grid"].toObject()["thresholds"].toArray(), (QJsonArray{0, 256}));
    EXPECT_EQ(record["grid"].toObject()["settings"].toInt(), 2);
}

// A picture whose name's bytes are no UTF-8, named on the command line and found in a
// folder, sweeps as its copy under a plain name does.
TEST_F(SweepCliTest, NameThatIsNoUtf8) {
    fs::create_directory(path("pictures"));
    const std::string plain = writeTextured("pictures/plain.png");
    const std::string raw = path("pictures/\xFF\xFE.png").string();
    fs::copy_file(plain, raw);
    const wavebench::test::RemovedAtEnd removal{raw};

    const std::string out = path("out").string();
    const TwinRun result =
        run({"sweep", raw, path("pictures").string(), "--thresholds", "0,8", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("skipped"), std::string::npos) << result.err;

    // The named file, then the folder's two by the bytes of their names: "p" before 0xFF;
    // in the table as UTF-8, the bytes that are none escaped.
    const auto lines = csvLines(slurp(fs::path(out) / "sweep.csv"));
    ASSERT_EQ(lines.size(), 7u);
    const std::string folderPlain = (fs::path(path("pictures")) / "plain.png").string();
    const std::string escaped = (fs::path(path("pictures")) / "\\xFF\\xFE.png").string();
    const std::string pictures[] = {escaped, escaped, folderPlain, folderPlain, escaped, escaped};
    for (std::size_t row = 1; row < lines.size(); ++row) {
        EXPECT_EQ(lines[row][0], pictures[row - 1]) << row;
        // The same bytes give the same figures, whatever the name.
        EXPECT_EQ(std::vector(lines[row].begin() + 1, lines[row].end()),
                  std::vector(lines[3 + (row - 1) % 2].begin() + 1, lines[3 + (row - 1) % 2].end()))
            << row;
    }
    EXPECT_NE(lines[3][18], "inf");  // a picture that loses something, so the check bites
}

// The pixels of exactly one colour inside `area` of a plot.
std::vector<QPoint> pixelsOf(const QImage& plot, QRgb colour, QRect area) {
    std::vector<QPoint> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (plot.pixel(x, y) == colour) pixels.emplace_back(x, y);
        }
    }
    return pixels;
}

const QRgb kFirstCurve = qRgb(31, 119, 180);
const QRgb kSecondCurve = qRgb(255, 127, 14);

TEST_F(SweepCliTest, RatePlotWithTheMean) {
    // Grey 250 comes back as 234: a finite PSNR for almost no bits.
    writeGrey("grey.png", 250);
    writeTextured("textured.png");
    const QImage plot = plotOfGreyAndTextured("0,4,64");
    ASSERT_FALSE(plot.isNull());

    // Inside the frame (x 80..720, y 90..570), where nothing else is drawn in these
    // colours: the grey picture costs almost no bits, the textured one several, and the
    // mean, in black, reaches between them.
    const QRect inside(84, 94, 632, 472);
    auto rightmost = [&](QRgb colour) {
        int x = -1;
        for (const QPoint& p : pixelsOf(plot, colour, inside)) x = std::max(x, p.x());
        return x;
    };
    const int grey = rightmost(kFirstCurve);
    const int textured = rightmost(kSecondCurve);
    const int mean = rightmost(qRgb(0, 0, 0));
    ASSERT_GE(grey, 0);
    EXPECT_LT(grey, mean);
    EXPECT_LT(mean, textured);
}

TEST_F(SweepCliTest, ExactRebuildsOnTop) {
    writeGrey("grey.png", 120);
    writeTextured("textured.png");
    const QImage plot = plotOfGreyAndTextured("0");
    ASSERT_FALSE(plot.isNull());

    // The first curve (grey, all points infinite) and the second (finite) in their colours:
    // outside the legend on the right, the first must sit above every point of the second.
    const QRect leftOfLegend(0, 0, plot.width() * 7 / 10, plot.height());
    auto rowsOf = [&](QRgb colour) {
        std::vector<int> rows;
        for (const QPoint& p : pixelsOf(plot, colour, leftOfLegend)) rows.push_back(p.y());
        return rows;
    };
    const std::vector<int> infinite = rowsOf(kFirstCurve);
    const std::vector<int> finite = rowsOf(kSecondCurve);
    ASSERT_FALSE(infinite.empty());
    ASSERT_FALSE(finite.empty());
    EXPECT_LT(*std::max_element(infinite.begin(), infinite.end()),
              *std::min_element(finite.begin(), finite.end()));
}

TEST_F(SweepCliTest, RefusesBadCommandLines) {
    const std::string picture = writeGrey("ok.png", 90);
    fs::create_directory(path("nothing"));
    std::ofstream(path("plain-file")) << "x";
    const std::string out = path("never").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string expectedInMessage;
    };
    const std::vector<Case> cases = {
        {{"sweep", picture, "--out", out, "--thresholds", "1,x"}, "1,x"},
        {{"sweep", picture, "--out", out, "--counts", "4,5"}, "--counts"},
        {{"sweep", picture, "--out", out, "--counts", "4,9,4"}, "9"},
        {{"sweep", picture, "--out", out, "--jobs", "0"}, "--jobs"},
        {{"sweep", picture, "--out", out, "--frobnicate"}, "--frobnicate"},
        {{"sweep", picture, path("missing.png").string(), "--out", out}, "missing.png"},
        {{"sweep", path("nothing").string(), "--out", out}, "nothing"},
        {{"sweep", picture}, "--out"},
        {{"sweep", "--out", out}, "picture"},
        {{"sweep", picture, "--out", path("plain-file").string()}, "plain-file"},
    };
    for (const Case& c : cases)
        expectRefusedWritingNothing(run(c.arguments), c.expectedInMessage, out);
}

TEST_F(SweepCliTest, DiffIsAmplifiedError) {
    const std::string picture = writeTextured("t.png");
    const std::string out = path("diff").string();
    const TwinRun result = run({picture, "PogrY=40", "load", "split", "ycbcr", "transform",
                                "restore", "--diff", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::size_t at = result.out.find("amplified x");
    ASSERT_NE(at, std::string::npos) << result.out;
    const int factor = std::atoi(result.out.c_str() + at + 11);

    const QImage source(QString::fromStdString((fs::path(out) / "Picture1.png").string()));
    const QImage rebuilt(QString::fromStdString((fs::path(out) / "PictureF.png").string()));
    const QImage diff(QString::fromStdString((fs::path(out) / "diff.png").string()));
    ASSERT_EQ(diff.size(), QSize(128, 128));
    int largest = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const QRgb s = source.pixel(x, y);
            const QRgb r = rebuilt.pixel(x, y);
            const int dr = std::abs(qRed(s) - qRed(r));
            const int dg = std::abs(qGreen(s) - qGreen(r));
            const int db = std::abs(qBlue(s) - qBlue(r));
            largest = std::max({largest, dr, dg, db});
            const QRgb d = diff.pixel(x, y);
            ASSERT_EQ(qRed(d), dr * factor) << x << "," << y;
            ASSERT_EQ(qGreen(d), dg * factor) << x << "," << y;
            ASSERT_EQ(qBlue(d), db * factor) << x << "," << y;
        }
    }
    ASSERT_GT(largest, 0);
    EXPECT_EQ(factor, std::min(255 / largest, 64));
}

TEST_F(SweepCliTest, HelpDescribesTheSweepAlone) {
    const TwinRun result = run({"sweep", "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Usage: wavebench-cli sweep ", 0), 0u) << result.out;
    for (const char* word :
         {"--thresholds", "--thresholds-y", "--counts", "--jobs", "--plot", "--codecs",
          "--reference", "--files", "--shard", "--resume", "sweep.csv", "sweep.png", "sweep.json",
          "sweep.journal", "ssim", "psnr_limited_overall", "entropy", "file_bits_per_pixel",
          "4 stopped"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
    // The plain run's steps and files, and the other commands, are the general help's.
    for (const char* word : {"--diff", "diff.png", "settings.txt", "STEP", "Encode:", "Decode:"}) {
        EXPECT_EQ(result.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
