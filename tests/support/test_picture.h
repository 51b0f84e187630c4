// The test picture of the redraw and view-command screens: a frame of the window, then outlines,
// hatching, two rings, force points and labels, each group in its own colour.
#pragma once
#include <initializer_list>
#include <utility>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "base/text866.h"
#include "view/views.h"

inline void TestPicturePolyline(std::initializer_list<std::pair<Real32, Real32>> points, Real32 z = 0)
{
    BUF_BEGIN();
    for (const auto &[x, y] : points)
        BUF_POINT(x, y, z);
    BUF_END();
}

inline void TestPicture()
{
    WID_SCREEN_RESET();

    // outlines: a plate, an angle and a post standing out of the plane
    GraphicsDevice.SetColor(14);
    BUF_CLEAR();
    TestPicturePolyline({{0, 0}, {200, 0}, {200, 120}, {0, 120}, {0, 0}});
    TestPicturePolyline({{240, 0}, {300, 0}, {300, 12}, {252, 12}, {252, 90}, {240, 90}, {240, 0}});
    BUF_BEGIN();
    BUF_POINT(380, 20, 0);
    BUF_POINT(380, 20, 100);
    BUF_END();
    BUF_FLUSH();

    // hatching of the plate at 45 degrees, as segment pairs
    GraphicsDevice.SetColor(10);
    BUF_CLEAR();
    BUF_BEGINPAIRS();
    for (Real32 c = 15; c < 320; c += 15) {
        const Real32 top = c < 120 ? c : 120, right = c < 200 ? c : 200;
        BUF_POINT(c - top, top, 0);
        BUF_POINT(right, c - right, 0);
    }
    BUF_END();
    BUF_FLUSH();

    // a pipe: two rings
    GraphicsDevice.SetColor(13);
    BUF_CLEAR();
    BUF_CIRCLE(330, 200, 0, 1, 0, 0, 0, 1, 0, 45, 0, 6.2831853f, 0.2f, 0);
    BUF_END();
    BUF_CIRCLE(330, 200, 0, 1, 0, 0, 0, 1, 0, 37, 0, 6.2831853f, 0.2f, 0);
    BUF_END();
    BUF_FLUSH();

    // force points: one-point elements
    GraphicsDevice.SetColor(12);
    BUF_CLEAR();
    TestPicturePolyline({{100, 60}});
    TestPicturePolyline({{330, 200}});
    TestPicturePolyline({{270, 45}});
    BUF_FLUSH();

    // labels: raised and lowered parts, a turned one, the second glyph set
    GraphicsDevice.SetColor(11);
    BUF_CLEAR();
    BUF_LABEL(Cp866("Jx = b h|3|/12"), 100, 160, 0, 0, 1, 12, 10, 0);
    BUF_LABEL(Cp866("H\\2\\O  10|-6|"), 100, 190, 0, 0, 1, 12, 10, 0);
    BUF_LABEL(Cp866("Сечение"), 330, 270, 0, 0.5f, 0.8660254f, 10, 9, 0);
    BUF_LABEL(Cp866("N=120"), 60, 280, 0, 0, 1, 9, 8, 1);
    BUF_FLUSH();
}
