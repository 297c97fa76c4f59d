/*
 * Reads and edits an INI text in place, as bytes, so that whatever an edit does not touch keeps
 * its exact form. A Text view splits the bytes into lines and classifies them by offset, and
 * FindSection uses it to locate a section and a key. Reads copy out what was found, while
 * WriteString and EraseSection turn the offsets into changes of bytes_. Offsets and views taken
 * from bytes_ hold only until that change, so each edit finishes its scan first.
 */
#include "IniDocument.h"

#include "IntegerText.h"
#include "ProfileError.h"
#include "ReadableText.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace varmintix {

namespace {

// Skipped before the first line is parsed; otherwise a header there would not start with "[" and
// its section would go unseen.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// A newline is absent because it ends a line, while a stray carriage return is trimmed like a
// space.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsAscii(QByteArrayView text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare as the player reads them (ReadableText): without regard to case, also beyond
// ASCII, and a name in Windows-1252 is the same as that name in UTF-8.
bool SameName(QByteArrayView a, QByteArrayView b) {
    // Pure ASCII can be compared byte by byte without decoding. The length test holds only here,
    // since one name may take different numbers of bytes in two encodings.
    const bool ascii = IsAscii(a) && IsAscii(b);
    if (ascii) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (AsciiLower(a[i]) != AsciiLower(b[i]))
                return false;
        return true;
    }
    return ReadableText(a).compare(ReadableText(b), Qt::CaseInsensitive) == 0;
}

// Half-open offsets into the document, not pointers, so the same numbers can be given to replace
// and insert.
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool Empty() const { return begin == end; }
};

// One line: its text [begin, end) without the terminator, and where the next line starts.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool terminated = false;
};

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    Span name;  // the section name or the key, trimmed
    Span value; // the entry's value, trimmed
    // Offset of the "=" itself, meaningful for an Entry only; WriteString needs it when the value
    // is empty.
    qsizetype equals = 0;
};

