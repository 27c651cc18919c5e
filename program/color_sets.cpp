#include "program/color_sets.h"

#include <cstddef>

#include "program/registry_profile.h"
#include "ui/color_table.h"

namespace program {

namespace {

constexpr COLORREF Hex(uint32_t rrggbb) {
  return wnd::RGB(int((rrggbb >> 16) & 0xFF), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

struct SchemeEntry {
  int index;
  uint32_t color[3];  // schemes 1, 2, 3 as #RRGGBB; kSkip: scheme 1 leaves it
};
constexpr uint32_t kSkip = 0xFFFFFFFFu;

// In the order the schemes set them.
constexpr SchemeEntry kSchemes[] = {
    {7, {0xFFCC00, 0xF2F2F2, 0xB5C3E5}},  {20, {0xFFCC00, 0xD40C0C, 0xCCD6EB}},
    {25, {0x000066, 0x000000, 0x003399}}, {21, {0x000066, 0xFFFFFF, 0x003399}},
    {27, {0x000066, 0xFFFFFF, 0x003399}}, {26, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {16, {0x000066, 0xD40C0C, 0x003399}}, {17, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {12, {0x000066, 0xE2E2E2, 0x003399}}, {11, {0xFFFFFF, 0xFFFFFF, 0xCCD6EB}},
    {14, {0x000066, 0xD40C0C, 0x003399}}, {15, {kSkip, 0xFF0C0C, 0xDE6110}},
    {39, {0x000066, 0xD40C0C, 0x003399}}, {40, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {41, {0x000066, 0xD40C0C, 0xDE6110}}, {4, {0xFFFFFF, 0xFFFFFF, 0xCCD6EB}},
    {0, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},  {53, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {1, {0x000091, 0xD40C0C, 0x003399}},  {3, {0xC0CDE0, 0xF7F7F7, 0xB5C3E5}},
    {5, {0x000091, 0xD40C0C, 0x003399}},  {18, {0xC0CDE0, 0xF7F7F7, 0xB5C3E5}},
    {30, {0x000091, 0x000000, 0x000000}}, {36, {0xFFCC00, 0xF2F2F2, 0xDE6110}},
    {38, {0x000066, 0x000000, 0xFFFFFF}}, {42, {0x000066, 0xD40C0C, 0xB5C3E5}},
    {43, {0xFFFFFF, 0xFFFFFF, 0x003399}}, {44, {kSkip, 0xFF0C0C, 0xDE6110}},
    {29, {0xDFE5EF, 0xE2E2E2, 0xCCD6EB}}, {32, {kSkip, 0xD40C0C, 0xDE6110}},
    {33, {kSkip, 0xFF3737, 0xFF8030}},
};

constexpr SchemeEntry kStandard[] = {
    {20, {0xEBEEF2}}, {0, {0xFFFFFF}}, {53, {0xF5F5F5}}, {36, {0xFFFFFF}}, {38, {0x000000}},
};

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
      const uint32_t c = e.color[size_t(scheme - 1)];
      if (c != kSkip) SetColor(e.index, Hex(c));
    }
  } else {
    for (const SchemeEntry& e : kStandard) SetColor(e.index, Hex(e.color[0]));
  }
  SetColor(51, GetColor(39));
  SetColor(52, GetColor(40));
}

bool WriteColorSet(int32_t scheme) { return WriteProfileInt("Pennaro", "ColorSet", scheme); }

void ResetColorSetCache() { g_color_set = -1; }

}  // namespace program
