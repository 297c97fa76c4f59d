/*
 * Splits one byte string into a section name, a key, an integer and the text of a settings file,
 * then runs the profile code on them in four passes. The first only reads a parsed document, the
 * second writes, reads back and erases through a file on disk, and the last two save and reload
 * options and scores in memory. Only the second pass uses the scratch file, and it refills that
 * file from the input first, so no input sees what an earlier one left. A broken expectation
 * reaches Check, which throws.
 */
#include "ProfileFuzzTarget.h"

#include "HighScores.h"
#include "IniDocument.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "ProfileError.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace varmintix::fuzz {

namespace {

void Check(bool holds, const char* what) {
    if (!holds)
        throw FuzzCheckFailed(what);
}

// A tmpfs when there is one: a save syncs the file, and a disk would make that the whole cost.
const QString& ScratchPath() {
    // Both statics are built on the first call and live until the program exits, when
    // QTemporaryDir removes the directory. The path is taken from dir, so dir has to be declared
    // first.
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/varmintix-fuzz-XXXXXX")
                                       : QDir::tempPath() +
                                             QStringLiteral("/varmintix-fuzz-XXXXXX"));
    static const QString path = dir.path() + QStringLiteral("/profile.ini");
    return path;
}

// Truncating matters because the path is reused: a short input would otherwise keep the tail of a
// longer one. The QFile destructor closes the file, so the bytes are written out before the caller
// opens the path again.
void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file not writable");
    Check(file.write(bytes) == bytes.size(), "scratch file short write");
}

