// Writes the sample pictures in samples/ from nothing but arithmetic, so they carry no
// third-party content and come out byte for byte the same on every run.
//
//   make_samples <output folder>
//
// Text is drawn from the small bitmap font below rather than with QPainter: system fonts
// differ between machines, and the samples must not.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <array>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>

namespace {

// 5 x 7 block letters, '#' for ink, one string per row.
using Glyph = std::array<const char*, 7>;
const std::map<char, Glyph>& font() {
    static const std::map<char, Glyph> glyphs = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    };
    return glyphs;
}

// Draws text with its top-left corner at (x, y), each font dot a scale x scale square.
void drawText(QImage& image, int x, int y, const char* text, int scale, QRgb ink) {
    for (; *text != '\0'; ++text, x += 6 * scale) {
        const Glyph& glyph = font().at(*text);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (glyph[row][col] != '#') continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = x + col * scale + dx;
                        const int py = y + row * scale + dy;
                        if (image.valid(px, py)) image.setPixel(px, py, ink);
                    }
                }
            }
        }
    }
}

int level(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

// A fixed-seed hash, so the "noise" of the texture is the same on every run.
std::uint32_t hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Horizontal red ramp, vertical green ramp, blue rising along the diagonal: every level
// changes by at most 2 between neighbours, the easy case for a wavelet.
QImage gradient() {
    QImage image(160, 160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(
                x, y,
                qRgb(level(x * 255.0 / 159), level(y * 255.0 / 159), level((x + y) * 255.0 / 318)));
        }
    }
    return image;
}

// Hard black and white steps, a one-pixel checkerboard, thin lines and block letters:
// the details that thresholds blur first.
QImage edgesText() {
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 128; ++x) {
            if ((x / 16) % 2 == 0) image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    for (int y = 40; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if ((x + y) % 2 == 0) image.setPixel(x, y, qRgb(0, 0, 0));
        }
        for (int x = 64; x < 128; x += 3) image.setPixel(x, y, qRgb(0, 0, 0));
    }
    drawText(image, 4, 72, "WAVE", 3, qRgb(0, 0, 0));
    drawText(image, 4, 100, "BENCH", 2, qRgb(200, 0, 0));
    drawText(image, 72, 102, "128", 1, qRgb(0, 0, 160));
    for (int x = 0; x < 128; ++x) image.setPixel(x, 96, qRgb(0, 0, 0));
    return image;
}

// Saturated bars of the primaries and secondaries over a dark band: strong chroma that
// the Cb and Cr channels carry.
QImage colours() {
    static const QRgb bars[] = {qRgb(255, 0, 0),     qRgb(255, 255, 0), qRgb(0, 255, 0),
                                qRgb(0, 255, 255),   qRgb(0, 0, 255),   qRgb(255, 0, 255),
                                qRgb(255, 255, 255), qRgb(0, 0, 0)};
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = bars[x / 16];
            if (y >= 96) c = qRgb(level(x * 2.0), 32, level(255 - x * 2.0));
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// Fine texture: one-pixel stripes, a two-pixel checker and hashed grain, all at the scale
// of a single 2 x 2 block.
QImage texture() {
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grain = static_cast<int>(hash(x, y) % 48);
            int r, g, b;
            if (y < 64 && x < 64) {
                r = g = b = (x % 2 == 0) ? 200 : 60;
            } else if (y < 64) {
                r = ((x / 2 + y / 2) % 2 == 0) ? 220 : 90;
                g = 140;
                b = 60;
            } else {
                r = 120 + grain;
                g = 100 + grain;
                b = 80 + (y % 2) * 40;
            }
            image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return image;
}

// Smaller than a pane, so the rest of the pane keeps its background.
QImage small() {
    QImage image(48, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = std::hypot(x - 23.5, y - 19.5) < 15;
            image.setPixel(x, y, inside ? qRgb(230, 120, 20) : qRgb(20, 60, level(100 + y * 3)));
        }
    }
    return image;
}

// A soft-edged disc and a half-transparent bar on a fully transparent ground: the three
// alpha cases (opaque, partial, none) that loading composites over the pane background.
QImage logoAlpha() {
    QImage image(96, 96, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double r = std::hypot(x + 0.5 - 48, y + 0.5 - 48);
            int alpha = level((36 - r) * 64);  // a 4-pixel soft rim
            QRgb c = qRgba(20, level(80 + y * 1.5), 200, alpha);
            if (y >= 40 && y < 56) c = qRgba(255, 200, 0, std::max(alpha, 128));
            image.setPixel(x, y, c);
        }
    }
    drawText(image, 30, 20, "WB", 3, qRgba(255, 255, 255, 255));
    return image;
}

// A photo-like scene larger than a pane: sky gradient, sun, hills and a caption, of which
// only the top-left 128 x 128 is ever shown.
QImage large() {
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double hill = 130 + 20 * std::sin(x * 2 * std::numbers::pi / 150);
            QRgb c = qRgb(level(90 + y * 0.6), level(150 + y * 0.4), 235);
            if (std::hypot(x - 70, y - 50) < 22) c = qRgb(255, 220, 90);
            if (y > hill) {
                const int grain = static_cast<int>(hash(x, y) % 24);
                c = qRgb(40 + grain, level(110 + (y - hill) * 0.5) + grain / 2, 40);
            }
            image.setPixel(x, y, c);
        }
    }
    drawText(image, 150, 170, "WAVEBENCH", 2, qRgb(255, 255, 255));
    return image;
}

bool save(const QDir& dir, const QString& name, const QImage& image, const char* format,
          int quality = -1) {
    QImageWriter writer(dir.filePath(name), format);
    if (quality >= 0) writer.setQuality(quality);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "make_samples: cannot write %s: %s\n", qPrintable(dir.filePath(name)),
                 qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "make_samples: no folder %s\n", argv[1]);
        return 1;
    }
    const bool ok = save(dir, "gradient.png", gradient(), "png") &&
                    save(dir, "edges-text.png", edgesText(), "png") &&
                    save(dir, "colours.jpg", colours(), "jpeg", 90) &&
                    save(dir, "texture.bmp", texture(), "bmp") &&
                    save(dir, "small-48x40.ppm", small(), "ppm") &&
                    save(dir, "logo-alpha.png", logoAlpha(), "png") &&
                    save(dir, "large-300x200.jpg", large(), "jpeg", 85);
    return ok ? 0 : 1;
}
