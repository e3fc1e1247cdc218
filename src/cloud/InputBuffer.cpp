#include "cloud/InputBuffer.h"

namespace ulvar {

void InputBuffer::append(const QByteArray& bytes) {
    // Drop what was consumed before growing, so the buffer holds at most one
    // partial frame plus the new arrival.
    if (pos_ > 0) {
        data_.remove(0, pos_);
        pos_ = 0;
    }
    data_.append(bytes);
}

QByteArray InputBuffer::read(qsizetype n) {
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    if (pos_ == data_.size()) clear();
    return out;
}

void InputBuffer::clear() {
    data_.clear();
    pos_ = 0;
}

}  // namespace ulvar
