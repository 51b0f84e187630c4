// The section picture written out by the batch calculator: the designer started on the headless
// surface, the view chosen, and the picture run into an SVG document, a PNG image of the drawing area
// and an ASCII DXF R12 drawing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/numbers.h"

// What the export needs of the host below the device contract. The program's entry fills it with the
// headless presenter and the PNG writer; nothing else assigns it. Until then its slots make no
// surface, give no pixels and write no file, each saying so through its result.
struct ExportHostTable {
    // Makes the next window a headless memory surface of this size, and links the windowed device
    // into DeviceHost. False with *error when that cannot be done.
    bool (*UseSurface)(int32_t width, int32_t height, std::string *error);
    // The surface's pixels, 0xRRGGBB row by row, and its size.
    const uint32_t *(*Surface)(int32_t *width, int32_t *height);
    // The bytes of a PNG file of the pixels; false when they cannot be made.
    bool (*EncodePng)(const uint32_t *pixels, int32_t width, int32_t height, std::string *bytes);
};
extern ExportHostTable ExportHost;

// The default and the limits of the PNG's size in pixels. The surface holds the band below the
// drawing area as well, and a surface is at most 8192 pixels high.
constexpr int32_t EXPORT_PNG_WIDTH = 1200;
constexpr int32_t EXPORT_PNG_HEIGHT = 900;
constexpr int32_t EXPORT_PNG_LEAST = 64;
constexpr int32_t EXPORT_PNG_MOST_WIDTH = 8192;
constexpr int32_t EXPORT_PNG_MOST_HEIGHT = 7500;

// The layers of the DXF drawing, in the order of its layer table.
enum : int16_t { LAYER_OUTLINES = 0, LAYER_HATCHING = 1, LAYER_AXES = 2, LAYER_STRESS = 3 };
constexpr int EXPORT_LAYERS = 4;
struct ExportLayerRow {
    const char *name;
    int16_t aci; // the layer's colour number in the drawing
};
extern const ExportLayerRow ExportLayers[EXPORT_LAYERS];

struct ExportStateRecord {
    bool Started;               // EXPORT_START has run and EXPORT_SHUTDOWN has not
    int32_t Width, Height;      // the drawing area of the PNG
    int16_t ProbeWidth;         // the surface size the band's height is asked for
    int16_t ProbeHeight;
    Real64 StartMatrix[3][3];   // the view of the designer's start-up
    int32_t Notes;              // messages of the picture and the buffer sent to stderr
    std::string Dxf;            // the DXF text being written
    std::string ScratchFolder;  // the run's own folder of overflow files, removed at EXPORT_SHUTDOWN
};
extern ExportStateRecord ExportState;

// The start of this module alone: nothing started, the default PNG size, no notes.
void EXPORT_STATE_START(void);

// The designer's start-up on a headless surface whose drawing area, above the band, is width x height
// pixels: the module starts in the program's order, the device table and the window, the view's
// starting values, the picture and its extents in the view hooks, the start-up view fitted to the
// start window. The picture's and the buffer's messages go to stderr instead of the band, so nothing
// waits for a key. False with *error when the surface cannot be made.
bool EXPORT_START(int32_t width, int32_t height, std::string *error);
// Releases the stroke font and the geometry output and erases the overflow files; the device stays
// open until the program ends.
void EXPORT_SHUTDOWN(void);

// The view of the exports: 0 the start-up view, 1-9 a standard view. False for any other number.
bool EXPORT_VIEW(int16_t view);

// Which layer a group's element goes to, by the colour the picture draws it in: outlines (15),
// profile hatching (11), the principal axis and the force mark (10 and 12), and the stress diagram
// with its fibre lines, values and hatching (14, and segment pairs in 10). Other colours go with the
// outlines.
int16_t EXPORT_LAYER(int16_t colour, bool pairs);
// The colour number of the drawing for a base colour of the palette.
int16_t EXPORT_ACI(int16_t colour);

// The picture as an SVG document: the viewBox fitted to the picture's extents, every group one path.
void EXPORT_SVG_TEXT(bool light, std::string *svg);
// The picture as an ASCII DXF R12 drawing in the view plane's units: the extents in the header, the
// line type, the four layers and the text style in the tables; closed contours as closed polylines,
// open ones as polylines or lines, segment pairs as lines, lone points as points, labels as texts.
void EXPORT_DXF_TEXT(std::string *dxf);
// The drawing area fitted to the picture's extents as the "B" command fits it, the picture drawn by
// the program's rasteriser, and its pixels taken (the band left out). The designer's aids laid over
// the picture (tripod, grid, plane frame) are not part of it. With light, every base colour is
// replaced by its colour of the light print. False with *error when the surface is not as started.
bool EXPORT_PNG_PIXELS(bool light, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height,
                       std::string *error);

// The same written to files (UTF-8 paths). A file that cannot be written completely is removed and
// the failure said in *error as "PATH: what".
bool EXPORT_WRITE_FILE(const std::string &path, const std::string &bytes, std::string *error);
// Around the drawing of a picture to be written: the geometry buffer's record of losses cleared,
// then asked. A picture of which something could not be kept (its overflow files could not be made,
// written or read) is incomplete: false with *error, and the file is not written.
void EXPORT_PICTURE_BEGIN(void);
bool EXPORT_PICTURE_WHOLE(const std::string &path, std::string *error);
bool EXPORT_SVG(const std::string &path, bool light, std::string *error);
bool EXPORT_DXF(const std::string &path, std::string *error);
bool EXPORT_PNG(const std::string &path, bool light, std::string *error);
