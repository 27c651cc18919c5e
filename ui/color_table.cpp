/*
 * Keeps the colours, resource ids and command icons in file-scope arrays that free functions read
 * and write after checking the index or id. The colours start as a copy of a constant default
 * table, change singly through SetColor or in bulk from a text file, and go back by copying the
 * defaults again. A flag beside them decides whether kViewOuter has a colour of its own. The small
 * image list is made on demand from the bitmap id in entry 6, so a changed id has no effect on a
 * filled list until FreeSmallImageList drops it.
 */
#include "ui/color_table.h"

#include <array>
#include <charconv>
#include <memory>

#include "platform/atomic_file.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "store/number_text.h"

using wnd::RGB;

namespace {

// Entries stand in ColorSlot order, five to a row, so the eighth row starts at slot 35 and its
// last colour, RGB(40, 77, 130), is slot 39, kHeadBack. An entry inserted or dropped in the middle
// shifts all the later colours to wrong slots.
constexpr std::array<COLORREF, ui::kColorCount> kDefaultColors = {
    RGB(211, 217, 230), RGB(0, 0, 0),       RGB(128, 128, 128), RGB(190, 197, 209), RGB(230, 230, 230),
    RGB(0, 0, 0),       RGB(128, 128, 128), RGB(190, 197, 209), RGB(0, 0, 0),       RGB(128, 128, 128),
    RGB(190, 197, 209), RGB(230, 230, 230), RGB(250, 250, 250), RGB(210, 210, 210), RGB(0, 0, 0),
    RGB(0, 0, 255),     RGB(245, 245, 245), RGB(0, 0, 0),       RGB(200, 215, 225), RGB(0, 0, 0),
    RGB(250, 250, 250), RGB(0, 0, 0),       RGB(200, 200, 200), RGB(240, 240, 240), RGB(160, 160, 160),
    RGB(20, 40, 80),    RGB(255, 170, 140), RGB(20, 40, 220),   RGB(240, 240, 240), RGB(200, 200, 200),
    RGB(0, 0, 0),       RGB(200, 200, 200), RGB(8, 36, 107),    RGB(181, 190, 214), RGB(128, 128, 128),
    RGB(230, 230, 230), RGB(240, 240, 240), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(40, 77, 130),
    RGB(255, 255, 255), RGB(128, 128, 128), RGB(40, 77, 130),   RGB(255, 255, 255), RGB(20, 60, 255),
    RGB(255, 0, 0),     RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 170, 140), RGB(0, 0, 0),
    RGB(153, 180, 209), RGB(183, 231, 250), RGB(190, 197, 209), RGB(0, 0, 0),       RGB(0, 40, 120),
    RGB(128, 128, 128), RGB(230, 230, 230), RGB(0, 0, 0),       RGB(0, 40, 120),    RGB(0, 0, 0),
};

std::array<COLORREF, ui::kColorCount> g_colors = kDefaultColors;
// A flag of its own is needed because no colour value can mean "not set": 0 is plain black and may
// be chosen.
bool g_view_outer_set = false;

std::array<int32_t, 11> g_bitmap_ids = {
    101, IDB_CHECK_BOXES, IDB_ABOUT, IDB_SYMBOLS, IDB_MENU_IMAGES, IDB_GROUP_IMAGES, IDB_SYMBOLS, 0, 0, 0, 0};

constexpr int kIconSlots = 200;
// A word whose high half is 0 is a free slot. Command 5 with icon 3 is stored as 0x00050003.
std::array<uint32_t, kIconSlots> g_command_icons{};  // zero-filled: every slot free

std::unique_ptr<wnd::ImageList> g_small_images;

// atol: white space, an optional sign, then digits; clamped to 32 bits.
int32_t Atol(const std::string& line) {
  return static_cast<int32_t>(store::ParseLeadingInt(line, INT32_MIN, INT32_MAX, store::Overflow::kClamp));
}

}  // namespace

int32_t ViewLeftEdgeFlag = 1;
int32_t ClassicFrameFlag = 0;

