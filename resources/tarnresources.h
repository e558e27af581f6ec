#pragma once

// Registers the embedded icons, font and translation. The resources live in a static library, so
// a program must call this before it looks any of them up; calling it again does no harm.
void initTarnResources();

// Resource path of the embedded condensed font.
inline constexpr char kEmbeddedFontPath[] = ":/fonts/DejaVuSansCondensed.ttf";
