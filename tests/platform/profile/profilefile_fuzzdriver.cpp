/*
 * Runs the fuzz entry point under GoogleTest for 3000 rounds, feeding it pure random bytes in one
 * round of five and mutated seeds in the rest. A broken invariant aborts the whole process inside
 * the entry point, so getting through the loop is itself the pass condition.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

QByteArray mutate(QByteArray text, QRandomGenerator &random)
{
    const int edits = 1 + random.bounded(6);
    for (int i = 0; i < edits; ++i) {
        // Drawn anew for each edit because earlier ones change the size; an empty text gets 0, as
        // bounded() needs a positive bound.
        const int at = text.isEmpty() ? 0 : random.bounded(int(text.size()));
        switch (random.bounded(5)) {
        case 0:
            if (!text.isEmpty())
                text[at] = char(random.bounded(256));
            break;
        case 1:
            text.insert(at, char(random.bounded(256)));
            break;
        case 2:
            if (!text.isEmpty())
                text.remove(at, 1 + random.bounded(8));
            break;
        case 3:
            // The literal has nine characters, so index 9 picks its terminator and inserts a zero
            // byte.
            text.insert(at, "[]=;\r\n \t\x01"[random.bounded(10)]);
            break;
        default:
            // Split because C and 9 are hex digits that the \x01 escape would otherwise swallow.
            // Inserted at position 0, it makes the target write 99 to Left.
            text.insert(at,
                        "\x01"
                        "Calendar\x01Left\x01"
                        "99\x01");
            break;
        }
    }
    return text;
}

// A fixed seed keeps a failure reproducible; the libFuzzer target explores further.
TEST(ProfileFileFuzz, RandomAndMutatedFilesKeepTheWriteInvariants)
{
    QFile fixture(QStringLiteral(ORV_TEST_DATA "/windows-orvuser.ini"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray seeds[] = {
        fixture.readAll(),
        "[Calendar]\r\nLeft=1\r\nTop = 2\r\n",
        "\xEF\xBB\xBF[calendar]\nleft=\n[Calendar]\nLeft=3",
        "Calendar\x01Holidays Width\x01 9000 \x01[Files]\nDatabase Path=&application\n",
        "; only a comment",
        "",
    };
    QRandomGenerator random(19941225);
    for (int round = 0; round < 3000; ++round) {
        QByteArray input;
        if (round % 5 == 0) {
            input.resize(random.bounded(120));
            for (char &c : input)
                c = char(random.bounded(256));
        } else {
            input = mutate(seeds[random.bounded(int(std::size(seeds)))], random);
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    }
    SUCCEED();
}

} // namespace
