/*
 * Feeds 20000 random or mutated byte strings to the fuzz target's entry point inside an ordinary
 * GoogleTest run. The target aborts the process when a parsing rule is broken, so a failure shows
 * as a crash and not as a failed expectation.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

// Seeds that sit close to real dates, so that mutations reach the parsers' deep paths.
const QByteArray Seeds[] = {
    "12/25/1994",    "6/1/94",     "1994-12-25", "December 25, 1994", "Sunday, December 25, 1994",
    "25.12.1994",    "1994/12/25", "2/29/2000",  "1/1/0100",          "12/31/9999",
    " 12/25/94\r\n",
};

// Makes one to four edits on its own copy of the text: overwrite, insert or remove a byte, or
// insert a character common in dates. Removals can empty the text, hence the checks before
// indexing.
QByteArray mutate(QByteArray text, QRandomGenerator &random)
{
    const int edits = 1 + random.bounded(4);
    for (int i = 0; i < edits; ++i) {
        const int at = text.isEmpty() ? 0 : random.bounded(text.size());
        const char byte = char(random.bounded(256));
        switch (random.bounded(4)) {
        case 0:
            if (!text.isEmpty())
                text[at] = byte;
            break;
        case 1:
            text.insert(at, byte);
            break;
        case 2:
            if (!text.isEmpty())
                text.remove(at, 1);
            break;
        default:
            text.insert(at, "0123456789/-., "[random.bounded(15)]);
            break;
        }
    }
    return text;
}

// A fixed seed keeps a failure reproducible; the libFuzzer target explores further.
TEST(DateTextFuzz, RandomAndMutatedTextsKeepTheParsingInvariants)
{
    QRandomGenerator random(19941225);
    for (int round = 0; round < 20000; ++round) {
        QByteArray input;
        // Every fourth round is pure noise of 0 to 79 bytes; the other three start from a seed.
        if (round % 4 == 0) {
            input.resize(random.bounded(80));
            for (char &c : input)
                c = char(random.bounded(256));
        } else {
            input = mutate(Seeds[random.bounded(int(std::size(Seeds)))], random);
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    }
    SUCCEED();
}

} // namespace
