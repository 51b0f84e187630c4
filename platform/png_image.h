// PNG files of the surface and golden references, through libpng: 8-bit RGB, pixels 0xRRGGBB.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool PngWrite(const std::string &path, const uint32_t *pixels, int32_t width, int32_t height);
// The bytes of the PNG file PngWrite would write.
bool PngEncode(const uint32_t *pixels, int32_t width, int32_t height, std::string *bytes);
bool PngRead(const std::string &path, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height);
