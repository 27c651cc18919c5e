// The process-wide tables every owner-drawn control reads: the colour table of
// the user-interface scheme (60 COLORREF entries), the resource-id table (hand
// cursor, image strips, logo), the two look flags, the command-icon table (200
// words: command id in the high half, icon index in the low half) and the
// shared 16x16 image list built from the command icon strip.
// Filled with defaults at load; the application changes them at start-up and
// the options view changes colours. No locks: written on the GUI thread only,
// while no worker runs. Out-of-range indices read white, 0 or -1 and writes to
// them are ignored; nothing fails loudly.
#ifndef PENNARO_UI_COLOR_TABLE_H_
#define PENNARO_UI_COLOR_TABLE_H_

#include <cstdint>
#include <string>

#include "wnd/image_list.h"
#include "ui/color_slot.h"
#include "wnd/win.h"

using wnd::COLORREF;

namespace ui {

inline constexpr int kColorCount = 60;

}  // namespace ui

// kViewOuter reads kDialogOuter until kViewOuter has been set once.
COLORREF GetColor(ui::ColorSlot slot);
void SetColor(ui::ColorSlot slot, COLORREF color);

namespace ui {

// Back to the defaults (and kViewOuter to following kDialogOuter); for tests.
void ResetColorTable();

}  // namespace ui

// The colour file: one decimal number a line, in index order. Loading reads at
// most 60 lines and is true when the file could be opened.
bool LoadColorTable(const std::string& path);
bool SaveColorTable(const std::string& path);

int32_t GetBitmapId(int index);
void SetBitmapId(int index, int32_t id);

extern int32_t ViewLeftEdgeFlag;
extern int32_t ClassicFrameFlag;

// The icon index of a command, -1 when the id is 0 or has none.
int GetCommandIcon(uint32_t command_id);
// A negative icon removes a registration; a new one takes the lowest free slot.
void SetCommandIcon(uint32_t command_id, int icon);

namespace ui {

void ResetCommandIcons();

}  // namespace ui

// Built from bitmap GetBitmapId(6) on first use; empty (and tried again next
// time) when the bitmap is missing.
wnd::ImageList* GetSmallImageList();
void FreeSmallImageList();

// This system counts as Windows Vista or newer.
int GetWindowsVersionCode();
bool IsVistaOrLater();

#endif  // PENNARO_UI_COLOR_TABLE_H_
