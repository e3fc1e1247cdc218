#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ulvar {

// Logs refused outside input without letting the input flood the log: the
// first refusal of a period is written with at most PREFIX_CHARS characters of
// the input (control and non-ASCII bytes shown as \xNN), and every further one
// within SUMMARY_MS is only counted; the count goes out in one line with the
// first refusal after the period, or with flush() once the period is over.
// Times come from the installed clock.
class RefusalLog {
  public:
    static constexpr int PREFIX_CHARS = 80;
    static constexpr std::int64_t SUMMARY_MS = 1000;

    // `what` names the refused things in the summary ("NMEA lines").
    explicit RefusalLog(QString what);

    // One refused input; each reason (a text that ends in ": ") is written as
    // its own line before the prefix, as long as the input is not only counted.
    void refuse(std::initializer_list<const char*> reasons, std::string_view input);
    void refuse(const char* reason, std::string_view input) { refuse({reason}, input); }
    // Writes the count of refusals held back, once their period is over.
    void flush();
    // Writes the count held back now and ends the period, so the next refusal
    // is written in full (a new source).
    void closePeriod();

    // Refusals seen, and refusals written in full.
    std::uint64_t total() const { return total_; }
    std::uint64_t written() const { return written_; }

    // The first `maxChars` characters of `bytes` as log text, with a mark of
    // the full length when it was cut.
    static QString printablePrefix(std::string_view bytes, int maxChars = PREFIX_CHARS);

  private:
    void writeSummary(std::int64_t now);

    QString what_;
    bool open_ = false;  // a period is running
    std::int64_t periodStart_ = 0;
    std::uint64_t heldBack_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace ulvar
