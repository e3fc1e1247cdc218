/*
 * Fills sixteen bytes from four random 32-bit words and builds their text in the same step, so
 * both change together.
 */
#include "alarms/Uuid.h"

#include <QRandomGenerator>

namespace ulvar {

Uuid::Uuid() {
    update();
}

void Uuid::update() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    // Word 0 gives bytes 0 to 3, highest first: 0x12345678 becomes 12, 34, 56, 78.
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        bytes_[i] = static_cast<std::uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
    text_.clear();
    text_.reserve(36);
    static const char HEX[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text_ += u'-';
        text_ += QLatin1Char(HEX[bytes_[i] >> 4]);
        text_ += QLatin1Char(HEX[bytes_[i] & 0xF]);
    }
}

}  // namespace ulvar
