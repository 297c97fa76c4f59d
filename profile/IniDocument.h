#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace varmintix {

// A profile file held in memory as its bytes, and the five profile operations done on them.
//
// Format: a line "[name]" opens a section; a line "key=value" inside a section is an entry.
// Section names and keys compare without regard to case; blanks around names and values are
// ignored; a value in matching double or single quotes loses them; a line starting with ";" is
// a comment; a line without "=" is no entry. Lines before the first section belong to none. A
// section present twice (a file edited by hand) is one section in parts: its entries are read
// from every part in line order, a key present twice is read and changed where it first stands,
// a new key goes into the first part, and erasing the section erases every part.
//
// A change rewrites only the line it concerns (or adds one); every other byte is kept as it
// was: comments, blank lines, lines the game does not know, other sections, their order, a
// UTF-8 byte-order mark, and the file's own line ending, which new lines take too (LF for a
// file that has none yet). Names are bytes first: the game writes its own text as UTF-8, and
// a name it reads keeps its bytes, shown as ReadableText shows them (Windows-1252 when they are
// not UTF-8) and written back as they were.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(QByteArray bytes) : bytes_(std::move(bytes)) {}

    const QByteArray& Bytes() const { return bytes_; }

    // Replaces the value of the entry, or adds the entry at the end of the section's entries,
    // or adds the section at the end of the file. An empty value writes "key=". Throws
    // ProfileError when the names or the value cannot be stored (see CanStoreKey).
    void WriteString(const QString& section, const QString& key, const QString& value);
    // The same with the key and the value as the bytes they are in the file.
    void WriteString(const QString& section, const QByteArray& key, const QByteArray& value);
    // Writes value as plain decimal text.
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    // Removes every line opening that section and every entry in it; comments and blank lines
    // in it stay. Erasing a missing section changes nothing. Returns whether anything went.
    bool EraseSection(const QString& section);

    // The entry's value as it stands, blanks around it aside (quotes kept); none for a missing
    // section or key.
    std::optional<QByteArray> ReadValue(const QString& section, const QString& key) const;
    // The entry's value by the integer-text rule; defaultValue for a missing section or key, or
    // a value that is no integer.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;
    // Every key of the section in line order, however many, as text; empty when it is missing.
    QStringList ReadSection(const QString& section) const;
    // The same keys as the bytes they are in the file.
    QList<QByteArray> ReadSectionKeys(const QString& section) const;

    // Whether a key written now reads back as itself, blanks at its ends aside: it holds no
    // "=" and no line feed, is not blank, and does not start like a comment or a section line.
    static bool CanStoreKey(const QString& key);
    static bool CanStoreKey(const QByteArray& key);
    // Whether two keys are one key of the file: equal, blanks at their ends aside, without
    // regard to case, as ReadableText reads them.
    static bool SameKey(QByteArrayView a, QByteArrayView b);
    // Whether a section name can be written: it holds no line feed.
    static bool CanStoreSection(const QString& section);

private:
    QByteArray bytes_;
};

} // namespace varmintix
