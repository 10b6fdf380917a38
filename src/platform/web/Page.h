/*
 * Declares the C functions through which the toolkit reaches the page, with plain numbers and
 * pointers as the only arguments. Text crosses as UTF-16 units with a length, so it needs no
 * terminator. Elements come from lk_create, are named by its id in the later calls, and end with
 * lk_destroy.
 */
#pragma once
// Layer-internal: what the page does for the browser toolkit (page.js). Ids
// name the page's elements; 0 names none.
#include <cstdint>
#include <string_view>

extern "C" {
void lk_start();
int lk_create(int kind);
void lk_destroy(int id);
void lk_set_parent(int id, int parent);
void lk_set_bounds(int id, int left, int top, int width, int height);
void lk_set_visible(int id, int visible);
void lk_set_text(int id, const char16_t* text, int length);
int lk_text_length(int id);
// Takes no size: the buffer must already hold lk_text_length units.
void lk_get_text(int id, char16_t* text);
void lk_set_font(int id, int pixels, int stretch);
void lk_set_color(int id, int rgb);
// Both extents in one int: width in the low 16 bits, height in the high 16.
int lk_measure(int id);
void lk_focus(int id);
int lk_is_focused(int id);
void lk_set_label_for(int label, int control);
void lk_set_accessible(int id, const char16_t* name, int nameLength, const char16_t* description,
                       int descriptionLength);
void lk_set_tab_chain(const int* ids, int count);
void lk_show_form(int id);
void lk_show_bitmap(int id, const std::uint32_t* pixels, int width, int height);
void lk_paint(int id, int left, int top, int right, int bottom);
int lk_next_event(int* id);
int lk_yields(double due, int ticks);
void lk_wait(double due);
double lk_now();
int lk_box_open(int kind, const char16_t* caption, int captionLength, const char16_t* text, int textLength, int buttons,
                int preferred, int escape);
// 0 as long as the box is unanswered, otherwise the bit of the chosen button.
int lk_box_result(int id);
void lk_box_close(int id);
void lk_ended(int exitCode);
}

namespace page {

enum Kind { Form = 0, Label = 1, GroupBox = 2, Edit = 3, Button = 4, Image = 5 };

inline void SetText(int id, std::u16string_view text) { lk_set_text(id, text.data(), int(text.size())); }

}  // namespace page
