/*
 * Keeps the table from names to parts; a null object is ignored, and a failed lookup adds no
 * entry.
 */
#include "instruments/DynamicSprite.h"

namespace ulvar {

void DynamicSprite::setPart(const QString& name, DisplayObjectPtr object) {
    if (!object) return;
    parts_[name] = std::move(object);
}

DisplayObjectPtr DynamicSprite::part(const QString& name) const {
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : it->second;
}

}  // namespace ulvar