QByteArray Get(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Works out the name a reader should get back for a written one. It strips only ASCII blanks, on
// the UTF-8 bytes, whereas QString::trimmed would also take Unicode spaces such as a no-break
// space. Cutting at ASCII bytes cannot split a multi-byte character.
QString Trimmed(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (begin < end && blank(bytes[begin]))
        ++begin;
    while (end > begin && blank(bytes[end - 1]))
        --end;
    // By default the decoder drops a leading byte order mark. ConvertInitialBom keeps it, so a
    // name that begins with U+FEFF stays whole.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes.sliced(begin, end - begin));
}

// Apart from the one line a write changes, the file keeps every byte: what differs between
// before and after holds no line end of the old file and at most three new ones (a line end
// for an open last line, a section line, the entry).
void CheckOneLineChanged(const QByteArray& before, const QByteArray& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // The suffix may not run into the prefix. From "a\n" to "a\na\n" the prefix already covers
    // both old bytes, so the suffix must stay 0; counting them twice would make the length of the
    // old middle negative.
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // For "[S]\nk=1\n" turned into "[S]\nk=2\n" the prefix is 6 bytes and the suffix 1, which
    // leaves "1" and "2" as the middles.
    const QByteArray oldMiddle = before.sliced(prefix, before.size() - prefix - suffix);
    const QByteArray newMiddle = after.sliced(prefix, after.size() - prefix - suffix);
    Check(oldMiddle.count('\n') == 0, "a write changed more than one line");
    Check(newMiddle.count('\n') <= 3, "a write added more than a section and an entry");
}

// Apart from the fixed entry the results are ignored: the calls have to return for any input. Only
// Qualifies may answer with a ProfileError; one thrown by an earlier call leaves this function.
void ReadEverything(const IniDocument& document, const QString& section, const QString& key) {
    document.ReadSection(section);
    document.ReadInteger(section, key, 0);
    GameOptions options;
    LoadOptions(options, document);
    HighScores scores;
    scores.LoadScores(document);
    Check(scores.Lines().first() == HighScores::FixedEntry, "the fixed entry is not on top");
    try {
        scores.Qualifies(1000);
    } catch (const ProfileError&) {
    }
}

void WriteThenRead(const QByteArray& file, const QString& section, const QString& key,
                   int32_t value) {
    const QString& path = ScratchPath();
    Put(path, file);
    IniFile ini([&] { return path; });
    // Settled before the write, so both outcomes are tested: a write may succeed only for a
    // storable name and may be refused only for an unstorable one.
    const bool storable = IniDocument::CanStoreKey(key) && IniDocument::CanStoreSection(section);
    try {
        ini.IniWriteInteger(section, key, value);
        Check(storable, "an unstorable key was written");
    } catch (const ProfileError&) {
        Check(!storable, "a storable key was refused");
        Check(Get(path) == file, "a refused write changed the file");
        return;
    }
    const QByteArray written = Get(path);
    CheckOneLineChanged(file, written);
    // The default always differs from the value written (1 for 0, otherwise 0), so a lookup that
    // finds nothing cannot pass for a correct read.
    Check(ini.IniReadInteger(section, key, value == 0 ? 1 : 0) == value,
          "the value did not read back");
    bool listed = false;
    // Case is ignored because the file may already hold the key in another spelling, and blanks
    // around the key do not come back.
    for (const QString& name : ini.IniReadSection(section))
        listed = listed || name.compare(Trimmed(key), Qt::CaseInsensitive) == 0;
    Check(listed, "the written key is not listed");

    ini.IniWriteInteger(section, key, value);
    Check(Get(path) == written, "writing the same value again changed the file");

    ini.IniEraseSection(section);
    Check(ini.IniReadSection(section).isEmpty(), "an erased section still lists keys");
    Check(ini.IniReadInteger(section, key, 7) == 7, "an erased entry still reads");
}

void OptionsRoundTrip(const QByteArray& file, int32_t seed) {
    GameOptions saved;
    // The remainder lies in -127 to 127 and the id's character code is added, so the sum cannot
    // overflow and the fields ask for different values. With seed 5, field "1" asks for 54 and
    // field "6" for 59, which SetValue clamps to 5.
    for (OptionField& field : saved.Fields())
        field.SetValue(seed % 128 + static_cast<int32_t>(field.Id()[0]));
    // Saving into the fuzzed document, not an empty one, makes the options compete with whatever
    // entries and damage it already has.
    IniDocument document(file);
    SaveOptions(saved, document);
    GameOptions loaded;
    LoadOptions(loaded, document);
    for (size_t i = 0; i < saved.Fields().size(); ++i)
        Check(loaded.Fields()[i].Value() == saved.Fields()[i].Value(),
              "an option did not read back");
}

// The list a save and a load give back: lines 1 to 19, each key once (the file compares keys
// without regard to case and keeps the first line's text), with the fixed entry on top.
QStringList ExpectedAfterReload(const QStringList& lines) {
    QStringList stored;
    for (qsizetype i = 1; i < std::min<qsizetype>(lines.size(), HighScores::SavedLineLimit); ++i) {
        const QString key = Trimmed(lines[i]);
        bool seen = false;
        for (const QString& earlier : stored)
            seen = seen || earlier.compare(key, Qt::CaseInsensitive) == 0;
        if (!seen)
            stored << key;
    }
    if (stored.isEmpty() || stored.first() != HighScores::FixedEntry)
        stored.prepend(QString(HighScores::FixedEntry));
    return stored;
}

void ScoresRoundTrip(const QByteArray& file) {
    IniDocument document(file);
    HighScores scores;
    scores.LoadScores(document);
    // The comparison starts from the list as loaded, not from the raw file, since loading may
    // already have dropped or changed lines.
    const QStringList expected = ExpectedAfterReload(scores.Lines());
    scores.SaveScores(document);
    HighScores reloaded;
    reloaded.LoadScores(document);
    Check(reloaded.Lines() == expected, "the score list did not read back");
}

} // namespace

void RunProfileInput(const uint8_t* data, size_t size) {
    // The two length bytes and the integer need 6 bytes; anything shorter is skipped without a
    // failure.
    if (size < 6)
        return;
    const size_t sectionLength = data[0] % 16;
    const size_t keyLength = data[1] % 24;
    int32_t value = 0;
    // Copied bytewise because data + 2 need not be aligned for an int32_t.
    std::memcpy(&value, data + 2, sizeof value);
    size_t at = 6;
    // Hands out the next bytes, cut to what is left, and moves on, so the order of the calls fixes
    // the layout. With 10 bytes of input and a section length of 7, the section gets 4 bytes and
    // the key and file are empty.
    auto take = [&](size_t length) {
        const size_t n = std::min(length, size - at);
        const QByteArray bytes(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n));
        at += n;
        return bytes;
    };
    const QString section = QString::fromUtf8(take(sectionLength));
    const QString key = QString::fromUtf8(take(keyLength));
    const QByteArray file = take(size - at);

    ReadEverything(IniDocument(file), section, key);
    WriteThenRead(file, section, key, value);
    OptionsRoundTrip(file, value);
    ScoresRoundTrip(file);
}

} // namespace varmintix::fuzz
