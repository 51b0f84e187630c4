// The exports' host: the headless presenter with a memory surface, which needs no display, the
// windowed device drawing on it, and the PNG writer.
#pragma once

// Fills ExportHost: UseSurface starts the platform and the device afresh on a headless surface of the
// size asked, Surface gives its pixels, EncodePng makes a PNG file's bytes.
void LinkExportHost(void);
