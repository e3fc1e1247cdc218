#pragma once

#include "core/BaseSailData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

// Every record key of the live aggregate, in one fixed order, with a factory that
// builds a new, never-arrived record of the key's class.
class RecordRegistry {
  public:
    using Factory = std::function<std::shared_ptr<BaseSailData>()>;
    struct Entry {
        QString key;
        Factory create;
    };

    // The 56 keys (39 sentence records, 17 derived), in the aggregate's fixed key order.
    static const std::vector<Entry>& entries();
    static const QStringList& keys();
    static bool contains(const QString& key);
    // A new record for `key`; null for a key that is none of the 56.
    static std::shared_ptr<BaseSailData> create(const QString& key);
};

}  // namespace ulvar