// Does not own its bytes: the array behind it must outlive it and stay unchanged while its offsets
// are in use.
class Text {
public:
    explicit Text(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype Start() const {
        return QByteArrayView(bytes_).startsWith(QByteArrayView(Bom.data(), Bom.size()))
                   ? static_cast<qsizetype>(Bom.size())
                   : 0;
    }

    // Advances pos past the line it returns. For "a=1\r\nb" it gives [0, 3) with next 5, then [5,
    // 6) unterminated. A text that ends in a newline yields no extra empty line after it.
    bool NextLine(qsizetype& pos, Line& line) const {
        const qsizetype size = bytes_.size();
        if (pos >= size)
            return false;
        const char* data = bytes_.data();
        const void* found = std::memchr(data + pos, '\n', static_cast<size_t>(size - pos));
        if (!found) {
            line = Line{pos, size, size, false};
        } else {
            const qsizetype newline = static_cast<const char*>(found) - data;
            qsizetype end = newline;
            if (end > pos && data[end - 1] == '\r')
                --end;
            line = Line{pos, end, newline + 1, true};
        }
        pos = line.next;
        return true;
    }

    // A range of blanks alone collapses to an empty span, which callers test with Empty.
    Span Trim(qsizetype begin, qsizetype end) const {
        while (begin < end && IsBlank(bytes_[begin]))
            ++begin;
        while (end > begin && IsBlank(bytes_[end - 1]))
            --end;
        return Span{begin, end};
    }

    // The name of the section a line opens, if it opens one: its text, blanks aside, starts
    // with "[" and holds a "]"; the name runs to the last "]".
    std::optional<Span> SectionName(const Line& line) const {
        const Span text = Trim(line.begin, line.end);
        if (text.Empty() || bytes_[text.begin] != '[')
            return std::nullopt;
        const char* data = bytes_.data();
        // Counts the bytes after the "[", so a lone "[" gives 0 and is no header. Searching from
        // the end makes "[a]b]" the section "a]b".
        const auto length = static_cast<size_t>(text.end - text.begin - 1);
        const void* close = length > 0 ? memrchr(data + text.begin + 1, ']', length) : nullptr;
        if (!close)
            return std::nullopt;
        return Trim(text.begin + 1, static_cast<const char*>(close) - data);
    }

    // The entry a line that opens no section holds, if any.
    ParsedLine Entry(const Line& line) const {
        const Span text = Trim(line.begin, line.end);
        // A semicolon marks a comment only as the first non-blank character; later in the line it
        // belongs to the key or value.
        if (text.Empty() || bytes_[text.begin] == ';')
            return {};
        const char* data = bytes_.data();
        // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
        const void* eq =
            std::memchr(data + text.begin, '=', static_cast<size_t>(text.end - text.begin));
        if (!eq)
            return {};
        const qsizetype equals = static_cast<const char*>(eq) - data;
        const Span key = Trim(text.begin, equals);
        if (key.Empty())
            return {};
        return ParsedLine{LineKind::Entry, key, Trim(equals + 1, text.end), equals};
    }

    // The header test comes first, so "[a]=b" opens section "a" and is not an entry.
    ParsedLine Parse(const Line& line) const {
        if (const auto name = SectionName(line))
            return ParsedLine{LineKind::Section, *name, {}, 0};
        return Entry(line);
    }

    QByteArrayView View(Span span) const {
        return bytes_.sliced(span.begin, span.end - span.begin);
    }

    // The first line break decides for the whole document. The result views a literal, not the
    // document, so it stays valid while bytes_ is edited.
    QByteArrayView LineEnding() const {
        if (bytes_.isEmpty())
            return "\n"; // an empty array may have no storage at all
        const char* data = bytes_.data();
        const void* found = std::memchr(data, '\n', static_cast<size_t>(bytes_.size()));
        if (found && found != data && static_cast<const char*>(found)[-1] == '\r')
            return "\r\n";
        return "\n";
    }

private:
    QByteArrayView bytes_;
};

// Where a section stands, and what the scan found in its first occurrence.
struct SectionScan {
    Line header;
    // The last entry of the first occurrence, after which a new key is inserted; empty when that
    // occurrence holds none.
    std::optional<Line> lastEntry;
    std::optional<Line> match; // the first entry whose key is the one asked for
    ParsedLine matchParsed;
};

QByteArrayView TrimmedBytes(QByteArrayView bytes) {
    const Text text(bytes);
    const Span span = text.Trim(0, bytes.size());
    return bytes.sliced(span.begin, span.end - span.begin);
}

QByteArray TrimmedUtf8(const QString& name) {
    return TrimmedBytes(name.toUtf8()).toByteArray();
}

// A section may appear more than once. The key is looked for in every occurrence, but header and
// lastEntry describe the first alone, so new keys gather there. Returns nullopt when no header has
// the name.
std::optional<SectionScan> FindSection(const Text& text, QByteArrayView section,
                                       std::optional<QByteArrayView> key) {
    std::optional<SectionScan> scan;
    bool inside = false;
    bool inFirstPart = false;
    qsizetype pos = text.Start();
    Line line;
    while (text.NextLine(pos, line)) {
        if (const auto name = text.SectionName(line)) {
            inside = SameName(text.View(*name), section);
            // Must be tested before scan is set: a later header of the same name finds scan filled
            // and leaves the insertion point alone.
            inFirstPart = inside && !scan;
            if (inFirstPart)
                scan = SectionScan{line, {}, {}, {}};
        } else if (inside) {
            const ParsedLine entry = text.Entry(line);
            if (entry.kind != LineKind::Entry)
                continue;
            if (inFirstPart)
                scan->lastEntry = line;
            // With duplicate keys the first in the file wins, for reads and writes alike.
            if (key && !scan->match && SameName(text.View(entry.name), *key)) {
                scan->match = line;
                scan->matchParsed = entry;
            }
        }
    }
    return scan;
}

QByteArray Unquoted(QByteArrayView value) {
    // Needs two characters, so a single quote mark is not taken as both ends of a pair. One pair
    // is removed, not nested ones.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        value = value.sliced(1, value.size() - 2);
    return value.toByteArray();
}

QString Quoted(QByteArrayView text) {
    return QStringLiteral("'%1'").arg(ReadableText(text));
}

} // namespace

