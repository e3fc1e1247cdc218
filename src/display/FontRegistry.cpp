/*
 * Gives the display its two font cuts under family names the app chooses. The first font() call
 * loads both files through ensureRegistered(): addFontFile() reads one, renamedFontData() rewrites
 * its names in a memory copy, and registerData() hands that copy to Qt. The family names Qt
 * reports are kept in one shared record, which later calls reuse. Files that fail are logged and
 * replaced by the other cut or the system font, so font() still has a family to work with.
 */
#include "display/FontRegistry.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace ulvar {

namespace {

// `done` means loading was tried, not that it worked; `ok` means both files loaded, and stays
// false when a fallback filled in a family.
struct Families {
    bool done = false;
    bool ok = false;
    QString regular;
    QString bold;
};

Families& families() {
    static Families f;
    return f;
}

// Font files are big-endian: bytes 01 02 give 0x0102. The unsigned cast keeps bytes from 0x80 up
// from being sign-extended. There is no bounds check, so callers check the range first.
std::uint32_t read16(const QByteArray& d, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return (std::uint32_t{p[0]} << 8) | p[1];
}

std::uint32_t read32(const QByteArray& d, qsizetype at) {
    return (read16(d, at) << 16) | read16(d, at + 2);
}

void write16(QByteArray& d, qsizetype at, std::uint32_t v) {
    d[at] = static_cast<char>((v >> 8) & 0xFF);
    d[at + 1] = static_cast<char>(v & 0xFF);
}

void write32(QByteArray& d, qsizetype at, std::uint32_t v) {
    write16(d, at, v >> 16);
    write16(d, at + 2, v & 0xFFFF);
}

void append16(QByteArray& d, std::uint32_t v) {
    d.append(static_cast<char>((v >> 8) & 0xFF));
    d.append(static_cast<char>(v & 0xFF));
}

void padTo4(QByteArray& d) {
    while (d.size() % 4) d.append('\0');
}

// The OpenType checksum: the sum of the big-endian 32-bit words, zero-padded.
std::uint32_t checksum(const QByteArray& d, qsizetype from, qsizetype length) {
    // The sum wraps at 32 bits, as the format expects. A short tail is padded on the right: bytes
    // 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const qsizetype at = from + i + k;
            const std::uint32_t byte = at < from + length ? static_cast<unsigned char>(d[at]) : 0;
            word = (word << 8) | byte;
        }
        sum += word;
    }
    return sum;
}

// Surrogate pairs pass through as two units, which is what UTF-16 needs.
QByteArray utf16be(const QString& s) {
    QByteArray out;
    for (QChar c : s) append16(out, c.unicode());
    return out;
}

// The four numbers form the sort key of a record; the text stays in the raw bytes of its own
// encoding, so kept records are copied without conversion.
struct NameRecord {
    std::uint32_t platform, encoding, language, nameId;
    QByteArray text;
};

// Family, style, unique, full and PostScript names, and their typographic and
// WWS variants: everything a font matcher may pick a family by.
bool isNamingRecord(std::uint32_t id) {
    return id == 1 || id == 2 || id == 3 || id == 4 || id == 6 || id == 16 || id == 17 ||
           id == 18 || id == 21 || id == 22 || id == 25;
}

// Returns the family name Qt reports, the one a QFont must ask for, or an empty string after
// logging a failure.
QString registerData(const QByteArray& data, const QString& label) {
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    if (names.isEmpty()) {
        SystemLogger::Warn("font file missing or unreadable: " + label);
        return {};
    }
    return names.first();
}

}  // namespace

