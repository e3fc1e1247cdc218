#pragma once

#include <QString>

#include <optional>

namespace ulvar {

class BaseInstrument;
class DisplayObject;

// What a test reads of one part of an instrument: the state the instrument
// set, not pixels.
struct PartState {
    const DisplayObject* object = nullptr;
    // Degrees, clockwise.
    double rotation = 0;
    double alpha = 1;
    // The part's own flag, and whether it and every container up to the
    // instrument are visible (what the blink clocks and hiding act on).
    bool visible = true;
    bool shown = true;
    // The text of a text field; none for other parts.
    std::optional<QString> text;
};

// The instrument of that layout uid anywhere under `root` (a page, the page
// strip, the root display object), or null.
BaseInstrument* findInstrument(const DisplayObject& root, const QString& uid);
// A part of the instrument reached by a dotted name path ("digi1.digi_a"):
// each step the part stored under that name, or else the child of that name.
// An empty path is the instrument itself. None when the uid or a step is not found.
std::optional<PartState> probePart(const DisplayObject& root, const QString& uid,
                                   const QString& path);
std::optional<PartState> probePart(const BaseInstrument& instrument, const QString& path);

}  // namespace ulvar