// Tests a key by parsing the line it would produce and checking that the same key comes back.
// "a=b" would return as "a", ";a" is a comment, "[a]" a header and a blank key no entry, so all
// are refused.
bool IniDocument::CanStoreKey(const QByteArray& key) {
    if (key.contains('\n'))
        return false;
    QByteArray line = key;
    line.append('=');
    const Text text(line);
    const ParsedLine parsed = text.Parse(Line{0, line.size(), line.size(), false});
    return parsed.kind == LineKind::Entry && text.View(parsed.name) == TrimmedBytes(key);
}

bool IniDocument::CanStoreKey(const QString& key) {
    return CanStoreKey(key.toUtf8());
}

// Trims both sides as a write followed by a read would, so callers can foresee whether two keys
// will share one line.
bool IniDocument::SameKey(QByteArrayView a, QByteArrayView b) {
    return SameName(TrimmedBytes(a), TrimmedBytes(b));
}

bool IniDocument::CanStoreSection(const QString& section) {
    return !section.contains(QLatin1Char('\n'));
}

void IniDocument::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteString(section, key.toUtf8(), value.toUtf8());
}

void IniDocument::WriteString(const QString& section, const QByteArray& keyBytes,
                              const QByteArray& valueBytes) {
    // All three checks come before any edit, so a throw leaves the document as it was. A newline
    // in any part would split the line in two.
    if (!CanStoreSection(section))
        throw ProfileError(QStringLiteral("%1 cannot be stored as a section name")
                               .arg(Quoted(section.toUtf8()))
                               .toStdString());
    if (!CanStoreKey(keyBytes))
        throw ProfileError(
            QStringLiteral("%1 cannot be stored as a key").arg(Quoted(keyBytes)).toStdString());
    if (valueBytes.contains('\n'))
        throw ProfileError(
            QStringLiteral("%1 cannot be stored as a value").arg(Quoted(valueBytes)).toStdString());

    const Text text(bytes_);
    const QByteArrayView eol = text.LineEnding();
    const auto scan = FindSection(text, TrimmedUtf8(section), TrimmedBytes(keyBytes));

    if (scan && scan->match) {
        // Only the value's own bytes change; the blanks and quotes the line had around it go
        // only when the old value was empty.
        const ParsedLine& entry = scan->matchParsed;
        // An empty value has no position of its own, so everything from after the "=" to the
        // line's end is replaced: "k=  " becomes "k=5". Otherwise "k = 10 " becomes "k = 20 ",
        // with its blanks kept.
        const Span replaced =
            entry.value.Empty() ? Span{entry.equals + 1, scan->match->end} : entry.value;
        if (text.View(replaced) != valueBytes)
            bytes_.replace(replaced.begin, replaced.end - replaced.begin, valueBytes);
        return;
    }

    QByteArray added;
    if (scan) {
        // Inserting after the last entry keeps keys in the order they were written, which the
        // high-score list relies on, and leaves comments and blank lines at the section's end
        // below the new key.
        const Line after = scan->lastEntry.value_or(scan->header);
        // The last line of the file may lack a newline; without one added first, the new key would
        // run on from it.
        if (!after.terminated)
            added.append(eol);
        added.append(keyBytes).append('=').append(valueBytes).append(eol);
        bytes_.insert(after.next, added);
        return;
    }

    // No such section yet, so it goes at the end. An empty document, or one with just the byte
    // order mark, needs no line break before the header.
    if (bytes_.size() > text.Start() && !bytes_.endsWith('\n'))
        added.append(eol);
    added.append('[').append(section.toUtf8()).append(']').append(eol);
    added.append(keyBytes).append('=').append(valueBytes).append(eol);
    bytes_.append(added);
}

