/*
 * Turns the stored scheme number into entries of the shared colour table. The number is cached in
 * a file-level variable on first use; applying picks a column of the scheme table, or the short
 * standard list, and then derives the highlight pair. Writing goes to the profile only and leaves
 * the cache alone, which is why the running program keeps its scheme.
 */
#include "program/color_sets.h"

#include <cstddef>

#include "program/registry_profile.h"
#include "ui/color_table.h"

using ui::ColorSlot;

namespace program {

namespace {

// Takes the colour apart in web order, red in the high byte: Hex(0xFFCC00) calls RGB(255, 204, 0).
constexpr COLORREF Hex(uint32_t rrggbb) {
  return wnd::RGB(int((rrggbb >> 16) & 0xFF), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

struct SchemeEntry {
  ColorSlot index;
  uint32_t color[3];  // schemes 1, 2, 3 as #RRGGBB; kSkip: scheme 1 leaves it
};
// Cannot collide with a colour, since those use only the low 24 bits.
constexpr uint32_t kSkip = 0xFFFFFFFFu;

// In the order the schemes set them.
constexpr SchemeEntry kSchemes[] = {
    {ColorSlot::kSideBarBack, {0xFFCC00, 0xF2F2F2, 0xB5C3E5}},
    {ColorSlot::kButtonFace, {0xFFCC00, 0xD40C0C, 0xCCD6EB}},
    {ColorSlot::kButtonOutline, {0x000066, 0x000000, 0x003399}},
    {ColorSlot::kButtonText, {0x000066, 0xFFFFFF, 0x003399}},
    {ColorSlot::kButtonHoverText, {0x000066, 0xFFFFFF, 0x003399}},
    {ColorSlot::kButtonHoverFrame, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {ColorSlot::kGroupTitleBack, {0x000066, 0xD40C0C, 0x003399}},
    {ColorSlot::kGroupTitleText, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {ColorSlot::kGroupFrame, {0x000066, 0xE2E2E2, 0x003399}},
    {ColorSlot::kGroupEntryBack, {0xFFFFFF, 0xFFFFFF, 0xCCD6EB}},
    {ColorSlot::kGroupEntryText, {0x000066, 0xD40C0C, 0x003399}},
    {ColorSlot::kGroupHoverText, {kSkip, 0xFF0C0C, 0xDE6110}},
    {ColorSlot::kHeadBack, {0x000066, 0xD40C0C, 0x003399}},
    {ColorSlot::kHeadText, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {ColorSlot::kUnused41, {0x000066, 0xD40C0C, 0xDE6110}},
    {ColorSlot::kDialogBack, {0xFFFFFF, 0xFFFFFF, 0xCCD6EB}},
    {ColorSlot::kViewBack, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {ColorSlot::kViewOuter, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {ColorSlot::kViewText, {0x000091, 0xD40C0C, 0x003399}},
    {ColorSlot::kDialogOuter, {0xC0CDE0, 0xF7F7F7, 0xB5C3E5}},
    {ColorSlot::kDialogText, {0x000091, 0xD40C0C, 0x003399}},
    {ColorSlot::kSheetBack, {0xC0CDE0, 0xF7F7F7, 0xB5C3E5}},
    {ColorSlot::kMenuText, {0x000091, 0x000000, 0x000000}},
    {ColorSlot::kColumnStripBack, {0xFFCC00, 0xF2F2F2, 0xDE6110}},
    {ColorSlot::kColumnStripText, {0x000066, 0x000000, 0xFFFFFF}},
    {ColorSlot::kListGroupBack, {0x000066, 0xD40C0C, 0xB5C3E5}},
    {ColorSlot::kListGroupText, {0xFFFFFF, 0xFFFFFF, 0x003399}},
    {ColorSlot::kLink, {kSkip, 0xFF0C0C, 0xDE6110}},
    {ColorSlot::kOddRow, {0xDFE5EF, 0xE2E2E2, 0xCCD6EB}},
    {ColorSlot::kMenuSelectionFrame, {kSkip, 0xD40C0C, 0xDE6110}},
    {ColorSlot::kSelectionFill, {kSkip, 0xFF3737, 0xFF8030}},
};

// Only color[0] is filled; the other two are zero, which would be read as black and not as kSkip.
constexpr SchemeEntry kStandard[] = {
    {ColorSlot::kButtonFace, {0xEBEEF2}},      {ColorSlot::kViewBack, {0xFFFFFF}},
    {ColorSlot::kViewOuter, {0xF5F5F5}},       {ColorSlot::kColumnStripBack, {0xFFFFFF}},
    {ColorSlot::kColumnStripText, {0x000000}},
};

// -1 means not read yet; GetColorSet never leaves a negative number here.
int32_t g_color_set = -1;

}  // namespace

int32_t GetColorSet() {
  if (g_color_set < 0) {
    g_color_set = GetProfileInt("Pennaro", "ColorSet", 0);
    if (g_color_set < 0) g_color_set = 0;  // a stored negative number is read once too
  }
  return g_color_set;
}

void ApplyColorSet() {
  const int32_t scheme = GetColorSet();
  if (scheme >= 1 && scheme <= 3) {
    for (const SchemeEntry& e : kSchemes) {
      // Scheme 3 reads color[2]; the range test above keeps the index within 0 to 2.
      const uint32_t c = e.color[size_t(scheme - 1)];
      if (c != kSkip) SetColor(e.index, Hex(c));
    }
  } else {
    for (const SchemeEntry& e : kStandard) SetColor(e.index, Hex(e.color[0]));
  }
  // Has to follow the loops, because schemes 1 to 3 change the head colours: scheme 2 gives
  // 0xD40C0C here. Scheme 0 copies whatever head colours the table already holds.
  SetColor(ColorSlot::kHighlightBack, GetColor(ColorSlot::kHeadBack));
  SetColor(ColorSlot::kHighlightText, GetColor(ColorSlot::kHeadText));
}

bool WriteColorSet(int32_t scheme, platform::FileError* error) {
  return WriteProfileInt("Pennaro", "ColorSet", scheme, error);
}

void ResetColorSetCache() { g_color_set = -1; }

}  // namespace program
