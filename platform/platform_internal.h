// What the layer's own files share among themselves and with its presenters, beyond platform.h.
#pragma once
#include <cstdint>

// The largest drawing-area width or height the surface takes; larger sizes are cut to it.
constexpr int32_t PLAT_SURFACE_MAX = 8192;

// The text written beside every shot: the layer's part (capture, visibility count, pointer) and the
// device's part from its state probe, one "key: value" per line; returns its length (cut to size - 1).
int32_t PlatStateText(char *buf, int32_t size);

// The host's local time of day, to the hundredth; a leap second holds at 59. The real presenters'
// clock.
void PlatLocalTime(int16_t *h, int16_t *m, int16_t *s, int16_t *cs);

// Forgets every directory listing (part of PlatReset).
void PlatFindReset(void);
