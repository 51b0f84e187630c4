// Fixtures for the plot strokes: the replay's recording device and test view with the plot module
// started, the standard pen in the pen hook and a line writer that keeps every data line.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/output.h"
#include "geometry/plot.h"
#include "tests/replay/replay_fixture.h"

// One data line the plot writer was given.
struct PlotLine {
    Real32 x, y;
    int16_t pen;
};
inline std::vector<PlotLine> PlotLines;

inline void KeepPlotLine(Real32 x, Real32 y, int16_t pen)
{
    PlotLines.push_back(PlotLine{x, y, pen});
}

// The lines written so far as "x,y,pen" with two decimals, blank-separated, which it then forgets.
inline std::string TakePlotLines()
{
    std::string s;
    for (const PlotLine &l : PlotLines) {
        char item[64];
        std::snprintf(item, sizeof item, "%.2f,%.2f,%d", static_cast<double>(l.x), static_cast<double>(l.y),
                      l.pen);
        if (!s.empty())
            s += ' ';
        s += item;
    }
    PlotLines.clear();
    return s;
}

// A path in a working path of the plot module, from index 1.
inline int16_t FillPath(PlotPathRecord *path, std::initializer_list<std::pair<Real32, Real32>> points)
{
    int16_t n = 0;
    for (const auto &p : points) {
        n++;
        path->x[n] = p.first;
        path->y[n] = p.second;
    }
    return n;
}

// The points of a path, "x,y" with two decimals, blank-separated.
inline std::string PathText(const PlotPathRecord *path, int16_t n)
{
    std::string s;
    for (int16_t j = 1; j <= n; j++) {
        char item[48];
        std::snprintf(item, sizeof item, "%.2f,%.2f", static_cast<double>(path->x[j]),
                      static_cast<double>(path->y[j]));
        if (!s.empty())
            s += ' ';
        s += item;
    }
    return s;
}

inline void StartPlot()
{
    PLOT_START();
    PLOT_PEN = PLOT_PEN_STANDARD;
    PlotLineWriter = KeepPlotLine;
    PlotLines.clear();
}

// The recording device over the test view (one world unit per pixel, centre (319, 211)), the plot
// module started.
class PlotStrokes : public RecordingReplay {
protected:
    void SetUp() override
    {
        RecordingReplay::SetUp();
        StartPlot();
    }
    void TearDown() override
    {
        PLOT_SHUTDOWN();
        RecordingReplay::TearDown();
    }
};
