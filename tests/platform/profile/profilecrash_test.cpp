#include "platform/profile/profilefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

const QStringList SavedKeys = {QStringLiteral("Left"),           QStringLiteral("Top"),
                               QStringLiteral("Always On Top"),  QStringLiteral("Holidays Screen Maximized"),
                               QStringLiteral("Show Holidays"),  QStringLiteral("Holidays Left"),
                               QStringLiteral("Holidays Top"),   QStringLiteral("Holidays Width"),
                               QStringLiteral("Holidays Height")};

// A hand-written file made large enough that a kill often lands inside a write.
QByteArray handWritten()
{
    QFile fixture(QStringLiteral(ORV_TEST_DATA "/windows-orvuser.ini"));
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = fixture.readAll();
    for (int i = 0; i < 300; ++i)
        text += "; padding line " + QByteArray::number(i) + " of a long comment\r\n";
    text += "[Filler]\r\n";
    for (int i = 0; i < 300; ++i)
        text += "Key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\r\n";
    return text;
}

} // namespace

// Every write replaces the file whole: killed at any moment, the saver leaves
// the old file or the new one, never an empty, cut or unparsable one.
TEST(ProfileCrash, KilledWhileSavingLeavesACompleteFile)
{
    const QByteArray original = handWritten();
    ASSERT_FALSE(original.isEmpty());
    QList<QByteArray> keptLines = original.split('\n');
    keptLines.removeIf([](const QByteArray &l) {
        return l.startsWith("LEFT=") || l.startsWith("top =") || l.startsWith("Always On Top=")
            || l.startsWith("Holidays ") || l.isEmpty();
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvuser.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    constexpr int Runs = 200;
    for (int run = 0; run < Runs; ++run) {
        QProcess saver;
        saver.start(QStringLiteral(ORV_PROFILE_SAVER), {path});
        ASSERT_TRUE(saver.waitForStarted(5000));
        ASSERT_TRUE(saver.waitForReadyRead(10000)) << "run " << run;
        QThread::usleep(random.bounded(20000));
        saver.kill();
        saver.waitForFinished(5000);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "run " << run;
        const QByteArray text = file.readAll();
        ASSERT_FALSE(text.isEmpty()) << "run " << run;
        ASSERT_TRUE(ProfileFile::isParsable(text)) << "run " << run;
        for (const QByteArray &line : keptLines)
            ASSERT_TRUE(text.contains(line + '\n')) << "run " << run << " lost: " << line.toStdString();
        for (const QString &key : SavedKeys) {
            const auto value = ProfileFile::read(path, QStringLiteral("Calendar"), key);
            ASSERT_TRUE(value.has_value()) << "run " << run << " " << key.toStdString();
            bool number = false;
            value->toLong(&number);
            ASSERT_TRUE(number) << "run " << run << " " << key.toStdString() << "=" << value->toStdString();
        }
    }
    const int strays = int(QDir(dir.path()).entryList(QDir::Files).size()) - 1;
    // A kill between linking the finished temporary file and renaming it over
    // the settings leaves that (complete) temporary file behind; it is counted
    // here, not failed: the settings file itself is what must stay whole.
    RecordProperty("stray_temporary_files", strays);
    std::printf("%d runs, %d stray temporary files\n", Runs, strays);
}
