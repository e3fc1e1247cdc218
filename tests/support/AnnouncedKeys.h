#pragma once

#include "hub/IParserListener.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ulvar::test {

// Logs the keys the hub announces as changed, in order, and tells onChanged
// of each while the hub announces it.
class AnnouncedKeys final : public IParserListener {
  public:
    void sailDataChanged(std::optional<RecordKey> key) override {
        const QString name = key ? recordKeyName(*key) : QString();
        changed.append(name);
        if (onChanged) onChanged(name);
    }
    void sailDataInvalidated(RecordKey) override {}
    void sailDataPreInvalidated(RecordKey) override {}

    QStringList changed;
    std::function<void(const QString&)> onChanged;
};

}  // namespace ulvar::test