// Builds a copy of the font with a new name table and leaves the input alone. An empty result
// means the data is malformed, of another kind, or has no name table to replace.
QByteArray FontRegistry::renamedFontData(const QByteArray& data, const QString& family,
                                         const QString& subfamily) {
    const qsizetype size = data.size();
    if (size < 12) return {};
    const std::uint32_t version = read32(data, 0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565)
        return {};
    const qsizetype numTables = read16(data, 4);
    // The header takes 12 bytes and each directory entry 16, so 10 tables need at least 172 bytes.
    if (12 + 16 * numTables > size) return {};

    qsizetype nameEntry = -1, headEntry = -1;
    for (qsizetype i = 0; i < numTables; ++i) {
        const qsizetype entry = 12 + 16 * i;
        const QByteArray tag = data.mid(entry, 4);
        const qsizetype offset = read32(data, entry + 8), length = read32(data, entry + 12);
        // The offset is checked first, so the subtraction cannot go negative and no sum can
        // overflow.
        if (offset > size || length > size - offset) return {};
        if (tag == "name") nameEntry = entry;
        if (tag == "head") headEntry = entry;
    }
    if (nameEntry < 0) return {};

    const qsizetype base = read32(data, nameEntry + 8), length = read32(data, nameEntry + 12);
    if (length < 6) return {};
    const qsizetype count = read16(data, base + 2), stringOffset = read16(data, base + 4);
    // Both the record array and the start of the strings must lie inside the table; stringOffset
    // counts from the table's start.
    if (6 + 12 * count > length || stringOffset > length) return {};

    std::vector<NameRecord> records;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype r = base + 6 + 12 * i;
        NameRecord rec{
            read16(data, r), read16(data, r + 2), read16(data, r + 4), read16(data, r + 6), {}};
        const qsizetype len = read16(data, r + 8), off = read16(data, r + 10);
        // Language-tag records (format 1) are dropped with the tags they point to.
        if (isNamingRecord(rec.nameId) || rec.language >= 0x8000) continue;
        // A record whose text runs past the table is left out without rejecting the font: 100 + 20
        // + 30 is beyond a length of 140.
        if (stringOffset + off + len > length) continue;
        rec.text = data.mid(base + stringOffset + off, len);
        records.push_back(std::move(rec));
    }
    // PostScript names may not contain spaces, so "My Font" becomes "MyFont".
    QString postScript = family;
    postScript.remove(QLatin1Char(' '));
    const std::pair<std::uint32_t, QString> names[] = {
        {1, family}, {2, subfamily}, {4, family}, {6, postScript}};
    // Platform 3, encoding 1 and language 0x409 are Windows, Unicode and US English. With the old
    // naming records gone in all languages, a matcher finds only these names.
    for (const auto& [id, text] : names) records.push_back({3, 1, 0x409, id, utf16be(text)});
    // The format requires records in this order, and the new ones were appended at the end.
    std::sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
        return std::tie(a.platform, a.encoding, a.language, a.nameId) <
               std::tie(b.platform, b.encoding, b.language, b.nameId);
    });

    QByteArray table;
    // Format 0 has no language tags, which is why records pointing to them were dropped above.
    append16(table, 0);
    append16(table, static_cast<std::uint32_t>(records.size()));
    // Strings start right after the records: with 4 records, at 6 + 48 = 54.
    append16(table, static_cast<std::uint32_t>(6 + 12 * records.size()));
    QByteArray strings;
    for (const NameRecord& rec : records) {
        // Lengths and offsets are 16-bit fields, so larger string data cannot be described.
        if (strings.size() + rec.text.size() > 0xFFFF) return {};
        for (std::uint32_t v : {rec.platform, rec.encoding, rec.language, rec.nameId})
            append16(table, v);
        append16(table, static_cast<std::uint32_t>(rec.text.size()));
        // Written before the text is appended, so the current size is where this text will start.
        append16(table, static_cast<std::uint32_t>(strings.size()));
        strings += rec.text;
    }
    table += strings;

    // The new table goes after everything else; the old one stays as unused bytes.
    QByteArray out = data;
    // Tables must start on a 4-byte boundary.
    padTo4(out);
    const qsizetype tableAt = out.size();
    out += table;
    // Taken before the second padding, because the directory holds the unpadded length.
    const qsizetype tableLength = table.size();
    padTo4(out);
    // An entry is tag, checksum, offset and length, 4 bytes each. The tag stays, so the directory
    // keeps its order.
    write32(out, nameEntry + 4, checksum(out, tableAt, tableLength));
    write32(out, nameEntry + 8, static_cast<std::uint32_t>(tableAt));
    write32(out, nameEntry + 12, static_cast<std::uint32_t>(tableLength));
    if (headEntry >= 0 && read32(out, headEntry + 12) >= 12) {
        const qsizetype adjustment = read32(out, headEntry + 8) + 8;
        // The field must be zero while the whole file is summed, and this must come last, since
        // any later write would change the sum. The directory checksum of "head" is defined with
        // this field as zero, so it stays valid.
        write32(out, adjustment, 0);
        write32(out, adjustment, 0xB1B0AFBA - checksum(out, 0, out.size()));
    }
    return out;
}

QString FontRegistry::addFontFile(const QString& path, const QString& family, bool bold) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLogger::Warn("font file missing or unreadable: " + path);
        return {};
    }
    const QByteArray data = file.readAll();
    const QByteArray renamed =
        renamedFontData(data, family, bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
    if (renamed.isEmpty()) {
        SystemLogger::Warn("not a font file: " + path);
        return {};
    }
    return registerData(renamed, path);
}

bool FontRegistry::ensureRegistered() {
    Families& f = families();
    if (f.done) return f.ok;
    // Set before loading, so a failure is logged once and not retried on every font() call.
    f.done = true;
    f.regular = addFontFile(AppPaths::appFile(QString::fromLatin1(REGULAR_FILE)),
                            QString::fromLatin1(REGULAR_FAMILY), false);
    f.bold = addFontFile(AppPaths::appFile(QString::fromLatin1(BOLD_FILE)),
                         QString::fromLatin1(BOLD_FAMILY), true);
    // Decided before the fallbacks below: if only the bold file loads, both names become the bold
    // family but the result is false.
    f.ok = !f.regular.isEmpty() && !f.bold.isEmpty();
    if (f.regular.isEmpty()) f.regular = f.bold;
    if (f.bold.isEmpty()) f.bold = f.regular;
    if (f.regular.isEmpty()) {
        f.regular = f.bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    return f.ok;
}

// The size has a floor of 0.1 because Qt accepts only point sizes above zero; a NaN also fails the
// comparison and ends there.
QFont FontRegistry::font(const QString& faceName, bool bold, float pixelSize) {
    ensureRegistered();
    const Families& f = families();
    // "Amble" follows the bold flag; "Amble Bold" and faces the app does not carry
    // ("Arial Bold" in one atlas) are drawn in the bold cut.
    const bool useBold = faceName == QLatin1String("Amble") ? bold : true;
    QFont font(useBold ? f.bold : f.regular);
    // The weight the file itself declares, so nothing is emboldened on top.
    font.setWeight(useBold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Every bitmap of the display layer is 72 dpi, so points equal pixels.
    font.setPointSizeF(pixelSize > 0.1f ? pixelSize : 0.1f);
    return font;
}

}  // namespace ulvar
