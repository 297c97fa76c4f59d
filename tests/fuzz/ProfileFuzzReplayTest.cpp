// The fuzz target under the ordinary compiler: every seed of the corpus, then a fixed set of
// mutations of them, so the checks run in every build even where libFuzzer is not at hand.

#include "ProfileFuzzTarget.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace varmintix::fuzz {
namespace {

// Feeds whole profile files to RunProfileInput and fails when an exception escapes. Seeds reads
// the corpus for both tests, and RunInput hands each byte array on with its length. The first test
// replays the files untouched; the second builds 3000 altered copies, with a fixed generator
// choosing the seed and the edits.
std::vector<QByteArray> Seeds() {
    std::vector<QByteArray> seeds;
    const QDir corpus(QStringLiteral(VARMINTIX_FUZZ_CORPUS));
    // The order by name matters: the mutation test picks seeds by index, so adding or renaming a
    // file changes which inputs its rounds produce.
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            seeds.push_back(file.readAll());
    }
    return seeds;
}

void RunInput(const QByteArray& input) {
    RunProfileInput(reinterpret_cast<const uint8_t*>(input.constData()),
                    static_cast<size_t>(input.size()));
}

TEST(ProfileFuzzReplay, EverySeedPassesTheChecks) {
    const std::vector<QByteArray> seeds = Seeds();
    // With no seeds the loop would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(seeds.empty()) << "no corpus at " << VARMINTIX_FUZZ_CORPUS;
    for (const QByteArray& seed : seeds)
        EXPECT_NO_THROW(RunInput(seed)) << seed.toStdString();
}

// Flips, inserted profile tokens, cuts and splices, from a fixed seed.
TEST(ProfileFuzzReplay, FixedMutationsOfTheSeedsPassTheChecks) {
    const std::vector<QByteArray> seeds = Seeds();
    ASSERT_FALSE(seeds.empty());
    // The NUL token is built by count, since a QByteArray made from the literal "\0" would be
    // empty.
    const std::vector<QByteArray> tokens{"[",
                                         "]",
                                         "=",
                                         ";",
                                         "\n",
                                         "\r\n",
                                         "\xEF\xBB\xBF",
                                         "[DogOptions]\n",
                                         "[High Scores]\n",
                                         "28790 Quib=",
                                         "0x",
                                         "$",
                                         "\"",
                                         "'",
                                         " ",
                                         QByteArray(1, '\0')};
    std::mt19937 random(1234567u);
    // Gives 0 to n - 1, and 0 when n is 0, so an empty array never causes a remainder by zero.
    auto below = [&](qsizetype n) {
        return static_cast<qsizetype>(random() % std::max<qsizetype>(n, 1));
    };
    for (int round = 0; round < 3000; ++round) {
        // A copy, so the edits pile up within a round but leave the seeds as they were.
        QByteArray input = seeds[static_cast<size_t>(below(static_cast<qsizetype>(seeds.size())))];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 4) {
            case 0:
                if (!input.isEmpty())
                    input[below(input.size())] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                // The + 1 lets a token also land after the last byte, or in an empty input.
                input.insert(
                    below(input.size() + 1),
                    tokens[static_cast<size_t>(below(static_cast<qsizetype>(tokens.size())))]);
                break;
            case 2:
                input.truncate(6 + below(input.size()));
                break;
            default: {
                const QByteArray& other =
                    seeds[static_cast<size_t>(below(static_cast<qsizetype>(seeds.size())))];
                // With 10 bytes and from = 7, the length is 0 to 3, so the piece can reach the end
                // but not pass it.
                const qsizetype from = below(other.size());
                input.insert(below(input.size() + 1),
                             other.mid(from, below(other.size() - from + 1)));
            }
            }
        }
        // Stops at the first failing round; base64 keeps NUL and other unprintable bytes intact in
        // the message.
        ASSERT_NO_THROW(RunInput(input))
            << "round " << round << ": " << input.toBase64().toStdString();
    }
}

} // namespace
} // namespace varmintix::fuzz
