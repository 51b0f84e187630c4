// The browser build has no libpng: a shot of the headless presenter (which the page never runs) or a
// PNG export is reported as not written, and no reference image can be read.
#include "platform/png_image.h"

bool PngWrite(const std::string &path, const uint32_t *pixels, int32_t width, int32_t height)
{
    (void)path;
    (void)pixels;
    (void)width;
    (void)height;
    return false;
}

bool PngRead(const std::string &path, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height)
{
    (void)path;
    (void)pixels;
    (void)width;
    (void)height;
    return false;
}

bool PngEncode(const uint32_t *pixels, int32_t width, int32_t height, std::string *bytes)
{
    (void)pixels;
    (void)width;
    (void)height;
    (void)bytes;
    return false;
}
