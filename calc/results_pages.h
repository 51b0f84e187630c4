// The designer's results pages: the calculator's figures of the section now in the table (the
// report's blocks and the text of the further analyses) shown page by page in the drawing area, the
// points a page names marked on the section's picture, and the finite-element analysis kept until
// the section changes.
#pragma once
#include <cstdint>
#include <vector>

#include "calc/capacity.h"
#include "calc/results.h"
#include "calc/units.h"
#include "device/graphics_device.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "section/stress.h"
#include "toolkit/view_state.h"
#include "base/numbers.h"
#include "base/text866.h"

// The designer's own figures and the calculator's requests as they were when it was made, put back
// when it goes out of scope: whatever the designer computes with the calculator's procedures (a
// results page, the File menu's report) changes nothing the designer or another user of them keeps.
struct CalculatorFiguresKept {
    SectionPropertiesRecord props = SectionProperties;
    StressStateRecord stress = StressState;
    uint32_t held = HeldValueCount;
    CalcUnitsRecord units = CalcUnits;
    ResultsRequestRecord results = ResultsRequest;
    CapacityRequestRecord capacity = CapacityRequest;

    CalculatorFiguresKept() = default;
    ~CalculatorFiguresKept()
    {
        SectionProperties = props;
        StressState = stress;
        HeldValueCount = held;
        CalcUnits = units;
        ResultsRequest = results;
        CapacityRequest = capacity;
    }
    CalculatorFiguresKept(const CalculatorFiguresKept &) = delete;
    CalculatorFiguresKept &operator=(const CalculatorFiguresKept &) = delete;
};

// A point of the section a page names, with the short label drawn beside its mark (CP866).
struct ResultsMarkRecord {
    Real32 X, Y;
    Text Label;
};

// The topics of the pages, in the order they are shown.
enum ResultsTopic : int16_t {
    TOPIC_PROFILES = 0,   // the profiles, catalogue ones by their designation
    TOPIC_PROPERTIES = 1, // area, centroid, moments, principal moments and axis, radii of gyration
    TOPIC_FIBRES = 2,     // extreme fibres with their section moduli, and the kern
    TOPIC_STRESSES = 3,   // the load case: extreme stresses and where, the neutral line
    TOPIC_PLASTIC = 4,    // plastic neutral axes and moduli
    TOPIC_TORSION = 5,    // torsion, shear centre, warping and shear areas (finite elements)
    TOPIC_CLASSES = 6,    // the class of each plate under the load case
    TOPIC_WARNINGS = 7,   // overlaps, unusable profiles and the like
    TOPIC_COUNT = 8,
};

// One topic: its blocks of text (headings and lines in CP866, as the report has them) and the points
// it names.
struct ResultsTopicRecord {
    std::vector<Text> Headings;
    std::vector<std::vector<Text>> Lines; // per heading
    std::vector<ResultsMarkRecord> Marks;
};

// The finite-element analysis as last run, with the records it read: it holds while they are the same.
struct ResultsKeptRecord {
    bool Has;
    ProfileTableRecord Table;
    LoadCaseRecord Load;
    CapacityRecord Torsion;
};

// The pages while they are up: what they show, the page shown (counted over every topic's pages as
// the area's present size lays them out) and the view to give back.
struct ResultsOpenRecord {
    std::vector<ResultsTopicRecord> Topics;
    size_t Page;
    ViewStateRecord View;
};

// The pages' state across their openings.
struct ResultsPagesRecord {
    ResultsKeptRecord Kept;
    int32_t Analyses; // finite-element analyses run so far (the kept one is reused, not counted)
    ResultsOpenRecord Open;
};
extern ResultsPagesRecord ResultsPages;

// Forgets the kept analysis and the count.
void RESULTS_PAGES_START(void);

// The topics of the section now in the table and its load case, computed by the calculator's own
// procedures with its defaults (millimetres and newtons, the reference material); the torsion topic
// only when withTorsion, else it says that it is computed when shown. The section and its figures
// (SectionProperties, StressState) are as they were afterwards.
void RESULTS_TOPICS(bool withTorsion, std::vector<ResultsTopicRecord> *topics);

// The kept finite-element analysis is that of the section now in the table: the profile table and the
// load case are byte for byte those it read (a table restored from a copy, or an edit undone by hand,
// counts as a change when a byte differs, and then only costs a new run).
bool RESULTS_TORSION_HOLDS(void);

// The finite-element analysis of the section now in the table: the kept one while it holds,
// otherwise run afresh and kept. True when it was run now.
bool RESULTS_TORSION(const CapacityRecord **torsion);

// The pages (the F2 slot of the shell): shown until Esc, Enter (a right click) or F2, which hand back
// Esc, or Ctrl+Z, which is handed back for the exit prompt; PgDn, the space bar (a left click), the
// down and right arrows step on, PgUp, the up and left arrows back, Home and End go to the first and
// the last. While they are up a repaint request draws the page again at the area's present size. The
// view and the screen are as they were afterwards.
void RESULTS_PAGES(KeyCode *key);
// The repaint while the pages are up.
void RESULTS_PAGE_REPAINT(void);
