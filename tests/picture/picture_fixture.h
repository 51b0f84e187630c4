// The section picture's tests start the designer on a 640 x 480 drawing area with the section model,
// record every group handed to the flush before it is drawn, and collect the picture's messages.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "section/outline.h"
#include "section/picture.h"
#include "section/profiles.h"
#include "section/stress.h"
#include "tests/redraw/redraw_fixture.h"

struct GroupPoint {
    Real32 x, y;
};
struct GroupElement {
    int16_t kind;
    std::vector<GroupPoint> points;
};
struct GroupLabel {
    std::string text;
    Real32 cx, cy; // the centre of its box
};
// One flushed group as the buffer held it.
struct FlushedGroup {
    int16_t colour;
    std::vector<GroupElement> elements;
    std::vector<GroupLabel> labels;
};

struct PictureLogRecord {
    std::vector<FlushedGroup> groups;
    std::vector<std::string> messages; // UTF-8
    std::function<void(size_t)> afterFlush; // called with the number of groups flushed so far
};
inline PictureLogRecord PictureLog;

// The group in the buffer now.
inline FlushedGroup CurrentGroup()
{
    const GeometryBufferRecord &g = GeometryBuffer;
    FlushedGroup out{g.CurrentColour, {}, {}};
    for (int16_t e = 1; e <= g.ElementCount; e++) {
        int16_t start = 0, last = 0, kind = 0, colour = 0;
        BUF_ELEMENT(e, &start, &last, &kind, &colour);
        GroupElement el{kind, {}};
        for (int32_t i = start < 0 ? -start : start; i <= last; i++) {
            Real32 x = 0, y = 0, z = 0;
            BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
            el.points.push_back({x, y});
        }
        out.elements.push_back(el);
    }
    for (int16_t k = 1; k <= g.TextCount; k++) {
        Text s;
        Real32 p1[3], p2[3], p3[3];
        int16_t set = 0;
        BUF_GETTEXT(k, &s, p1, p2, p3, &set);
        out.labels.push_back({s, (p2[0] + p3[0]) / 2, (p2[1] + p3[1]) / 2});
    }
    return out;
}

inline void RecordingFlush()
{
    PictureLog.groups.push_back(CurrentGroup());
    BUF_DISPATCH();
    if (PictureLog.afterFlush)
        PictureLog.afterFlush(PictureLog.groups.size());
}

inline void CollectMessage(const Text &text)
{
    PictureLog.messages.push_back(Utf8(text));
}

inline std::vector<int16_t> Colours(const std::vector<FlushedGroup> &groups)
{
    std::vector<int16_t> c;
    for (const FlushedGroup &g : groups)
        c.push_back(g.colour);
    return c;
}

// The segments of a hatching group: its points two by two.
struct Segment {
    GroupPoint p, q;
};
inline std::vector<Segment> Segments(const FlushedGroup &g)
{
    std::vector<Segment> out;
    for (const GroupElement &e : g.elements)
        for (size_t i = 0; i + 1 < e.points.size(); i += 2)
            out.push_back({e.points[i], e.points[i + 1]});
    return out;
}

// A closed polyline as the buffer's only group.
inline void PolygonGroup(std::initializer_list<GroupPoint> points)
{
    BUF_CLEAR();
    BUF_BEGIN();
    for (const GroupPoint &p : points)
        BUF_POINT(p.x, p.y, 0);
    BUF_END();
}

inline void HatchInPlane(Real32 step, Real32 angle)
{
    const Real32 o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    HATCH(o, u, v, step, angle);
}

inline int16_t PutProfile(int16_t kind, Real32 x, Real32 y, Real32 angle, Real32 d1, Real32 d2, Real32 d3,
                          Real32 d4, Real32 d5, Real32 step, Real32 hatchAngle)
{
    const int16_t n = ++ProfileTable.Count;
    PROF_PUT(n, kind, 0, x, y, angle);
    PROF_PUTDIM(n, d1, d2, d3, d4, d5, 0);
    ProfileTable.HatchStep[n] = step;
    ProfileTable.HatchAngle[n] = hatchAngle;
    return n;
}

class PictureTest : public DesignerScreen {
protected:
    void SetUp() override
    {
        DesignerScreen::SetUp();
        PROF_START();
        SECT_START();
        PICTURE_START();
        PictureLog = PictureLogRecord{};
        PictureMessage = CollectMessage;
        BUF_FLUSH = RecordingFlush;
        GraphicsDevice.SetColor(15);
    }
    void TearDown() override
    {
        BUF_FLUSH = BUF_DISPATCH;
        PictureLog = PictureLogRecord{};
        DesignerScreen::TearDown();
    }
};
