#include "core/BaseSailData.h"
#include "hub/ParserNotifier.h"

#include <QString>

#include <memory>

namespace ulvar {

// Derived records enter the aggregate through the hub like parsed ones.
void publishToHub(const QString& key, const std::shared_ptr<BaseSailData>& record) {
    ParserNotifier::instance().updateListeners(key, record);
}

}  // namespace ulvar
