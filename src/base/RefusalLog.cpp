/*
 * Limits how often refused input reaches the log. The first refusal opens a period and is written,
 * later ones are counted while it runs, and writeSummary() logs that count and closes the period.
 * No timer is involved: the count waits until a later refusal, flush() or closePeriod() brings it
 * out.
 */
#include "base/RefusalLog.h"

#include "base/Clock.h"
#include "base/SystemLogger.h"

#include <algorithm>
#include <utility>

namespace ulvar {

RefusalLog::RefusalLog(QString what) : what_(std::move(what)) {}

QString RefusalLog::printablePrefix(std::string_view bytes, int maxChars) {
    static const char HEX[] = "0123456789ABCDEF";
    QString out;
    out.reserve(std::min<qsizetype>(maxChars, static_cast<qsizetype>(bytes.size())) + 24);
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The backslash is escaped too, so a literal \x41 in the input cannot pass for an escaped
        // byte.
        const bool plain = c >= 0x20 && c < 0x7F && c != '\\';
        const int width = plain ? 1 : 4;
        // An escape is never split: with 78 of 80 characters used, one of width 4 is left out and
        // the length mark follows.
        if (out.size() + width > maxChars) break;
        if (plain) {
            out += QLatin1Char(static_cast<char>(c));
        } else {
            out += QLatin1String("\\x");
            out += QLatin1Char(HEX[c >> 4]);
            out += QLatin1Char(HEX[c & 0xF]);
        }
    }
    if (i < bytes.size()) out += QStringLiteral("... (%1 bytes)").arg(bytes.size());
    return out;
}

void RefusalLog::writeSummary(std::int64_t now) {
    if (heldBack_ > 0) {
        SystemLogger::Info(QStringLiteral("%1 more %2 refused in the last %3 ms")
                               .arg(heldBack_)
                               .arg(what_)
                               .arg(now - periodStart_));
    }
    heldBack_ = 0;
    open_ = false;
}

void RefusalLog::refuse(std::initializer_list<const char*> reasons, std::string_view input) {
    ++total_;
    const std::int64_t now = Clock::now();
    // With a period begun at 5000, a refusal at 5999 is counted; one at 6000 writes the summary,
    // then itself.
    if (open_ && now - periodStart_ < SUMMARY_MS) {
        ++heldBack_;
        return;
    }
    // Must come before periodStart_ changes, as the summary reports the old period's length.
    writeSummary(now);
    open_ = true;
    periodStart_ = now;
    ++written_;
    const QString prefix = printablePrefix(input);
    for (const char* reason : reasons)
        if (reason) SystemLogger::Info(QLatin1String(reason) + prefix);
}

void RefusalLog::flush() {
    if (!open_) return;
    const std::int64_t now = Clock::now();
    if (now - periodStart_ >= SUMMARY_MS) writeSummary(now);
}

void RefusalLog::closePeriod() {
    if (open_) writeSummary(Clock::now());
}

}  // namespace ulvar
