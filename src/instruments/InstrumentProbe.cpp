/*
 * Finds an instrument in the display tree by its uid, walks from it along a dotted path and copies
 * the state of the object reached. The uid form of probePart runs findInstrument first and then
 * hands over to the form that takes an instrument. Nothing in the tree is changed.
 */
#include "instruments/InstrumentProbe.h"

#include "display/TextField.h"
#include "instruments/BaseInstrument.h"

#include <numbers>

namespace ulvar {

namespace {

const DisplayObject* step(const DisplayObject* from, const QString& name) {
    if (const auto* dynamic = dynamic_cast<const DynamicSprite*>(from))
        if (const DisplayObjectPtr part = dynamic->part(name)) return part.get();
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(from))
        return container->getChildByName(name);
    return nullptr;
}

}  // namespace

BaseInstrument* findInstrument(const DisplayObject& root, const QString& uid) {
    // The search is depth first, parent before children, and the first match wins. An instrument
    // with another id does not end it: its children are searched too.
    if (auto* self = dynamic_cast<BaseInstrument*>(const_cast<DisplayObject*>(&root)))
        if (self->id() == uid) return self;
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&root);
    if (!container) return nullptr;
    for (const DisplayObjectPtr& child : container->children())
        if (BaseInstrument* found = findInstrument(*child, uid)) return found;
    return nullptr;
}

std::optional<PartState> probePart(const BaseInstrument& instrument, const QString& path) {
    const DisplayObject* at = &instrument;
    // Splitting an empty string yields one empty name, which would be looked up as a part, so the
    // empty path skips the walk.
    if (!path.isEmpty())
        for (const QString& name : path.split(QLatin1Char('.'))) {
            at = step(at, name);
            if (!at) return std::nullopt;
        }
    PartState s;
    s.object = at;
    // Radians to degrees: pi / 2 becomes 90.
    s.rotation = at->rotation() * 180 / std::numbers::pi;
    s.alpha = at->alpha();
    s.visible = at->visible();
    s.shown = true;
    // The walk up stops after the instrument's own flag, so a hidden page above it leaves shown
    // true.
    for (const DisplayObject* o = at; o; o = o->parent()) {
        if (!o->visible()) s.shown = false;
        if (o == &instrument) break;
    }
    if (const auto* field = dynamic_cast<const TextField*>(at)) s.text = field->text();
    return s;
}

std::optional<PartState> probePart(const DisplayObject& root, const QString& uid,
                                   const QString& path) {
    const BaseInstrument* instrument = findInstrument(root, uid);
    if (!instrument) return std::nullopt;
    return probePart(*instrument, path);
}

}  // namespace ulvar
