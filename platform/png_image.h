// PNG files of the surface and golden references, through libpng: a palette image of 4 or 8 bits
// when the surface has at most 256 colours, else 8-bit RGB; pixels 0xRRGGBB.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool PngWrite(const std::string &path, const uint32_t *pixels, int32_t width, int32_t height);
// The bytes of the PNG file PngWrite would write.
bool PngEncode(const uint32_t *pixels, int32_t width, int32_t height, std::string *bytes);
bool PngRead(const std::string &path, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height);
// The end of the run of pixels equal to row[x - 1] from row[x] (0 < x <= width), found as the writer
// finds it: wide asks for the processor's 32-byte vectors where it has them.
int32_t PngRunEnd(const uint32_t *row, int32_t x, int32_t width, bool wide);
