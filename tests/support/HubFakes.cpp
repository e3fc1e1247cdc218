/*
 * Appends the XOR of the body's Latin-1 bytes: "AB" gives 0x41 ^ 0x42 = 3, so "$AB*03".
 */
#include "support/HubFakes.h"

namespace ulvar::test {

QString nmeaLine(const QString& body, char start) {
    unsigned sum = 0;
    for (const char c : body.toLatin1()) sum ^= static_cast<unsigned char>(c);
    // toUpper covers the two checksum digits alone; the body keeps its case.
    return QChar(start) + body + QStringLiteral("*%1").arg(sum, 2, 16, QChar('0')).toUpper();
}

}  // namespace ulvar::test