void IniDocument::WriteInteger(const QString& section, const QString& key, int32_t value) {
    WriteString(section, key, QString::fromStdString(FormatIntegerText(value)));
}

// Removes the headers and entries of every occurrence of the section, but keeps its comments,
// blank lines and other text. Returns false, with the bytes untouched, when no such header exists.
bool IniDocument::EraseSection(const QString& section) {
    const QByteArray name = TrimmedUtf8(section);
    const Text text(bytes_);
    QByteArray kept;
    bool inside = false;
    bool erased = false;
    qsizetype copiedUpTo = 0; // bytes before this offset are in `kept` or dropped
    qsizetype pos = text.Start();
    Line line;
    while (text.NextLine(pos, line)) {
        const auto header = text.SectionName(line);
        if (header)
            inside = SameName(text.View(*header), name);
        const bool drop = inside && (header || text.Entry(line).kind == LineKind::Entry);
        if (drop) {
            if (!erased)
                kept.reserve(bytes_.size());
            // Copies the run kept since the last dropped line, then skips this one. Consecutive
            // dropped lines copy nothing between them.
            kept.append(QByteArrayView(bytes_).sliced(copiedUpTo, line.begin - copiedUpTo));
            copiedUpTo = line.next;
            erased = true;
        }
    }
    if (!erased)
        return false;
    // The tail after the last dropped line. The result is built apart from bytes_ because the scan
    // was still reading it.
    kept.append(QByteArrayView(bytes_).sliced(copiedUpTo));
    bytes_ = std::move(kept);
    return true;
}

// Separates a missing key (nullopt) from a key with an empty value (an empty array). Quotes around
// the value are returned with it.
std::optional<QByteArray> IniDocument::ReadValue(const QString& section, const QString& key) const {
    const Text text(bytes_);
    const auto scan = FindSection(text, TrimmedUtf8(section), QByteArrayView(TrimmedUtf8(key)));
    if (!scan || !scan->match)
        return std::nullopt;
    return text.View(scan->matchParsed.value).toByteArray();
}

int32_t IniDocument::ReadInteger(const QString& section, const QString& key,
                                 int32_t defaultValue) const {
    const std::optional<QByteArray> stored = ReadValue(section, key);
    if (!stored)
        return defaultValue;
    // Quotes go before parsing, so a stored "12" in quotes reads as 12. Text that is no integer
    // gives the default, just as a missing key does.
    const QByteArray value = Unquoted(*stored);
    return ParseIntegerText(std::string_view(value.constData(), static_cast<size_t>(value.size())))
        .value_or(defaultValue);
}

// Collects from every occurrence of the section in file order, with duplicate keys repeated. Keys
// keep their stored bytes, so they can be written back unchanged.
QList<QByteArray> IniDocument::ReadSectionKeys(const QString& section) const {
    const QByteArray name = TrimmedUtf8(section);
    const Text text(bytes_);
    QList<QByteArray> keys;
    bool inside = false;
    qsizetype pos = text.Start();
    Line line;
    while (text.NextLine(pos, line)) {
        if (const auto header = text.SectionName(line)) {
            inside = SameName(text.View(*header), name);
        } else if (inside) {
            const ParsedLine entry = text.Entry(line);
            if (entry.kind == LineKind::Entry)
                keys.append(text.View(entry.name).toByteArray());
        }
    }
    return keys;
}

// Decoded for display; use ReadSectionKeys where the exact bytes matter.
QStringList IniDocument::ReadSection(const QString& section) const {
    QStringList keys;
    for (const QByteArray& key : ReadSectionKeys(section))
        keys.append(ReadableText(key));
    return keys;
}

} // namespace varmintix
