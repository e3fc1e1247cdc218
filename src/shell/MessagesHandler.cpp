#include "shell/MessagesHandler.h"

namespace ulvar {

MessagesHandler::MessagesHandler(LiveData& live)
    : live_(live), place_(live.listen(ParserNotifier::ListenerSlot::MessagesHandler, *this)) {}

void MessagesHandler::addStage(IMessagesPage& page) {
    page_ = &page;
    live_.checkValidations();
}

void MessagesHandler::sailDataChanged(std::optional<RecordKey> key) {
    // A change without a key is the instruments' redraw after a page change.
    if (page_ && key) page_->dataChanged(*key);
}

void MessagesHandler::sailDataPreInvalidated(RecordKey key) {
    if (page_) page_->dataPreInvalidated(key);
}

void MessagesHandler::sailDataInvalidated(RecordKey key) {
    if (page_) page_->dataInvalidated(key);
}

}  // namespace ulvar
