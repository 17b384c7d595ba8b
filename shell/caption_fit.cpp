/*
 * Keeps a push button's caption on one line and shrunk just enough to fit inside the button. fit
 * reads the label's style font, measures the label text with a Pango layout at sizes stepping down
 * from the style size, and sets the first size that fits the button's inner room as a size
 * attribute on the label. When the style size already fits, it clears the label's attributes
 * instead. The size last applied is stored on the label, so the allocation its own change causes
 * does nothing more, and a style update erases it so the next fit applies its result.
 * fitCaptionToButton connects both handlers once per button.
 */
#include "shell/caption_fit.h"

#include <algorithm>
#include <memory>

namespace zentavi {
namespace {

// Below this the caption would no longer be legible; it is drawn at it anyway.
constexpr double kSmallestFraction = 0.4;
// Sizes are in Pango units: a 9-point font is 9 × 1024 = 9216, so each step is 256, and the floor
// is 0.4 × 9216 truncated to 3686.
constexpr int kStep = PANGO_SCALE / 4;  // a quarter of a point (or pixel)

// The size last applied, so that an allocation caused by applying it does
// not apply it again.
constexpr const char* kFittedSizeKey = "zentavi-fitted-size";

struct FontDescriptionFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct AttrListUnref {
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};

// The room the button leaves its caption: its size less its border and padding.
Size captionRoom(GtkWidget* button) {
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder padding{}, border{};
  gtk_style_context_get_padding(style, state, &padding);
  gtk_style_context_get_border(style, state, &border);
  return {
      gtk_widget_get_allocated_width(button) - padding.left - padding.right - border.left - border.right,
      gtk_widget_get_allocated_height(button) - padding.top - padding.bottom - border.top - border.bottom};
}

void fit(GtkWidget* button) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
  // A button allocated one pixel or less has no room worth measuring; it is fitted again on its
  // next allocation.
  if (!GTK_IS_LABEL(label) || gtk_widget_get_allocated_width(button) <= 1) return;
  GtkStyleContext* style = gtk_widget_get_style_context(label);
  PangoFontDescription* raw = nullptr;
  gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_FONT, &raw, nullptr);
  // The style context hands back a font description that the caller frees; the unique_ptr frees
  // it, and measure changes its size in place.
  const std::unique_ptr<PangoFontDescription, FontDescriptionFree> font(raw);
  if (!font) return;
  const int styleSize = pango_font_description_get_size(font.get());
  // The measured and the applied size must be the same kind, device units or points, or the fitted
  // size would mean something else on the label.
  const bool absolute = pango_font_description_get_size_is_absolute(font.get());
  const std::unique_ptr<PangoLayout, void (*)(gpointer)> layout(
      gtk_widget_create_pango_layout(label, gtk_label_get_text(GTK_LABEL(label))), g_object_unref);
  auto measure = [&](int size) {
    if (absolute)
      pango_font_description_set_absolute_size(font.get(), size);
    else
      pango_font_description_set_size(font.get(), size);
    pango_layout_set_font_description(layout.get(), font.get());
    Size extent;
    pango_layout_get_pixel_size(layout.get(), &extent.width, &extent.height);
    return extent;
  };
  const int size = largestFittingSize(styleSize, static_cast<int>(styleSize * kSmallestFraction), kStep,
                                      measure, captionRoom(button));
  // Data that was never set reads as 0; equal to the size just chosen, nothing changes, which ends
  // the loop where setting the attributes reallocates the button.
  if (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(label), kFittedSizeKey)) == size) return;
  g_object_set_data(G_OBJECT(label), kFittedSizeKey, GINT_TO_POINTER(size));
  // With no attributes the label follows its style font again, so a later desktop font change
  // reaches it directly.
  if (size == styleSize) {
    gtk_label_set_attributes(GTK_LABEL(label), nullptr);
    return;
  }
  // The unique_ptr releases only this function's reference once the list has been given to the
  // label.
  const std::unique_ptr<PangoAttrList, AttrListUnref> attributes(pango_attr_list_new());
  pango_attr_list_insert(attributes.get(),
                         absolute ? pango_attr_size_new_absolute(size) : pango_attr_size_new(size));
  gtk_label_set_attributes(GTK_LABEL(label), attributes.get());
}

void onAllocated(GtkWidget* button, GdkRectangle*, gpointer) { fit(button); }

// A new desktop font need not change the button's size, so it is fitted
// again here too.
void onLabelStyleUpdated(GtkWidget* label, gpointer) {
  // Forgets the applied size, so the fit that follows sets its result even when it equals the size
  // stored before.
  g_object_set_data(G_OBJECT(label), kFittedSizeKey, nullptr);
  // A label with no parent yet is fitted later, by its button's allocation.
  if (GtkWidget* button = gtk_widget_get_parent(label)) fit(button);
}

}  // namespace

int largestFittingSize(int largest, int smallest, int step, const std::function<Size(int)>& measure,
                       Size box) {
  // A step of zero or less is taken as 1 so the loop always ends; `smallest` itself is never
  // measured: with 10, 4 and step 3 it tries 10 and 7, then returns 4.
  for (int size = largest; size > smallest; size -= std::max(step, 1)) {
    const Size extent = measure(size);
    if (extent.width <= box.width && extent.height <= box.height) return size;
  }
  return smallest;
}

void fitCaptionToButton(GtkWidget* button) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
  if (!GTK_IS_LABEL(label)) return;
  // A single line without wrapping is what the layout measures, so the measured extent is the
  // extent drawn.
  gtk_label_set_line_wrap(GTK_LABEL(label), FALSE);
  gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
  g_signal_connect(button, "size-allocate", G_CALLBACK(onAllocated), nullptr);
  g_signal_connect(label, "style-updated", G_CALLBACK(onLabelStyleUpdated), nullptr);
}

}  // namespace zentavi
