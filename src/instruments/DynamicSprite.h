#pragma once

#include "display/DisplayObject.h"

#include <QString>

#include <map>
#include <memory>

namespace ulvar {

// A container whose parts are also reached by name, one name per level: the
// builder stores what it makes under the last step of its path, and the
// instruments find their parts there ("digi1", then its "digi_a"). Storing under
// a name that is taken replaces the entry; the earlier object stays a child.
class DynamicSprite : public Sprite {
  public:
    void setPart(const QString& name, DisplayObjectPtr object);
    // The object stored under the name, or nothing.
    DisplayObjectPtr part(const QString& name) const;
    // The same, when it is of that type.
    template <class T>
    std::shared_ptr<T> partAs(const QString& name) const {
        return std::dynamic_pointer_cast<T>(part(name));
    }
    const std::map<QString, DisplayObjectPtr>& parts() const { return parts_; }

  private:
    std::map<QString, DisplayObjectPtr> parts_;
};

using DynamicSpritePtr = std::shared_ptr<DynamicSprite>;

}  // namespace ulvar
