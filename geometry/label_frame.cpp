// The frame of a label in the view plane and the walk along its characters in the stroke font.
#include "geometry/label_frame.h"

#include "geometry/buffer.h"
#include "view/projection.h"

namespace {

// Glyph coordinates are divided by this for normal writing and by kSmallDivisor inside "\" or "|".
constexpr RealX kGlyphDivisor = 70;
constexpr RealX kSmallDivisor = 100;

} // namespace

void LabelFrame(int16_t k, LabelFrameRecord *f)
{
    Real32 p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, p3[3] = {0, 0, 0};
    f->text.clear();
    f->glyphSet = 0;
    BUF_GETTEXT(k, &f->text, p1, p2, p3, &f->glyphSet);
    Real32 u2, v2, u3, v3;
    WID_VIEW_UV(p1[0], p1[1], p1[2], &f->u1, &f->v1);
    WID_VIEW_UV(p2[0], p2[1], p2[2], &u2, &v2);
    WID_VIEW_UV(p3[0], p3[1], p3[2], &u3, &v3);
    f->baseX = static_cast<RealX>(u2) - f->u1;
    f->baseY = static_cast<RealX>(v2) - f->v1;
    f->heightX = static_cast<RealX>(u3) - f->u1;
    f->heightY = static_cast<RealX>(v3) - f->v1;
}

bool LabelCellsStart(const LabelFrameRecord &f, LabelCellRecord *c)
{
    const size_t size = f.text.size();
    c->count = static_cast<int>(size < TEXT_MAX ? size : TEXT_MAX);
    if (c->count < 1)
        return false;
    c->stepX = f.baseX / c->count;
    c->stepY = f.baseY / c->count;
    c->next = 0;
    c->cells = 0;
    c->divisor = kGlyphDivisor;
    c->shiftX = 0;
    c->shiftY = 0;
    c->glyph = 0;
    c->x = 0;
    c->y = 0;
    return true;
}

bool NextLabelCell(const LabelFrameRecord &f, LabelCellRecord *c)
{
    while (c->next < c->count) {
        const uint8_t ch = static_cast<uint8_t>(f.text[static_cast<size_t>(c->next++)]);
        if (ch == '\\' || ch == '|') {
            if (c->divisor == kGlyphDivisor) {
                // small writing, lowered by a quarter of the height or raised by three quarters
                c->divisor = kSmallDivisor;
                c->shiftX = ch == '\\' ? -f.heightX / 4 : 0.75L * f.heightX;
                c->shiftY = ch == '\\' ? -f.heightY / 4 : 0.75L * f.heightY;
            } else {
                c->divisor = kGlyphDivisor;
                c->shiftX = 0;
                c->shiftY = 0;
            }
            continue;
        }
        c->x = f.u1 + c->cells * c->stepX + c->shiftX;
        c->y = f.v1 + c->cells * c->stepY + c->shiftY;
        c->cells++;
        c->glyph = ch + (f.glyphSet == 1 ? 256 : 0);
        return true;
    }
    return false;
}

void LabelGlyphPoint(const LabelFrameRecord &f, const LabelCellRecord &c, const GlyphPointRecord &q, RealX *x,
                     RealX *y)
{
    *x = c.x + (q.x * c.stepX + q.y * f.heightX) / c.divisor;
    *y = c.y + (q.x * c.stepY + q.y * f.heightY) / c.divisor;
}
