#pragma once

#include <QtGlobal>

namespace wavebench {

// What one picture's decoding may take. Only the top-left corner is ever shown, so a file
// that needs more is refused as too large before its decoder asks for the memory: the
// limit Qt's image readers are given, and the one the loader applies itself where a
// decoder allocates beyond the image (a JPEG's coefficients, an SVG's document).
inline constexpr int kDecodeBudgetMiB = 64;
inline constexpr qint64 kDecodeBudgetBytes = qint64(kDecodeBudgetMiB) << 20;

// An SVG is parsed into a document before any pixel is drawn, at some hundreds of bytes to
// a few kilobytes an element, whatever the size it is drawn at; so its text, inflated
// when compressed, and its elements are bounded, and with them the document.
inline constexpr qint64 kSvgTextBudgetBytes = qint64(16) << 20;
inline constexpr qint64 kSvgElementLimit = 20000;
// Each embedded picture is decoded whole, each up to the decoding limit.
inline constexpr qint64 kSvgEmbeddedPictureLimit = 2;

}  // namespace wavebench