COLORREF GetColor(ui::ColorSlot slot) {
  const int index = int(slot);
  if (index < 0 || index >= ui::kColorCount) return RGB(255, 255, 255);
  // The fallback is looked up at read time, so a later change of kDialogOuter shows through at
  // once.
  if (slot == ui::ColorSlot::kViewOuter && !g_view_outer_set) return g_colors[size_t(ui::ColorSlot::kDialogOuter)];
  return g_colors[size_t(index)];
}

void SetColor(ui::ColorSlot slot, COLORREF color) {
  const int index = int(slot);
  if (index < 0 || index >= ui::kColorCount) return;
  g_colors[size_t(index)] = color;
  if (slot == ui::ColorSlot::kViewOuter) g_view_outer_set = true;
}

namespace ui {

void ResetColorTable() {
  g_colors = kDefaultColors;
  // Without this, kViewOuter would read its stored default, black, instead of following
  // kDialogOuter.
  g_view_outer_set = false;
}

}  // namespace ui

bool LoadColorTable(const std::string& path) {
  // A regular file only: a FIFO or device at the path must not hang the start.
  std::string text;
  if (!platform::ReadWholeFile(path, &text, size_t{1} << 20)) return false;
  size_t at = 0;
  // Lines beyond the end of a short file leave their entries at the current colours, not at the
  // defaults.
  for (int i = 0; i < ui::kColorCount && at < text.size(); ++i) {
    size_t end = text.find('\n', at);
    // The last line may lack its newline; at then moves past the end of the text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    g_colors[size_t(i)] = COLORREF(Atol(text.substr(at, end - at)));
    at = end + 1;
  }
  return true;
}

bool SaveColorTable(const std::string& path) {
  std::string text;
  for (COLORREF c : g_colors) {
    // An unsigned 32-bit number has at most 10 digits, so 16 characters suffice and the error code
    // can be ignored.
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, uint32_t(c));
    (void)ec;
    text.append(buf, end).push_back('\n');
  }
  return platform::WriteFileAtomic(path, text);
}

int32_t GetBitmapId(int index) {
  if (index < 0 || index >= int(g_bitmap_ids.size())) return 0;
  return g_bitmap_ids[size_t(index)];
}

void SetBitmapId(int index, int32_t id) {
  if (index < 0 || index >= int(g_bitmap_ids.size())) return;
  g_bitmap_ids[size_t(index)] = id;
}

int GetCommandIcon(uint32_t command_id) {
  // Id 0 would match the first free word and come back as icon 0.
  if (command_id == 0) return -1;
  for (uint32_t word : g_command_icons) {
    if ((word >> 16) == (command_id & 0xFFFF)) return int(word & 0xFFFF);
  }
  return -1;
}

void SetCommandIcon(uint32_t command_id, int icon) {
  const uint32_t id = command_id & 0xFFFF;
  if (id == 0) return;
  // An existing registration is looked for before a free slot is taken; otherwise an id could end
  // up in two slots.
  for (uint32_t& word : g_command_icons) {
    if ((word >> 16) != id) continue;
    // Writing 0 frees the slot for the next new command.
    word = icon < 0 ? 0 : (id << 16) | (uint32_t(icon) & 0xFFFF);
    return;
  }
  if (icon < 0) return;
  // When all 200 slots are taken, the loop ends and the new registration is dropped silently.
  for (uint32_t& word : g_command_icons) {
    if ((word >> 16) == 0) {
      word = (id << 16) | (uint32_t(icon) & 0xFFFF);
      return;
    }
  }
}

namespace ui {

void ResetCommandIcons() { g_command_icons.fill(0); }

}  // namespace ui

// The list stays owned here: FreeSmallImageList, or a rebuild of an empty list, destroys the
// object, so a returned pointer must not be kept across those calls.
wnd::ImageList* GetSmallImageList() {
  if (!g_small_images || g_small_images->IsEmpty()) {
    g_small_images = std::make_unique<wnd::ImageList>(16, 16);
    g_small_images->Add(wnd::LoadBitmapResource(GetBitmapId(6)), wnd::kStripMaskColor);
  }
  return g_small_images.get();
}

void FreeSmallImageList() { g_small_images.reset(); }

int GetWindowsVersionCode() { return 8; }
bool IsVistaOrLater() { return true; }
